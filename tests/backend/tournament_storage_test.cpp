// The tournament tables on each storage: a storage made before them opens and gains them, and a
// player's entry is kept whole across a restart.
#include <libpq-fe.h>
#include <sqlite3.h>

#include "backend/sqlite_storage.h"
#include "backend_fixture.h"

namespace {

// Each test runs once per storage kind, so Execute has to take the same statements to either an
// SQLite file or a PostgreSQL database.
class TournamentStorageTest : public test::StorageTest {
protected:
    // Runs statements behind the storage's back, as an older build left the storage.
    void Execute(const std::vector<std::string>& statements) {
        if (Kind() == test::StorageKind::Sqlite) {
            sqlite3* db = nullptr;
            const std::filesystem::path file = dataDir_.Path() / "data" / backend::SqliteStorage::FILE_NAME;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            for (const std::string& statement : statements)
                EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                    << statement;
            sqlite3_close(db);
        } else {
            PGconn* conn = PQconnectdb(DatabaseUrl().c_str());
            for (const std::string& statement : statements) {
                PGresult* result = PQexec(conn, statement.c_str());
                // PGRES_COMMAND_OK is the status of a statement that returns no rows, so a SELECT
                // passed to Execute would fail here.
                EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK)
                    << statement << ": " << PQerrorMessage(conn);
                // A PGresult belongs to the caller and is not freed by PQfinish, so it is cleared
                // inside the loop.
                PQclear(result);
            }
            PQfinish(conn);
        }
    }
};

TEST_P(TournamentStorageTest, AStorageFromBeforeTournamentsOpensAndTakesThem) {
    const Account player = NewAccount();
    Storage().SetNickname(player.Id, "Keeper");
    Stop();
    // Setting the version back to 2 along with dropping the tables makes the next open see an
    // older schema and create them again; JoinTournament below needs them.
    Execute({"DROP TABLE tournament_members", "DROP TABLE tournament_groups", "DROP TABLE tournaments",
             "UPDATE schema_version SET version = 2"});

    std::unique_ptr<backend::Storage> storage = OpenStorage();
    EXPECT_TRUE(storage->AccountExists(player.Id));
    const backend::TournamentEntry joined =
        storage->JoinTournament("2027-01-06", 100, 200, player.Id, 2, 30, 150);
    EXPECT_EQ(joined.League, 2);
    EXPECT_EQ(joined.Group, 1);
    EXPECT_EQ(joined.JoinedAt, 150);
    EXPECT_EQ(joined.ReachedAt, 150);
    EXPECT_TRUE(storage->RaiseTournamentWave(player.Id, "2027-01-06", 12, 160));
    // Equalling the best is no raise: wave 12 at time 170 is refused, and ReachedAt must still
    // read 160 after the restart.
    EXPECT_FALSE(storage->RaiseTournamentWave(player.Id, "2027-01-06", 12, 170)) << "not above the best";
    EXPECT_TRUE(storage->ClaimTournamentEntry(player.Id, "2027-01-06"));
    // The first storage is destroyed before the second opens, so what is found next was persisted
    // and not held in memory.
    storage.reset();

    storage = OpenStorage();
    const std::optional<backend::TournamentEntry> kept =
        storage->FindTournamentEntry(player.Id, "2027-01-06");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->StartsAt, 100);
    EXPECT_EQ(kept->FinishesAt, 200);
    EXPECT_EQ(kept->BestWave, 12);
    EXPECT_EQ(kept->ReachedAt, 160) << "the time the best was first reached";
    EXPECT_TRUE(kept->Claimed);
    EXPECT_FALSE(storage->ClaimTournamentEntry(player.Id, "2027-01-06"));
    // The finishing time is inclusive: an entry ending at 200 is not finished at 199 but is at
    // 200, and being claimed does not hide it.
    EXPECT_EQ(storage->FinishedTournamentEntries(player.Id, 199).size(), 0u);
    EXPECT_EQ(storage->FinishedTournamentEntries(player.Id, 200).size(), 1u);
    const std::vector<backend::TournamentMember> group = storage->TournamentGroup("2027-01-06", 2, 1);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].Shown.Nickname, "Keeper");
    EXPECT_EQ(group[0].Shown.Badge, -1);
}

BACKEND_ON_EVERY_STORAGE(TournamentStorageTest);

}  // namespace
