// brassmoor-backend: the game's own online service. Parses the command line, opens the storage, serves
// until SIGTERM or SIGINT, then lets the requests in flight finish and closes the storage.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend_server.h"
#include "backend/default_data_dir.h"
#include "backend/listen_address.h"
#include "backend/postgres_storage.h"
#include "backend/sqlite_storage.h"

#ifndef BRASSMOOR_CONTENT_DIR
// A relative path, so without a definition from the build the default files are looked up under
// the working directory.
#define BRASSMOOR_CONTENT_DIR "data"
#endif

namespace {

// Exit status for a command line that cannot be used, kept apart from the 1 returned when the
// storage or the server fails to start.
constexpr int USAGE_ERROR = 2;

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "brassmoor-backend: accounts, callable functions, sync, episode reports, time, currency and "
        "remote configuration over HTTP."};
    // The defaults are set before their options are registered because capture_default_str copies
    // the current value into the help text at the moment it is called.
    std::string listen = "127.0.0.1:8080";
    std::filesystem::path dataDir = backend::DefaultDataDir();
    const std::filesystem::path content = std::filesystem::path(BRASSMOOR_CONTENT_DIR) / "backend";
    std::filesystem::path remoteConfig = content / "remote_config.json";
    std::filesystem::path currencyRates = content / "currency_rates.json";
    std::filesystem::path badgeCatalogue =
        std::filesystem::path(BRASSMOOR_CONTENT_DIR) / "catalogue" / "assets.json";
    std::filesystem::path secrets = std::filesystem::path(BRASSMOOR_CONTENT_DIR) / "secrets.json";
    std::filesystem::path outbox;
    std::vector<std::string> trustedProxies;
    std::filesystem::path tlsCert;
    std::filesystem::path tlsKey;
    std::string database;
    std::size_t databaseConnections = backend::PostgresStorage::DEFAULT_CONNECTIONS;
    backend::ServerOptions options;
    int threads = options.Threads;
    cli.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")
        ->capture_default_str();
    cli.add_option("--data-dir", dataDir, "directory of the storage, created when missing")
        ->capture_default_str();
    // No default is captured: leaving this empty is what selects the SQLite storage in --data-dir.
    cli.add_option("--database", database,
                   "postgresql://USER@HOST:PORT/DB to keep everything in PostgreSQL instead of --data-dir; "
                   "the password comes from PGPASSFILE or ~/.pgpass, never from the URL");
    cli.add_option("--database-connections", databaseConnections,
                   "connections this process opens to PostgreSQL at most")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    cli.add_option("--remote-config", remoteConfig, "the operator's remote configuration (a JSON object)")
        ->capture_default_str();
    cli.add_option("--currency-rates", currencyRates, "exchange rates per US dollar")->capture_default_str();
    cli.add_option("--badge-catalogue", badgeCatalogue,
                   "the game's catalogue, whose BadgeSprites are the badges")
        ->capture_default_str();
    cli.add_option("--secrets", secrets,
                   "the game's secrets file, whose HashPrefix signs tournament joins and scores")
        ->capture_default_str();
    // The tournament options are bound straight to options.Tournaments, so parsing fills them in
    // and they need no copying below.
    cli.add_option("--tournament-group-size", options.Tournaments.GroupSize, "players in a tournament group")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    cli.add_option("--tournament-rivals", options.Tournaments.Rivals,
                   "fill tournament groups with computed rival players, for a backend serving one player")
        ->capture_default_str();
    cli.add_option("--outbox", outbox,
                   "directory for password-reset messages, one file each (default: DATA_DIR/outbox)");
    cli.add_option("--trusted-proxy", trustedProxies,
                   "address of a proxy whose X-Forwarded-For names the client; may be given again");
    cli.add_option("--tls-cert", tlsCert, "PEM certificate; with --tls-key serves HTTPS");
    cli.add_option("--tls-key", tlsKey, "PEM private key of the certificate");
    cli.add_option("--threads", threads, "worker threads, one per open connection")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so its handler has to come first; the other way
        // round --help would end with 2 instead of 0.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Prints the message; the CLI11 code it returns is dropped, so that a bad command line
        // ends with the same status whatever the mistake.
        cli.exit(e);
        return USAGE_ERROR;
    }

    std::string why;
    const std::optional<backend::ListenAddress> address = backend::ListenAddress::Parse(listen, why);
    if (!address) {
        std::fprintf(stderr, "brassmoor-backend: --listen %s: %s\n", listen.c_str(), why.c_str());
        return USAGE_ERROR;
    }
    // Unequal only when exactly one is given: a certificate without a key compares false with
    // true. Both or neither pass, so from here on tlsCert alone tells whether TLS is on.
    if (tlsCert.empty() != tlsKey.empty()) {
        std::fprintf(stderr, "brassmoor-backend: --tls-cert and --tls-key go together\n");
        return USAGE_ERROR;
    }
    if (!address->IsLoopback() && tlsCert.empty()) {
        std::fprintf(
            stderr,
            "brassmoor-backend: refusing to listen on %s without TLS: tokens and players' data would "
            "cross the network in clear; give --tls-cert and --tls-key, or listen on 127.0.0.1\n",
            address->ToString().c_str());
        return USAGE_ERROR;
    }
    if (!database.empty() && !backend::PostgresStorage::CheckUrl(database, why)) {
        std::fprintf(stderr, "brassmoor-backend: --database: %s\n", why.c_str());
        return USAGE_ERROR;
    }

    // The signals wait for the main thread alone: blocked here, before any thread starts, every thread
    // inherits the mask and only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // A SIGTERM or SIGINT arriving while the storage opens or the server starts stays pending.
    // sigwait then returns it at once, so an early stop takes the same orderly path as a late one.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<backend::Storage> storage;
    try {
        if (database.empty())
            storage = backend::SqliteStorage::OpenInDirectory(dataDir);
        else
            storage = std::make_unique<backend::PostgresStorage>(database, databaseConnections);
    } catch (const backend::StorageError& error) {
        std::fprintf(stderr, "brassmoor-backend: %s\n", error.what());
        return 1;
    }
    options.Listen = *address;
    options.SecretsFile = secrets;
    options.RemoteConfigFile = remoteConfig;
    options.CurrencyRatesFile = currencyRates;
    options.BadgeCatalogueFile = badgeCatalogue;
    // Resolved only after parsing, because it depends on --data-dir: with --data-dir /srv/game and
    // no --outbox the messages go to /srv/game/outbox. That holds with --database too, though the
    // storage is then elsewhere.
    options.OutboxDir = outbox.empty() ? dataDir / "outbox" : outbox;
    options.TrustedProxies = trustedProxies;
    options.TlsCertFile = tlsCert;
    options.TlsKeyFile = tlsKey;
    options.Threads = threads;
    // The server takes over options and storage; both are moved from here and must not be read
    // afterwards.
    backend::BackendServer server(std::move(options), std::move(storage));
    if (!server.Start(why)) {
        std::fprintf(stderr, "brassmoor-backend: %s\n", why.c_str());
        return 1;
    }
    // Url is asked only after Start, since with port 0 the real port is not known before the
    // listening socket exists.
    std::printf("brassmoor-backend listening on %s\n", server.Url().c_str());
    // Standard output to a pipe or file is buffered in blocks. Without the flush, a program
    // waiting for this line to learn the address would not get it while main sits in sigwait.
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    // The set holds two signals, so whatever is not SIGTERM is SIGINT.
    server.Log().Info("signal", {{"signal", received == SIGTERM ? "SIGTERM" : "SIGINT"}});
    server.Stop();
    return 0;
}
