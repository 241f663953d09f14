/*
 * Tests how a player enters a tournament: which fee and button the popup shows, what a join
 * charges, and what an advert or the prize panel does. A press on the enter button sends the
 * player's league to joinTournament, and only an answer that holds a group leads to the charge,
 * the stored tournament and the start of the battle. Adverts are a separate path that adds tickets
 * and sends no join. Each test sets the means of payment before it opens the popup, with
 * FakeAdverts standing in for the advert source.
 */
#include "online/tournament_join_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/crash_log.h"
#include "engine/ui/ui_text.h"
#include "online/tournament_entry_ui.h"
#include "online/tournament_fixture.h"
#include "online/tournament_prize_panel_ui.h"
#include "shell/advert_source_fake.h"
#include "shell/battle_session.h"

namespace {

using game::GameType;
using online_test::DAY;
using online_test::GroupAnswer;
using online_test::WEDNESDAY_NOON;
using shell_test::FakeAdverts;
using Answer = online_test::BackendFixture::Answer;

class TournamentJoinPopupTest : public online_test::TournamentTest {
protected:
    void SetUp() override {
        TournamentTest::SetUp();
        // Undoes the joined tournament of the base class, since a join starts from none. League 2
        // is the one the popup names Gold League.
        User().SetTournamentId("");
        User().SetTournamentFinishTime(-1);
        User().SetTournamentLeague(2);
        // After the statics reset, which forgets any advert source.
        fakeAdverts = std::make_unique<FakeAdverts>();
    }
    void TearDown() override {
        // Torn down in the reverse order of SetUp, so the advert source is gone before the base
        // class takes down what it was built on.
        fakeAdverts.reset();
        TournamentTest::TearDown();
    }
    // The player's means of paying an entry.
    void Means(bool freeJoin, bool diamond, int tickets) {
        User().SetTournamentFreeJoin(freeJoin);
        User().SetDiamondBattlePassBought(diamond);
        User().SetTicket(tickets);
    }
    game::TournamentJoinPopup* OpenJoin() {
        Open(Popups().TournamentJoinPopup);
        return Active<game::TournamentJoinPopup>();
    }
    // The one entry button shown.
    std::string EntryButton() {
        for (const char* name : {"EnterButton", "AdButton", "WaitingButton"})
            if (Shown(name)) return name;
        return "";
    }

    std::unique_ptr<FakeAdverts> fakeAdverts;
    FakeAdverts& adverts() { return *fakeAdverts; }
};

TEST_F(TournamentJoinPopupTest, TheFeeAndTheButtonFollowWhatThePlayerCanPayWith) {
    struct Case {
        const char* name;
        bool freeJoin;
        bool diamond;
        int tickets;
        bool adLoaded;
        const char* fee;
        const char* button;
    };
    // Either kind of free entry reads FREE, and every other case shows the fee of one ticket, even
    // when the player has none. The advert decides the button only when neither a free entry nor a
    // ticket is there: loaded gives AdButton, otherwise WaitingButton.
    const Case cases[] = {
        {"free join", true, false, 0, false, "FREE", "EnterButton"},
        {"diamond pass", false, true, 0, false, "FREE", "EnterButton"},
        {"a ticket", false, false, 1, false, " 1", "EnterButton"},
        {"nothing, an advert loaded", false, false, 0, true, " 1", "AdButton"},
        {"nothing, no advert", false, false, 0, false, " 1", "WaitingButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Means(c.freeJoin, c.diamond, c.tickets);
        adverts().rewardedReady = c.adLoaded;
        ASSERT_NE(OpenJoin(), nullptr);
        EXPECT_EQ(engine::TextOf(*engine, "FeeText"), c.fee);
        EXPECT_EQ(EntryButton(), c.button);
        EXPECT_EQ(engine::TextOf(*engine, "LeagueNameText"), "Gold League");
    }
    // Opening the popup leaves a breadcrumb in the crash log, found here anywhere in the list
    // because other code may add its own.
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "EventJoinPopup Opened"), crumbs.end());
}

TEST_F(TournamentJoinPopupTest, AJoinChargesTheEntryOnlyOnceThePlayerIsPlacedThenOpensTheRun) {
    struct Case {
        const char* name;
        bool freeJoin;
        bool diamond;
        int tickets;
        bool freeJoinAfter;
        int ticketsAfter;
    };
    // Each case holds 3 tickets, so a wrong charge would show. A free join is used up before any
    // ticket, the diamond pass costs nothing, and only the last case goes from 3 to 2.
    const Case cases[] = {
        {"free join", true, false, 3, false, 3},
        {"diamond pass keeps the tickets", false, true, 3, false, 3},
        {"a ticket", false, false, 3, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Means(c.freeJoin, c.diamond, c.tickets);
        // A wave and a record left from an earlier run, which the join has to put back to 1 and 0.
        User().SetTournamentWave(7);
        User().SetHighestTournamentWave(33);
        // The game type is static and stays Tournament after a join, so it and the load counter
        // are put back for every case.
        game::BattleSession::GameType = GameType::Default;
        gameplayLoads = 0;
        backend.AnswerWith("joinTournament",
                           {GroupAnswer(WEDNESDAY_NOON + 3 * DAY, {{ME, "Rook", 0}}, WEDNESDAY_NOON, 2)});
        ASSERT_NE(OpenJoin(), nullptr);
        online_test::LogLines log;
        ASSERT_TRUE(Press("EnterButton"));
        // The request names the league from the user data, set to 2 in SetUp.
        EXPECT_EQ(backend.Calls("joinTournament").back().data["league"], 2);
        EXPECT_EQ(User().HasTournamentFreeJoin(), c.freeJoinAfter);
        EXPECT_EQ(User().GetTicket(), c.ticketsAfter);
        EXPECT_EQ(User().GetTournamentId(), "t-9");
        EXPECT_EQ(User().GetTournamentFinishTime(), WEDNESDAY_NOON + 3 * DAY);
        EXPECT_EQ(User().GetTournamentWave(), 1);
        EXPECT_EQ(User().GetHighestTournamentWave(), 0);
        EXPECT_TRUE(log.Contains("Tournament Id: t-9"));
        ASSERT_TRUE(game::TournamentPopup::Tournament.has_value())
            << "the tournament popup's cache is filled";
        EXPECT_EQ(game::TournamentPopup::Tournament->tournamentId, "t-9");
        EXPECT_EQ(game::BattleSession::GameType, GameType::Tournament);
        // The battle loads some time after the answer, not in the same step; by then the popup has
        // closed as well.
        Advance(1.5);
        EXPECT_EQ(gameplayLoads, 1);
        EXPECT_EQ(Popups().ActivePopup(), nullptr);
    }
}

TEST_F(TournamentJoinPopupTest, AFailedJoinChargesNothingAndLetsThePlayerTryAgain) {
    struct Case {
        const char* name;
        Answer answer;
    };
    // Three ways to fail: the backend says no, the call itself breaks, or the answer reports
    // success but carries no group. The last must count as a failure too, or a ticket would be
    // spent without a place in a tournament.
    const Case cases[] = {
        {"refused", Answer{200, {{"success", false}, {"message", "closed"}, {"serverTime", WEDNESDAY_NOON}}}},
        {"transport failure", Answer{503, {}, "UNAVAILABLE"}},
        {"no group in the answer", Answer{200, {{"success", true}, {"serverTime", WEDNESDAY_NOON}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Means(false, false, 2);
        backend.AnswerWith("joinTournament", {c.answer});
        game::TournamentJoinPopup* popup = OpenJoin();
        ASSERT_NE(popup, nullptr);
        // Holds the answer back so that the loading state can be seen. Press would settle, hence
        // the direct PressButton, and the tick of zero seconds lets the popup refresh without
        // moving time.
        backend.Hold("joinTournament");
        ASSERT_TRUE(engine::PressButton(*engine, "EnterButton"));
        engine->Tick(0.0);
        EXPECT_TRUE(popup->IsLoading());
        EXPECT_FALSE(Shown("EnterButton")) << "hidden while the answer is out";
        EXPECT_FALSE(Shown("JoinErrorText"));
        backend.Release();
        Settle();
        EXPECT_FALSE(popup->IsLoading());
        EXPECT_TRUE(Shown("JoinErrorText"));
        EXPECT_TRUE(Shown("EnterButton"));
        // Both tickets are still there and no id is stored, because the charge waits for a group.
        EXPECT_EQ(User().GetTicket(), 2);
        EXPECT_FALSE(User().HasTournamentFreeJoin());
        EXPECT_EQ(User().GetTournamentId(), "");
        EXPECT_EQ(game::BattleSession::GameType, GameType::Default);
        EXPECT_EQ(Active<game::TournamentJoinPopup>(), popup) << "the popup stays for another try";
    }
}

TEST_F(TournamentJoinPopupTest, NothingToPayWithAndNoAdvertDoesNothing) {
    Means(false, false, 0);
    game::TournamentJoinPopup* popup = OpenJoin();
    ASSERT_NE(popup, nullptr);
    // The enter button is hidden in this state, so its handler is called directly to show that it
    // checks the means by itself.
    popup->Entry->OnEnterButtonClicked();
    Settle();
    EXPECT_TRUE(backend.Calls("joinTournament").empty());
    EXPECT_TRUE(adverts().shownRewarded.empty());
    EXPECT_EQ(EntryButton(), "WaitingButton");
    EXPECT_FALSE(Shown("JoinErrorText"));
}

TEST_F(TournamentJoinPopupTest, AWatchedTournamentAdvertPaysTwoTicketsAndAnUnfinishedOneNothing) {
    Means(false, false, 0);
    ASSERT_NE(OpenJoin(), nullptr);
    EXPECT_EQ(EntryButton(), "WaitingButton");
    // An advert that loads while the popup is open shows at the next refresh.
    adverts().LoadRewarded();
    // The popup looks at the advert source again on an engine step, which swaps the waiting button
    // for the advert button.
    engine->Step();
    ASSERT_EQ(EntryButton(), "AdButton");

    ASSERT_TRUE(Press("AdButton"));
    ASSERT_EQ(adverts().shownRewarded, std::vector<game::RewardedType>{game::RewardedType::Tournament});
    // Breaking off pays nothing and still uses up the loaded advert, so the button waits for
    // another one.
    adverts().FinishRewarded(false);
    EXPECT_EQ(User().GetTicket(), 0);
    EXPECT_EQ(EntryButton(), "WaitingButton");

    adverts().LoadRewarded();
    engine->Step();
    ASSERT_TRUE(Press("AdButton"));
    adverts().FinishRewarded(true);
    // The finished advert pays 2 tickets onto 0, which is enough to show the enter button at the
    // usual fee of one.
    EXPECT_EQ(User().GetTicket(), 2);
    EXPECT_EQ(EntryButton(), "EnterButton");
    EXPECT_EQ(engine::TextOf(*engine, "FeeText"), " 1");
    EXPECT_TRUE(backend.Calls("joinTournament").empty()) << "the advert pays; the player still enters";
}

TEST_F(TournamentJoinPopupTest, ThePrizePanelOpensOnThePlayersLeagueAndPulses) {
    game::TournamentJoinPopup* popup = OpenJoin();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Press("PrizeButton"));
    game::TournamentPrizePanelUI& prizes = *popup->PrizePanel;
    // Starts at the player's league 2. The button of the shown league cannot be pressed, while the
    // others can switch the list.
    EXPECT_EQ(prizes.ShownLeague(), 2);
    EXPECT_FALSE(prizes.LeagueButtons[2]->Interactable);
    EXPECT_TRUE(prizes.LeagueButtons[0]->Interactable);
    // Row 0 is the first place and row 9 is the last range, from place 23 on. The texts end in a
    // space that belongs to the expected value.
    EXPECT_EQ(engine::TextOf(*engine, "PrizeRowGem0"), "300 ");
    EXPECT_EQ(engine::TextOf(*engine, "PrizeRowPotion9"), "4000 ");
    Advance(0.1);
    // Caught in mid-pulse at 0.1 seconds and back at normal size by 0.4.
    EXPECT_GT(prizes.Object().LocalScale().x, 1.0f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(prizes.Object().LocalScale().x, 1.0f);
    // Switching the league redraws the rows: first place goes from 300 gems in league 2 to 600 in
    // league 4.
    ASSERT_TRUE(Press("PrizeLeagueButton4"));
    EXPECT_EQ(engine::TextOf(*engine, "PrizeRowGem0"), "600 ");
    EXPECT_EQ(engine::TextOf(*engine, "PrizeLeagueNameText"), "Legend League");
}

}  // namespace
