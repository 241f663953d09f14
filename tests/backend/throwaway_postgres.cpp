/*
 * Runs a private PostgreSQL server in a temporary directory for as long as the object lives. The
 * constructor creates the data directory, limits access to loopback and starts the server on a
 * free port. It doesn't throw when a step fails but leaves port_ at 0 and the reason in why_, so
 * callers must check before using a URL. The server programs go through Run, which needs dir_ set
 * and paths already passed through Quoted. The destructor stops a started server, then deletes the
 * directory.
 */
#include "throwaway_postgres.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace test {
namespace {

// A port nobody listens on now; another process may take it before the server does, so a failed
// start tries another.
int FreeLoopbackPort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The address was zeroed, so its port is 0 and the system picks a free one. getsockname then
    // reads back which. If either call fails, 0 is returned.
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(sock);
    return port;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote can't be escaped inside single quotes, so the text is closed, an escaped
    // quote added and the text reopened: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::filesystem::path ThrowawayPostgres::BinDir() {
    if (const char* dir = std::getenv("BRASSMOOR_POSTGRES_BIN"); dir && *dir) return dir;
    return "/usr/lib/postgresql/15/bin";
}

bool ThrowawayPostgres::Run(const std::string& command) {
    // Under root the programs run as postgres, from a directory it may enter.
    const std::string prefix = geteuid() == 0 ? "runuser -u postgres -- " : "";
    const std::string line = "cd " + Quoted(dir_.string()) + " && " + prefix + command + " >> " +
                             Quoted((dir_ / "commands.log").string()) + " 2>&1";
    return std::system(line.c_str()) == 0;
}

ThrowawayPostgres::ThrowawayPostgres(Commits commits) {
    const std::filesystem::path bin = BinDir();
    if (!std::filesystem::exists(bin / "initdb") || !std::filesystem::exists(bin / "pg_ctl")) {
        why_ = "no PostgreSQL server programs in " + bin.string() + " (Debian package postgresql)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "brassmoor-postgres-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so pattern holds the path afterwards. Only then
    // is dir_ set, so the destructor never deletes a directory that wasn't made here.
    if (mkdtemp(pattern.data()) == nullptr) {
        why_ = "cannot make a temporary directory";
        return;
    }
    dir_ = pattern;
    // PostgreSQL refuses to run as root, and mkdtemp gives access to the owner alone, so the
    // directory is handed to the postgres user.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr || chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            why_ = "running as root, and there is no postgres user to run the server as";
            return;
        }
    }
    const std::string data = Quoted((dir_ / "data").string());
    if (!Run(Quoted((bin / "initdb").string()) + " -D " + data +
             " -U postgres -A trust -E UTF8 --no-sync --no-instructions")) {
        why_ = "initdb failed; see " + (dir_ / "commands.log").string();
        return;
    }
    // Only loopback TCP, trusted; no socket file.
    std::ofstream(dir_ / "data" / "pg_hba.conf", std::ios::trunc) << "host all all 127.0.0.1/32 trust\n";
    for (int tries = 0; tries < 3 && port_ == 0; ++tries) {
        const int port = FreeLoopbackPort();
        std::string options = "-p " + std::to_string(port) +
                              " -c listen_addresses=127.0.0.1 -c unix_socket_directories=''"
                              " -c max_connections=300";
        if (commits == Commits::Fast)
            options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
        // With -w, pg_ctl waits up to 30 seconds for the server to be ready, so port_ is set only
        // once connections work. The options are quoted as a whole to reach pg_ctl as one
        // argument, with the inner '' intact.
        if (Run(Quoted((bin / "pg_ctl").string()) + " -D " + data + " -l " +
                Quoted((dir_ / "server.log").string()) + " -w -t 30 -o " + Quoted(options) + " start"))
            port_ = port;
    }
    if (port_ == 0) why_ = "the server did not start; see " + (dir_ / "server.log").string();
}

ThrowawayPostgres::~ThrowawayPostgres() {
    // An immediate stop skips the clean shutdown, which is fine for data about to be deleted.
    // Waiting for it keeps the server from writing while its files are removed.
    if (port_ > 0)
        Run(Quoted((BinDir() / "pg_ctl").string()) + " -D " + Quoted((dir_ / "data").string()) +
            " -m immediate -w stop");
    // With an error code remove_all reports failure instead of throwing, which would end the
    // process from a destructor.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::string ThrowawayPostgres::UrlOf(const std::string& database) const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string ThrowawayPostgres::CreateDatabase(const std::string& name) {
    // A new database is created from within an existing one, and initdb always makes "postgres".
    PGconn* conn = PQconnectdb(UrlOf("postgres").c_str());
    std::string why;
    if (PQstatus(conn) == CONNECTION_OK) {
        // A name cannot be a bound parameter; it is the caller's own, quoted as an identifier.
        char* identifier = PQescapeIdentifier(conn, name.c_str(), name.size());
        PGresult* result = PQexec(conn, ("CREATE DATABASE " + std::string(identifier)).c_str());
        if (PQresultStatus(result) != PGRES_COMMAND_OK) why = PQerrorMessage(conn);
        PQclear(result);
        PQfreemem(identifier);
    } else {
        why = PQerrorMessage(conn);
    }
    // Needed even when the connection failed, since PQconnectdb still allocates the object.
    PQfinish(conn);
    // An empty string tells the caller that no database was made.
    if (!why.empty()) return {};
    return UrlOf(name);
}

}  // namespace test
