#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/json_log.h"
#include "backend/listen_address.h"
#include "backend/rate_limiter.h"
#include "backend/storage.h"
#include "backend/throttle.h"
#include "backend/tournament_settings.h"

namespace httplib {
class Server;
}

namespace backend {

struct BackendServices;
class FunctionsEndpoint;

struct ServerOptions {
    ListenAddress Listen;
    std::filesystem::path RemoteConfigFile;
    std::filesystem::path CurrencyRatesFile;
    // Both or neither; required for an address beyond loopback.
    std::filesystem::path TlsCertFile;
    std::filesystem::path TlsKeyFile;
    // Room for the largest player copy, escaped inside the request's JSON, and more.
    std::size_t MaxBodyBytes = 1024 * 1024;
    int ReadTimeoutSeconds = 10;
    int WriteTimeoutSeconds = 10;
    int KeepAliveTimeoutSeconds = 5;
    // Requests one kept-alive connection may carry before the server closes it; cpp-httplib's own 5
    // would make a busy client reconnect every few syncs.
    int KeepAliveMaxRequests = 1000;
    // Each open connection holds a thread while it is kept alive, and a connection beyond the pool
    // waits for a free thread, so the pool is sized for a few hundred clients at once.
    int Threads = 256;
    // Connections the system holds for the server before it accepts them; cpp-httplib's own 5 makes a
    // burst of new clients overflow the queue and wait out the retransmission of their handshake.
    int ListenBacklog = 1024;
    // The game's catalogue, for the number of badges (its "BadgeSprites"); empty: no badges, only -1.
    std::filesystem::path BadgeCatalogueFile;
    // Where password-reset messages are written, one file each; empty: resets are not offered.
    std::filesystem::path OutboxDir;
    // Addresses of proxies whose X-Forwarded-For names the client; from anyone else it is ignored.
    std::vector<std::string> TrustedProxies;
    // The address players reach the backend at, for the link in reset messages; empty: Url().
    std::string PublicUrl;
    // Password hashes running at once; each holds 19 MiB while it runs.
    int MaxConcurrentHashes = 4;
    AuthLimits Limits;
    // Unix seconds, for every expiry and every answer's serverTime; empty: the system's clock.
    std::function<std::int64_t()> Clock;
    RateLimit EpisodeLimit{30.0, 1.0};
    RateLimit SyncLimit{10.0, 0.5};
    TournamentSettings Tournaments;
    // The game's secrets file, whose "HashPrefix" signs tournament calls; read at start, when given,
    // over Tournaments.HashPrefix.
    std::filesystem::path SecretsFile;
    // Scores per account: a device sends one every 20 waves, one per new best in a run's last two
    // minutes and its retries.
    RateLimit TournamentLimit{20.0, 0.5};
    JsonLog::Sink LogSink;
};

// brassmoor-backend's HTTP server over one storage. Start serves on a thread of its own; Stop lets the
// requests in flight finish, then closes the storage.
class BackendServer {
public:
    BackendServer(ServerOptions options, std::unique_ptr<Storage> storage);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts serving; false with `why` when the address, TLS files or shipped data are wrong.
    bool Start(std::string& why);
    // The port bound (the one the system picked for port 0); 0 before Start.
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" or "https://..."
    std::string Url() const;
    void Stop();

    // Valid until Stop.
    Storage& GetStorage() { return *storage_; }
    JsonLog& Log() { return log_; }

private:
    void Configure();

    ServerOptions options_;
    std::unique_ptr<Storage> storage_;
    JsonLog log_;
    std::unique_ptr<BackendServices> services_;
    std::unique_ptr<FunctionsEndpoint> functions_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int listenSocket_ = -1;
    int port_ = 0;
};

}  // namespace backend
