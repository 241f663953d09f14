#pragma once

#include <filesystem>
#include <string>

namespace test {

// A PostgreSQL server of its own in a temporary directory, on a free loopback port, trusting
// connections from 127.0.0.1 only; stopped and removed with everything in it. PostgreSQL refuses to
// run as root, so under root its programs run as the system's postgres user.
class ThrowawayPostgres {
public:
    // Where the server's programs are looked for; BRASSMOOR_POSTGRES_BIN overrides it.
    static std::filesystem::path BinDir();

    // Not durable: no fsync, the data is thrown away anyway. Durable: as a production server commits,
    // for timings that compare with a storage that syncs its file.
    enum class Commits { Fast, Durable };
    explicit ThrowawayPostgres(Commits commits = Commits::Fast);
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // Whether the server runs; when not, why (missing programs, a failed start).
    bool Running() const { return port_ > 0; }
    const std::string& Why() const { return why_; }
    int Port() const { return port_; }

    // A new empty database; its URL (no password: the server trusts loopback).
    std::string CreateDatabase(const std::string& name);
    std::string UrlOf(const std::string& database) const;

private:
    bool Run(const std::string& command);

    std::filesystem::path dir_;
    std::string why_;
    int port_ = 0;
};

}  // namespace test
