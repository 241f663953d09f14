// What only the PostgreSQL storage does: the URLs it takes, a connection the server drops, a server
// that is not there.
#include <libpq-fe.h>

#include <atomic>
#include <thread>

#include "backend/postgres_storage.h"
#include "backend/secure_token.h"
#include "backend_fixture.h"

namespace {

TEST(PostgresUrl, APasswordInTheUrlIsRefusedAndNeverRepeated) {
    const struct {
        const char* url;
        bool taken;
    } cases[] = {
        {"postgresql://brassmoor@db.internal:5432/brassmoor", true},
        {"postgres://db.internal/brassmoor?sslmode=require", true},
        {"postgresql://brassmoor:hunter2@db.internal/brassmoor", false},
        {"postgresql://brassmoor@db.internal/brassmoor?password=hunter2", false},
        {"postgresql://db.internal/brassmoor?nosuchoption=1", false},
        {"host=db.internal password=hunter2", false},
        {"sqlite:///var/lib/brassmoor", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(backend::PostgresStorage::CheckUrl(c.url, why), c.taken) << why;
        EXPECT_EQ(why.empty(), c.taken);
        EXPECT_EQ(why.find("hunter2"), std::string::npos) << why;
    }
    EXPECT_THROW(backend::PostgresStorage("postgresql://u:hunter2@127.0.0.1:1/db"), backend::StorageError)
        << "refused before any connection is tried";
}

TEST(PostgresUrl, AServerThatIsNotThereIsAStorageError) {
    // Port 1 on loopback: nothing listens, the refusal is immediate.
    try {
        backend::PostgresStorage storage("postgresql://postgres@127.0.0.1:1/none?connect_timeout=2");
        ADD_FAILURE() << "opened a storage on nothing";
    } catch (const backend::StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("connect"), std::string::npos) << error.what();
    }
}

class PostgresStorageTest : public test::BackendTest {
protected:
    test::StorageKind Kind() const override { return test::StorageKind::Postgres; }

    // Ends every other session on the test's database, as a server restart or a failover would.
    void DropTheStoragesConnections() {
        PGconn* conn = PQconnectdb(DatabaseUrl().c_str());
        PGresult* result = PQexec(conn,
                                  "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(conn);
        EXPECT_GT(PQntuples(result), 0);
        PQclear(result);
        PQfinish(conn);
    }
};

TEST_F(PostgresStorageTest, ADroppedConnectionIsOpenedAgain) {
    const Account account = NewAccount();
    Storage().UpdateSyncRecord(account.Id, [](const auto&) { return backend::SyncRecord{2, "{}", 1}; });
    DropTheStoragesConnections();
    EXPECT_TRUE(Storage().Ping());
    DropTheStoragesConnections();
    Storage().UpdateSyncRecord(account.Id, [](const auto& stored) {
        return backend::SyncRecord{stored->Version + 1, "{}", 1};
    });
    EXPECT_EQ(Storage().FindSyncRecord(account.Id)->Version, 3);

    // Through the server: a sync after the drop is served, not refused.
    DropTheStoragesConnections();
    const nlohmann::json sync{
        {"syncVersion", 4}, {"userId", account.Id}, {"isOverride", false}, {"userData", R"({"Gem":1})"}};
    const test::Reply reply = Call("syncData", sync, account.Token);
    EXPECT_EQ(reply.Status, 200) << reply.Text;
    EXPECT_EQ(Record(reply)["responseCode"], 200);
}

// Backends started together on an empty database: one makes the schema, the others wait and find it.
TEST_F(PostgresStorageTest, BackendsStartingTogetherOnANewDatabaseAllOpenIt) {
    const std::string url = test::PostgresEnvironment::Server().CreateDatabase("starting_together");
    ASSERT_FALSE(url.empty());
    std::atomic<int> opened = 0;
    std::vector<std::thread> starting;
    for (int i = 0; i < 6; ++i)
        starting.emplace_back([&] {
            try {
                backend::PostgresStorage storage(url, 1);
                ++opened;
            } catch (const backend::StorageError& error) {
                ADD_FAILURE() << error.what();
            }
        });
    for (std::thread& thread : starting) thread.join();
    EXPECT_EQ(opened, 6);
}

TEST_F(PostgresStorageTest, TheDatabaseHoldsOnlyAHashOfEachToken) {
    const Account account = NewAccount();
    PGconn* conn = PQconnectdb(DatabaseUrl().c_str());
    PGresult* result = PQexec(conn, "SELECT token_hash FROM access_tokens");
    ASSERT_EQ(PQntuples(result), 1);
    EXPECT_EQ(std::string(PQgetvalue(result, 0, 0)), backend::Sha256Hex(account.Token));
    PQclear(result);
    PQfinish(conn);
}

}  // namespace
