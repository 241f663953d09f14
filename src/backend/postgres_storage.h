#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "backend/storage.h"

struct pg_conn;

namespace backend {

// The storage in a PostgreSQL database, for several stateless backend processes behind one load
// balancer. A small pool of connections serves the worker threads; a connection the server dropped is
// opened again. Each sync takes a row lock on the account's record, so writers in any process queue on
// that account alone.
class PostgresStorage : public Storage {
public:
    static constexpr std::size_t DEFAULT_CONNECTIONS = 16;
    // The newest schema this build knows; a database migrated by a newer build is refused.
    static int SchemaVersion();
    // Whether `url` names a PostgreSQL database (postgresql:// or postgres://).
    static bool IsPostgresUrl(const std::string& url);
    // False with `why` when the URL cannot be parsed or carries a password: passwords belong in a
    // password file (PGPASSFILE, ~/.pgpass), never on a command line other users can read.
    static bool CheckUrl(const std::string& url, std::string& why);

    // Connects, creates or migrates the schema; throws StorageError.
    explicit PostgresStorage(std::string url, std::size_t connections = DEFAULT_CONNECTIONS);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    bool Ping() override;
    std::string CreateAccount() override;
    bool AccountExists(const std::string& accountId) override;
    std::optional<std::string> CreateEmailAccount(const std::string& email, const std::string& emailKey,
                                                  const std::string& passwordHash) override;
    std::optional<EmailAccount> FindEmailAccount(const std::string& emailKey) override;
    std::optional<EmailAccount> FindEmailAccountById(const std::string& accountId) override;
    void AddSession(const std::string& accountId, const NewSession& session, std::int64_t now) override;
    std::optional<std::string> FindAccountOfAccessHash(const std::string& accessHash,
                                                       std::int64_t now) override;
    Rotation RotateRefreshToken(const std::string& refreshHash, const NewSession& next,
                                std::int64_t now) override;
    void RevokeSessionOfRefresh(const std::string& refreshHash) override;
    void AddResetToken(const std::string& accountId, const std::string& tokenHash, std::int64_t expiresAt,
                       std::int64_t now) override;
    std::optional<std::string> UseResetToken(const std::string& tokenHash, const std::string& newPasswordHash,
                                             std::int64_t now) override;
    ThrottleCount TakeThrottleAttempt(const std::string& key, std::int64_t now, std::int64_t forgetBefore,
                                      const ThrottleCheck& allowed) override;
    void ReturnThrottleAttempt(const std::string& key) override;
    void ClearThrottle(const std::string& key) override;
    std::optional<Profile> FindProfile(const std::string& accountId) override;
    void SetNickname(const std::string& accountId, const std::string& nickname) override;
    void SetBadge(const std::string& accountId, std::int32_t badge) override;
    std::optional<SyncRecord> FindSyncRecord(const std::string& accountId) override;
    void UpdateSyncRecord(const std::string& accountId, const SyncChange& change) override;
    TournamentEntry JoinTournament(const std::string& tournamentId, std::int64_t startsAt,
                                   std::int64_t finishesAt, const std::string& accountId, std::int32_t league,
                                   int groupSize, std::int64_t now) override;
    std::optional<TournamentEntry> FindTournamentEntry(const std::string& accountId,
                                                       const std::string& tournamentId) override;
    std::vector<TournamentEntry> FinishedTournamentEntries(const std::string& accountId,
                                                           std::int64_t now) override;
    std::vector<TournamentMember> TournamentGroup(const std::string& tournamentId, std::int32_t league,
                                                  std::int32_t group) override;
    bool RaiseTournamentWave(const std::string& accountId, const std::string& tournamentId, std::int32_t wave,
                             std::int64_t now) override;
    bool ClaimTournamentEntry(const std::string& accountId, const std::string& tournamentId) override;
    std::int64_t AddEpisodeReport(const EpisodeReport& report) override;
    std::vector<EpisodeReport> RecentEpisodeReports(std::size_t limit) override;

private:
    pg_conn* Connect();
    pg_conn* Acquire();
    void Release(pg_conn* conn);
    void Migrate();
    void CloseIdle();
    // Runs `work` on a pooled connection; once more on a fresh connection when the pooled one turns
    // out to be dead before anything was done on it.
    template <typename Work>
    auto WithConnection(Work&& work);

    std::string url_;
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<pg_conn*> idle_;
    std::size_t open_ = 0;
};

}  // namespace backend
