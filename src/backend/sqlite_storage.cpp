/*
 * Keeps accounts, sessions, reset tokens, throttles, profiles, sync records, tournaments and
 * episode reports in one SQLite file through a single connection. The constructor opens the file,
 * switches it to WAL and migrates the schema, so later calls can rely on the newest tables.
 * Methods that serve requests take mutex_; those that write then open a WriteTransaction and
 * commit at the end, so an early return or a throw rolls back. Private helpers such as
 * InsertAccount and ReadSyncRecord do no locking themselves, so their callers must hold the mutex,
 * and a transaction where they write.
 */
#include "backend/sqlite_storage.h"

#include <algorithm>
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
    // Accounts with e-mail and password, expiring sessions in families, resets, throttles, profiles.
    // Written to run again over itself: a file set back to an older version opens as it was.
    R"sql(
    DROP TABLE IF EXISTS tokens;
    CREATE TABLE IF NOT EXISTS credentials (
        account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
        email TEXT NOT NULL,
        email_key TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS token_families (
        id TEXT PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        revoked INTEGER NOT NULL,
        expires_at INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS token_families_by_account ON token_families(account_id);
    CREATE TABLE IF NOT EXISTS access_tokens (
        token_hash TEXT PRIMARY KEY,
        family_id TEXT NOT NULL REFERENCES token_families(id) ON DELETE CASCADE,
        expires_at INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS access_tokens_by_family ON access_tokens(family_id);
    CREATE TABLE IF NOT EXISTS refresh_tokens (
        token_hash TEXT PRIMARY KEY,
        family_id TEXT NOT NULL REFERENCES token_families(id) ON DELETE CASCADE,
        expires_at INTEGER NOT NULL,
        spent INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS refresh_tokens_by_family ON refresh_tokens(family_id);
    CREATE TABLE IF NOT EXISTS reset_tokens (
        token_hash TEXT PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        expires_at INTEGER NOT NULL,
        spent INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS reset_tokens_by_account ON reset_tokens(account_id);
    CREATE TABLE IF NOT EXISTS throttles (
        key TEXT PRIMARY KEY,
        failures INTEGER NOT NULL,
        last_at INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS throttles_by_age ON throttles(last_at);
    CREATE TABLE IF NOT EXISTS profiles (
        account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
        nickname TEXT NOT NULL,
        badge INTEGER NOT NULL
    );
    )sql",
    // Tournaments, their groups and members. Older files gain the tables and keep everything else.
    R"sql(
    CREATE TABLE IF NOT EXISTS tournaments (
        id TEXT PRIMARY KEY,
        starts_at INTEGER NOT NULL,
        finishes_at INTEGER NOT NULL
    );
    CREATE TABLE IF NOT EXISTS tournament_groups (
        tournament_id TEXT NOT NULL REFERENCES tournaments(id) ON DELETE CASCADE,
        league INTEGER NOT NULL,
        number INTEGER NOT NULL,
        members INTEGER NOT NULL,
        PRIMARY KEY (tournament_id, league, number)
    );
    CREATE TABLE IF NOT EXISTS tournament_members (
        tournament_id TEXT NOT NULL,
        account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
        league INTEGER NOT NULL,
        group_number INTEGER NOT NULL,
        joined_at INTEGER NOT NULL,
        best_wave INTEGER NOT NULL,
        reached_at INTEGER NOT NULL,
        claimed INTEGER NOT NULL,
        PRIMARY KEY (tournament_id, account_id),
        FOREIGN KEY (tournament_id, league, group_number)
            REFERENCES tournament_groups(tournament_id, league, number) ON DELETE CASCADE
    );
    CREATE INDEX IF NOT EXISTS tournament_members_by_group
        ON tournament_members(tournament_id, league, group_number);
    CREATE INDEX IF NOT EXISTS tournament_members_by_account ON tournament_members(account_id);
    )sql",
};

// A macro, so that each query is one literal put together by the compiler.
#define ENTRY_COLUMNS                                                                              \
    "SELECT m.tournament_id, m.account_id, m.league, m.group_number, t.starts_at, t.finishes_at, " \
    "m.joined_at, m.best_wave, m.reached_at, m.claimed FROM tournament_members m "                 \
    "JOIN tournaments t ON t.id = m.tournament_id "

// Seconds since the epoch, used for an account's creation time; the other methods are given their
// times by the caller.
std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// A write transaction that rolls back unless committed, so a throw midway leaves nothing behind.
class WriteTransaction {
public:
    // IMMEDIATE takes the write lock before the first read, so what a method reads cannot be
    // changed by another process before it writes. A plain BEGIN would take the lock at the first
    // write, which can fail after the reads are done. If BEGIN itself throws, the destructor does
    // not run and there is nothing to roll back.
    explicit WriteTransaction(sqlite3* db) : db_(db) { ExecuteSql(db_, "BEGIN IMMEDIATE"); }
    ~WriteTransaction() {
        // Calls SQLite directly and ignores the result, because ExecuteSql throws and a throw out
        // of a destructor would end the process.
        if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit() {
        ExecuteSql(db_, "COMMIT");
        // Set after COMMIT has succeeded; when COMMIT throws, the destructor still rolls back.
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

}  // namespace

// The version is the number of migrations: with three entries the newest schema is version 3, and
// the entry at index 2 leads to it.
int SqliteStorage::SchemaVersion() {
    return static_cast<int>(std::size(MIGRATIONS));
}

SqliteStorage::SqliteStorage(const std::filesystem::path& file) {
    // NOMUTEX turns off SQLite's own locking of the connection, so code that uses db_ from several
    // threads must hold mutex_.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle. Its message has to be read before the
        // close, and the handle must be closed all the same.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open " + file.string() + ": " + message);
    }
    try {
        // Set first, so that the switch to WAL and the migration below wait for another process's
        // lock instead of failing at once.
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        {
            SqliteStatement wal(db_, "PRAGMA journal_mode=WAL");
            if (!wal.Step() || wal.Text(0) != "wal") throw StorageError(file.string() + " cannot use WAL");
        }
        // FULL: an answered sync survives a power cut as well as a crash of the process.
        ExecuteSql(db_, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
        Migrate();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here before the error goes on.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

std::unique_ptr<SqliteStorage> SqliteStorage::OpenInDirectory(const std::filesystem::path& dataDir) {
    std::error_code error;
    // A directory that already exists is no error, so the same call serves the first start and
    // later ones.
    std::filesystem::create_directories(dataDir, error);
    if (error) throw StorageError("cannot create " + dataDir.string() + ": " + error.message());
    return std::make_unique<SqliteStorage>(dataDir / FILE_NAME);
}

SqliteStorage::~SqliteStorage() {
    // Closing the last connection checkpoints the WAL into the database file and removes it.
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

// The version check, the migrations and the new version number share one transaction. A failure
// midway leaves the file at its old version, and a second process opening the same file waits,
// then finds the work done.
void SqliteStorage::Migrate() {
    WriteTransaction transaction(db_);
    ExecuteSql(db_, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
        // The block finalizes this read before the migrations run; SQLite refuses to drop a table
        // while a query is still open on the connection.
        SqliteStatement read(db_, "SELECT version FROM schema_version");
        if (read.Step()) {
            version = static_cast<int>(read.Int(0));
        } else {
            // A new file gets its single row here, so that the UPDATE at the end has a row to
            // change.
            SqliteStatement(db_, "INSERT INTO schema_version (version) VALUES (0)").Run();
        }
    }
    // Thrown before any migration runs; the rollback leaves the newer file as it was.
    if (version > SchemaVersion())
        throw StorageError("the storage has schema version " + std::to_string(version) +
                           ", newer than this backend's " + std::to_string(SchemaVersion()));
    // The version doubles as the index of the next entry: a file at version 1 runs entries 1 and 2
    // and ends at 3, a new file starts at entry 0, and a current file runs none.
    for (; version < SchemaVersion(); ++version) ExecuteSql(db_, MIGRATIONS[version]);
    SqliteStatement(db_, "UPDATE schema_version SET version = ?1").Bind(1, std::int64_t{version}).Run();
    transaction.Commit();
}

bool SqliteStorage::Ping() {
    std::lock_guard lock(mutex_);
    SqliteStatement ping(db_, "SELECT 1");
    // Goes through the connection itself, so it also waits for mutex_ while another call is at
    // work. An SQLite error throws and is not turned into false.
    return ping.Step() && ping.Int(0) == 1;
}

std::string SqliteStorage::CreateAccount() {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    std::string id = InsertAccount();
    transaction.Commit();
    return id;
}

bool SqliteStorage::AccountExists(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_, "SELECT 1 FROM accounts WHERE id = ?1");
    // The presence of a row is the answer; no column is read.
    return find.Bind(1, accountId).Step();
}

// Needs the caller's lock and transaction, so that CreateEmailAccount can add the credentials in
// the same step. The id is 16 random bytes as 32 hexadecimal digits; should one ever repeat, the
// primary key makes the insert throw.
std::string SqliteStorage::InsertAccount() {
    std::string id = RandomHex(16);
    SqliteStatement(db_, "INSERT INTO accounts (id, created_at) VALUES (?1, ?2)")
        .Bind(1, id)
        .Bind(2, Now())
        .Run();
    return id;
}

std::optional<std::string> SqliteStorage::CreateEmailAccount(const std::string& email,
                                                             const std::string& emailKey,
                                                             const std::string& passwordHash) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // The check and the inserts share the write lock, so two sign-ups with the same key cannot
    // both pass. The second gets nullopt and leaves no account behind; the UNIQUE column would
    // stop a duplicate in any case.
    if (SqliteStatement(db_, "SELECT 1 FROM credentials WHERE email_key = ?1").Bind(1, emailKey).Step())
        return std::nullopt;
    // The account row comes first because the credentials refer to it by foreign key.
    std::string id = InsertAccount();
    SqliteStatement(db_,
                    "INSERT INTO credentials (account_id, email, email_key, password_hash) "
                    "VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, id)
        .Bind(2, email)
        .Bind(3, emailKey)
        .Bind(4, passwordHash)
        .Run();
    transaction.Commit();
    return id;
}

std::optional<EmailAccount> SqliteStorage::FindEmailAccount(const std::string& emailKey) {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_,
                         "SELECT account_id, email, password_hash FROM credentials WHERE email_key = ?1");
    // email_key is unique, so one step finds the single row there can be.
    if (!find.Bind(1, emailKey).Step()) return std::nullopt;
    return EmailAccount{find.Text(0), find.Text(1), find.Text(2)};
}

std::optional<EmailAccount> SqliteStorage::FindEmailAccountById(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_,
                         "SELECT account_id, email, password_hash FROM credentials WHERE account_id = ?1");
    // An account made by CreateAccount has no credentials row and gives nullopt, just as an
    // unknown id does.
    if (!find.Bind(1, accountId).Step()) return std::nullopt;
    return EmailAccount{find.Text(0), find.Text(1), find.Text(2)};
}

// Adds tokens to a family that must already exist, inside the caller's transaction. AddSession
// uses it for a new family and RotateRefreshToken for one that goes on.
void SqliteStorage::InsertTokens(const std::string& familyId, const NewSession& session) {
    SqliteStatement(db_, "INSERT INTO access_tokens (token_hash, family_id, expires_at) VALUES (?1, ?2, ?3)")
        .Bind(1, session.AccessHash)
        .Bind(2, familyId)
        .Bind(3, session.AccessExpiresAt)
        .Run();
    // An empty hash means a session without a refresh token; a row for it would clash with the
    // next such session on the primary key.
    if (!session.RefreshHash.empty())
        SqliteStatement(db_,
                        "INSERT INTO refresh_tokens (token_hash, family_id, expires_at, spent) "
                        "VALUES (?1, ?2, ?3, 0)")
            .Bind(1, session.RefreshHash)
            .Bind(2, familyId)
            .Bind(3, session.RefreshExpiresAt)
            .Run();
    // The family lives as long as its longest token, and MAX keeps a later, shorter token from
    // cutting that down. With tokens ending at 1900 and 5000, a new family goes from 0 to 5000; a
    // later pair ending at 2500 and 4000 leaves it at 5000. AddSession deletes families by this
    // time, so a value too low would take working tokens away.
    SqliteStatement(db_, "UPDATE token_families SET expires_at = MAX(expires_at, ?2) WHERE id = ?1")
        .Bind(1, familyId)
        .Bind(2, std::max(session.AccessExpiresAt, session.RefreshExpiresAt))
        .Run();
}

void SqliteStorage::AddSession(const std::string& accountId, const NewSession& session, std::int64_t now) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // Ended sessions of the account go first; their tokens go with them.
    SqliteStatement(db_,
                    "DELETE FROM token_families WHERE account_id = ?1 AND (revoked = 1 OR expires_at <= ?2)")
        .Bind(1, accountId)
        .Bind(2, now)
        .Run();
    // A family is one sign-in: tokens that come from rotating its refresh token share this id, so
    // they can be revoked together.
    const std::string familyId = RandomHex(16);
    // The expiry starts at 0 and InsertTokens raises it. Other connections never see the 0, since
    // both writes are in one transaction.
    SqliteStatement(db_,
                    "INSERT INTO token_families (id, account_id, revoked, expires_at) VALUES (?1, ?2, 0, 0)")
        .Bind(1, familyId)
        .Bind(2, accountId)
        .Run();
    InsertTokens(familyId, session);
    transaction.Commit();
}

std::optional<std::string> SqliteStorage::FindAccountOfAccessHash(const std::string& accessHash,
                                                                  std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The token must be unexpired and its family not revoked. The comparison is strict: a token
    // with expiry 1900 works at 1899 and is refused at 1900. Unknown, expired and revoked tokens
    // all give nullopt.
    SqliteStatement find(
        db_,
        "SELECT f.account_id FROM access_tokens a JOIN token_families f ON f.id = a.family_id "
        "WHERE a.token_hash = ?1 AND a.expires_at > ?2 AND f.revoked = 0");
    if (!find.Bind(1, accessHash).Bind(2, now).Step()) return std::nullopt;
    return find.Text(0);
}

// Marks the family but keeps its row and its refresh tokens, so a refresh token shown later is
// still found and refused as revoked. The caller supplies the transaction, which keeps the two
// statements together.
void SqliteStorage::RevokeFamily(const std::string& familyId) {
    SqliteStatement(db_, "UPDATE token_families SET revoked = 1 WHERE id = ?1").Bind(1, familyId).Run();
    SqliteStatement(db_, "DELETE FROM access_tokens WHERE family_id = ?1").Bind(1, familyId).Run();
}

// Exchanges a refresh token for the next pair of the same family. The write lock is held from
// lookup to commit, so of two requests with the same token just one rotates; the other then finds
// it spent.
Rotation SqliteStorage::RotateRefreshToken(const std::string& refreshHash, const NewSession& next,
                                           std::int64_t now) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    SqliteStatement find(db_,
                         "SELECT r.family_id, r.expires_at, r.spent, f.account_id, f.revoked "
                         "FROM refresh_tokens r JOIN token_families f ON f.id = r.family_id "
                         "WHERE r.token_hash = ?1");
    if (!find.Bind(1, refreshHash).Step()) return {};
    // The columns are copied out here because the statements below change the rows they came from.
    const std::string familyId = find.Text(0);
    const std::int64_t expiresAt = find.Int(1);
    const bool spent = find.Int(2) != 0;
    const std::string accountId = find.Text(3);
    const bool revoked = find.Int(4) != 0;
    // Checked before the spent flag, so a spent token of a session that is expired or already
    // revoked gets the same plain refusal as an unknown one, not Reused.
    if (revoked || expiresAt <= now) return {};
    // A spent token shown again ends the whole session, including the tokens that the earlier
    // rotation handed out.
    if (spent) {
        RevokeFamily(familyId);
        // The call refuses the token but must still commit, or the revocation would be rolled
        // back.
        transaction.Commit();
        return {RefreshOutcome::Reused, accountId};
    }
    // The row is marked and kept, not deleted; without it a second use would look like an unknown
    // token and the session would not be revoked.
    SqliteStatement(db_, "UPDATE refresh_tokens SET spent = 1 WHERE token_hash = ?1")
        .Bind(1, refreshHash)
        .Run();
    // Clears out access tokens that have run out. One from before the rotation that is still valid
    // keeps working until its own expiry.
    SqliteStatement(db_, "DELETE FROM access_tokens WHERE family_id = ?1 AND expires_at <= ?2")
        .Bind(1, familyId)
        .Bind(2, now)
        .Run();
    // The new tokens join the same family and can push its expiry further, so a session that is
    // refreshed in time goes on.
    InsertTokens(familyId, next);
    transaction.Commit();
    return {RefreshOutcome::Rotated, accountId};
}

void SqliteStorage::RevokeSessionOfRefresh(const std::string& refreshHash) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    SqliteStatement find(db_, "SELECT family_id FROM refresh_tokens WHERE token_hash = ?1");
    // An unknown token is ignored without an error. Expiry and the spent flag are not looked at,
    // so an old token of the session ends it too.
    if (!find.Bind(1, refreshHash).Step()) return;
    RevokeFamily(find.Text(0));
    transaction.Commit();
}

void SqliteStorage::AddResetToken(const std::string& accountId, const std::string& tokenHash,
                                  std::int64_t expiresAt, std::int64_t now) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // Removes the account's used and expired tokens. Others still in force stay, so several can be
    // valid at once until one of them is used.
    SqliteStatement(db_, "DELETE FROM reset_tokens WHERE account_id = ?1 AND (spent = 1 OR expires_at <= ?2)")
        .Bind(1, accountId)
        .Bind(2, now)
        .Run();
    SqliteStatement(
        db_, "INSERT INTO reset_tokens (token_hash, account_id, expires_at, spent) VALUES (?1, ?2, ?3, 0)")
        .Bind(1, tokenHash)
        .Bind(2, accountId)
        .Bind(3, expiresAt)
        .Run();
    transaction.Commit();
}

// Changes the password and ends all sessions of the account in one transaction. If any step fails,
// the token stays unspent and can be tried again.
std::optional<std::string> SqliteStorage::UseResetToken(const std::string& tokenHash,
                                                        const std::string& newPasswordHash,
                                                        std::int64_t now) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    SqliteStatement find(
        db_, "SELECT account_id FROM reset_tokens WHERE token_hash = ?1 AND spent = 0 AND expires_at > ?2");
    // Unknown, spent and expired tokens are not told apart in the answer.
    if (!find.Bind(1, tokenHash).Bind(2, now).Step()) return std::nullopt;
    // Copied out before the update below changes the row that the open query stands on.
    std::string accountId = find.Text(0);
    // Spends all reset tokens of the account, not just this one, so another one issued earlier
    // cannot change the password again.
    SqliteStatement(db_, "UPDATE reset_tokens SET spent = 1 WHERE account_id = ?1").Bind(1, accountId).Run();
    SqliteStatement(db_, "UPDATE credentials SET password_hash = ?2 WHERE account_id = ?1")
        .Bind(1, accountId)
        .Bind(2, newPasswordHash)
        .Run();
    // Revoking the families stops their refresh tokens, so a session opened with the old password
    // cannot be renewed.
    SqliteStatement(db_, "UPDATE token_families SET revoked = 1 WHERE account_id = ?1")
        .Bind(1, accountId)
        .Run();
    // The subquery goes by account alone, so it covers families revoked just now and earlier.
    SqliteStatement(db_,
                    "DELETE FROM access_tokens WHERE family_id IN "
                    "(SELECT id FROM token_families WHERE account_id = ?1)")
        .Bind(1, accountId)
        .Run();
    transaction.Commit();
    return accountId;
}

// Counts an attempt before its result is known. Because the check and the count share the write
// lock, attempts made at the same moment see each other's counts and cannot all pass on the same
// old number. ReturnThrottleAttempt takes one count back and ClearThrottle drops them all.
ThrottleCount SqliteStorage::TakeThrottleAttempt(const std::string& key, std::int64_t now,
                                                 std::int64_t forgetBefore, const ThrottleCheck& allowed) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // Forgets old entries of every key, not just this one, which keeps the table small; the index
    // on last_at serves this search. It runs before the read, so an entry that is too old no
    // longer counts against its key.
    SqliteStatement(db_, "DELETE FROM throttles WHERE last_at < ?1").Bind(1, forgetBefore).Run();
    // Keeps its default value when the key has no row.
    ThrottleCount before;
    {
        SqliteStatement find(db_, "SELECT failures, last_at FROM throttles WHERE key = ?1");
        if (find.Bind(1, key).Step()) before = ThrottleCount{find.Int(0), find.Int(1)};
    }
    // The check runs with mutex_ and the write lock held, so it has to be quick and must not start
    // another write here: SQLite does not nest transactions. A refusal also undoes the clean-up
    // above, which the next allowed attempt repeats.
    if (!allowed(before)) return before;  // nothing written: the rollback ends the transaction
    // With 2 failures on record, the row becomes 3 and the caller is given the 2 from before this
    // attempt.
    SqliteStatement(db_,
                    "INSERT INTO throttles (key, failures, last_at) VALUES (?1, ?2, ?3) ON CONFLICT(key) DO "
                    "UPDATE SET failures = excluded.failures, last_at = excluded.last_at")
        .Bind(1, key)
        .Bind(2, before.Failures + 1)
        .Bind(3, now)
        .Run();
    transaction.Commit();
    return before;
}

void SqliteStorage::ReturnThrottleAttempt(const std::string& key) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // Stops at 0 and does nothing for a key without a row. last_at stays as it is, so the time of
    // the attempt still counts.
    SqliteStatement(db_, "UPDATE throttles SET failures = failures - 1 WHERE key = ?1 AND failures > 0")
        .Bind(1, key)
        .Run();
    transaction.Commit();
}

void SqliteStorage::ClearThrottle(const std::string& key) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // With the row gone, the key's next attempt is judged like a first one.
    SqliteStatement(db_, "DELETE FROM throttles WHERE key = ?1").Bind(1, key).Run();
    transaction.Commit();
}

std::optional<Profile> SqliteStorage::FindProfile(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement find(db_, "SELECT nickname, badge FROM profiles WHERE account_id = ?1");
    // An account has no row until its nickname or badge is first set, so nullopt means that
    // neither ever was.
    if (!find.Bind(1, accountId).Step()) return std::nullopt;
    return Profile{find.Text(0), static_cast<std::int32_t>(find.Int(1))};
}

void SqliteStorage::SetNickname(const std::string& accountId, const std::string& nickname) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // A first nickname creates the row with badge -1, which stands for none; on an existing row
    // the badge is left alone. The foreign key makes this throw for an account that does not
    // exist.
    SqliteStatement(db_,
                    "INSERT INTO profiles (account_id, nickname, badge) VALUES (?1, ?2, -1) "
                    "ON CONFLICT(account_id) DO UPDATE SET nickname = excluded.nickname")
        .Bind(1, accountId)
        .Bind(2, nickname)
        .Run();
    transaction.Commit();
}

void SqliteStorage::SetBadge(const std::string& accountId, std::int32_t badge) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // The counterpart of SetNickname: a first badge creates the row with an empty nickname, and
    // later ones leave the nickname as it is.
    SqliteStatement(db_,
                    "INSERT INTO profiles (account_id, nickname, badge) VALUES (?1, '', ?2) "
                    "ON CONFLICT(account_id) DO UPDATE SET badge = excluded.badge")
        .Bind(1, accountId)
        .Bind(2, badge)
        .Run();
    transaction.Commit();
}

// Takes no lock, so that UpdateSyncRecord can call it while it already holds mutex_ and its
// transaction.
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

// Reads the record, lets the caller's function decide, and writes its result, all under one write
// lock, so no sync from another thread or process can slip in between and be overwritten.
void SqliteStorage::UpdateSyncRecord(const std::string& accountId, const SyncChange& change) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // The function gets nullopt when the account has no record yet. A throw from it rolls back and
    // reaches the caller. It must not start another write on this storage, since this transaction
    // is still open.
    const std::optional<SyncRecord> replacement = change(ReadSyncRecord(accountId));
    if (!replacement) return;  // nothing written: the rollback ends the transaction
    // One statement covers the first sync and later ones. The version is stored as the function
    // gave it; nothing here raises or checks it.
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

namespace {

// Reads the columns by position, so the order here, the order of ENTRY_COLUMNS and the order of
// TournamentEntry's fields have to change together.
TournamentEntry EntryOf(const SqliteStatement& row) {
    return TournamentEntry{row.Text(0),
                           row.Text(1),
                           static_cast<std::int32_t>(row.Int(2)),
                           static_cast<std::int32_t>(row.Int(3)),
                           row.Int(4),
                           row.Int(5),
                           row.Int(6),
                           static_cast<std::int32_t>(row.Int(7)),
                           row.Int(8),
                           row.Int(9) != 0};
}

}  // namespace

// Takes no lock, so JoinTournament can use it before and after its own writes. The primary key on
// tournament and account allows one row at most.
std::optional<TournamentEntry> SqliteStorage::ReadTournamentEntry(const std::string& accountId,
                                                                  const std::string& tournamentId) {
    SqliteStatement find(db_, ENTRY_COLUMNS "WHERE m.account_id = ?1 AND m.tournament_id = ?2");
    if (!find.Bind(1, accountId).Bind(2, tournamentId).Step()) return std::nullopt;
    return EntryOf(find);
}

TournamentEntry SqliteStorage::JoinTournament(const std::string& tournamentId, std::int64_t startsAt,
                                              std::int64_t finishesAt, const std::string& accountId,
                                              std::int32_t league, int groupSize, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The write lock, taken up front, makes every join of every process wait its turn.
    WriteTransaction transaction(db_);
    // Joining again gives back the entry as it stands, even when another league is asked for, so a
    // repeated request cannot take a second place.
    if (std::optional<TournamentEntry> entry = ReadTournamentEntry(accountId, tournamentId)) return *entry;
    // The first join creates the tournament and fixes its times; later joins leave them unchanged.
    // The row must exist before a group is added, because the group refers to it.
    SqliteStatement(db_,
                    "INSERT INTO tournaments (id, starts_at, finishes_at) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT(id) DO NOTHING")
        .Bind(1, tournamentId)
        .Bind(2, startsAt)
        .Bind(3, finishesAt)
        .Run();
    // Stands for no group found, which is unambiguous because groups are numbered from 1.
    std::int64_t group = 0;
    {
        // Picks the lowest-numbered group with room, so groups fill up one after another. With a
        // size of 50, and groups 1 and 2 holding 50 and 49, the account goes to group 2.
        SqliteStatement open(db_,
                             "SELECT number FROM tournament_groups WHERE tournament_id = ?1 AND league = ?2 "
                             "AND members < ?3 ORDER BY number LIMIT 1");
        if (open.Bind(1, tournamentId).Bind(2, league).Bind(3, std::int64_t{groupSize}).Step())
            group = open.Int(0);
    }
    if (group == 0) {
        SqliteStatement last(db_,
                             "SELECT COALESCE(MAX(number), 0) FROM tournament_groups "
                             "WHERE tournament_id = ?1 AND league = ?2");
        // An aggregate without GROUP BY gives one row even when nothing matches, so the result of
        // Step needs no check.
        last.Bind(1, tournamentId).Bind(2, league).Step();
        // Without any group this gives 0 + 1 = 1; with groups 1 and 2 both full it gives 3. The
        // write lock keeps two joins from choosing the same number.
        group = last.Int(0) + 1;
        // Starts with no members, because the update below counts this account in a new group and
        // an old one alike.
        SqliteStatement(db_,
                        "INSERT INTO tournament_groups (tournament_id, league, number, members) "
                        "VALUES (?1, ?2, ?3, 0)")
            .Bind(1, tournamentId)
            .Bind(2, league)
            .Bind(3, group)
            .Run();
    }
    // The group row has to exist by now, as the foreign key points to it. ?5 is used twice, so
    // reached_at starts at the time of joining, with a best wave of 0.
    SqliteStatement(db_,
                    "INSERT INTO tournament_members (tournament_id, account_id, league, group_number, "
                    "joined_at, best_wave, reached_at, claimed) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?5, 0)")
        .Bind(1, tournamentId)
        .Bind(2, accountId)
        .Bind(3, league)
        .Bind(4, group)
        .Bind(5, now)
        .Run();
    // Must stay in the same transaction as the insert above: the search for an open group relies
    // on this count and does not count the members themselves.
    SqliteStatement(db_,
                    "UPDATE tournament_groups SET members = members + 1 "
                    "WHERE tournament_id = ?1 AND league = ?2 AND number = ?3")
        .Bind(1, tournamentId)
        .Bind(2, league)
        .Bind(3, group)
        .Run();
    // Read back so that the answer carries the stored times, which can differ from the arguments
    // when the tournament already existed. The connection sees its own uncommitted rows, so this
    // is filled.
    std::optional<TournamentEntry> entry = ReadTournamentEntry(accountId, tournamentId);
    transaction.Commit();
    return *entry;
}

std::optional<TournamentEntry> SqliteStorage::FindTournamentEntry(const std::string& accountId,
                                                                  const std::string& tournamentId) {
    std::lock_guard lock(mutex_);
    return ReadTournamentEntry(accountId, tournamentId);
}

std::vector<TournamentEntry> SqliteStorage::FinishedTournamentEntries(const std::string& accountId,
                                                                      std::int64_t now) {
    std::lock_guard lock(mutex_);
    // A tournament counts as finished from its finishing second on: one that finishes at 5000 is
    // listed when now is 5000. Claimed entries are listed too, and the earliest finish comes
    // first.
    SqliteStatement list(
        db_, ENTRY_COLUMNS "WHERE m.account_id = ?1 AND t.finishes_at <= ?2 ORDER BY t.finishes_at");
    list.Bind(1, accountId).Bind(2, now);
    std::vector<TournamentEntry> entries;
    while (list.Step()) entries.push_back(EntryOf(list));
    return entries;
}

std::vector<TournamentMember> SqliteStorage::TournamentGroup(const std::string& tournamentId,
                                                             std::int32_t league, std::int32_t group) {
    std::lock_guard lock(mutex_);
    // The left join keeps members who have no profile row and shows them with an empty nickname
    // and badge -1. No order is asked for, so a caller that needs a ranking has to sort.
    SqliteStatement list(db_,
                         "SELECT m.account_id, COALESCE(p.nickname, ''), COALESCE(p.badge, -1), m.best_wave, "
                         "m.reached_at FROM tournament_members m LEFT JOIN profiles p ON p.account_id = "
                         "m.account_id WHERE m.tournament_id = ?1 AND m.league = ?2 AND m.group_number = ?3");
    list.Bind(1, tournamentId).Bind(2, league).Bind(3, group);
    std::vector<TournamentMember> members;
    while (list.Step())
        members.push_back(TournamentMember{list.Text(0),
                                           Profile{list.Text(1), static_cast<std::int32_t>(list.Int(2))},
                                           static_cast<std::int32_t>(list.Int(3)), list.Int(4)});
    return members;
}

bool SqliteStorage::RaiseTournamentWave(const std::string& accountId, const std::string& tournamentId,
                                        std::int32_t wave, std::int64_t now) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // The condition on the row itself keeps the higher of two scores sent at once.
    SqliteStatement(db_,
                    "UPDATE tournament_members SET best_wave = ?3, reached_at = ?4 "
                    "WHERE account_id = ?1 AND tournament_id = ?2 AND best_wave < ?3")
        .Bind(1, accountId)
        .Bind(2, tournamentId)
        .Bind(3, wave)
        .Bind(4, now)
        .Run();
    // Must be read before another statement changes rows on this connection. A wave of 7 against a
    // best of 7 changes nothing and gives false, so reached_at keeps the time the score was first
    // reached. An account that has not joined also gives false.
    const bool raised = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return raised;
}

// Marks the entry as claimed and tells whether this call was the one that did it. Whether the
// tournament is over is not checked here.
bool SqliteStorage::ClaimTournamentEntry(const std::string& accountId, const std::string& tournamentId) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // The claimed = 0 condition lets one of two simultaneous claims change the row; the other gets
    // false, as does a claim without an entry.
    SqliteStatement(db_,
                    "UPDATE tournament_members SET claimed = 1 "
                    "WHERE account_id = ?1 AND tournament_id = ?2 AND claimed = 0")
        .Bind(1, accountId)
        .Bind(2, tournamentId)
        .Run();
    const bool first = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return first;
}

std::int64_t SqliteStorage::AddEpisodeReport(const EpisodeReport& report) {
    std::lock_guard lock(mutex_);
    WriteTransaction transaction(db_);
    // The report's own id is not written; AUTOINCREMENT assigns one that is higher than any used
    // before in this table, even by deleted rows.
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
    // SQLite keeps this value per connection, so it is read while mutex_ still keeps other inserts
    // away.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    transaction.Commit();
    return id;
}

std::vector<EpisodeReport> SqliteStorage::RecentEpisodeReports(std::size_t limit) {
    std::lock_guard lock(mutex_);
    // Ids grow with each insert, so descending order puts the newest report first without relying
    // on received_at. The columns are read by position below, in the order of this list.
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
