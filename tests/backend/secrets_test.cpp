// What a player types and what the backend hands out never reach the log, and the storage keeps no
// password, token or reset code in the clear: only hashes. The e-mail address is kept, in the
// account's credentials alone, since the backend answers it and writes to it.
#include <libpq-fe.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "accounts_fixture.h"
#include "backend/sqlite_storage.h"

namespace {

class SecretsTest : public test::AccountsOnEachStorage {
protected:
    // Every stored table as text, by name.
    std::map<std::string, std::string> StoredTables() {
        std::map<std::string, std::string> tables;
        if (Kind() == test::StorageKind::Sqlite) {
            Stop();  // folds the write-ahead log into the file
            const std::filesystem::path file = dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME;
            std::ifstream in(file, std::ios::binary);
            tables["(the whole file)"] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return tables;
        }
        PGconn* conn = PQconnectdb(DatabaseUrl().c_str());
        PGresult* names = PQexec(conn, "SELECT tablename FROM pg_tables WHERE schemaname = 'public'");
        for (int row = 0; row < PQntuples(names); ++row) {
            const std::string table = PQgetvalue(names, row, 0);
            const std::string query = "SELECT t::text FROM " + table + " t";
            PGresult* rows = PQexec(conn, query.c_str());
            EXPECT_EQ(PQresultStatus(rows), PGRES_TUPLES_OK) << PQerrorMessage(conn);
            for (int r = 0; r < PQntuples(rows); ++r)
                tables[table] += std::string(PQgetvalue(rows, r, 0)) + "\n";
            PQclear(rows);
        }
        PQclear(names);
        PQfinish(conn);
        EXPECT_TRUE(tables.count("credentials") && tables.count("throttles")) << "the tables were read";
        return tables;
    }
};

TEST_P(SecretsTest, NoPasswordTokenOrAddressInTheLogAndNoPasswordOrTokenInTheStorage) {
    const std::string email = "Secret.Player@Example.com";
    const std::string password = "first-secret-password";
    const std::string guess = "guessed-secret-password";
    const std::string newPassword = "second-secret-password";
    const std::string stranger = "stranger.secret@example.com";

    const Session made = SignedUp(email, password);
    ASSERT_EQ(SignIn(email, guess).Status, 400);
    ASSERT_EQ(SignIn(stranger, guess).Status, 400);
    const Session in = SessionOf(SignIn(email, password));
    const Session refreshed = SessionOf(Refresh(in.Refresh));
    ASSERT_EQ(Get("/auth/user", refreshed.Access).Status, 200);
    ASSERT_EQ(CallAs(refreshed.Access, made.UserId), 200);
    ASSERT_EQ(Refresh(in.Refresh).Status, 401);  // a reuse, logged as one
    ASSERT_EQ(SendReset(email).Status, 200);
    ASSERT_EQ(SendReset(stranger).Status, 200);
    std::string code;
    for (const auto& entry : std::filesystem::directory_iterator(OutboxDir())) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch match;
        if (std::regex_search(text, match, std::regex("#token=([0-9a-f]{64})"))) code = match[1];
    }
    ASSERT_FALSE(code.empty());
    ASSERT_EQ(ResetPassword(code, newPassword).Status, 200);
    ASSERT_EQ(SignOut(made.Refresh).Status, 200);

    const std::vector<std::string> tokens = {made.Access,      made.Refresh,      in.Access, in.Refresh,
                                             refreshed.Access, refreshed.Refresh, code};
    std::vector<std::string> secrets = {password, guess, newPassword};
    secrets.insert(secrets.end(), tokens.begin(), tokens.end());
    std::vector<std::string> logged = secrets;
    for (const std::string& address : {email, std::string("secret.player@example.com"), stranger})
        logged.push_back(address);

    const std::vector<std::string> lines = LogLines();
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& line : lines)
        for (const std::string& secret : logged) EXPECT_EQ(line.find(secret), std::string::npos) << line;

    for (const auto& [table, text] : StoredTables()) {
        SCOPED_TRACE(table);
        for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        EXPECT_EQ(text.find(stranger), std::string::npos)
            << "nothing is kept of an address without an account";
        if (Kind() == test::StorageKind::Postgres && table != "credentials") {
            EXPECT_EQ(text.find("secret.player@example.com"), std::string::npos) << text;
        }
    }
}

BACKEND_ON_EVERY_STORAGE(SecretsTest);

}  // namespace
