#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "analytics/analytics_controller.h"
#include "battle/end_game_popup.h"
#include "battle_fixture.h"
#include "engine/clock.h"
#include "engine/ui/ui_query.h"
#include "online/backend_fixture.h"
#include "online/functions_controller.h"
#include "online/tournament_leaderboard_ui.h"
#include "online/tournament_popup.h"
#include "platform/http_client.h"

namespace {

using game::GameType;
using online_test::BackendFixture;

// The tests' present, in seconds. Finish times are stated as offsets from it, and the sums still
// fit into an int, which the casts rely on.
constexpr std::int64_t NOW = 1'800'000'000;

// A tournament run whose backend traffic goes to a stand-in server, signed in as its account.
class TournamentRunTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        game::ControllerManager::Instance->FunctionsController->BaseUrl = backend.BaseUrl();
        online_test::SignInAs(BackendFixture::ACCOUNT_ID, BackendFixture::TOKEN, "");
        game::AnalyticsController::IsUserSignedIn = true;
        game::AnalyticsController::IsServicesReady = true;
        engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(NOW)));
        User().SetTournamentId("t-7");
        User().SetTournamentFinishTime(static_cast<int>(NOW + 3600));
    }
    // Frames of no time until no request is in flight or queued for the main thread.
    void Settle() {
        // The limit uses the real steady clock, because the engine's own time does not move during
        // these frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        platform::HttpClient& http = engine->Service<platform::HttpClient>();
        do {
            engine->Tick(0.0);
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "a request is still unanswered after 10 s";
                return;
            }
            // Real waiting is needed only while the network is busy. Work already queued for the
            // main thread is handled by the next frame without a pause.
            if (http.InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (http.InFlight() > 0 || engine->Dispatcher().PendingCount() > 0);
        // One more frame after the queue has run dry, so components can react to what the last
        // callbacks changed.
        engine->Tick(0.0);
    }
    void Advance(double seconds) {
        // The tiny allowance keeps rounding in the summed frame times from costing an extra frame.
        const double end = engine::Time::RealTime() + seconds - 1e-9;
        while (engine::Time::RealTime() < end) {
            engine->Step();
            // Settling after each step has answers handled close to the frame that asked for them,
            // however slow the machine is.
            Settle();
        }
    }
    // The scores that reached the backend since the last Restart.
    std::vector<int> SentPoints() {
        std::vector<int> points;
        const auto calls = backend.Calls("updateTournament");
        // Starts at the calls set aside by Restart, since the server's log covers all cases of a
        // test. Reading does not move the mark, so a second call returns the same scores.
        for (std::size_t i = seenCalls; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].data["tournamentId"], "t-7");
            points.push_back(calls[i].data["point"].get<int>());
        }
        return points;
    }
    // A fresh battle and registry; the server stays, so what it saw so far is set aside.
    void Restart() {
        // The manual pair sits between GoogleTest's own SetUp and TearDown, so each SetUp is still
        // matched by one TearDown.
        TearDown();
        SetUp();
        seenCalls = backend.Calls("updateTournament").size();
    }

    BackendFixture backend;
    std::size_t seenCalls = 0;
};

TEST_F(TournamentRunTest, AClearedWaveIsReportedEveryTwentiethWaveOrAsANewBestInTheLastTwoMinutes) {
    struct Case {
        const char* name;
        int waveBefore;
        int highest;
        int secondsLeft;
        std::vector<int> sent;
    };
    // Clearing a level raises the wave by one, so 39 becomes 40, a multiple of 20, and is sent.
    // Wave 45 is sent only because less than 120 seconds are left and it beats the best of 10.
    // Wave 60 would qualify by its number, but the finish has passed.
    const Case cases[] = {
        {"wave 40 with 10 minutes left", 39, 10, 600, {40}},
        {"wave 41 with 10 minutes left", 40, 10, 600, {}},
        {"a new best in the last 2 minutes", 44, 10, 100, {45}},
        {"not above the best in the last 2 minutes", 44, 50, 100, {}},
        {"wave 60 after the finish", 59, 10, -5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        User().SetTournamentFinishTime(static_cast<int>(NOW + c.secondsLeft));
        User().SetHighestTournamentWave(c.highest);
        StartRun(GameType::Tournament);
        // Set after StartRun, so the run jumps straight to the wave before the one under test.
        World().WorldModel.Level = c.waveBefore;
        ClearLevel();
        Settle();
        EXPECT_EQ(SentPoints(), c.sent);
    }
}

TEST_F(TournamentRunTest, TheEndOfARunKeepsTheBestWaveAndSendsItOnlyBeforeTheFinish) {
    struct Case {
        const char* name;
        int wave;
        int highest;
        int finishOffset;
        int highestAfter;
        std::vector<int> sent;
    };
    // The best wave is kept whether or not the score is sent: after the finish it still rises from
    // 26 to 30. The finish second itself counts as in time, one second later does not.
    const Case cases[] = {
        {"new best before the finish", 25, 20, 60, 25, {25}},
        {"new best at the finish second", 26, 25, 0, 26, {26}},
        {"new best after the finish", 30, 26, -1, 30, {}},
        {"no new best", 10, 30, 60, 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        User().SetTournamentWave(c.wave);
        User().SetHighestTournamentWave(c.highest);
        User().SetTournamentFinishTime(static_cast<int>(NOW + c.finishOffset));
        StartRun(GameType::Tournament);
        World().WorldModel.Level = c.wave;
        // Raises the event directly, which ends the run without having to kill the army.
        game::SpawnController::RunFailed.Raise();
        // A little longer than the popup's delay, so it is open when the checks begin.
        Advance(game::GameController::END_GAME_POPUP_DELAY + 0.1);
        ASSERT_NE(dynamic_cast<game::EndGamePopup*>(Popups().ActivePopup()), nullptr);
        EXPECT_TRUE(engine::IsShown(*engine, "TournamentGroup"));
        EXPECT_FALSE(engine::IsShown(*engine, "RewardedButton"))
            << "a tournament advert would double nothing";
        EXPECT_EQ(User().GetHighestTournamentWave(), c.highestAfter);
        EXPECT_EQ(engine::TextOf(*engine, "WaveText"), fmt::format("Wave {}", c.wave));
        EXPECT_EQ(engine::TextOf(*engine, "HighestWaveText"),
                  fmt::format("Highest Wave: {}", c.highestAfter));
        // The score goes out a second after the run ends.
        Advance(1.5);
        EXPECT_EQ(SentPoints(), c.sent);
    }
}

TEST_F(TournamentRunTest, TheBattleButtonShowsOnlyInARunOfAJoinedTournamentStillRunning) {
    struct Case {
        const char* name;
        GameType type;
        const char* id;
        int secondsLeft;
        bool shown;
    };
    // Each later case changes one condition of the first, so a wrong result points to that
    // condition.
    const Case cases[] = {
        {"tournament run, joined, running", GameType::Tournament, "t-7", 3600, true},
        {"episode run", GameType::Default, "t-7", 3600, false},
        {"tournament run without an id", GameType::Tournament, "", 3600, false},
        {"tournament run after the finish", GameType::Tournament, "t-7", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        User().SetTournamentId(c.id);
        User().SetTournamentFinishTime(static_cast<int>(NOW + c.secondsLeft));
        StartRun(c.type);
        EXPECT_EQ(engine::IsShown(*engine, "TournamentBattleButton"), c.shown);
    }
    // The last case's tournament ended during the run; a running one loses the button at its end too.
    Restart();
    User().SetTournamentFinishTime(static_cast<int>(NOW + 2));
    StartRun(GameType::Tournament);
    EXPECT_TRUE(engine::IsShown(*engine, "TournamentBattleButton"));
    // Moves the clock one second past the finish. A single step must then be enough to hide the
    // button.
    engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(NOW + 3)));
    engine->Step();
    EXPECT_FALSE(engine::IsShown(*engine, "TournamentBattleButton"));
}

TEST_F(TournamentRunTest, ThePopupFromTheBattleShowsNoEntryAndFollowsTheRunsWave) {
    User().SetHighestTournamentWave(12);
    User().SetTournamentWave(14);
    // A group stored beforehand lets the popup open without asking the server. It lists the
    // player's old 12 points, so a 14 on screen can only come from the run.
    game::TournamentPopup::StoreGroup(
        {{{BackendFixture::ACCOUNT_ID, "Me", 12, -1}, {"rival", "Rival", 15, -1}},
         0,
         static_cast<int>(NOW + 3600),
         "t-7"});
    StartRun(GameType::Tournament);
    World().WorldModel.Level = 14;
    ASSERT_TRUE(engine::PressButton(*engine, "TournamentBattleButton"));
    Advance(0.5);
    auto* popup = dynamic_cast<game::TournamentPopup*>(Popups().ActivePopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsJoinEnabled);
    EXPECT_FALSE(engine::IsShown(*engine, "EntryGroup"));
    EXPECT_TRUE(backend.Calls("getTournament").empty()) << "the group came less than 30 s ago";
    // The run's wave 14 shows live, below the rival's 15.
    ASSERT_EQ(popup->Leaderboard->Entries().size(), 2u);
    // The list is sorted by points, so the player's 14 stands second, below the rival's 15.
    EXPECT_EQ(popup->Leaderboard->Entries()[1].User.point, 14);

    // Two cleared waves take the run from 14 to 16, past the rival's 15. The open popup has to
    // change the score and also move the player's row to the top.
    ClearLevel();
    ClearLevel();  // wave 16
    const auto& entries = popup->Leaderboard->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].IsOwn);
    EXPECT_EQ(entries[0].User.point, 16);
    EXPECT_EQ(engine::TextOf(*engine, "Row1Score"), "16");
}

}  // namespace
