/*
 * Tests the menu button that leads into the tournament and decides between Inactive, Join, Active
 * and Claim. With no tournament id the state comes from the weekday window and the player's
 * progress; with one, the button fetches the group and compares its finish time with the server's
 * time. The fetched group stays in the static TournamentMenuButtonUI::Tournament for the claim
 * popup. Presses, a passed finish time, a claim and a battle pass reward can each change or
 * rebuild the button, so the tests set user data and clock before Init and settle before they
 * check.
 */
#include "online/tournament_menu_button_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_text.h"
#include "online/tournament_fixture.h"

namespace {

using game::TournamentButtonState;
using game::TournamentMenuButtonUI;
using online_test::DAY;
using online_test::GroupAnswer;
using online_test::HOUR;
using online_test::WEDNESDAY_NOON;
using Answer = online_test::BackendFixture::Answer;

class TournamentMenuButtonTest : public online_test::TournamentTest {
protected:
    // Creates the button on its own canvas at the first call and returns the same one afterwards,
    // so a loop over cases runs Init again on one button instead of stacking several.
    TournamentMenuButtonUI& Button() {
        if (!button) {
            engine::GameObject* canvas = engine->CreateObject("MenuCanvas");
            canvas->AddComponent<engine::UiCanvas>();
            canvas->AddComponent<engine::UiRect>()->StretchToParent();
            button = TournamentMenuButtonUI::Create(*canvas, {});
        }
        return *button;
    }
    // Init may send a fetch, and the state is final only once Settle has delivered the answer.
    TournamentButtonState InitAndSettle() {
        Button().Init();
        Settle();
        return Button().State();
    }
    // No tournament joined, with tier loop and progress as given.
    void NotJoined(bool tierLoop, bool unlocked, int highestEpisode) {
        User().SetTournamentId("");
        User().SetTournamentFinishTime(-1);
        // This flag picks the gate for joining: with the tier loop on, the unlocked flag counts;
        // with it off, the highest episode must be past 4.
        Config().IsTierLoopEnabled = tierLoop;
        User().SetTournamentUnlocked(unlocked);
        User().SetHighestEpisode(highestEpisode);
    }

    // Null until Button() is first called. A plain pointer, as the component sits on a canvas made
    // by the engine.
    TournamentMenuButtonUI* button = nullptr;
};

TEST_F(TournamentMenuButtonTest, WithoutATournamentItOffersTheJoinOnlyInTheWindowAndOnceReached) {
    struct Case {
        const char* name;
        std::int64_t now;
        bool tierLoop;
        bool unlocked;
        int highestEpisode;
        TournamentButtonState state;
    };
    // Midnight at the start of that Wednesday, so the cases can be written as times of day.
    const std::int64_t wednesday = WEDNESDAY_NOON - 12 * HOUR;
    // The window is still open at 23:30 and closed at 23:31, and Saturday is a joining day from
    // 00:00. The tier loop rows cross the two gates: unlocked at episode 1 may join, locked at
    // episode 9 may not.
    const Case cases[] = {
        {"Wednesday noon, past episode 4", WEDNESDAY_NOON, false, false, 5, TournamentButtonState::Join},
        {"Wednesday 23:30", wednesday + 23 * HOUR + 30 * 60, false, false, 5, TournamentButtonState::Join},
        {"Wednesday 23:31", wednesday + 23 * HOUR + 31 * 60, false, false, 5,
         TournamentButtonState::Inactive},
        {"Thursday noon", WEDNESDAY_NOON + DAY, false, false, 5, TournamentButtonState::Inactive},
        {"Saturday 00:00", wednesday + 3 * DAY, false, false, 5, TournamentButtonState::Join},
        {"episode 4 only", WEDNESDAY_NOON, false, false, 4, TournamentButtonState::Inactive},
        {"tier loop, unlocked", WEDNESDAY_NOON, true, true, 1, TournamentButtonState::Join},
        {"tier loop, locked", WEDNESDAY_NOON, true, false, 9, TournamentButtonState::Inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.now);
        NotJoined(c.tierLoop, c.unlocked, c.highestEpisode);
        EXPECT_EQ(InitAndSettle(), c.state);
        // Inactive hides the button in all these cases, the locked tier loop included; the next
        // test has the one that stays visible.
        EXPECT_EQ(Shown("TournamentButton"), c.state == TournamentButtonState::Join);
    }
    EXPECT_TRUE(backend.Calls("getTournament").empty()) << "nothing to fetch without a tournament";
}

TEST_F(TournamentMenuButtonTest, AnInactiveButtonOfTheTierLoopCountsDownToTheNextJoiningDay) {
    NotJoined(true, true, 1);
    SetNow(WEDNESDAY_NOON + DAY);  // Thursday noon
    EXPECT_EQ(InitAndSettle(), TournamentButtonState::Inactive);
    // With the tier loop on and unlocked, an inactive button stays on screen as a countdown but
    // cannot be pressed.
    EXPECT_TRUE(Shown("TournamentButton"));
    EXPECT_FALSE(Button().Button->Interactable);
    // From Thursday 12:00 to Saturday 00:00 is 36 hours, written as 1d 12h.
    EXPECT_EQ(Button().CountdownText->Text, "Next In\n1d 12h ");

    const std::int64_t wednesday = WEDNESDAY_NOON - 12 * HOUR;
    // Only whole hours count and zero parts are left out. Saturday 10:30 to Wednesday 00:00 is 3
    // days and 13.5 hours, so 3d 13h; Wednesday 23:40 leaves 2 days and 20 minutes, so just 2d;
    // under an hour nothing follows the heading.
    const std::vector<std::pair<std::int64_t, std::string>> texts = {
        {wednesday + 3 * DAY + 10 * HOUR + 1800, "Next In\n3d 13h "},  // Saturday 10:30 to Wednesday
        {wednesday + 23 * HOUR + 40 * 60, "Next In\n2d "},             // Wednesday 23:40 to Saturday
        {wednesday - 30 * 60, "Next In\n"},                            // Tuesday 23:30, half an hour
        {wednesday + 2 * DAY + 23 * HOUR, "Next In\n1h "},             // Friday 23:00
    };
    for (const auto& [now, text] : texts) EXPECT_EQ(TournamentMenuButtonUI::GetCountdownText(now), text);
}

TEST_F(TournamentMenuButtonTest, TheFetchedGroupDecidesTheState) {
    struct Case {
        const char* name;
        Answer answer;
        TournamentButtonState state;
        bool keepsTournament;
    };
    // All are judged at WEDNESDAY_NOON. A finish 14 days ahead is not accepted as a running
    // tournament and makes the button drop it, while a refusal or a broken call leaves the
    // player's tournament alone, since neither says anything about the group.
    const Case cases[] = {
        {"running", GroupAnswer(WEDNESDAY_NOON + DAY, {{ME, "Rook", 4}}), TournamentButtonState::Active,
         true},
        {"ended", GroupAnswer(WEDNESDAY_NOON - 60, {{ME, "Rook", 4}}), TournamentButtonState::Claim, true},
        {"14 days ahead", GroupAnswer(WEDNESDAY_NOON + 14 * DAY, {{ME, "Rook", 4}}),
         TournamentButtonState::Inactive, false},
        {"refused", Answer{200, {{"success", false}, {"serverTime", WEDNESDAY_NOON}}},
         TournamentButtonState::Inactive, true},
        {"transport failure", Answer{500, {}, "INTERNAL"}, TournamentButtonState::Inactive, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the one 14 days ahead clears the id and the waves.
        User().SetTournamentId("t-9");
        User().SetTournamentFinishTime(static_cast<int>(WEDNESDAY_NOON + DAY));
        User().SetHighestTournamentWave(4);
        // Empties the cached group of the case before, which would otherwise make the last check
        // pass for a failed fetch.
        TournamentMenuButtonUI::ResetStatics();
        backend.AnswerWith("getTournament", {c.answer});
        EXPECT_EQ(InitAndSettle(), c.state);
        EXPECT_EQ(Shown("TournamentButton"), c.state != TournamentButtonState::Inactive);
        EXPECT_EQ(backend.Calls("getTournament").back().data["tournamentId"], "t-9");
        if (c.keepsTournament) {
            EXPECT_EQ(User().GetTournamentId(), "t-9");
        } else {
            // The reset: no tournament, a free next entry, the waves back at the start.
            EXPECT_EQ(User().GetTournamentId(), "");
            EXPECT_EQ(User().GetTournamentFinishTime(), -1);
            EXPECT_TRUE(User().HasTournamentFreeJoin());
            EXPECT_EQ(User().GetHighestTournamentWave(), 0);
            EXPECT_EQ(User().GetTournamentWave(), 1);
        }
        // The cache follows the answer, not the state, so the dropped group 14 days ahead is
        // cached too. The status is tested first, which keeps the record of a failed call from
        // being read.
        const bool answered = c.answer.httpStatus == 200 && c.answer.record.value("success", false);
        EXPECT_EQ(TournamentMenuButtonUI::Tournament.has_value(), answered) << "the claim popup's cache";
    }
}

TEST_F(TournamentMenuButtonTest, ARemovedGroupIsDroppedAndTheButtonBuildsAgain) {
    // Past episode 4, so that the rebuilt button has a join to offer.
    User().SetHighestEpisode(5);
    backend.AnswerWith(
        "getTournament",
        {Answer{200, {{"success", true}, {"serverTime", WEDNESDAY_NOON}, {"isRemoved", true}}}});
    EXPECT_EQ(InitAndSettle(), TournamentButtonState::Join) << "a joining day, so a new entry is offered";
    EXPECT_EQ(User().GetTournamentId(), "");
    // The rebuild sends no second fetch, because the id is already gone.
    EXPECT_EQ(backend.Calls("getTournament").size(), 1u);
}

TEST_F(TournamentMenuButtonTest, AGroupEndingWithinTenMinutesTurnsToClaimAtItsEnd) {
    // Two answers for two fetches: the first gives 300 seconds to go, the second reports a server
    // time one second past the same finish.
    backend.AnswerWith("getTournament",
                       {GroupAnswer(WEDNESDAY_NOON + 300, {{ME, "Rook", 4}}),
                        GroupAnswer(WEDNESDAY_NOON + 300, {{ME, "Rook", 4}}, WEDNESDAY_NOON + 301)});
    EXPECT_EQ(InitAndSettle(), TournamentButtonState::Active);
    // The finish time from the answer replaces the one SetUp had put a day ahead.
    EXPECT_EQ(User().GetTournamentFinishTime(), WEDNESDAY_NOON + 300);
    // Clock and engine time move together, to one second before the end, where no new fetch may
    // have gone out yet.
    SetNow(WEDNESDAY_NOON + 299);
    Advance(299.0);
    EXPECT_EQ(backend.Calls("getTournament").size(), 1u);
    SetNow(WEDNESDAY_NOON + 301);
    // Brings the engine time to 300.5 seconds, past the 300 to the finish, so the button asks
    // again without a press.
    Advance(1.5);
    EXPECT_EQ(backend.Calls("getTournament").size(), 2u);
    EXPECT_EQ(Button().State(), TournamentButtonState::Claim);
}

TEST_F(TournamentMenuButtonTest, TheBadgePopsInOnAFetchAndGoesOnAPress) {
    backend.AnswerWith("getTournament", {GroupAnswer(WEDNESDAY_NOON + DAY, {{ME, "Rook", 4}})});
    InitAndSettle();
    Advance(0.3);
    // The badge appears and goes by its scale, so 1 means fully in and 0 means gone.
    EXPECT_FLOAT_EQ(Button().NotificationBadge->LocalScale().x, 1.0f);
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.2);
    EXPECT_FLOAT_EQ(Button().NotificationBadge->LocalScale().x, 0.0f);
}

TEST_F(TournamentMenuButtonTest, APressAsksForAnAccountThenANicknameBeforeAnyTournamentScreen) {
    // Only the id is cleared; the finish time from SetUp still lies a day ahead, and the button
    // offers a join all the same.
    User().SetTournamentId("");
    User().SetHighestEpisode(5);
    ASSERT_EQ(InitAndSettle(), TournamentButtonState::Join);

    // The account is asked for before the nickname. This flag is static, so it is set back to true
    // before the next step.
    game::AnalyticsController::IsUserSignedIn = false;  // signed out
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    EXPECT_NE(Active<game::CloudSaveWarningPopup>(), nullptr);
    Popups().CloseActivePopup();
    Advance(0.5);

    game::AnalyticsController::IsUserSignedIn = true;
    // With an account but no name, the next press gets the nickname popup.
    User().SetIsNicknameSet(false);
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    ASSERT_NE(Active<game::NicknamePopup>(), nullptr);
    // Closed without a name: no tournament screen follows.
    ASSERT_TRUE(Press("CloseButton"));
    Advance(0.5);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);

    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    ASSERT_NE(Active<game::NicknamePopup>(), nullptr);
    Active<game::NicknamePopup>()->InputField->SetText("Rook");
    ASSERT_TRUE(Press("DoneButton"));
    // Long enough for the nickname popup to close and the join popup to follow by itself, with no
    // further press.
    Advance(0.6);
    EXPECT_NE(Active<game::TournamentJoinPopup>(), nullptr) << "the join comes once the name is registered";
}

TEST_F(TournamentMenuButtonTest, EachStateOpensItsScreenAndAnEndedRunningOneIsFetchedAgain) {
    backend.AnswerWith("getTournament", {GroupAnswer(WEDNESDAY_NOON + DAY, {{ME, "Rook", 4}})});
    ASSERT_EQ(InitAndSettle(), TournamentButtonState::Active);
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    auto* popup = Active<game::TournamentPopup>();
    ASSERT_NE(popup, nullptr);
    // It is Wednesday, so the running tournament's popup also allows a join.
    EXPECT_TRUE(popup->IsJoinEnabled);
    Popups().CloseActivePopup();
    Advance(0.5);

    // The finish time passed since the fetch: the press fetches instead of opening.
    SetNow(WEDNESDAY_NOON + DAY + 5);
    // The new answer has the same finish time but a server time 5 seconds past it, which turns the
    // state to Claim.
    backend.AnswerWith("getTournament",
                       {GroupAnswer(WEDNESDAY_NOON + DAY, {{ME, "Rook", 4}}, WEDNESDAY_NOON + DAY + 5)});
    // Counted from here, as Init has already fetched once.
    const std::size_t fetches = backend.Calls("getTournament").size();
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(backend.Calls("getTournament").size(), fetches + 1);
    EXPECT_EQ(Button().State(), TournamentButtonState::Claim);
    // The first press only refreshed the state; it takes a second one to open the claim popup.
    ASSERT_TRUE(Press("TournamentButton"));
    Advance(0.3);
    EXPECT_NE(Active<game::TournamentClaimPopup>(), nullptr);
}

TEST_F(TournamentMenuButtonTest, AClaimOrABattlePassRewardBuildsTheButtonAgain) {
    backend.AnswerWith("getTournament", {GroupAnswer(WEDNESDAY_NOON - 60, {{ME, "Rook", 4}})});
    ASSERT_EQ(InitAndSettle(), TournamentButtonState::Claim);
    // The event is raised without a claim popup, so the id that a real claim would clear is
    // cleared by hand.
    User().SetTournamentId("");
    User().SetHighestEpisode(5);
    // No Settle is needed after this: without an id there is nothing to fetch, and the new state
    // is there at once.
    game::TournamentClaimPopup::TournamentClaimed.Raise();
    EXPECT_EQ(Button().State(), TournamentButtonState::Join);

    Config().IsTierLoopEnabled = true;
    // Locking the tournament shows that the reward handler reads the flag again: Inactive while
    // locked, even on a joining day, and Join once it is unlocked.
    User().SetTournamentUnlocked(false);
    Button().OnBattlePassRewardClaimed();
    EXPECT_EQ(Button().State(), TournamentButtonState::Inactive);
    User().SetTournamentUnlocked(true);
    Button().OnBattlePassRewardClaimed();
    EXPECT_EQ(Button().State(), TournamentButtonState::Join);
}

}  // namespace
