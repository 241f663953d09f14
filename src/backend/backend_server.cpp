#include "backend/backend_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <ctime>

#include "backend/auth_endpoints.h"
#include "backend/backend_services.h"
#include "backend/badge_catalogue.h"
#include "backend/callable_functions.h"
#include "backend/functions_endpoint.h"
#include "backend/plain_endpoints.h"
#include "backend/tournament_hash.h"
#include "backend/utc_time.h"

namespace backend {
namespace {

// When the worker thread began the request it is serving, for the request log.
thread_local std::chrono::steady_clock::time_point requestStart;

// Paths whose refusals are {"error": {"status", "message"}}.
bool HasErrorRecords(const std::string& path) {
    return path.rfind("/functions/", 0) == 0 || IsAuthPath(path);
}

// What the HTTP layer refuses before any handler sees the request.
std::string RefusalMessage(int status, std::size_t maxBody) {
    switch (status) {
        case 400:
            return "the request is malformed";
        case 404:
            return "no such endpoint";
        case 405:
            return "the method is not allowed here";
        case 413:
            return "the body is larger than " + std::to_string(maxBody) + " bytes";
        case 414:
            return "the address is too long";
        default:
            return "the request was refused";
    }
}

std::string StatusName(int status) {
    switch (status) {
        case 401:
            return "UNAUTHENTICATED";
        case 403:
            return "PERMISSION_DENIED";
        case 404:
            return "NOT_FOUND";
        case 429:
            return "RESOURCE_EXHAUSTED";
        case 503:
            return "UNAVAILABLE";
        default:
            return status >= 500 ? "INTERNAL" : "INVALID_ARGUMENT";
    }
}

}  // namespace

BackendServer::BackendServer(ServerOptions options, std::unique_ptr<Storage> storage)
    : options_(std::move(options)), storage_(std::move(storage)), log_(options_.LogSink) {}

BackendServer::~BackendServer() {
    Stop();
}

std::string BackendServer::Url() const {
    const bool tls = !options_.TlsCertFile.empty();
    ListenAddress bound = options_.Listen;
    bound.Port = port_;
    return (tls ? "https://" : "http://") + bound.ToString();
}

bool BackendServer::Start(std::string& why) {
    if (http_ != nullptr || storage_ == nullptr) {
        why = "the server has already run";
        return false;
    }
    const bool tls = !options_.TlsCertFile.empty() || !options_.TlsKeyFile.empty();
    if (tls && (options_.TlsCertFile.empty() || options_.TlsKeyFile.empty())) {
        why = "TLS needs both a certificate and a key";
        return false;
    }
    if (!tls && !options_.Listen.IsLoopback()) {
        why = "listening on " + options_.Listen.Host +
              ", beyond this machine, needs TLS: give --tls-cert and --tls-key";
        return false;
    }
    std::optional<CurrencyRates> rates = CurrencyRates::Load(options_.CurrencyRatesFile, why);
    if (!rates) return false;
    int badges = 0;
    if (!options_.BadgeCatalogueFile.empty()) {
        const std::optional<int> count = LoadBadgeCount(options_.BadgeCatalogueFile, why);
        if (!count) return false;
        badges = *count;
    }
    TournamentSettings tournaments = options_.Tournaments;
    if (!options_.SecretsFile.empty()) {
        const std::optional<std::string> prefix = LoadHashPrefix(options_.SecretsFile, why);
        if (!prefix) return false;
        tournaments.HashPrefix = *prefix;
    }
    if (tournaments.GroupSize < 1) {
        why = "a tournament group needs room for at least one player";
        return false;
    }

    if (tls) {
        auto secure =
            std::make_unique<httplib::SSLServer>(options_.TlsCertFile.c_str(), options_.TlsKeyFile.c_str());
        if (!secure->is_valid()) {
            why = "cannot load the TLS certificate " + options_.TlsCertFile.string() + " or its key " +
                  options_.TlsKeyFile.string();
            return false;
        }
        http_ = std::move(secure);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    std::function<std::int64_t()> clock = options_.Clock;
    if (!clock) clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    services_.reset(new BackendServices{*storage_,
                                        log_,
                                        RateLimiter(options_.EpisodeLimit),
                                        RateLimiter(options_.SyncLimit),
                                        std::move(*rates),
                                        RemoteConfigFile(options_.RemoteConfigFile, log_),
                                        std::move(clock),
                                        PasswordHasher(options_.MaxConcurrentHashes),
                                        Throttle(*storage_, options_.Limits.QuietSeconds),
                                        options_.Limits,
                                        options_.TrustedProxies,
                                        options_.OutboxDir,
                                        badges,
                                        {},
                                        std::move(tournaments),
                                        RateLimiter(options_.TournamentLimit)});
    functions_ = std::make_unique<FunctionsEndpoint>(*services_, CallableFunctions::All());
    Configure();

    if (options_.Listen.Port == 0) {
        port_ = http_->bind_to_any_port(options_.Listen.Host);
    } else {
        port_ = http_->bind_to_port(options_.Listen.Host, options_.Listen.Port) ? options_.Listen.Port : -1;
    }
    if (port_ <= 0) {
        why = "cannot listen on " + options_.Listen.ToString();
        port_ = 0;
        http_.reset();
        return false;
    }
    if (listenSocket_ >= 0) ::listen(listenSocket_, options_.ListenBacklog);  // a longer queue, same socket
    services_->PublicUrl = options_.PublicUrl.empty() ? Url() : options_.PublicUrl;
    while (!services_->PublicUrl.empty() && services_->PublicUrl.back() == '/')
        services_->PublicUrl.pop_back();
    if (options_.BadgeCatalogueFile.empty()) log_.Warning("no_badge_catalogue", {{"badges", 0}});
    if (options_.OutboxDir.empty()) log_.Warning("no_outbox", {{"passwordResets", false}});
    if (services_->Tournaments.HashPrefix.empty()) log_.Warning("no_hash_prefix", {{"tournaments", false}});
    // The configuration is read at start so a broken file shows in the log at once, not at the first fetch.
    services_->RemoteConfig.Current();
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // Stop before the loop runs would be lost, so Start returns only once it does.
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    log_.Info("listening", {{"address", Url()}, {"threads", options_.Threads}});
    return true;
}

void BackendServer::Configure() {
    const int threads = options_.Threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http_->set_payload_max_length(options_.MaxBodyBytes);
    http_->set_read_timeout(options_.ReadTimeoutSeconds, 0);
    http_->set_write_timeout(options_.WriteTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(options_.KeepAliveTimeoutSeconds);
    http_->set_keep_alive_max_count(static_cast<std::size_t>(options_.KeepAliveMaxRequests));
    // Answers are small and go out in pieces; without this each waits out the client's delayed ACK.
    http_->set_tcp_nodelay(true);
    // Only the listening socket comes through here; it is kept to lengthen its queue once bound.
    http_->set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        listenSocket_ = socket;
    });

    http_->Post(R"(/functions/([^/]+))",
                [this](const httplib::Request& request, httplib::Response& response) {
                    functions_->Serve(request, response);
                });
    AddPlainEndpoints(*http_, *services_);
    AddAuthEndpoints(*http_, *services_);

    const std::size_t maxBody = options_.MaxBodyBytes;
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [maxBody](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;  // answered already
            const std::string message = RefusalMessage(response.status, maxBody);
            if (HasErrorRecords(request.path))
                FunctionsEndpoint::Refuse(response, response.status, StatusName(response.status), message);
            else
                RefusePlain(request.path, response, response.status, message);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // A fault of ours answers 500 with nothing of the fault in it; the log gets what it was.
    http_->set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr fault) {
            std::string reason = "unknown";
            int status = 500;
            try {
                if (fault) std::rethrow_exception(fault);
            } catch (const StorageError& error) {
                reason = error.what();
                status = 503;  // the storage may answer again; the request itself was fine
            } catch (const std::exception& error) {
                reason = error.what();
            } catch (...) {
            }
            log_.Error("request_failed", {{"path", request.path}, {"reason", reason}});
            const std::string message = "the request could not be served";
            if (HasErrorRecords(request.path))
                FunctionsEndpoint::Refuse(response, status, StatusName(status), message);
            else
                RefusePlain(request.path, response, status, message);
        });
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Method, path (never the query or a header), status, size and time of every request.
    http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        nlohmann::json fields{{"method", request.method},
                              {"path", request.path},
                              {"status", response.status},
                              {"bytes", response.body.size()},
                              {"client", request.remote_addr}};
        // Requests the HTTP layer refused before routing have no start time.
        if (requestStart != std::chrono::steady_clock::time_point{})
            fields["ms"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                    .count();
        requestStart = {};
        log_.Info("request", std::move(fields));
    });
}

void BackendServer::Stop() {
    if (http_ != nullptr) {
        http_->stop();
        if (thread_.joinable()) thread_.join();
        http_.reset();
        log_.Info("stopped", {{"address", Url()}});
    }
    functions_.reset();
    services_.reset();
    storage_.reset();
}

}  // namespace backend
