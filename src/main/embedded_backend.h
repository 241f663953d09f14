#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace backend {
class BackendServer;
}

namespace game {

// The backend a game starts inside its own process when no address is given, so that every online
// feature works on one machine with nothing to set up. It listens on a free loopback port; its storage
// sits in one folder per user that every game data directory shares, so two data directories behave as
// two devices of one cloud. It keeps the game's clock, and fills tournament groups with computed rivals
// so a lone player meets a full leaderboard.
class EmbeddedBackend {
public:
    // Starts it over the storage in `storageDir` (password-reset messages go to its outbox folder),
    // serving the remote configuration and currency rates shipped in contentDir/backend and the badges
    // of contentDir/catalogue. Nothing when it cannot start; `why` says what went wrong.
    static std::unique_ptr<EmbeddedBackend> Start(const std::filesystem::path& storageDir,
                                                  const std::filesystem::path& contentDir, std::string& why);
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // "http://127.0.0.1:PORT/", as the game's clients take a base address.
    std::string BaseUrl() const;

private:
    explicit EmbeddedBackend(std::unique_ptr<backend::BackendServer> server);

    std::unique_ptr<backend::BackendServer> server_;
};

}  // namespace game
