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
    void AddTokenHash(const std::string& accountId, const std::string& tokenHash) override;
    std::optional<std::string> FindAccountByTokenHash(const std::string& tokenHash) override;
    std::optional<SyncRecord> FindSyncRecord(const std::string& accountId) override;
    void UpdateSyncRecord(const std::string& accountId, const SyncChange& change) override;
    std::int64_t AddEpisodeReport(const EpisodeReport& report) override;
    std::vector<EpisodeReport> RecentEpisodeReports(std::size_t limit) override;

private:
    void Migrate();
    std::optional<SyncRecord> ReadSyncRecord(const std::string& accountId);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace backend
