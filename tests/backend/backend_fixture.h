#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_server.h"
#include "throwaway_postgres.h"

namespace test {

enum class StorageKind { Sqlite, Postgres };
// "Sqlite" or "Postgres", for the names of parameterised tests.
std::string StorageName(const ::testing::TestParamInfo<StorageKind>& info);

// The test binary's one PostgreSQL server: started when a test first asks for it, so a run of SQLite
// tests alone never waits for it, and stopped when the binary's tests end.
class PostgresEnvironment : public ::testing::Environment {
public:
    static ThrowawayPostgres& Server();
    void TearDown() override;
};

// A directory of its own under the system's temporary directory, removed with everything in it.
class TemporaryDir {
public:
    TemporaryDir();
    ~TemporaryDir();
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Reply {
    int Status = 0;  // 0: no answer at all
    nlohmann::json Body;
    std::string Text;
    httplib::Headers Headers;
};

// A backend on a free loopback port over a fresh storage (a data directory, or a database of the test's
// own), driven through httplib::Client. The log lines it writes are kept for the tests to read. A test
// on PostgreSQL is skipped where the server's programs are missing.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { Stop(); }

    virtual StorageKind Kind() const { return StorageKind::Sqlite; }
    // The test's own storage, the same one on every call: its SQLite file, or its PostgreSQL database.
    std::unique_ptr<backend::Storage> OpenStorage();
    // The test's PostgreSQL database, made at the first call.
    const std::string& DatabaseUrl();

    // The shipped rates, configuration and badge catalogue, an outbox in the data directory, generous
    // limits, logs captured, the clock the test's own.
    backend::ServerOptions DefaultOptions();
    void Start(backend::ServerOptions options);
    // The same over a storage of the test's own.
    void StartWith(backend::ServerOptions options, std::unique_ptr<backend::Storage> storage);
    void Stop();
    backend::Storage& Storage() { return server_->GetStorage(); }

    // A new account and a token that signs in as it.
    struct Account {
        std::string Id;
        std::string Token;
    };
    Account NewAccount();

    Reply Post(const std::string& path, const std::string& body, const std::string& token = "");
    Reply PostWith(const std::string& path, const std::string& body, const httplib::Headers& headers);
    Reply Get(const std::string& path, const std::string& token = "");
    // POST /functions/NAME {"data": data} with the token.
    Reply Call(const std::string& name, const nlohmann::json& data, const std::string& token);
    // The response record inside a callable's {"result": "..."}; fails the test when there is none.
    static nlohmann::json Record(const Reply& reply);

    std::vector<std::string> LogLines();

    // The server's clock (Unix seconds): it starts at the real time and moves only when told.
    std::int64_t Now() const { return now_; }
    void Advance(std::int64_t seconds) { now_ += seconds; }
    std::filesystem::path OutboxDir() const { return dataDir_.Path() / "outbox"; }

    TemporaryDir dataDir_;
    std::unique_ptr<backend::BackendServer> server_;

private:
    std::string databaseUrl_;
    std::atomic<std::int64_t> now_{static_cast<std::int64_t>(std::time(nullptr))};
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// A BackendTest run once on each storage.
class StorageTest : public BackendTest, public ::testing::WithParamInterface<StorageKind> {
protected:
    StorageKind Kind() const override { return GetParam(); }
};

}  // namespace test

#define BACKEND_ON_EVERY_STORAGE(suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(On, suite,                                                                 \
                             ::testing::Values(test::StorageKind::Sqlite, test::StorageKind::Postgres), \
                             test::StorageName)
