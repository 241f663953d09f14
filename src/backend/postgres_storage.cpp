#include "backend/postgres_storage.h"

#include <libpq-fe.h>

#include <ctime>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "backend/secure_token.h"

namespace backend {
namespace {

// Each entry brings the schema from its index to the next version; entries are only ever appended.
// Statements go one by one so that every one runs through the same parameterised call.
const std::vector<std::vector<const char*>> MIGRATIONS = {
    {
        "CREATE TABLE accounts (id TEXT PRIMARY KEY, created_at BIGINT NOT NULL)",
        "CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, "
        "account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE, created_at BIGINT NOT NULL)",
        "CREATE INDEX tokens_by_account ON tokens(account_id)",
        "CREATE TABLE sync_records (account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE, "
        "version INTEGER NOT NULL, user_data TEXT NOT NULL, updated_at BIGINT NOT NULL)",
        "CREATE TABLE episode_reports (id BIGSERIAL PRIMARY KEY, episode_id TEXT NOT NULL, "
        "is_completed BOOLEAN NOT NULL, is_purchased BOOLEAN NOT NULL, is_first_attempt BOOLEAN NOT NULL, "
        "remote_config_version TEXT NOT NULL, received_at BIGINT NOT NULL)",
    },
};

// Backends migrating the same database at once take turns on this advisory lock.
constexpr const char* MIGRATION_LOCK = "7213650041";
// Two first syncs of one account both find no row to lock; the loser's insert meets the unique key
// and its change runs again, now on the winner's row. A handful of turns is plenty.
constexpr int SYNC_ATTEMPTS = 5;

constexpr const char* UNIQUE_VIOLATION = "23505";
constexpr const char* SERIALIZATION_FAILURE = "40001";
constexpr const char* DEADLOCK_DETECTED = "40P01";

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string Trimmed(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// A statement the server refused; the SQLSTATE tells a retryable clash from a real fault.
class QueryError : public StorageError {
public:
    QueryError(const std::string& message, std::string state)
        : StorageError(message), state_(std::move(state)) {}
    bool Is(const char* state) const { return state_ == state; }

private:
    std::string state_;
};

class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    PGresult* Raw() const { return result_; }
    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column),
                           static_cast<std::size_t>(PQgetlength(result_, row, column)));
    }
    std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }
    bool Bool(int row, int column) const { return Text(row, column) == "t"; }

private:
    PGresult* result_;
};

// One connection's statements, every value a bound parameter in text form.
class Session {
public:
    explicit Session(PGconn* conn) : conn_(conn) {}

    Result Exec(const char* sql, std::initializer_list<std::string> params = {}) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& param : params) values.push_back(param.c_str());
        Result result(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                   nullptr, nullptr, 0));
        PGresult* raw = result.Raw();
        const ExecStatusType status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = raw != nullptr ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
            throw QueryError("PostgreSQL: " + Trimmed(PQerrorMessage(conn_)), state != nullptr ? state : "");
        }
        ++done_;
        return result;
    }
    // The connection is gone; nothing done on it yet means the work can start again elsewhere.
    bool LostBeforeAnything() const { return PQstatus(conn_) != CONNECTION_OK && done_ == 0; }

private:
    PGconn* conn_;
    int done_ = 0;
};

// A transaction that rolls back unless committed, so a throw midway leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Session& session) : session_(session) { session_.Exec("BEGIN"); }
    ~Transaction() {
        if (!committed_) {
            try {
                session_.Exec("ROLLBACK");
            } catch (const StorageError&) {
                // A connection that cannot roll back is dropped when it goes back to the pool.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        committed_ = true;
        session_.Exec("COMMIT");
    }

private:
    Session& session_;
    bool committed_ = false;
};

std::string Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

int PostgresStorage::SchemaVersion() {
    return static_cast<int>(MIGRATIONS.size());
}

bool PostgresStorage::IsPostgresUrl(const std::string& url) {
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

bool PostgresStorage::CheckUrl(const std::string& url, std::string& why) {
    if (!IsPostgresUrl(url)) {
        why = "the database URL must begin with postgresql://";
        return false;
    }
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (options == nullptr) {
        why = "cannot read the database URL: " + Trimmed(error != nullptr ? error : "out of memory");
        PQfreemem(error);
        return false;
    }
    bool hasPassword = false;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option)
        if (std::string(option->keyword) == "password" && option->val != nullptr && *option->val != '\0')
            hasPassword = true;
    PQconninfoFree(options);
    if (hasPassword) {
        why =
            "the database URL carries a password, which anyone who can list processes could read; "
            "leave it out and put it in a password file (PGPASSFILE, else ~/.pgpass)";
        return false;
    }
    return true;
}

PostgresStorage::PostgresStorage(std::string url, std::size_t connections)
    : url_(std::move(url)), maxConnections_(connections > 0 ? connections : 1) {
    std::string why;
    if (!CheckUrl(url_, why)) throw StorageError(why);
    try {
        Migrate();
    } catch (...) {
        CloseIdle();  // no destructor runs for a constructor that throws
        throw;
    }
}

PostgresStorage::~PostgresStorage() {
    CloseIdle();
}

void PostgresStorage::CloseIdle() {
    for (PGconn* conn : idle_) PQfinish(conn);
    idle_.clear();
}

PGconn* PostgresStorage::Connect() {
    PGconn* conn = PQconnectdb(url_.c_str());
    if (conn == nullptr) throw StorageError("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = Trimmed(PQerrorMessage(conn));
        PQfinish(conn);
        throw StorageError("cannot connect to PostgreSQL: " + message);
    }
    if (PQsetClientEncoding(conn, "UTF8") != 0) {
        PQfinish(conn);
        throw StorageError("PostgreSQL cannot speak UTF8 on this connection");
    }
    return conn;
}

PGconn* PostgresStorage::Acquire() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        PGconn* conn = idle_.back();
        idle_.pop_back();
        return conn;
    }
    ++open_;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        lock.lock();
        --open_;
        released_.notify_one();
        throw;
    }
}

void PostgresStorage::Release(PGconn* conn) {
    // A connection that broke, or was left inside a transaction, is not handed to the next request.
    const bool usable = PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE;
    {
        std::lock_guard lock(mutex_);
        if (usable) {
            idle_.push_back(conn);
        } else {
            --open_;
        }
    }
    if (!usable) PQfinish(conn);
    released_.notify_one();
}

template <typename Work>
auto PostgresStorage::WithConnection(Work&& work) {
    for (int attempt = 0;; ++attempt) {
        struct GiveBack {
            PostgresStorage* storage;
            PGconn* conn;
            ~GiveBack() { storage->Release(conn); }
        } lease{this, Acquire()};
        Session session(lease.conn);
        try {
            return work(session);
        } catch (const StorageError&) {
            // The server restarted or dropped an idle connection: one more try on a new connection.
            if (attempt == 0 && session.LostBeforeAnything()) continue;
            throw;
        }
    }
}

void PostgresStorage::Migrate() {
    WithConnection([](Session& session) {
        Transaction transaction(session);
        session.Exec("SELECT pg_advisory_xact_lock($1::bigint)", {MIGRATION_LOCK});
        session.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int version = 0;
        const Result read = session.Exec("SELECT version FROM schema_version");
        if (read.Rows() > 0) {
            version = static_cast<int>(read.Int(0, 0));
        } else {
            session.Exec("INSERT INTO schema_version (version) VALUES (0)");
        }
        if (version > SchemaVersion())
            throw StorageError("the database has schema version " + std::to_string(version) +
                               ", newer than this backend's " + std::to_string(SchemaVersion()));
        for (; version < SchemaVersion(); ++version)
            for (const char* statement : MIGRATIONS[static_cast<std::size_t>(version)])
                session.Exec(statement);
        session.Exec("UPDATE schema_version SET version = $1", {std::to_string(version)});
        transaction.Commit();
    });
}

bool PostgresStorage::Ping() {
    return WithConnection([](Session& session) {
        const Result ping = session.Exec("SELECT 1");
        return ping.Rows() == 1 && ping.Int(0, 0) == 1;
    });
}

std::string PostgresStorage::CreateAccount() {
    const std::string id = RandomHex(16);
    WithConnection([&](Session& session) {
        session.Exec("INSERT INTO accounts (id, created_at) VALUES ($1, $2)", {id, std::to_string(Now())});
    });
    return id;
}

bool PostgresStorage::AccountExists(const std::string& accountId) {
    return WithConnection([&](Session& session) {
        return session.Exec("SELECT 1 FROM accounts WHERE id = $1", {accountId}).Rows() > 0;
    });
}

void PostgresStorage::AddTokenHash(const std::string& accountId, const std::string& tokenHash) {
    WithConnection([&](Session& session) {
        session.Exec("INSERT INTO tokens (token_hash, account_id, created_at) VALUES ($1, $2, $3)",
                     {tokenHash, accountId, std::to_string(Now())});
    });
}

std::optional<std::string> PostgresStorage::FindAccountByTokenHash(const std::string& tokenHash) {
    return WithConnection([&](Session& session) -> std::optional<std::string> {
        const Result found = session.Exec("SELECT account_id FROM tokens WHERE token_hash = $1", {tokenHash});
        if (found.Rows() == 0) return std::nullopt;
        return found.Text(0, 0);
    });
}

std::optional<SyncRecord> PostgresStorage::FindSyncRecord(const std::string& accountId) {
    return WithConnection([&](Session& session) -> std::optional<SyncRecord> {
        const Result found = session.Exec(
            "SELECT version, user_data, updated_at FROM sync_records WHERE account_id = $1", {accountId});
        if (found.Rows() == 0) return std::nullopt;
        return SyncRecord{static_cast<std::int32_t>(found.Int(0, 0)), found.Text(0, 1), found.Int(0, 2)};
    });
}

void PostgresStorage::UpdateSyncRecord(const std::string& accountId, const SyncChange& change) {
    WithConnection([&](Session& session) {
        for (int attempt = 1;; ++attempt) {
            try {
                Transaction transaction(session);
                const Result found = session.Exec(
                    "SELECT version, user_data, updated_at FROM sync_records WHERE account_id = $1 FOR "
                    "UPDATE",
                    {accountId});
                std::optional<SyncRecord> stored;
                if (found.Rows() > 0)
                    stored = SyncRecord{static_cast<std::int32_t>(found.Int(0, 0)), found.Text(0, 1),
                                        found.Int(0, 2)};
                const std::optional<SyncRecord> replacement = change(stored);
                if (!replacement) return;  // nothing written: the rollback ends the transaction
                const std::string version = std::to_string(replacement->Version);
                const std::string updatedAt = std::to_string(replacement->UpdatedAt);
                if (stored) {
                    session.Exec(
                        "UPDATE sync_records SET version = $2, user_data = $3, updated_at = $4 "
                        "WHERE account_id = $1",
                        {accountId, version, replacement->UserData, updatedAt});
                } else {
                    // No ON CONFLICT: a clash must rerun the change on the other writer's copy.
                    session.Exec(
                        "INSERT INTO sync_records (account_id, version, user_data, updated_at) "
                        "VALUES ($1, $2, $3, $4)",
                        {accountId, version, replacement->UserData, updatedAt});
                }
                transaction.Commit();
                return;
            } catch (const QueryError& error) {
                const bool clash = error.Is(UNIQUE_VIOLATION) || error.Is(SERIALIZATION_FAILURE) ||
                                   error.Is(DEADLOCK_DETECTED);
                if (!clash || attempt >= SYNC_ATTEMPTS) throw;
            }
        }
    });
}

std::int64_t PostgresStorage::AddEpisodeReport(const EpisodeReport& report) {
    return WithConnection([&](Session& session) {
        return session
            .Exec(
                "INSERT INTO episode_reports (episode_id, is_completed, is_purchased, is_first_attempt, "
                "remote_config_version, received_at) VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                {report.EpisodeId, Flag(report.IsCompleted), Flag(report.IsPurchased),
                 Flag(report.IsFirstAttempt), report.RemoteConfigVersion, std::to_string(report.ReceivedAt)})
            .Int(0, 0);
    });
}

std::vector<EpisodeReport> PostgresStorage::RecentEpisodeReports(std::size_t limit) {
    return WithConnection([&](Session& session) {
        const Result list = session.Exec(
            "SELECT id, episode_id, is_completed, is_purchased, is_first_attempt, remote_config_version, "
            "received_at FROM episode_reports ORDER BY id DESC LIMIT $1",
            {std::to_string(limit)});
        std::vector<EpisodeReport> reports;
        for (int row = 0; row < list.Rows(); ++row)
            reports.push_back(EpisodeReport{list.Int(row, 0), list.Text(row, 1), list.Bool(row, 2),
                                            list.Bool(row, 3), list.Bool(row, 4), list.Text(row, 5),
                                            list.Int(row, 6)});
        return reports;
    });
}

}  // namespace backend
