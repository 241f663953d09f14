// What every storage keeps and how it behaves under writers at once, on SQLite and on PostgreSQL.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "backend/postgres_storage.h"
#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"
#include "backend_fixture.h"

namespace {

class StorageKeepsTest : public test::StorageTest {
protected:
    // Sets the stored schema version behind the storage's back, as a newer build would have.
    void SetSchemaVersion(int version) {
        // There is no WHERE because the table holds a single row, as the first schema further down
        // shows.
        const std::string update = "UPDATE schema_version SET version = " + std::to_string(version);
        if (Kind() == test::StorageKind::Sqlite) {
            sqlite3* db = nullptr;
            const std::filesystem::path file = dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            // The handle is closed before the caller opens a storage on the file, so this
            // connection can hold no lock against it.
            sqlite3_close(db);
        } else {
            PGconn* conn = PQconnectdb(DatabaseUrl().c_str());
            PGresult* result = PQexec(conn, update.c_str());
            // An UPDATE returns no rows, so success is PGRES_COMMAND_OK and not PGRES_TUPLES_OK.
            // The error text belongs to the connection and must be read before PQfinish.
            EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(conn);
            PQclear(result);
            PQfinish(conn);
        }
    }
};

TEST_P(StorageKeepsTest, EverythingStoredSurvivesACleanStopAndRestart) {
    const Account account = NewAccount();
    const nlohmann::json sync{
        {"syncVersion", 2}, {"userId", account.Id}, {"isOverride", false}, {"userData", R"({"Gem":42})"}};
    ASSERT_EQ(Call("syncData", sync, account.Token).Status, 200);
    ASSERT_EQ(Post("/updateEpisode", R"({"episodeId":"5","isCompleted":false,"isPurchased":true,)"
                                     R"("isFirstAttempt":false,"remoteConfigVersion":"1"})")
                  .Status,
              200);

    Start(DefaultOptions());  // stops the server, closing its storage, and opens the same one again

    EXPECT_TRUE(Storage().AccountExists(account.Id));
    EXPECT_FALSE(Storage().AccountExists("no-such-account"));
    // The token was issued before the restart, so this passes only if the session was stored and
    // not just held in memory.
    EXPECT_EQ(backend::AccountOfAccessToken(Storage(), account.Token, Now()), account.Id);
    const std::optional<backend::SyncRecord> record = Storage().FindSyncRecord(account.Id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->UserData, R"({"Gem":42})");
    EXPECT_EQ(record->Version, 2);
    const std::vector<backend::EpisodeReport> reports = Storage().RecentEpisodeReports(5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].EpisodeId, "5");
    EXPECT_FALSE(reports[0].IsCompleted);
    EXPECT_TRUE(reports[0].IsPurchased);

    // The stored version is 2, so 3 is what an up-to-date device sends next, and it must be
    // accepted without a conflict.
    nlohmann::json next = sync;
    next["syncVersion"] = 3;
    EXPECT_EQ(Record(Call("syncData", next, account.Token))["responseCode"], 200)
        << "the version was kept too";
}

TEST_P(StorageKeepsTest, RecentReportsComeNewestFirstUpToTheLimit) {
    // Reports 1 to 4 are added and three are asked for, so the answer is 4, 3, 2 and the oldest
    // falls out.
    for (int i = 1; i <= 4; ++i) {
        backend::EpisodeReport report;
        report.EpisodeId = std::to_string(i);
        report.RemoteConfigVersion = "v";
        EXPECT_GT(Storage().AddEpisodeReport(report), 0);
    }
    const std::vector<backend::EpisodeReport> reports = Storage().RecentEpisodeReports(3);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].EpisodeId, "4");
    EXPECT_EQ(reports[2].EpisodeId, "2");
    EXPECT_GT(reports[0].Id, reports[1].Id);
}

TEST_P(StorageKeepsTest, TwoStoragesOnOneDatabaseSeeEachOthersWrites) {
    // The server's own storage stays open beside this one. The account is written through one and
    // read through the other, then the record goes the opposite way, so both directions are
    // covered.
    const std::unique_ptr<backend::Storage> other = OpenStorage();
    const std::string id = other->CreateAccount();
    EXPECT_TRUE(Storage().AccountExists(id));
    Storage().UpdateSyncRecord(id, [](const auto&) { return backend::SyncRecord{4, "{}", 1}; });
    ASSERT_TRUE(other->FindSyncRecord(id));
    EXPECT_EQ(other->FindSyncRecord(id)->Version, 4);
}

TEST_P(StorageKeepsTest, AChangeThatThrowsOrKeepsTheRecordWritesNothing) {
    const std::string id = Storage().CreateAccount();
    // Returning nullopt means "keep what is there". The account has no record yet, so none may
    // appear.
    Storage().UpdateSyncRecord(id, [](const auto&) { return std::nullopt; });
    EXPECT_FALSE(Storage().FindSyncRecord(id));
    Storage().UpdateSyncRecord(id, [](const auto&) { return backend::SyncRecord{2, R"({"a":1})", 1}; });
    // The body only throws, so without the written return type the lambda would deduce void and
    // not fit a change that yields an optional record.
    EXPECT_THROW(Storage().UpdateSyncRecord(id,
                                            [](const auto&) -> std::optional<backend::SyncRecord> {
                                                throw std::runtime_error("midway");
                                            }),
                 std::runtime_error);
    // The record from before the throw is still there, so the failed change left no trace.
    EXPECT_EQ(Storage().FindSyncRecord(id)->UserData, R"({"a":1})");
    // The storage is usable afterwards: the transaction was ended.
    Storage().UpdateSyncRecord(id, [](const auto&) { return backend::SyncRecord{3, R"({"a":2})", 1}; });
    EXPECT_EQ(Storage().FindSyncRecord(id)->Version, 3);
}

// Writers in two storages (two processes, as far as the database can tell) change one account at once,
// starting before it has any record: no change is lost, each is applied once on the one before it.
TEST_P(StorageKeepsTest, ChangesOfOneAccountAtOnceEachApplyOnTheLatestRecord) {
    const std::unique_ptr<backend::Storage> other = OpenStorage();
    const std::string id = Storage().CreateAccount();
    constexpr int WRITERS = 8;
    constexpr int CHANGES = 10;
    // Atomic because all the writer threads count into it.
    std::atomic<int> failures = 0;
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        // Even writers use the server's storage and odd ones the second, four threads each. This
        // tests locking inside one storage as well as between two. Capturing this reference in the
        // lambda refers to the storage itself, so it stays valid after the loop moves on.
        backend::Storage& storage = w % 2 == 0 ? Storage() : *other;
        writers.emplace_back([&storage, &id, &failures] {
            for (int c = 0; c < CHANGES; ++c) {
                try {
                    // The new version comes only from the record handed in: none gives 1, version
                    // 1 gives 2, and so on. If two writers were handed the same record, both would
                    // write the same number and one change would be lost.
                    storage.UpdateSyncRecord(id, [](const std::optional<backend::SyncRecord>& stored) {
                        const int count = stored ? stored->Version + 1 : 1;
                        return backend::SyncRecord{count, nlohmann::json{{"count", count}}.dump(), 1};
                    });
                } catch (const backend::StorageError&) {
                    ++failures;
                }
            }
        });
    }
    // All threads must end before the result is read, and before the locals they hold by reference
    // go away.
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    const std::optional<backend::SyncRecord> record = other->FindSyncRecord(id);
    ASSERT_TRUE(record);
    // Eight writers with ten changes each make 80. A lost change would leave less and one applied
    // twice would leave more.
    EXPECT_EQ(record->Version, WRITERS * CHANGES);
    EXPECT_EQ(record->UserData, nlohmann::json({{"count", WRITERS * CHANGES}}).dump());
}

TEST_P(StorageKeepsTest, AStorageOfANewerSchemaIsRefused) {
    // The server's storage is closed first, so the version is changed while nothing has the
    // database open.
    Stop();
    SetSchemaVersion(999);
    // The check happens on opening, so a database with an unknown layout is refused before any of
    // its data is used.
    EXPECT_THROW(OpenStorage(), backend::StorageError);
    SetSchemaVersion(1);
    EXPECT_NO_THROW(OpenStorage()) << "the storage's own version opens again";
}

// A storage made by the first schema, before accounts had addresses, as players' machines and servers
// hold it: it opens, keeps its accounts and records, and takes everything new.
TEST_P(StorageKeepsTest, AStorageOfTheFirstSchemaOpensAndKeepsWhatItHeld) {
    // The statements run in this order: tables come before the rows that need them, and the
    // account before the token and record that refer to it. Only episode_reports differs between
    // the two databases, in how it numbers its rows and stores its flags.
    const std::vector<std::string> firstSchema = {
        "CREATE TABLE schema_version (version INTEGER NOT NULL)",
        "INSERT INTO schema_version (version) VALUES (1)",
        "CREATE TABLE accounts (id TEXT PRIMARY KEY, created_at BIGINT NOT NULL)",
        "CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL REFERENCES accounts(id) "
        "ON DELETE CASCADE, created_at BIGINT NOT NULL)",
        "CREATE INDEX tokens_by_account ON tokens(account_id)",
        "CREATE TABLE sync_records (account_id TEXT PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE, "
        "version INTEGER NOT NULL, user_data TEXT NOT NULL, updated_at BIGINT NOT NULL)",
        Kind() == test::StorageKind::Sqlite
            ? "CREATE TABLE episode_reports (id INTEGER PRIMARY KEY AUTOINCREMENT, episode_id TEXT NOT NULL, "
              "is_completed INTEGER NOT NULL, is_purchased INTEGER NOT NULL, is_first_attempt INTEGER NOT "
              "NULL, "
              "remote_config_version TEXT NOT NULL, received_at INTEGER NOT NULL)"
            : "CREATE TABLE episode_reports (id BIGSERIAL PRIMARY KEY, episode_id TEXT NOT NULL, "
              "is_completed BOOLEAN NOT NULL, is_purchased BOOLEAN NOT NULL, is_first_attempt BOOLEAN NOT "
              "NULL, "
              "remote_config_version TEXT NOT NULL, received_at BIGINT NOT NULL)",
        "INSERT INTO accounts (id, created_at) VALUES ('old-account', 1)",
        "INSERT INTO tokens (token_hash, account_id, created_at) VALUES ('old-hash', 'old-account', 1)",
        "INSERT INTO sync_records (account_id, version, user_data, updated_at) VALUES ('old-account', 7, "
        "'{}', 1)",
    };
    std::unique_ptr<backend::Storage> storage;
    if (Kind() == test::StorageKind::Sqlite) {
        // A file of its own is used because the server's database already has the current tables,
        // and these CREATE TABLE statements would fail there.
        const std::filesystem::path file = dataDir_.Path() / "first.sqlite3";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (const std::string& statement : firstSchema)
            EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
        // The old schema is complete and its connection closed before SqliteStorage opens the
        // file, so any upgrade happens in that constructor.
        sqlite3_close(db);
        storage = std::make_unique<backend::SqliteStorage>(file);
    } else {
        // A new database for the same reason as the separate file above.
        const std::string url = test::PostgresEnvironment::Server().CreateDatabase("first_schema");
        PGconn* conn = PQconnectdb(url.c_str());
        for (const std::string& statement : firstSchema) {
            PGresult* result = PQexec(conn, statement.c_str());
            EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << statement << ": " << PQerrorMessage(conn);
            PQclear(result);
        }
        PQfinish(conn);
        storage = std::make_unique<backend::PostgresStorage>(url, 2);
    }
    EXPECT_TRUE(storage->AccountExists("old-account"));
    EXPECT_EQ(storage->FindSyncRecord("old-account")->Version, 7);
    // The method takes a hash, so the stored 'old-hash' is passed as it is. The time 2 is just
    // after the token's creation at 1, so its age isn't what makes it unknown.
    EXPECT_FALSE(storage->FindAccountOfAccessHash("old-hash", 2)) << "a token that never expires is no more";
    // Issued and looked up at the same moment, 100, so expiry plays no part. It shows that an
    // account from the old schema can get a new token.
    const std::string token = backend::IssueToken(*storage, "old-account", 100);
    EXPECT_EQ(backend::AccountOfAccessToken(*storage, token, 100), "old-account");
    // The account's row was written before there were badges in the schema, so this checks that a
    // profile can be added to it later.
    storage->SetBadge("old-account", 3);
    EXPECT_EQ(storage->FindProfile("old-account")->Badge, 3);
    EXPECT_TRUE(storage->CreateEmailAccount("a@b.io", "a@b.io", "$argon2id$stand-in"));
}

BACKEND_ON_EVERY_STORAGE(StorageKeepsTest);

}  // namespace
