#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "backend/storage.h"

namespace backend {

// The storage in one SQLite file, in WAL mode so readers never wait for the writer. Several backend
// processes may share the file: each write takes the write lock up front (BEGIN IMMEDIATE) and waits
// for it up to the busy time-out. Inside a process one connection serves every thread in turn.
class SqliteStorage : public Storage {
public:
    static constexpr const char* FILE_NAME = "backend.sqlite3";
    static constexpr int BUSY_TIMEOUT_MS = 5000;
    // The newest schema this build knows; a file made by a newer build is refused, not guessed at.
    static int SchemaVersion();

    // Opens or creates `file` and brings its schema up to date; throws StorageError.
    explicit SqliteStorage(const std::filesystem::path& file);
    // The file in a data directory, created with it when missing.
    static std::unique_ptr<SqliteStorage> OpenInDirectory(const std::filesystem::path& dataDir);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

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
    void Migrate();
    std::optional<SyncRecord> ReadSyncRecord(const std::string& accountId);
    std::optional<TournamentEntry> ReadTournamentEntry(const std::string& accountId,
                                                       const std::string& tournamentId);
    // Inside a write transaction.
    std::string InsertAccount();
    void InsertTokens(const std::string& familyId, const NewSession& session);
    void RevokeFamily(const std::string& familyId);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace backend
