/*
 * Exercises the event join popup from the outside: a test writes the player's record and the
 * advert state, opens the popup through the popup manager, then reads texts and presses buttons by
 * object name. The checks follow an entry from the fee shown, through paying by free join, diamond
 * pass or ticket, to the battle scene being loaded, with adverts as a way to earn tickets. The
 * chosen run kind lives in BattleSession, outside the popup, so it is put back to Default before
 * an entry is tested.
 */
#include "online/event_join_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/crash_log.h"
#include "engine/ui/ui_text.h"
#include "online/event_fixture.h"
#include "online/event_progress_ui.h"
#include "online/event_reward_ui.h"
#include "shell/battle_session.h"

namespace {

using game::EventTypeEnum;
using game::GameType;
using game::RewardedType;

class EventJoinPopupTest : public online_test::EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // Shared state that entering an event overwrites; tests that expect no entry compare it
        // with Default, so it needs a known start.
        game::BattleSession::GameType = GameType::Default;
    }
    // The player's means of paying an entry, for both events.
    void Means(bool freeJoin, bool diamond, int tickets) {
        // Both events get the same flag so that a case can open either one, while the diamond pass
        // and the tickets are common to both.
        User().SetEventBossFreeJoin(freeJoin);
        User().SetEventDungeonFreeJoin(freeJoin);
        User().SetDiamondBattlePassBought(diamond);
        User().SetTicket(tickets);
    }
    game::EventJoinPopup* OpenJoin(EventTypeEnum type) {
        Popups().ShowEventJoinPopup(type);
        // Gives the opening time to play before anything is read or pressed. The result is null
        // when the active popup is of another kind, hence the ASSERT_NE in the callers.
        Settle(0.3);
        return ActiveJoinPopup();
    }
    // The one entry button shown.
    std::string EntryButton() {
        for (const char* name : {"EnterButton", "AdButton", "WaitingButton"})
            if (Shown(name)) return name;
        return "";
    }
};

TEST_F(EventJoinPopupTest, ItShowsTheEventsLookTierAndProgressInSegments) {
    User().SetHighestEventBossTier(2);
    User().SetHighestEventBossLevels({7, 3});
    game::EventJoinPopup* popup = OpenJoin(EventTypeEnum::Boss);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->EventType, EventTypeEnum::Boss);
    EXPECT_EQ(Text("EventTitleText"), Boss().Title);
    EXPECT_EQ(popup->TitleText->Color, Boss().Color);
    EXPECT_EQ(popup->EventImage->Sprite, Boss().Sprite);
    EXPECT_EQ(Text("EventTierText"), "Tier 2");
    EXPECT_EQ(Text("EventProgressText"), "3/7");
    const auto& segments = popup->ProgressSegments();
    ASSERT_EQ(segments.size(), 7u);
    // Tier 2 reads the second entry of {7, 3}, so three of the seven segments, indices 0 to 2, are
    // filled and carry the event's colour.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i]->IsFilled(), i < 3);
        EXPECT_EQ(segments[i]->Image->Color, i < 3 ? Boss().Color : game::EventProgressUI::EMPTY_COLOR);
    }
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "EventJoinPopup Opened"), crumbs.end());

    // A record without an entry for its tier reads as nothing cleared yet.
    User().SetHighestEventDungeonTier(4);
    User().SetHighestEventDungeonLevels({10});
    ASSERT_NE(OpenJoin(EventTypeEnum::Dungeon), nullptr);
    // Tier 4 would need a fourth entry and the list has one, so the count falls back to 0 of the
    // dungeon's ten levels.
    EXPECT_EQ(Text("EventProgressText"), "0/10");
    EXPECT_EQ(ActiveJoinPopup()->ProgressSegments().size(), 10u);
}

TEST_F(EventJoinPopupTest, TheFeeAndTheButtonFollowWhatThePlayerCanPayWith) {
    struct Case {
        const char* name;
        bool freeJoin;
        bool diamond;
        int tickets;
        bool adLoaded;
        const char* fee;
        const char* button;
    };
    // A free join or the diamond pass makes the fee FREE; otherwise it reads one ticket, even when
    // the player has none. A ticket in hand goes before a loaded advert, and the advert is offered
    // only when nothing else can pay.
    const Case cases[] = {
        {"free join", true, false, 0, false, "FREE", "EnterButton"},
        {"diamond pass", false, true, 0, false, "FREE", "EnterButton"},
        {"a ticket", false, false, 1, true, " 1", "EnterButton"},
        {"nothing, an advert loaded", false, false, 0, true, " 1", "AdButton"},
        {"nothing, no advert", false, false, 0, false, " 1", "WaitingButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Means(c.freeJoin, c.diamond, c.tickets);
        Adverts().rewardedReady = c.adLoaded;
        ASSERT_NE(OpenJoin(EventTypeEnum::Dungeon), nullptr);
        EXPECT_EQ(Text("FeeText"), c.fee);
        EXPECT_EQ(EntryButton(), c.button);
    }
}

TEST_F(EventJoinPopupTest, EnteringChargesTheEntryResetsTheLevelAndOpensTheEventRun) {
    struct Case {
        const char* name;
        EventTypeEnum type;
        bool freeJoin;
        bool diamond;
        int ticketsAfter;
        GameType runKind;
    };
    // Three tickets are held at the start, so 3 left means another means paid and 2 means a ticket
    // was spent. Free join and diamond pass both spare the tickets.
    const Case cases[] = {
        {"boss, free join", EventTypeEnum::Boss, true, false, 3, GameType::EventBoss},
        {"dungeon, free join", EventTypeEnum::Dungeon, true, false, 3, GameType::EventDungeon},
        {"diamond pass keeps the tickets", EventTypeEnum::Boss, false, true, 3, GameType::EventBoss},
        {"a ticket", EventTypeEnum::Dungeon, false, false, 2, GameType::EventDungeon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Means(c.freeJoin, c.diamond, 3);
        User().SetEventBossLevel(4);
        User().SetEventDungeonLevel(6);
        game::BattleSession::GameType = GameType::Default;
        gameplayLoads = 0;
        ASSERT_NE(OpenJoin(c.type), nullptr);
        ASSERT_TRUE(Press("EnterButton"));
        EXPECT_EQ(game::BattleSession::GameType, c.runKind);
        const bool boss = c.type == EventTypeEnum::Boss;
        EXPECT_FALSE(boss ? User().HasEventBossFreeJoin() : User().HasEventDungeonFreeJoin());
        EXPECT_EQ(boss ? User().GetEventBossLevel() : User().GetEventDungeonLevel(), 0);
        EXPECT_EQ(boss ? User().GetEventDungeonLevel() : User().GetEventBossLevel(), boss ? 6 : 4)
            << "the other event keeps its level";
        EXPECT_EQ(User().GetTicket(), c.ticketsAfter);
        // Payment, level and run kind are settled right after the press, but the scene loads
        // later, so the load count is read only after this wait.
        Settle(1.5);
        EXPECT_EQ(gameplayLoads, 1);
        EXPECT_EQ(ActivePopup(), nullptr);
    }
}

TEST_F(EventJoinPopupTest, NothingToPayWithAndNoAdvertDoesNothing) {
    Means(false, false, 0);
    game::EventJoinPopup* popup = OpenJoin(EventTypeEnum::Boss);
    ASSERT_NE(popup, nullptr);
    // The enter button is not on show here, so its handler is called directly: it must itself
    // refuse an entry that cannot be paid. The wait below equals that of a successful entry, long
    // enough for a wrongly started load to be counted.
    popup->OnEnterButtonClicked();
    Settle(1.5);
    EXPECT_EQ(gameplayLoads, 0);
    EXPECT_TRUE(Adverts().shownRewarded.empty());
    EXPECT_EQ(game::BattleSession::GameType, GameType::Default);
    EXPECT_EQ(ActiveJoinPopup(), popup);
    EXPECT_EQ(EntryButton(), "WaitingButton");
}

TEST_F(EventJoinPopupTest, AWatchedAdvertOfTheEventsTypePaysTwoTicketsAndAnUnfinishedOneNothing) {
    struct Case {
        EventTypeEnum type;
        RewardedType advert;
    };
    for (const Case& c : {Case{EventTypeEnum::Dungeon, RewardedType::EventDungeon},
                          Case{EventTypeEnum::Boss, RewardedType::EventBoss}}) {
        SCOPED_TRACE(static_cast<int>(c.advert));
        Means(false, false, 0);
        // Both cases share one fixture, so adverts shown for the dungeon must not count for the
        // boss.
        Adverts().shownRewarded.clear();
        Adverts().rewardedReady = false;
        ASSERT_NE(OpenJoin(c.type), nullptr);
        EXPECT_EQ(EntryButton(), "WaitingButton");
        // An advert that loads while the popup is open is offered at once.
        Adverts().LoadRewarded();
        ASSERT_EQ(EntryButton(), "AdButton");

        ASSERT_TRUE(Press("AdButton"));
        ASSERT_EQ(Adverts().shownRewarded, std::vector<RewardedType>{c.advert});
        Adverts().FinishRewarded(false);
        EXPECT_EQ(User().GetTicket(), 0);
        // Showing an advert uses it up even if it is not finished, so the button goes back to
        // waiting until another one loads.
        EXPECT_EQ(EntryButton(), "WaitingButton");

        Adverts().LoadRewarded();
        ASSERT_TRUE(Press("AdButton"));
        Adverts().FinishRewarded(true);
        EXPECT_EQ(User().GetTicket(), 2);
        EXPECT_EQ(EntryButton(), "EnterButton");
        EXPECT_EQ(gameplayLoads, 0) << "the advert pays; the player still enters";
        EXPECT_EQ(game::BattleSession::GameType, GameType::Default);
    }
}

TEST_F(EventJoinPopupTest, TheRewardsOfTierTwoPayTwentyPotionsALevelAndMarkTheClearedOnes) {
    User().SetHighestEventDungeonTier(2);
    User().SetHighestEventDungeonLevels({10, 3});
    game::EventJoinPopup* popup = OpenJoin(EventTypeEnum::Dungeon);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->RewardRows().empty()) << "made the first time the panel opens";
    ASSERT_TRUE(Press("RewardsButton"));
    ASSERT_TRUE(Shown("EventRewardsPanel"));
    EXPECT_EQ(Text("EventRewardsCounterText"), "3/10");
    // A reference to the popup's own list, so the checks after reopening see the refreshed rows.
    const auto& rows = popup->RewardRows();
    ASSERT_EQ(rows.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const game::EventRewardUI& row = *rows[level - 1];
        EXPECT_EQ(row.Object().Name(), "EventReward_" + std::to_string(level));
        EXPECT_EQ(row.LevelText->Text, "Lvl " + std::to_string(level));
        // In tier 2 potions grow by 20 a level and gems by 1: level 3 pays 60 potions and 3 gems.
        // A cleared row shows its mark in place of the potions.
        EXPECT_EQ(row.PotionText->Text, "<sprite=0> " + std::to_string(20 * level));
        EXPECT_EQ(row.GemText->Text, "<sprite=0> " + std::to_string(level));
        const bool cleared = level <= 3;
        EXPECT_EQ(row.IsCompleted(), cleared);
        EXPECT_EQ(row.CompletedMark->ActiveSelf(), cleared);
        EXPECT_EQ(row.PotionText->Object().ActiveSelf(), !cleared);
        EXPECT_EQ(row.Background->Color,
                  cleared ? game::EventRewardUI::COMPLETED_COLOR : game::EventRewardUI::ROW_COLOR);
    }
    // Has to fall within the short pulse; after another 0.3 seconds the scale must be back at
    // exactly 1.
    engine->Advance(0.1);
    EXPECT_GT(popup->RewardsPanel->LocalScale().x, 1.0f) << "the panel pulses as it opens";
    engine->Advance(0.3);
    EXPECT_FLOAT_EQ(popup->RewardsPanel->LocalScale().x, 1.0f);

    ASSERT_TRUE(Press("EventRewardsCloseButton"));
    EXPECT_FALSE(Shown("EventRewardsPanel"));
    // Progress changes while the panel is closed, so reopening must refresh the existing rows:
    // level 4, at index 3, becomes completed without new rows being added.
    User().SetHighestEventDungeonLevels({10, 4});
    ASSERT_TRUE(Press("RewardsButton"));
    EXPECT_EQ(rows.size(), 10u) << "the rows are made once";
    EXPECT_TRUE(rows[3]->IsCompleted());
    EXPECT_EQ(Text("EventRewardsCounterText"), "4/10");
}

}  // namespace
