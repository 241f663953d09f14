// What only the SQLite storage does: its one file, what the file holds, a file that is no database.
#include <fstream>
#include <iterator>

#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"
#include "backend_fixture.h"

namespace {

using SqliteStorageTest = test::BackendTest;

// While the database is open in write-ahead mode, SQLite keeps recent writes in a file with "-wal"
// added to the name. When the last connection closes, it copies them into the main file and
// deletes the log.
TEST_F(SqliteStorageTest, ACleanStopLeavesOneFileWithTheLogFoldedIn) {
    const Account account = NewAccount();
    Storage().UpdateSyncRecord(account.Id, [](const auto&) { return backend::SyncRecord{2, "{}", 1}; });
    const std::filesystem::path file = dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME;
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    Stop();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
}

TEST_F(SqliteStorageTest, TheFileHoldsOnlyAHashOfEachToken) {
    const Account account = NewAccount();
    EXPECT_EQ(account.Token.size(), 64u);
    EXPECT_NE(NewAccount().Token, account.Token);
    // The file is read only after the stop, since until then rows may still sit in the log.
    Stop();
    std::ifstream in(dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(account.Token), std::string::npos);
    // Finding the hash also proves that the search above ran over real content, as an empty read
    // would pass it too.
    EXPECT_NE(bytes.find(backend::Sha256Hex(account.Token)), std::string::npos);
}

TEST_F(SqliteStorageTest, AFileThatIsNoDatabaseIsRefused) {
    const std::filesystem::path garbage = dataDir_.Path() / "garbage.sqlite3";
    // The unnamed stream closes at the end of this statement, so all 4096 bytes are on file before
    // SqliteStorage opens it.
    std::ofstream(garbage) << std::string(4096, 'x');
    EXPECT_THROW(backend::SqliteStorage{garbage}, backend::StorageError);
}

}  // namespace
