#include "backend/sqlite_storage.h"

#include <ctime>
#include <iterator>
#include <string>

#include "backend/secure_token.h"
#include "backend/sqlite_statement.h"

namespace backend {
namespace {

// Each entry brings the schema from its index to the next version; entries are only ever appended, so
// a file of any older version reaches the newest one step by step.
constexpr const char* MIGRATIONS[] = {
    R"sql(
    CREATE TABLE accounts (
        id TEXT PRIMARY KEY,
        created_at INTEGER NOT NULL
    );
    CREATE TABLE tokens (
        token_hash TEXT PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX tokens_by_account ON tokens(account_id);
    CREATE TABLE sync_records (
        account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
        version INTEGER NOT NULL,
        user_data TEXT NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE TABLE episode_reports (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        episode_id TEXT NOT NULL,
        is_completed INTEGER NOT NULL,
        is_purchased INTEGER NOT NULL,
        is_first_attempt INTEGER NOT NULL,
        remote_config_version TEXT NOT NULL,
        received_at INTEGER NOT NULL
    );
    )sql",
};

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// A write transaction that rolls back unless committed, so a throw midway leaves nothing behind.
class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db) : db_(db) { ExecuteSql(db_, "BEGIN IMMEDIATE"); }
    ~WriteTransaction() {
        if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit() {
        ExecuteSql(db_, "COMMIT");
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

}  // namespace

int SqliteStorage::SchemaVersion() {
    return static_cast<int>(std::size(MIGRATIONS));
}

SqliteStorage::SqliteStorage(const std::filesystem::path& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open " + file.string() + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        {
            SqliteStatement wal(db_, "PRAGMA journal_mode=WAL");
            if (!wal.Step() || wal.Text(0) != "wal") throw StorageError(file.string() + " cannot use WAL");
        }
        // FULL: an answered sync survives a power cut as well as a crash of the process.
        ExecuteSql(db_, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
        Migrate();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

std::unique_ptr<SqliteStorage> SqliteStorage::OpenInDirectory(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) throw StorageError("cannot create " + dataDir.string() + ": " + error.message());
    return std::make_unique<SqliteStorage>(dataDir / FILE_NAME);
}

SqliteStorage::~SqliteStorage() {
    // Closing the last connection checkpoints the WAL into the database file and removes it.
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

void SqliteStorage::Migrate() {
    WriteTransaction transaction(db_);
    ExecuteSql(db_, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
        SqliteStatement read(db_, "SELECT version FROM schema_version");
        if (read.Step()) {
            version = static_cast<int>(read.Int(0));
        } else {
            SqliteStatement(db_, "INSERT INTO schema_version (version) VALUES (0)").Run();
        }
    }
    if (version > SchemaVersion())
        throw StorageError("the storage has schema version " + std::to_string(version) +
                           ", newer than this backend's " + std::to_string(SchemaVersion()));
    for (; version < SchemaVersion(); ++version) ExecuteSql(db_, MIGRATIONS[version]);
    SqliteStatement(db_, "UPDATE schema_version SET version = ?1").Bind(1, std::int64_t{version}).Run();
    transaction.Commit();
}

bool SqliteStorage::Ping() {
    std::lock_guard lock(mutex_);
    SqliteStatement ping(db_, "SELECT 1");
    return ping.Step() && ping.Int(0) == 1;
}

std::string SqliteStorage::CreateAccount() {
    std::lock_guard lock(mutex_);
    std::string id = RandomHex(16);
    WriteTransaction transaction(db_);
    SqliteStatement(db_, "INSERT INTO accounts (id, created_at) VALUES (?1, ?2)")
        .Bind(1, id)
        .Bind(2, Now())
        .Run();
    transaction.Commit();
    return id;
}

bool SqliteStorage::AccountExists(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_, "SELECT 1 FROM accounts WHERE id = ?1");
    return find.Bind(1, accountId).Step();
}

void SqliteStorage::AddTokenHash(const std::string& accountId, const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    SqliteStatement(db_, "INSERT INTO tokens (token_hash, account_id, created_at) VALUES (?1, ?2, ?3)")
        .Bind(1, tokenHash)
        .Bind(2, accountId)
        .Bind(3, Now())
        .Run();
    transaction.Commit();
}

std::optional<std::string> SqliteStorage::FindAccountByTokenHash(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_, "SELECT account_id FROM tokens WHERE token_hash = ?1");
    if (!find.Bind(1, tokenHash).Step()) return std::nullopt;
    return find.Text(0);
}

std::optional<SyncRecord> SqliteStorage::ReadSyncRecord(const std::string& accountId) {
    SqliteStatement find(db_,
                         "SELECT version, user_data, updated_at FROM sync_records WHERE account_id = ?1");
    if (!find.Bind(1, accountId).Step()) return std::nullopt;
    return SyncRecord{static_cast<std::int32_t>(find.Int(0)), find.Text(1), find.Int(2)};
}

std::optional<SyncRecord> SqliteStorage::FindSyncRecord(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    return ReadSyncRecord(accountId);
}

void SqliteStorage::UpdateSyncRecord(const std::string& accountId, const SyncChange& change) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    const std::optional<SyncRecord> replacement = change(ReadSyncRecord(accountId));
    if (!replacement) return;  // nothing written: the rollback ends the transaction
    SqliteStatement(
        db_,
        "INSERT INTO sync_records (account_id, version, user_data, updated_at) "
        "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(account_id) DO UPDATE SET "
        "version = excluded.version, user_data = excluded.user_data, updated_at = excluded.updated_at")
        .Bind(1, accountId)
        .Bind(2, replacement->Version)
        .Bind(3, replacement->UserData)
        .Bind(4, replacement->UpdatedAt)
        .Run();
    transaction.Commit();
}

std::int64_t SqliteStorage::AddEpisodeReport(const EpisodeReport& report) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    SqliteStatement(db_,
                    "INSERT INTO episode_reports (episode_id, is_completed, is_purchased, is_first_attempt, "
                    "remote_config_version, received_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, report.EpisodeId)
        .Bind(2, report.IsCompleted)
        .Bind(3, report.IsPurchased)
        .Bind(4, report.IsFirstAttempt)
        .Bind(5, report.RemoteConfigVersion)
        .Bind(6, report.ReceivedAt)
        .Run();
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    transaction.Commit();
    return id;
}

std::vector<EpisodeReport> SqliteStorage::RecentEpisodeReports(std::size_t limit) {
    std::lock_guard lock(mutex_);
    SqliteStatement list(db_,
                         "SELECT id, episode_id, is_completed, is_purchased, is_first_attempt, "
                         "remote_config_version, received_at FROM episode_reports ORDER BY id DESC LIMIT ?1");
    list.Bind(1, static_cast<std::int64_t>(limit));
    std::vector<EpisodeReport> reports;
    while (list.Step())
        reports.push_back(EpisodeReport{list.Int(0), list.Text(1), list.Int(2) != 0, list.Int(3) != 0,
                                        list.Int(4) != 0, list.Text(5), list.Int(6)});
    return reports;
}

}  // namespace backend
