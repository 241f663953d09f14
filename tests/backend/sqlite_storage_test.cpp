// What the SQLite storage keeps, across a clean stop and between processes sharing its file.
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"
#include "backend_fixture.h"

namespace {

using SqliteStorageTest = test::BackendTest;

TEST_F(SqliteStorageTest, EverythingStoredSurvivesACleanStopAndRestart) {
    const Account account = NewAccount();
    const nlohmann::json sync{
        {"syncVersion", 2}, {"userId", account.Id}, {"isOverride", false}, {"userData", R"({"Gem":42})"}};
    ASSERT_EQ(Call("syncData", sync, account.Token).Status, 200);
    ASSERT_EQ(Post("/updateEpisode", R"({"episodeId":"5","isCompleted":false,"isPurchased":true,)"
                                     R"("isFirstAttempt":false,"remoteConfigVersion":"1"})")
                  .Status,
              200);

    Start(DefaultOptions());  // stops the server, closing its storage, and opens the same directory again

    EXPECT_TRUE(Storage().AccountExists(account.Id));
    EXPECT_EQ(backend::AccountOfToken(Storage(), account.Token), account.Id);
    const std::optional<backend::SyncRecord> record = Storage().FindSyncRecord(account.Id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->UserData, R"({"Gem":42})");
    EXPECT_EQ(record->Version, 2);
    const std::vector<backend::EpisodeReport> reports = Storage().RecentEpisodeReports(5);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].EpisodeId, "5");
    EXPECT_TRUE(reports[0].IsPurchased);

    nlohmann::json next = sync;
    next["syncVersion"] = 3;
    EXPECT_EQ(Record(Call("syncData", next, account.Token))["responseCode"], 200)
        << "the version was kept too";

    // A clean stop leaves one file: the write-ahead log went back into it.
    Stop();
    const std::filesystem::path file = dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
}

TEST_F(SqliteStorageTest, TheFileHoldsOnlyAHashOfEachToken) {
    const Account account = NewAccount();
    EXPECT_EQ(account.Token.size(), 64u);
    EXPECT_NE(NewAccount().Token, account.Token);
    Stop();
    std::ifstream in(dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(account.Token), std::string::npos);
    EXPECT_NE(bytes.find(backend::Sha256Hex(account.Token)), std::string::npos);
}

TEST_F(SqliteStorageTest, TwoStoragesOnOneFileSeeEachOthersWrites) {
    backend::SqliteStorage other(dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME);
    const std::string id = other.CreateAccount();
    EXPECT_TRUE(Storage().AccountExists(id));
    Storage().UpdateSyncRecord(id, [](const auto&) { return backend::SyncRecord{4, "{}", 1}; });
    ASSERT_TRUE(other.FindSyncRecord(id));
    EXPECT_EQ(other.FindSyncRecord(id)->Version, 4);
}

TEST_F(SqliteStorageTest, AChangeThatThrowsWritesNothing) {
    const std::string id = Storage().CreateAccount();
    Storage().UpdateSyncRecord(id, [](const auto&) { return backend::SyncRecord{2, R"({"a":1})", 1}; });
    EXPECT_THROW(Storage().UpdateSyncRecord(id,
                                            [](const auto&) -> std::optional<backend::SyncRecord> {
                                                throw std::runtime_error("midway");
                                            }),
                 std::runtime_error);
    EXPECT_EQ(Storage().FindSyncRecord(id)->UserData, R"({"a":1})");
    // The storage is usable afterwards: the transaction was ended.
    Storage().UpdateSyncRecord(id, [](const auto&) { return backend::SyncRecord{3, R"({"a":2})", 1}; });
    EXPECT_EQ(Storage().FindSyncRecord(id)->Version, 3);
}

TEST_F(SqliteStorageTest, AFileFromANewerSchemaOrNoDatabaseIsRefused) {
    Stop();
    const std::filesystem::path file = dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 999", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(backend::SqliteStorage{file}, backend::StorageError);

    const std::filesystem::path garbage = dataDir_.Path() / "garbage.sqlite3";
    std::ofstream(garbage) << std::string(4096, 'x');
    EXPECT_THROW(backend::SqliteStorage{garbage}, backend::StorageError);
}

}  // namespace
