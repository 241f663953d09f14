/*
 * Drives the tournament popup through a scripted backend, a settable clock and a user record, then
 * reads the result from named widgets and from the popup's own accessors. A test first plants its
 * group, either as the backend's next answer or straight into the popup's store with StoreGroup,
 * and sets the user's values before opening, because the popup builds its board on opening. The
 * flag given on opening says whether it comes from the menu, which decides about the entry buttons
 * and about closing at the end. Time moves by Advance and SetNow, so the thirty seconds for which
 * a group is reused, the countdown and the end are reached without waiting.
 */
#include "online/tournament_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/game_resources.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/tournament_entry_ui.h"
#include "online/tournament_fixture.h"
#include "online/tournament_leaderboard_ui.h"
#include "online/tournament_prize_panel_ui.h"
#include "shell/battle_session.h"

namespace {

using game::TournamentLeaderboardUI;
using game::TournamentPopup;
using online_test::DAY;
using online_test::Group;
using online_test::GroupAnswer;
using online_test::HOUR;
using online_test::Rival;
using online_test::WEDNESDAY_NOON;
using Answer = online_test::BackendFixture::Answer;

class TournamentPopupTest : public online_test::TournamentTest {
protected:
    void SetUp() override {
        // The base set-up runs first, since registry and engine are used right below.
        TournamentTest::SetUp();
        // Two badges, so a badge index can be valid or not.
        registry->GameResources =
            engine->CreateObject("GameResources", &registry->Object())->AddComponent<game::GameResources>();
        registry->GameResources->BadgeSprites = {"Badge0", "Badge1"};
    }
    // Looked up afresh on each call: null once the popup has closed, and a pointer kept from
    // before a Close must not be used afterwards.
    TournamentPopup* Popup() { return Active<TournamentPopup>(); }
    // Counts the requests since the test began, not since the last opening, so the expected
    // numbers add up over several openings.
    std::size_t Fetches() { return backend.Calls("getTournament").size(); }
    void Close() {
        Popups().CloseActivePopup();
        // Lets the closing finish before the next step. These 0.3 s also count towards the age of
        // a stored group.
        Advance(0.3);
    }
    // A group of league `league` in which `others` players score 100, 99, ... and the player `own`.
    static std::vector<Rival> Players(int others, int own) {
        // Gives others + 1 entries in which the own player comes last whatever the score, so the
        // right order on screen is the leaderboard's doing. Players(3, 50) is 100, 99, 98 and then
        // 50.
        std::vector<Rival> players;
        for (int i = 0; i < others; ++i)
            players.push_back({"r" + std::to_string(i), "R" + std::to_string(i), 100 - i});
        // The name differs from the local one, so a test can tell which of the two a row shows.
        players.push_back({ME, "OldName", own});
        return players;
    }
};

TEST_F(TournamentPopupTest, OpenedTwiceWithinThirtySecondsItFetchesOnce) {
    backend.AnswerWith("getTournament", {GroupAnswer(WEDNESDAY_NOON + DAY, Players(3, 50))});
    OpenTournament(true);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_EQ(backend.Calls("getTournament")[0].data["tournamentId"], "t-9");
    Close();
    Advance(20.0);
    OpenTournament(true);
    EXPECT_EQ(Fetches(), 1u) << "the group of 20 s ago is reused";
    // Players(3, 50) made four entries, and the reopened popup has to show them without asking
    // again.
    EXPECT_EQ(Popup()->Leaderboard->Entries().size(), 4u);
    Close();
    // With the 20 s before and the 0.3 s of each Close, the group is now at least 30.6 s old, past
    // the thirty for which it is reused.
    Advance(10.0);
    OpenTournament(true);
    EXPECT_EQ(Fetches(), 2u);
}

TEST_F(TournamentPopupTest, AFailedFetchKeepsTheGroupOnScreenAndOnlyStopsTheSpinner) {
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, Players(2, 5)));
    // 31 s make the stored group too old to skip the fetch, but it is still what the popup shows
    // while the request runs.
    Advance(31.0);
    backend.AnswerWith("getTournament", {Answer{500, {}, "INTERNAL"}});
    // The answer is held back until Release, otherwise the loading state would be over before the
    // test could look at it.
    backend.Hold("getTournament");
    game::OpenTournamentPopup(Popups(), true);
    // A tick of zero seconds lets the opening take effect without moving time on.
    engine->Tick(0.0);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->IsLoading());
    backend.Release();
    Settle();
    EXPECT_FALSE(Popup()->IsLoading());
    EXPECT_EQ(Popup()->Leaderboard->Entries().size(), 3u);
    // The failed answer brings no group, so the finish time known before has to stand.
    EXPECT_EQ(User().GetTournamentFinishTime(), WEDNESDAY_NOON + DAY);
}

TEST_F(TournamentPopupTest, AFetchedGroupRefreshesTheFinishTime) {
    // Starts a day and more off from the answer, so both checks below fail unless the fetched time
    // is taken over by the user record and the popup alike.
    User().SetTournamentFinishTime(static_cast<int>(WEDNESDAY_NOON + HOUR));
    backend.AnswerWith("getTournament", {GroupAnswer(WEDNESDAY_NOON + 2 * DAY, Players(1, 5))});
    OpenTournament(true);
    EXPECT_EQ(User().GetTournamentFinishTime(), WEDNESDAY_NOON + 2 * DAY);
    EXPECT_EQ(Popup()->FinishTime(), WEDNESDAY_NOON + 2 * DAY);
}

TEST_F(TournamentPopupTest, EntriesShowOnlyFromTheMenuWhichAlsoGrowsThePanel) {
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, Players(1, 5)));
    OpenTournament(false);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Shown("EntryGroup"));
    // Pins just that the grown height is not in use; the height without entries is left open.
    EXPECT_NE(Popup()->Panel->SizeDelta.y, TournamentPopup::JOIN_ENABLED_HEIGHT);
    Close();
    OpenTournament(true);
    EXPECT_TRUE(Shown("EntryGroup"));
    EXPECT_EQ(Popup()->Panel->SizeDelta.y, TournamentPopup::JOIN_ENABLED_HEIGHT);
}

TEST_F(TournamentPopupTest, TheTimeTextCountsDownEverySecondUntilTheEnd) {
    // 10925 s after noon: 3 whole hours leave 125 s, which are 2 minutes and 5 seconds, hence
    // 03h:02m:05s.
    const std::int64_t finish = WEDNESDAY_NOON + 3 * HOUR + 2 * 60 + 5;
    TournamentPopup::StoreGroup(Group(finish, Players(1, 5)));
    User().SetTournamentFinishTime(static_cast<int>(finish));
    OpenTournament(false);
    EXPECT_EQ(engine::TextOf(*engine, "TimeText"), "Time left: 03h:02m:05s");
    // SetNow moves the clock the text is worked out from, and Advance then lets the once-a-second
    // update run. One second later 10924 s are left.
    SetNow(WEDNESDAY_NOON + 1);
    Advance(1.0);
    EXPECT_EQ(engine::TextOf(*engine, "TimeText"), "Time left: 03h:02m:04s");
    SetNow(finish);
    Advance(1.0);
    EXPECT_EQ(engine::TextOf(*engine, "TimeText"), TournamentPopup::ENDED_TEXT);
    EXPECT_NE(Popup(), nullptr) << "from the battle it stays open";
    Close();

    // -1 stands for no finish time. The text is hidden instead of reading as ended, although the
    // stored group was given a real time.
    User().SetTournamentFinishTime(-1);
    OpenTournament(false);
    EXPECT_FALSE(Shown("TimeText"));
}

TEST_F(TournamentPopupTest, FromTheMenuItClosesWhenTheTournamentEnds) {
    const std::int64_t finish = WEDNESDAY_NOON + 5;
    backend.AnswerWith("getTournament", {GroupAnswer(finish, Players(1, 5))});
    OpenTournament(true);
    ASSERT_NE(Popup(), nullptr);
    // 4.0 s stay short of the end at 5 s, and the further 1.2 s make 5.2 s and pass it. The clock
    // is not set by hand here.
    Advance(4.0);
    EXPECT_NE(Popup(), nullptr);
    Advance(1.2);
    EXPECT_EQ(Popup(), nullptr);

    // Already over: it closes at once.
    User().SetTournamentFinishTime(static_cast<int>(WEDNESDAY_NOON - 1));
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON - 1, Players(1, 5)));
    OpenTournament(true);
    EXPECT_EQ(Popup(), nullptr);
    // Still the one request from the first opening: the group stored just before is fresh, so the
    // second opening asks for nothing.
    EXPECT_EQ(Fetches(), 1u);
}

TEST_F(TournamentPopupTest, TheLeaderboardPutsThePlayerAboveEqualScoresAndDrawsTheLeaguesLine) {
    std::vector<Rival> players = Players(10, 95);  // rivals 100 ... 91; two rivals on 95 too
    players[2].badge = 1;                          // R2 (98) with a valid badge
    players[3].badge = 7;                          // R3 (97) with none the catalogue knows
    User().SetDiamondBattlePassBought(true);
    User().SetSelectedBadgeIndex(0);
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, players));
    OpenTournament(true);
    const TournamentLeaderboardUI& board = *Popup()->Leaderboard;
    ASSERT_EQ(board.Entries().size(), 11u);
    // The scores 100 to 96 fill places 1 to 5, so the player's 95 takes place 6, ahead of r5, the
    // rival with the same score.
    EXPECT_EQ(board.OwnPlace(), 6) << "first among the three on 95";
    EXPECT_EQ(engine::TextOf(*engine, "Row6Nickname"), "Rook") << "the local name, not the group's";
    EXPECT_EQ(engine::TextOf(*engine, "Row6Place"), "6.");
    EXPECT_EQ(engine::TextOf(*engine, "Row6Score"), "95");
    EXPECT_EQ(board.PromotionLineRow(), 8);
    EXPECT_TRUE(Shown("PromotionLine"));
    // Badges: the own selected one with the pass, a rival's valid one; an unknown index shows none.
    EXPECT_TRUE(Shown("Row6Badge"));
    // Row names count from 1, so players[2] with 98 is Row3 and players[3] with 97 is Row4.
    EXPECT_TRUE(Shown("Row3Badge"));
    EXPECT_FALSE(Shown("Row4Badge"));
    auto color = [&](const char* name) {
        return engine::FindUi(*engine, name)->GetComponent<engine::UiText>()->Color;
    };
    EXPECT_EQ(color("Row6Nickname").b, TournamentLeaderboardUI::DIAMOND_NAME_COLOR.b);
    // A badge that can be shown brings the diamond name colour with it; the unknown index 7 leaves
    // Row4 in the ordinary colour.
    EXPECT_EQ(color("Row3Nickname").b, TournamentLeaderboardUI::DIAMOND_NAME_COLOR.b);
    EXPECT_EQ(color("Row4Nickname").r, TournamentLeaderboardUI::NAME_COLOR.r);
    Close();

    // The top league promotes nobody and draws no line; a short list ends with it.
    User().SetTournamentLeague(4);
    OpenTournament(true);
    EXPECT_EQ(Popup()->Leaderboard->PromotionLineRow(), std::nullopt);
    EXPECT_FALSE(Shown("PromotionLine"));
    Close();
    User().SetTournamentLeague(0);
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, Players(2, 5)));
    OpenTournament(true);
    // Players(2, 5) makes three entries, fewer than the eight rows above the line before, so the
    // line moves up to the last row.
    EXPECT_EQ(Popup()->Leaderboard->PromotionLineRow(), 3);
}

TEST_F(TournamentPopupTest, ThePrizePanelHighlightsThePlayersRowInThePlayersLeagueOnly) {
    User().SetTournamentLeague(1);
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, Players(13, 5)));  // place 14
    OpenTournament(true);
    ASSERT_TRUE(Press("PrizeButton"));
    game::TournamentPrizePanelUI& prizes = *Popup()->PrizePanel;
    EXPECT_EQ(prizes.ShownLeague(), 1);
    // Thirteen rivals score 100 down to 88, which puts the player's 5 in place 14. The row is an
    // index from 0 into Rows, as the next check uses it.
    EXPECT_EQ(prizes.HighlightedRow(), 7);
    EXPECT_EQ(prizes.Rows[7].Background->Color.r, game::TournamentPrizePanelUI::HIGHLIGHT_COLOR.r);
    ASSERT_TRUE(Press("PrizeLeagueButton3"));
    // League 3 is not the player's, so the mark goes and the row gets its plain colour back;
    // returning to league 1 must bring it back.
    EXPECT_EQ(prizes.HighlightedRow(), std::nullopt);
    EXPECT_EQ(prizes.Rows[7].Background->Color.r, game::TournamentPrizePanelUI::ROW_COLOR.r);
    ASSERT_TRUE(Press("PrizeLeagueButton1"));
    EXPECT_EQ(prizes.HighlightedRow(), 7);
}

TEST_F(TournamentPopupTest, EnteringFromTheMenuPaysAndStartsAFreshTournamentRun) {
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, Players(1, 5)));
    // Without the free join the ticket has to pay, which takes the count from 1 to 0.
    User().SetTournamentFreeJoin(false);
    User().SetTicket(1);
    User().SetTournamentWave(12);
    User().SetHighestTournamentWave(12);
    OpenTournament(true);
    ASSERT_TRUE(Press("EnterButton"));
    EXPECT_EQ(User().GetTicket(), 0);
    EXPECT_EQ(User().GetTournamentWave(), 1);
    EXPECT_EQ(User().GetHighestTournamentWave(), 12) << "the best of the tournament stays";
    EXPECT_EQ(game::BattleSession::GameType, game::GameType::Tournament);
    Advance(1.5);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_EQ(Popup(), nullptr);

    // The next entry has nothing to pay with and no advert: nothing happens.
    OpenTournament(true);
    ASSERT_NE(Popup(), nullptr);
    // The handler is called directly instead of through Press, so the refusal is tested in the
    // handler itself and not merely in which button is visible.
    Popup()->Entry->OnEnterButtonClicked();
    Advance(1.5);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_NE(Popup(), nullptr);
    EXPECT_TRUE(Shown("WaitingButton"));
}

TEST_F(TournamentPopupTest, DuringARunEachNewBestWaveRefreshesTheLiveScore) {
    engine::Event<> levelCompleted;
    User().SetHighestTournamentWave(3);
    User().SetTournamentWave(3);
    TournamentPopup::StoreGroup(Group(WEDNESDAY_NOON + DAY, {{"r", "R", 4}, {ME, "Rook", 3}}));
    game::OpenTournamentPopup(Popups(), false, &levelCompleted);
    Advance(0.3);
    const TournamentLeaderboardUI& board = *Popup()->Leaderboard;
    EXPECT_EQ(board.OwnPlace(), 2);
    // Just the current wave is raised here, not the highest one. It is set before the event,
    // because the board redraws inside Raise: the checks follow with no Advance between.
    User().SetTournamentWave(4);
    levelCompleted.Raise();
    EXPECT_EQ(board.OwnPlace(), 1) << "a live 4 ties the leader and goes first";
    EXPECT_EQ(engine::TextOf(*engine, "Row1Score"), "4");
    User().SetTournamentWave(5);
    levelCompleted.Raise();
    EXPECT_EQ(engine::TextOf(*engine, "Row1Score"), "5");
}

}  // namespace
