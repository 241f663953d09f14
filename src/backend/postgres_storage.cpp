/*
 * Keeps accounts, sessions, throttles, profiles, sync records, tournaments and episode reports in
 * PostgreSQL through libpq. A storage method hands a lambda to WithConnection, which lends it a
 * pooled connection wrapped in a Session; the lambda runs bound statements through Exec and turns
 * Result rows into plain values. Steps that must stand or fall together sit in a Transaction, and
 * where two backends could clash, a row lock or a condition in the statement decides who goes
 * first. The idle_ list and the open_ count are shared between threads under mutex_. The
 * constructor migrates the schema, so the other methods find their tables in place.
 */
#include "backend/postgres_storage.h"

#include <libpq-fe.h>

#include <algorithm>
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
    // Accounts with e-mail and password, expiring sessions in families, resets, throttles, profiles.
    // Written to run again over itself: a database set back to an older version opens as it was.
    {
        "DROP TABLE IF EXISTS tokens",
        "CREATE TABLE IF NOT EXISTS credentials (account_id TEXT PRIMARY KEY REFERENCES accounts(id) "
        "ON DELETE CASCADE, email TEXT NOT NULL, email_key TEXT NOT NULL UNIQUE, password_hash TEXT NOT "
        "NULL)",
        "CREATE TABLE IF NOT EXISTS token_families (id TEXT PRIMARY KEY, account_id TEXT NOT NULL "
        "REFERENCES accounts(id) ON DELETE CASCADE, revoked BOOLEAN NOT NULL, expires_at BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS token_families_by_account ON token_families(account_id)",
        "CREATE TABLE IF NOT EXISTS access_tokens (token_hash TEXT PRIMARY KEY, family_id TEXT NOT NULL "
        "REFERENCES token_families(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS access_tokens_by_family ON access_tokens(family_id)",
        "CREATE TABLE IF NOT EXISTS refresh_tokens (token_hash TEXT PRIMARY KEY, family_id TEXT NOT NULL "
        "REFERENCES token_families(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL, spent BOOLEAN NOT "
        "NULL)",
        "CREATE INDEX IF NOT EXISTS refresh_tokens_by_family ON refresh_tokens(family_id)",
        "CREATE TABLE IF NOT EXISTS reset_tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL "
        "REFERENCES accounts(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL, spent BOOLEAN NOT NULL)",
        "CREATE INDEX IF NOT EXISTS reset_tokens_by_account ON reset_tokens(account_id)",
        "CREATE TABLE IF NOT EXISTS throttles (key TEXT PRIMARY KEY, failures BIGINT NOT NULL, "
        "last_at BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS throttles_by_age ON throttles(last_at)",
        "CREATE TABLE IF NOT EXISTS profiles (account_id TEXT PRIMARY KEY REFERENCES accounts(id) "
        "ON DELETE CASCADE, nickname TEXT NOT NULL, badge INTEGER NOT NULL)",
    },
    // Tournaments, their groups and members. Older databases gain the tables and keep everything else.
    {
        "CREATE TABLE IF NOT EXISTS tournaments (id TEXT PRIMARY KEY, starts_at BIGINT NOT NULL, "
        "finishes_at BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS tournament_groups (tournament_id TEXT NOT NULL REFERENCES "
        "tournaments(id) ON DELETE CASCADE, league INTEGER NOT NULL, number INTEGER NOT NULL, "
        "members INTEGER NOT NULL, PRIMARY KEY (tournament_id, league, number))",
        "CREATE TABLE IF NOT EXISTS tournament_members (tournament_id TEXT NOT NULL, account_id TEXT NOT "
        "NULL REFERENCES accounts(id) ON DELETE CASCADE, league INTEGER NOT NULL, group_number INTEGER NOT "
        "NULL, joined_at BIGINT NOT NULL, best_wave INTEGER NOT NULL, reached_at BIGINT NOT NULL, "
        "claimed BOOLEAN NOT NULL, PRIMARY KEY (tournament_id, account_id), FOREIGN KEY (tournament_id, "
        "league, group_number) REFERENCES tournament_groups(tournament_id, league, number) ON DELETE "
        "CASCADE)",
        "CREATE INDEX IF NOT EXISTS tournament_members_by_group ON tournament_members(tournament_id, "
        "league, group_number)",
        "CREATE INDEX IF NOT EXISTS tournament_members_by_account ON tournament_members(account_id)",
    },
};

// A macro, so that each query is one literal put together by the compiler.
#define ENTRY_COLUMNS                                                                              \
    "SELECT m.tournament_id, m.account_id, m.league, m.group_number, t.starts_at, t.finishes_at, " \
    "m.joined_at, m.best_wave, m.reached_at, m.claimed FROM tournament_members m "                 \
    "JOIN tournaments t ON t.id = m.tournament_id "

// Backends migrating the same database at once take turns on this advisory lock.
constexpr const char* MIGRATION_LOCK = "7213650041";
// Two first syncs of one account both find no row to lock; the loser's insert meets the unique key
// and its change runs again, now on the winner's row. A handful of turns is plenty.
constexpr int SYNC_ATTEMPTS = 5;
// Joins of one tournament take turns on its row, so a clash is unexpected; a few turns cover one.
constexpr int JOIN_ATTEMPTS = 5;

// The sync and join loops treat these three codes as a clash and run their transaction again,
// since a fresh read then finds what the other writer committed. The throttle clean-up forgives
// only the deadlock.
constexpr const char* UNIQUE_VIOLATION = "23505";
constexpr const char* SERIALIZATION_FAILURE = "40001";
constexpr const char* DEADLOCK_DETECTED = "40P01";

// Only the created_at of accounts comes from this clock. Expiry and age checks use the time their
// caller passes in, so both sides of such a comparison come from the callers.
std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// libpq ends its messages with a newline, which would break up the text they are put into. A null
// message becomes an empty string.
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
    // Empty when the failure has no SQLSTATE, as when the connection is lost. It then equals none
    // of the codes above, so such an error is not taken for a clash and is thrown on.
    std::string state_;
};

// Sole owner of a PGresult. It can be moved out of Exec but not copied, because two owners would
// clear the same result twice.
class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    // The source is left with null, on which PQclear does nothing, so only the new owner frees the
    // result.
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    PGresult* Raw() const { return result_; }
    int Rows() const { return PQntuples(result_); }
    // Row and column count from zero, the column in the order of the SELECT or RETURNING list. An
    // SQL NULL would read as an empty string, the same as a stored empty text.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column),
                           static_cast<std::size_t>(PQgetlength(result_, row, column)));
    }
    // stoll throws on empty text, and not as a StorageError. The columns read through here are
    // declared NOT NULL, wrapped in COALESCE or constants; a new nullable column needs the same
    // care.
    std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }
    // The server writes a boolean in text form as t or f, although Flag sends the longer words,
    // which it also accepts as input.
    bool Bool(int row, int column) const { return Text(row, column) == "t"; }

private:
    PGresult* result_;
};

// One connection's statements, every value a bound parameter in text form.
class Session {
public:
    explicit Session(PGconn* conn) : conn_(conn) {}

    // Runs one statement and throws QueryError unless it succeeded, so callers never check a
    // status. No parameter types are given: the server infers each from its place in the
    // statement, which is why numbers and booleans can travel as text.
    Result Exec(const char* sql, std::initializer_list<std::string> params = {}) {
        std::vector<const char*> values;
        values.reserve(params.size());
        // The pointers borrow from the strings in params. Those live until the caller's full
        // expression ends, which is after PQexecParams has returned.
        for (const std::string& param : params) values.push_back(param.c_str());
        Result result(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(),
                                   nullptr, nullptr, 0));
        PGresult* raw = result.Raw();
        const ExecStatusType status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // libpq returns a null result when it cannot even send the statement or runs out of
            // memory. PQresultStatus reports that as a fatal error, so it ends up here with no
            // state to read.
            const char* state = raw != nullptr ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
            throw QueryError("PostgreSQL: " + Trimmed(PQerrorMessage(conn_)), state != nullptr ? state : "");
        }
        // Reached only by a statement that succeeded, BEGIN included. From then on
        // LostBeforeAnything is false, and WithConnection will not run the work a second time.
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
    // If BEGIN fails, the constructor throws and no destructor runs, so no ROLLBACK is sent for a
    // transaction that never started.
    explicit Transaction(Session& session) : session_(session) { session_.Exec("BEGIN"); }
    // Also the normal way out for methods that return early without Commit. It must not let an
    // exception escape, since it may already be running because of one. After a failed statement
    // PostgreSQL refuses further work until this ROLLBACK, so it also makes the session usable for
    // another attempt.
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
        // Set before the statement is sent: if COMMIT itself throws, the destructor does not
        // follow it with a ROLLBACK.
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

// Tests only the prefix, and in lower case: rfind with position 0 can match nowhere but at the
// start. libpq accepts both spellings of the scheme.
bool PostgresStorage::IsPostgresUrl(const std::string& url) {
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

// Writes why only when it returns false. The URL is parsed but no connection is made, so an
// unknown host still passes here and fails later in Connect.
bool PostgresStorage::CheckUrl(const std::string& url, std::string& why) {
    if (!IsPostgresUrl(url)) {
        why = "the database URL must begin with postgresql://";
        return false;
    }
    char* error = nullptr;
    // The array and the error text belong to the caller and are freed by different functions,
    // PQconninfoFree and PQfreemem. The error is copied into why before it is freed.
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (options == nullptr) {
        why = "cannot read the database URL: " + Trimmed(error != nullptr ? error : "out of memory");
        PQfreemem(error);
        return false;
    }
    bool hasPassword = false;
    // The array ends at a null keyword. Only what the URL itself sets has a value here, so a
    // password coming from the environment or a password file is not noticed, while one written
    // before the host or as a query parameter is.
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

// At least one connection is allowed, because with a limit of zero Acquire would wait forever.
// Construction connects and migrates, so a bad URL, an unreachable server or a newer schema shows
// up as an exception here and not at the first request.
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

// Takes no lock and leaves open_ as it is, so it suits only the end of the object's life, when no
// other thread uses the pool. Connections still lent out are not in idle_ and are not closed here.
void PostgresStorage::CloseIdle() {
    for (PGconn* conn : idle_) PQfinish(conn);
    idle_.clear();
}

// Returns a connection the caller owns, or throws. PQconnectdb gives back an object even when
// connecting failed, and that object has to be finished too.
PGconn* PostgresStorage::Connect() {
    PGconn* conn = PQconnectdb(url_.c_str());
    if (conn == nullptr) throw StorageError("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied first, because the message is stored inside the connection that PQfinish frees.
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

// Lends a connection, waiting without a time limit while all of them are out. Work that already
// holds one must not ask for another: with a limit of 1 it would wait for itself.
PGconn* PostgresStorage::Acquire() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        PGconn* conn = idle_.back();
        idle_.pop_back();
        return conn;
    }
    // The place is reserved before the lock is dropped, so threads connecting at the same time
    // cannot pass the limit together. Connecting is slow and must not hold up those who only want
    // to return or take an idle connection.
    ++open_;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        lock.lock();
        // The reserved place goes back and one waiter is woken to try in its turn. Without this
        // each failed connect would shrink the pool for good.
        --open_;
        released_.notify_one();
        throw;
    }
}

// Takes back what Acquire lent. An unusable connection gives up its place in open_, so the next
// Acquire may open another; either way there is something for one waiter, hence the single notify.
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

// Runs work on a lent connection and returns its result. The return type is deduced from the body,
// so this definition has to stand above the methods that call it. The work may be started twice
// and must not leave side effects outside the database before its first statement succeeds.
template <typename Work>
auto PostgresStorage::WithConnection(Work&& work) {
    for (int attempt = 0;; ++attempt) {
        // Gives the connection back on return, on a throw and on the continue below. On the
        // continue the broken one is released before Acquire is called again, without which a pool
        // of one would block. If Acquire itself throws, there is no lease to return and no second
        // try.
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

// Brings the database to this backend's version in one transaction, so a failing statement leaves
// both schema and version as they were. For example, a database at version 1 with three entries
// runs entries 1 and 2 and then stores 3.
void PostgresStorage::Migrate() {
    WithConnection([](Session& session) {
        Transaction transaction(session);
        // Taken before schema_version is touched, since that table may not exist yet to be locked.
        // The server drops the lock when the transaction ends, so it cannot outlive a backend that
        // dies midway.
        session.Exec("SELECT pg_advisory_xact_lock($1::bigint)", {MIGRATION_LOCK});
        session.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int version = 0;
        // Read after the lock, so a backend that waited sees the version the first one committed
        // and finds nothing left to run.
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

// Returns true or throws: an unreachable server surfaces as a StorageError from WithConnection, so
// a caller asking for the storage's health has to catch it.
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

// Returns the new account's id, or nothing when emailKey is taken. The unique key decides this and
// not an earlier lookup, so of two simultaneous registrations only one gets through.
std::optional<std::string> PostgresStorage::CreateEmailAccount(const std::string& email,
                                                               const std::string& emailKey,
                                                               const std::string& passwordHash) {
    const std::string id = RandomHex(16);
    return WithConnection([&](Session& session) -> std::optional<std::string> {
        Transaction transaction(session);
        // The account goes in first because credentials refers to it by a foreign key.
        session.Exec("INSERT INTO accounts (id, created_at) VALUES ($1, $2)", {id, std::to_string(Now())});
        // A taken key inserts nothing; the rollback then takes the account back out.
        const Result made = session.Exec(
            "INSERT INTO credentials (account_id, email, email_key, password_hash) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (email_key) DO NOTHING RETURNING account_id",
            {id, email, emailKey, passwordHash});
        if (made.Rows() == 0) return std::nullopt;
        transaction.Commit();
        return id;
    });
}

// Looks up by the unique key and not by the address as entered, which is only stored and handed
// back. At most one row can match.
std::optional<EmailAccount> PostgresStorage::FindEmailAccount(const std::string& emailKey) {
    return WithConnection([&](Session& session) -> std::optional<EmailAccount> {
        const Result found = session.Exec(
            "SELECT account_id, email, password_hash FROM credentials WHERE email_key = $1", {emailKey});
        if (found.Rows() == 0) return std::nullopt;
        return EmailAccount{found.Text(0, 0), found.Text(0, 1), found.Text(0, 2)};
    });
}

std::optional<EmailAccount> PostgresStorage::FindEmailAccountById(const std::string& accountId) {
    return WithConnection([&](Session& session) -> std::optional<EmailAccount> {
        const Result found = session.Exec(
            "SELECT account_id, email, password_hash FROM credentials WHERE account_id = $1", {accountId});
        if (found.Rows() == 0) return std::nullopt;
        return EmailAccount{found.Text(0, 0), found.Text(0, 1), found.Text(0, 2)};
    });
}

namespace {

// Adds a token pair to an existing family; both rows refer to it by foreign key. Call it inside a
// Transaction, so that the tokens and the family's expiry change together.
void InsertTokens(Session& session, const std::string& familyId, const NewSession& tokens) {
    session.Exec("INSERT INTO access_tokens (token_hash, family_id, expires_at) VALUES ($1, $2, $3)",
                 {tokens.AccessHash, familyId, std::to_string(tokens.AccessExpiresAt)});
    // An empty hash means a session without a refresh token, which simply ends when its access
    // token does.
    if (!tokens.RefreshHash.empty())
        session.Exec(
            "INSERT INTO refresh_tokens (token_hash, family_id, expires_at, spent) VALUES ($1, $2, $3, "
            "false)",
            {tokens.RefreshHash, familyId, std::to_string(tokens.RefreshExpiresAt)});
    // A family must last as long as its longest token, because AddSession deletes expired families
    // and their tokens go with them. Starting from 0, tokens expiring at 1000 and 5000 give 5000;
    // GREATEST keeps a later pair with shorter times from lowering it.
    session.Exec("UPDATE token_families SET expires_at = GREATEST(expires_at, $2) WHERE id = $1",
                 {familyId, std::to_string(std::max(tokens.AccessExpiresAt, tokens.RefreshExpiresAt))});
}

// The refresh tokens stay in place, but the revoked flag makes RotateRefreshToken turn them down.
// The family row itself goes when AddSession next clears up for the account.
void RevokeFamily(Session& session, const std::string& familyId) {
    session.Exec("UPDATE token_families SET revoked = true WHERE id = $1", {familyId});
    session.Exec("DELETE FROM access_tokens WHERE family_id = $1", {familyId});
}

}  // namespace

// Starts a new family for each sign-in, so one session can be revoked without touching the
// account's others.
void PostgresStorage::AddSession(const std::string& accountId, const NewSession& tokens, std::int64_t now) {
    const std::string familyId = RandomHex(16);
    WithConnection([&](Session& session) {
        Transaction transaction(session);
        // Ended sessions of the account go first; their tokens go with them.
        session.Exec("DELETE FROM token_families WHERE account_id = $1 AND (revoked OR expires_at <= $2)",
                     {accountId, std::to_string(now)});
        // The expiry of 0 is only a start for InsertTokens to raise. Both happen in one
        // transaction, so no other session sees a family that looks expired.
        session.Exec(
            "INSERT INTO token_families (id, account_id, revoked, expires_at) VALUES ($1, $2, false, 0)",
            {familyId, accountId});
        InsertTokens(session, familyId, tokens);
        transaction.Commit();
    });
}

// A token counts as expired at the very second it names: one with expires_at 1000 works at 999 and
// not at 1000. The clean-ups use the matching <= test, so they never remove a token this query
// would still accept.
std::optional<std::string> PostgresStorage::FindAccountOfAccessHash(const std::string& accessHash,
                                                                    std::int64_t now) {
    return WithConnection([&](Session& session) -> std::optional<std::string> {
        const Result found = session.Exec(
            "SELECT f.account_id FROM access_tokens a JOIN token_families f ON f.id = a.family_id "
            "WHERE a.token_hash = $1 AND a.expires_at > $2 AND NOT f.revoked",
            {accessHash, std::to_string(now)});
        if (found.Rows() == 0) return std::nullopt;
        return found.Text(0, 0);
    });
}

// Exchanges an unspent refresh token for the next pair in the same family. Unknown, expired or
// revoked tokens give a default Rotation and change nothing; a spent one ends the whole session.
Rotation PostgresStorage::RotateRefreshToken(const std::string& refreshHash, const NewSession& next,
                                             std::int64_t now) {
    return WithConnection([&](Session& session) -> Rotation {
        Transaction transaction(session);
        // The family's row is the lock every change of the session takes, so a rotation, a reuse and a
        // revocation of one session run one after the other, in any process.
        const Result token =
            session.Exec("SELECT family_id FROM refresh_tokens WHERE token_hash = $1", {refreshHash});
        if (token.Rows() == 0) return {};
        const std::string familyId = token.Text(0, 0);
        const Result family = session.Exec(
            "SELECT account_id, revoked FROM token_families WHERE id = $1 FOR UPDATE", {familyId});
        if (family.Rows() == 0 || family.Bool(0, 1)) return {};
        const std::string accountId = family.Text(0, 0);
        // Read only now, under the lock. If two requests bring the same token, the second waits at
        // FOR UPDATE and then, with PostgreSQL's default isolation, sees spent already set by the
        // first. Reading spent before the lock would let both rotate.
        const Result state =
            session.Exec("SELECT expires_at, spent FROM refresh_tokens WHERE token_hash = $1", {refreshHash});
        // Expiry is tested before spent, so an old token turning up after its time does not revoke
        // a session that has since moved on.
        if (state.Rows() == 0 || state.Int(0, 0) <= now) return {};
        if (state.Bool(0, 1)) {
            RevokeFamily(session, familyId);
            // This path needs its own commit: returning without one would roll the revocation
            // back.
            transaction.Commit();
            return {RefreshOutcome::Reused, accountId};
        }
        // Marked and not deleted, because only a row that is still there lets a second use be
        // recognised.
        session.Exec("UPDATE refresh_tokens SET spent = true WHERE token_hash = $1", {refreshHash});
        session.Exec("DELETE FROM access_tokens WHERE family_id = $1 AND expires_at <= $2",
                     {familyId, std::to_string(now)});
        InsertTokens(session, familyId, next);
        transaction.Commit();
        return {RefreshOutcome::Rotated, accountId};
    });
}

// Any refresh token of the session will do, even a spent or expired one, since only its family is
// looked up. An unknown hash is passed over in silence.
void PostgresStorage::RevokeSessionOfRefresh(const std::string& refreshHash) {
    WithConnection([&](Session& session) {
        Transaction transaction(session);
        const Result token =
            session.Exec("SELECT family_id FROM refresh_tokens WHERE token_hash = $1", {refreshHash});
        if (token.Rows() == 0) return;
        const std::string familyId = token.Text(0, 0);
        // Waits for a rotation in progress, so that the delete in RevokeFamily also meets the
        // access token that rotation has just added.
        session.Exec("SELECT 1 FROM token_families WHERE id = $1 FOR UPDATE", {familyId});
        RevokeFamily(session, familyId);
        transaction.Commit();
    });
}

// Clears the account's spent and expired tokens but leaves live ones alone, so several can be
// valid at once. UseResetToken spends them together.
void PostgresStorage::AddResetToken(const std::string& accountId, const std::string& tokenHash,
                                    std::int64_t expiresAt, std::int64_t now) {
    WithConnection([&](Session& session) {
        Transaction transaction(session);
        session.Exec("DELETE FROM reset_tokens WHERE account_id = $1 AND (spent OR expires_at <= $2)",
                     {accountId, std::to_string(now)});
        session.Exec(
            "INSERT INTO reset_tokens (token_hash, account_id, expires_at, spent) VALUES ($1, $2, $3, false)",
            {tokenHash, accountId, std::to_string(expiresAt)});
        transaction.Commit();
    });
}

// Sets the new password and ends every session of the account, or does nothing and returns nothing
// when the token is unknown, spent or expired. One transaction holds it all, so the password
// cannot change while old sessions live on.
std::optional<std::string> PostgresStorage::UseResetToken(const std::string& tokenHash,
                                                          const std::string& newPasswordHash,
                                                          std::int64_t now) {
    return WithConnection([&](Session& session) -> std::optional<std::string> {
        Transaction transaction(session);
        // Spending it first, by a condition on its row, lets only one of two uses at once through.
        const Result spent = session.Exec(
            "UPDATE reset_tokens SET spent = true WHERE token_hash = $1 AND NOT spent AND expires_at > $2 "
            "RETURNING account_id",
            {tokenHash, std::to_string(now)});
        if (spent.Rows() == 0) return std::nullopt;
        std::string accountId = spent.Text(0, 0);
        // Other reset tokens issued to the account earlier must not change the password again
        // after this one.
        session.Exec("UPDATE reset_tokens SET spent = true WHERE account_id = $1", {accountId});
        session.Exec("UPDATE credentials SET password_hash = $2 WHERE account_id = $1",
                     {accountId, newPasswordHash});
        // Before the delete on purpose: the update waits for any rotation holding a family's row,
        // and the delete then sees the access tokens it added. A rotation that comes later finds
        // the family revoked.
        session.Exec("UPDATE token_families SET revoked = true WHERE account_id = $1", {accountId});
        session.Exec(
            "DELETE FROM access_tokens WHERE family_id IN (SELECT id FROM token_families WHERE account_id = "
            "$1)",
            {accountId});
        transaction.Commit();
        return accountId;
    });
}

// Counts the attempt before its outcome is known and returns the count from before it;
// ReturnThrottleAttempt takes it back. The callback runs while the row is locked and the
// connection lent, so it should be quick and must not call this storage.
ThrottleCount PostgresStorage::TakeThrottleAttempt(const std::string& key, std::int64_t now,
                                                   std::int64_t forgetBefore, const ThrottleCheck& allowed) {
    const ThrottleCount before = WithConnection([&](Session& session) {
        Transaction transaction(session);
        // A row to lock even for a new key; a refused attempt takes it back out with the rollback.
        session.Exec(
            "INSERT INTO throttles (key, failures, last_at) VALUES ($1, 0, 0) ON CONFLICT (key) DO NOTHING",
            {key});
        const Result found =
            session.Exec("SELECT failures, last_at FROM throttles WHERE key = $1 FOR UPDATE", {key});
        ThrottleCount count{found.Int(0, 0), found.Int(0, 1)};
        // A count last touched before forgetBefore starts again at zero, as does a new row with
        // its last_at of 0 when forgetBefore is positive. So a stale 7 is judged as 0 and, if
        // allowed, stored as 1.
        if (count.LastAt < forgetBefore) count = ThrottleCount{};
        // A refusal writes nothing, so refused attempts neither raise the count nor move last_at
        // forward.
        if (!allowed(count)) return count;
        session.Exec("UPDATE throttles SET failures = $2, last_at = $3 WHERE key = $1",
                     {key, std::to_string(count.Failures + 1), std::to_string(now)});
        transaction.Commit();
        return count;
    });
    // Old counts go on the side; two processes dropping the same ones may meet in a deadlock, and one
    // of them simply leaves them to the next attempt.
    try {
        // A second lease, taken after the first was returned, so it works with a pool of one. The
        // attempt is already committed, and a deadlock here cannot undo it.
        WithConnection([&](Session& session) {
            session.Exec("DELETE FROM throttles WHERE last_at < $1 AND last_at > 0",
                         {std::to_string(forgetBefore)});
        });
    } catch (const QueryError& error) {
        if (!error.Is(DEADLOCK_DETECTED)) throw;
    }
    return before;
}

// The condition keeps the count from going below zero when the key was reset in between; a key
// already cleared matches no row. last_at stays as it was.
void PostgresStorage::ReturnThrottleAttempt(const std::string& key) {
    WithConnection([&](Session& session) {
        session.Exec("UPDATE throttles SET failures = failures - 1 WHERE key = $1 AND failures > 0", {key});
    });
}

void PostgresStorage::ClearThrottle(const std::string& key) {
    WithConnection([&](Session& session) { session.Exec("DELETE FROM throttles WHERE key = $1", {key}); });
}

std::optional<Profile> PostgresStorage::FindProfile(const std::string& accountId) {
    return WithConnection([&](Session& session) -> std::optional<Profile> {
        const Result found =
            session.Exec("SELECT nickname, badge FROM profiles WHERE account_id = $1", {accountId});
        if (found.Rows() == 0) return std::nullopt;
        return Profile{found.Text(0, 0), static_cast<std::int32_t>(found.Int(0, 1))};
    });
}

// A first nickname creates the profile with badge -1, the same value TournamentGroup reports for a
// player without a profile. On an existing row only the nickname changes.
void PostgresStorage::SetNickname(const std::string& accountId, const std::string& nickname) {
    WithConnection([&](Session& session) {
        session.Exec(
            "INSERT INTO profiles (account_id, nickname, badge) VALUES ($1, $2, -1) "
            "ON CONFLICT (account_id) DO UPDATE SET nickname = excluded.nickname",
            {accountId, nickname});
    });
}

// The mirror of SetNickname: a new row gets an empty nickname, and an existing nickname is kept.
void PostgresStorage::SetBadge(const std::string& accountId, std::int32_t badge) {
    WithConnection([&](Session& session) {
        session.Exec(
            "INSERT INTO profiles (account_id, nickname, badge) VALUES ($1, '', $2) "
            "ON CONFLICT (account_id) DO UPDATE SET badge = excluded.badge",
            {accountId, std::to_string(badge)});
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

// Reads the record, lets change compute its replacement and writes that, with no other writer in
// between. After a clash change runs again on the newer record, so it must depend only on its
// argument and have no effect outside. It also must not call this storage, since a connection is
// held meanwhile.
void PostgresStorage::UpdateSyncRecord(const std::string& accountId, const SyncChange& change) {
    WithConnection([&](Session& session) {
        for (int attempt = 1;; ++attempt) {
            try {
                // Declared inside the try, so its rollback is done before the catch block runs and
                // the next turn can begin on the same session.
                Transaction transaction(session);
                const Result found = session.Exec(
                    "SELECT version, user_data, updated_at FROM sync_records WHERE account_id = $1 FOR "
                    "UPDATE",
                    {accountId});
                // Stays empty when the account has no record yet. FOR UPDATE then locks nothing,
                // and the insert's primary key is what catches a second writer.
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
                // Other errors leave at once. A clash on turns 1 to 4 goes round again, and one on
                // turn 5 is thrown to the caller.
                if (!clash || attempt >= SYNC_ATTEMPTS) throw;
            }
        }
    });
}

namespace {

// Reads by position, so the column order in ENTRY_COLUMNS and the order here must change together.
TournamentEntry EntryOf(const Result& rows, int row) {
    return TournamentEntry{rows.Text(row, 0),
                           rows.Text(row, 1),
                           static_cast<std::int32_t>(rows.Int(row, 2)),
                           static_cast<std::int32_t>(rows.Int(row, 3)),
                           rows.Int(row, 4),
                           rows.Int(row, 5),
                           rows.Int(row, 6),
                           static_cast<std::int32_t>(rows.Int(row, 7)),
                           rows.Int(row, 8),
                           rows.Bool(row, 9)};
}

// Tournament and account form the primary key, so there is at most one row. It runs on the
// caller's session and therefore sees what the caller's open transaction has written.
std::optional<TournamentEntry> ReadEntry(Session& session, const std::string& accountId,
                                         const std::string& tournamentId) {
    const Result found = session.Exec(ENTRY_COLUMNS "WHERE m.account_id = $1 AND m.tournament_id = $2",
                                      {accountId, tournamentId});
    if (found.Rows() == 0) return std::nullopt;
    return EntryOf(found, 0);
}

}  // namespace

// Puts the player into the first group of the league with room, opening a new one when all are
// full. Joining again is harmless: the existing entry comes back, with its own league and group
// whatever the arguments say.
TournamentEntry PostgresStorage::JoinTournament(const std::string& tournamentId, std::int64_t startsAt,
                                                std::int64_t finishesAt, const std::string& accountId,
                                                std::int32_t league, int groupSize, std::int64_t now) {
    return WithConnection([&](Session& session) {
        for (int attempt = 1;; ++attempt) {
            try {
                Transaction transaction(session);
                // The first join fixes the tournament's times. Later ones with other times change
                // nothing, and the entries they get back carry the stored times.
                session.Exec(
                    "INSERT INTO tournaments (id, starts_at, finishes_at) VALUES ($1, $2, $3) "
                    "ON CONFLICT (id) DO NOTHING",
                    {tournamentId, std::to_string(startsAt), std::to_string(finishesAt)});
                // The tournament's row is the lock every join of it takes, in any process: groups are
                // counted and filled one join at a time, and a player's second join finds the first.
                session.Exec("SELECT 1 FROM tournaments WHERE id = $1 FOR UPDATE", {tournamentId});
                if (std::optional<TournamentEntry> entry = ReadEntry(session, accountId, tournamentId))
                    return *entry;
                const std::string leagueText = std::to_string(league);
                // The lowest-numbered group with room wins. With a size of 30, group 1 at 30 and
                // group 2 at 12, this finds 2, whose count then becomes 13.
                const Result open = session.Exec(
                    "SELECT number FROM tournament_groups WHERE tournament_id = $1 AND league = $2 "
                    "AND members < $3 ORDER BY number LIMIT 1",
                    {tournamentId, leagueText, std::to_string(groupSize)});
                std::string group;
                if (open.Rows() > 0) {
                    group = open.Text(0, 0);
                } else {
                    // MAX over no groups is NULL, so the first group of a league gets number 1;
                    // after groups 1 and 2 comes 3. Two joins cannot pick the same number while
                    // the tournament's row is locked.
                    group = session
                                .Exec(
                                    "INSERT INTO tournament_groups (tournament_id, league, number, members) "
                                    "SELECT $1, $2, COALESCE(MAX(number), 0) + 1, 0 FROM tournament_groups "
                                    "WHERE tournament_id = $1 AND league = $2 RETURNING number",
                                    {tournamentId, leagueText})
                                .Text(0, 0);
                }
                const std::string joinedAt = std::to_string(now);
                // The group must exist by now, as the member row refers to it. reached_at starts
                // as the time of joining, since $5 fills both columns.
                session.Exec(
                    "INSERT INTO tournament_members (tournament_id, account_id, league, group_number, "
                    "joined_at, best_wave, reached_at, claimed) VALUES ($1, $2, $3, $4, $5, 0, $5, false)",
                    {tournamentId, accountId, leagueText, group, joinedAt});
                session.Exec(
                    "UPDATE tournament_groups SET members = members + 1 "
                    "WHERE tournament_id = $1 AND league = $2 AND number = $3",
                    {tournamentId, leagueText, group});
                // Read back inside the transaction, so it has the stored times and is certain to
                // find the row just inserted; that is why it is dereferenced below without a test.
                std::optional<TournamentEntry> entry = ReadEntry(session, accountId, tournamentId);
                transaction.Commit();
                return *entry;
            } catch (const QueryError& error) {
                const bool clash = error.Is(UNIQUE_VIOLATION) || error.Is(SERIALIZATION_FAILURE) ||
                                   error.Is(DEADLOCK_DETECTED);
                if (!clash || attempt >= JOIN_ATTEMPTS) throw;
            }
        }
    });
}

std::optional<TournamentEntry> PostgresStorage::FindTournamentEntry(const std::string& accountId,
                                                                    const std::string& tournamentId) {
    return WithConnection([&](Session& session) { return ReadEntry(session, accountId, tournamentId); });
}

// A tournament counts as finished from the second named in finishes_at. Claimed entries are
// included and carry their flag, so the caller tells them apart; the earliest to finish comes
// first.
std::vector<TournamentEntry> PostgresStorage::FinishedTournamentEntries(const std::string& accountId,
                                                                        std::int64_t now) {
    return WithConnection([&](Session& session) {
        const Result list = session.Exec(
            ENTRY_COLUMNS "WHERE m.account_id = $1 AND t.finishes_at <= $2 ORDER BY t.finishes_at",
            {accountId, std::to_string(now)});
        std::vector<TournamentEntry> entries;
        for (int row = 0; row < list.Rows(); ++row) entries.push_back(EntryOf(list, row));
        return entries;
    });
}

// The rows come in no set order, so ranking is up to the caller. The left join keeps members
// without a profile, giving them an empty nickname and badge -1. An unknown group gives an empty
// list.
std::vector<TournamentMember> PostgresStorage::TournamentGroup(const std::string& tournamentId,
                                                               std::int32_t league, std::int32_t group) {
    return WithConnection([&](Session& session) {
        const Result list = session.Exec(
            "SELECT m.account_id, COALESCE(p.nickname, ''), COALESCE(p.badge, -1), m.best_wave, m.reached_at "
            "FROM tournament_members m LEFT JOIN profiles p ON p.account_id = m.account_id "
            "WHERE m.tournament_id = $1 AND m.league = $2 AND m.group_number = $3",
            {tournamentId, std::to_string(league), std::to_string(group)});
        std::vector<TournamentMember> members;
        for (int row = 0; row < list.Rows(); ++row)
            members.push_back(TournamentMember{
                list.Text(row, 0), Profile{list.Text(row, 1), static_cast<std::int32_t>(list.Int(row, 2))},
                static_cast<std::int32_t>(list.Int(row, 3)), list.Int(row, 4)});
        return members;
    });
}

// Returns whether the score rose. The comparison is strict, so repeating a wave keeps the earlier
// time: with a best of 12 reached at 500, another 12 returns false and leaves 500, while 15
// returns true and stores the new time. An account that has not joined also gets false.
bool PostgresStorage::RaiseTournamentWave(const std::string& accountId, const std::string& tournamentId,
                                          std::int32_t wave, std::int64_t now) {
    return WithConnection([&](Session& session) {
        // The condition on the row itself keeps the higher of two scores sent at once.
        return session
                   .Exec(
                       "UPDATE tournament_members SET best_wave = $3, reached_at = $4 "
                       "WHERE account_id = $1 AND tournament_id = $2 AND best_wave < $3 RETURNING 1",
                       {accountId, tournamentId, std::to_string(wave), std::to_string(now)})
                   .Rows() > 0;
    });
}

// Returns true to exactly one caller per entry. Of two claims at once the second waits for the
// row, finds claimed already set and updates nothing. False can also mean there is no such entry.
bool PostgresStorage::ClaimTournamentEntry(const std::string& accountId, const std::string& tournamentId) {
    return WithConnection([&](Session& session) {
        return session
                   .Exec(
                       "UPDATE tournament_members SET claimed = true "
                       "WHERE account_id = $1 AND tournament_id = $2 AND NOT claimed RETURNING 1",
                       {accountId, tournamentId})
                   .Rows() > 0;
    });
}

// The database assigns the id, which is returned; the report's other values are stored as given,
// its receiving time included.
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

// Newest first by id, at most limit of them. The casts by position follow the SELECT list, so a
// new column has to be added in both places.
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
