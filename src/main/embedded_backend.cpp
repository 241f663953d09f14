#include "main/embedded_backend.h"

#include <exception>
#include <utility>

#include "backend/backend_server.h"
#include "backend/sqlite_storage.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace game {

EmbeddedBackend::EmbeddedBackend(std::unique_ptr<backend::BackendServer> server)
    : server_(std::move(server)) {}

EmbeddedBackend::~EmbeddedBackend() {
    if (server_) server_->Stop();
}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::Start(const std::filesystem::path& storageDir,
                                                        const std::filesystem::path& contentDir,
                                                        std::string& why) {
    std::unique_ptr<backend::Storage> storage;
    try {
        storage = backend::SqliteStorage::OpenInDirectory(storageDir);
    } catch (const std::exception& error) {
        why = error.what();
        return nullptr;
    }
    backend::ServerOptions options;
    options.Listen = *backend::ListenAddress::Parse("127.0.0.1:0", why);
    options.RemoteConfigFile = contentDir / "backend" / "remote_config.json";
    options.CurrencyRatesFile = contentDir / "backend" / "currency_rates.json";
    options.BadgeCatalogueFile = contentDir / "catalogue" / "assets.json";
    options.OutboxDir = storageDir / "outbox";
    options.SecretsFile = contentDir / "secrets.json";
    // The backend keeps the game's time, so a game whose clock is set to a tournament day finds one.
    options.Clock = [] { return engine::Clock::UnixSeconds(); };
    // One player on one machine still meets a full leaderboard.
    options.Tournaments.Rivals = true;
    // A game needs a few connections, not a server's pool.
    options.Threads = 4;
    // The game's own log carries the backend's lines, at debug level: they matter when something fails.
    options.LogSink = [](const std::string& line) { engine::Log::Debug("backend: " + line); };
    auto server = std::make_unique<backend::BackendServer>(std::move(options), std::move(storage));
    if (!server->Start(why)) return nullptr;
    return std::unique_ptr<EmbeddedBackend>(new EmbeddedBackend(std::move(server)));
}

std::string EmbeddedBackend::BaseUrl() const {
    return server_->Url() + "/";
}

}  // namespace game
