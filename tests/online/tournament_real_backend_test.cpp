// A tournament from the game's screens to brassmoor-backend's real tournament service and back: joining
// on a joining day, a score report, the leaderboard with the service's rivals, and the claim after the
// end, on a backend started in this process on a free loopback port that follows the game's clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/backend_server.h"
#include "backend/sqlite_storage.h"
#include "engine/clock.h"
#include "engine/ui/ui_query.h"
#include "online/tournament_claim_popup.h"
#include "online/tournament_fixture.h"
#include "online/tournament_join_popup.h"
#include "online/tournament_leaderboard.h"
#include "online/tournament_menu_button_ui.h"
#include "platform/auth_session.h"
#include "platform/build_secrets.h"

namespace {

using online_test::DAY;
using online_test::HOUR;
using online_test::WEDNESDAY_NOON;

// Puts the game's client and a real backend in one process. The server starts first, then the
// game's fixture, and then the game is pointed at the server and signed up, so a test body begins
// with a named player who is in no tournament.
class TournamentRealBackendTest : public online_test::TournamentTest {
protected:
    void SetUp() override {
        // The test's name and the process id keep runs side by side out of each other's database
        // and session file.
        dir = std::filesystem::path(testing::TempDir()) /
              ("tournament_real_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // A leftover directory of the same name would bring back old accounts or an old session.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        backend::ServerOptions options;
        std::string why;
        // Port 0 lets the system pick a free port; the real one is known after Start, through
        // Url().
        options.Listen = *backend::ListenAddress::Parse("127.0.0.1:0", why);
        options.RemoteConfigFile = BRASSMOOR_SOURCE_DIR "/data/backend/remote_config.json";
        options.CurrencyRatesFile = BRASSMOOR_SOURCE_DIR "/data/backend/currency_rates.json";
        options.BadgeCatalogueFile = BRASSMOOR_SOURCE_DIR "/data/catalogue/assets.json";
        options.SecretsFile = BRASSMOOR_SOURCE_DIR "/data/secrets.json";
        options.OutboxDir = dir / "outbox";
        // As the embedded backend does: one clock for game and backend, and rivals for a lone player.
        options.Clock = [] { return engine::Clock::UnixSeconds(); };
        options.Tournaments.Rivals = true;
        options.LogSink = [](const std::string&) {};
        server = std::make_unique<backend::BackendServer>(
            std::move(options), backend::SqliteStorage::OpenInDirectory(dir / "cloud"));
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(server->Start(why)) << why;

        TournamentTest::SetUp();
        // The game loads the same secrets file the server was given, since both sides must come to
        // the same hash for a score report.
        platform::BuildSecrets::Load(BRASSMOOR_SOURCE_DIR "/data/secrets.json");
        const std::string url = server->Url() + "/";
        Network().BaseUrl = url;
        // The address is in place before Init runs.
        Functions().BaseUrl = url;
        Functions().Init();
        // No tournament and no finish time, so whatever the tests find there later came from the
        // join.
        User().SetTournamentId("");
        User().SetTournamentFinishTime(-1);
        // The session is one per process, so a user left by an earlier test goes before the new
        // address and file are set.
        platform::AuthSession::Instance().SignOut();
        platform::AuthSession::Instance().Configure(&Http(), &engine->Dispatcher(), url, dir / "session.json");
        SignUp();
    }
    void TearDown() override {
        // The game side is taken down while the server still answers. The server stops next, the
        // clock goes back to system time for later tests, and the files are removed last.
        TournamentTest::TearDown();
        if (server) server->Stop();
        engine::Clock::UseSystemTime();
        std::filesystem::remove_all(dir);
    }

    void SignUp() {
        platform::AuthResult result;
        platform::AuthSession::Instance().CreateUser("rook@mail.co", "brass-and-steam-7",
                                                     [&](platform::AuthResult r) { result = r; });
        // The callback writes to a local variable, so Settle has to deliver the answer before it
        // is read and before the function returns.
        Settle();
        ASSERT_TRUE(result.Succeeded());
        // The tests find the player's own entry in a group by this id.
        User().SetUserId(platform::AuthSession::Instance().CurrentUser()->AccountId);
        bool named = false;
        Functions().SetNicknameRequest("Rook", [&](bool ok, const auto& answer) {
            // Three things can fail apart from each other: the request, the reading of the answer,
            // and the service's own verdict.
            named = ok && answer && answer->success;
        });
        Settle();
        ASSERT_TRUE(named);
    }

    // Empty when the request failed. An answer in which the service refuses still comes back, so
    // callers check the value, success and Tournament in turn.
    std::optional<game::GetTournamentResponseDTO> Fetch() {
        std::optional<game::GetTournamentResponseDTO> group;
        Functions().GetTournamentRequest(User().GetTournamentId(), [&](bool ok, const auto& answer) {
            if (ok) group = answer;
        });
        Settle();
        return group;
    }

    std::filesystem::path dir;
    std::unique_ptr<backend::BackendServer> server;
};

TEST_F(TournamentRealBackendTest, AJoinedPlayerScoresMeetsTheRivalsAndClaimsThePlaceTheBoardShows) {
    Open(Popups().TournamentJoinPopup);
    ASSERT_NE(Active<game::TournamentJoinPopup>(), nullptr);
    ASSERT_TRUE(Press("EnterButton"));
    Advance(1.0);
    // The error text is printed on failure, because a refused join shows its reason there.
    ASSERT_FALSE(User().GetTournamentId().empty()) << engine::TextOf(*engine, "JoinErrorText");
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_GT(User().GetTournamentFinishTime(), WEDNESDAY_NOON);
    EXPECT_FALSE(User().HasTournamentFreeJoin()) << "the free entry is spent";

    // Two days on the rivals have played too. A tournament run ends at wave 25; the report carries its hash.
    SetNow(WEDNESDAY_NOON + 2 * DAY);
    User().SetTournamentWave(25);
    User().SetHighestTournamentWave(25);
    Functions().SendTournamentPoint(25);
    // The report must have reached the backend before the next fetch, or the group would not yet
    // hold the 25 points.
    Advance(1.5);
    const auto group = Fetch();
    ASSERT_TRUE(group && group->success && group->Tournament);
    const auto& users = group->Tournament->users;
    ASSERT_GT(users.size(), 1u) << "rivals fill the group";
    const auto me = std::find_if(users.begin(), users.end(),
                                 [&](const auto& user) { return user.userId == User().GetUserId(); });
    ASSERT_NE(me, users.end());
    EXPECT_EQ(me->point, 25);
    EXPECT_EQ(me->nickname, "Rook");

    // After the end the menu turns to Claim, and the claim popup's place is the backend's.
    SetNow(User().GetTournamentFinishTime() + HOUR);
    const auto ended = Fetch();
    ASSERT_TRUE(ended && ended->success && ended->Tournament);
    // The place is worked out by the game's own sorting before the backend is asked, so the
    // comparison below sets two separate results side by side.
    const auto entries = game::SortLeaderboard(ended->Tournament->users, User().GetUserId(), 25);
    const std::optional<int> place = game::FindOwnPlace(entries);
    ASSERT_TRUE(place.has_value());
    // Stays empty unless the claim succeeds, so a refusal cannot pass for a place.
    std::optional<int> backendPlace;
    Functions().ClaimTournamentRequest([&](bool ok, const auto& answer) {
        if (ok && answer && answer->success) backendPlace = answer->order;
    });
    Settle();
    ASSERT_TRUE(backendPlace.has_value());
    EXPECT_EQ(*place, *backendPlace);

    // The group is handed over through this static before the popup opens, and the popup must then
    // show the place found above.
    game::TournamentMenuButtonUI::Tournament = ended->Tournament;
    Open(Popups().TournamentClaimPopup);
    ASSERT_NE(Active<game::TournamentClaimPopup>(), nullptr);
    EXPECT_EQ(engine::TextOf(*engine, "PlaceText"), game::GetPlaceText(*place));
}

TEST_F(TournamentRealBackendTest, AJoinOutsideTheWindowIsRefusedAndChargesNothing) {
    SetNow(WEDNESDAY_NOON + 12 * HOUR);  // 00:00 Thursday: the window has closed
    Open(Popups().TournamentJoinPopup);
    ASSERT_TRUE(Press("EnterButton"));
    Advance(1.0);
    // The id was emptied in SetUp, so an empty one here shows that the refused join stored
    // nothing.
    EXPECT_TRUE(User().GetTournamentId().empty());
    EXPECT_TRUE(Shown("JoinErrorText"));
    EXPECT_TRUE(User().HasTournamentFreeJoin()) << "a refused join charges nothing";
}

}  // namespace
