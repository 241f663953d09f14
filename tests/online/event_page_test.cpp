/*
 * Builds the events page on a test engine, sets the clock, the config flags and the user's record,
 * and reads back what the two event cards and the tab bar show. The fixture keeps the page in one
 * pointer that the card helpers and most tests read, so a page must be built before they are used.
 * Conditions are mostly set before the build, because a change made later appears only at a
 * refresh, apart from the time texts and event changes, which follow the clock each frame. The
 * expected texts rest on a fixed week in which the 12th is a Friday: the boss event runs Friday to
 * Sunday, the dungeon event Monday to Wednesday, and Thursday has none.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "online/event_fixture.h"
#include "online/events_page_builder.h"
#include "online/events_page_ui.h"
#include "online/events_tab_bar.h"
#include "progression/potions_page_ui.h"

namespace {

using game::EventTypeEnum;
using online_test::At;
using namespace std::chrono_literals;

enum class Card { Hidden, Active, Passive };

class EventPageTest : public online_test::EventTest {
protected:
    // Set the clock, config and record before calling this, since Init already decides which cards
    // show. The single step then lets the page run one frame, so the texts are filled in when it
    // returns.
    game::EventsPageUI& Build() {
        page = game::BuildEventsPage(Page());
        page->Init(&Economy());
        engine->Step();
        return *page;
    }
    // What the card of `prefix` ("BossEvent", "DungeonEvent") shows.
    Card CardOf(const std::string& prefix) {
        // A hidden card returns early, so its parts are checked only while the card itself shows.
        // Past this point exactly one of the two parts must be on, and both on or both off fails
        // the expectation.
        if (!Shown((prefix + "Card").c_str())) return Card::Hidden;
        const bool active = Shown((prefix + "Active").c_str());
        EXPECT_NE(active, Shown((prefix + "Passive").c_str())) << prefix << ": one part at a time";
        return active ? Card::Active : Card::Passive;
    }
    const game::EventCardUI& CardUI(EventTypeEnum type) {
        return type == EventTypeEnum::Boss ? page->BossEventCard : page->DungeonEventCard;
    }

    // Not owned here: the page lives in the engine's object tree. It is null until Build or the
    // case loop sets it.
    game::EventsPageUI* page = nullptr;
};

// Outside the tier loop the day alone decides, so the Saturday row shows the boss card with both
// events locked. Inside it the unlock decides whether a card shows at all, and the day decides
// between its active and passive part.
TEST_F(EventPageTest, TheCardsFollowTheDayTheTierLoopAndTheUnlocks) {
    struct Case {
        const char* name;
        unsigned day;
        bool tierLoop;
        bool bossUnlocked;
        bool dungeonUnlocked;
        Card boss;
        Card dungeon;
        // Expected only outside the tier loop on a day without events. The last row hides both
        // cards too, yet the panel stays off.
        bool noEvents;
    };
    const Case cases[] = {
        {"Saturday", 13, false, false, false, Card::Active, Card::Hidden, false},
        {"Monday", 15, false, false, false, Card::Hidden, Card::Active, false},
        {"Thursday: no event at all", 18, false, true, true, Card::Hidden, Card::Hidden, true},
        {"tier loop, Saturday, both unlocked", 13, true, true, true, Card::Active, Card::Passive, false},
        {"tier loop, a locked boss event hides on its own day", 13, true, false, true, Card::Hidden,
         Card::Passive, false},
        {"tier loop, Thursday, both unlocked", 18, true, true, true, Card::Passive, Card::Passive, false},
        {"tier loop, Thursday, both locked", 18, true, false, false, Card::Hidden, Card::Hidden, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(At(c.day, 12h));
        Config().IsTierLoopEnabled = c.tierLoop;
        User().SetBossEventUnlocked(c.bossUnlocked);
        User().SetDungeonEventUnlocked(c.dungeonUnlocked);
        // Each case gets its own parent object, so the whole page can be destroyed with it before
        // the next case looks up the same names.
        page = game::BuildEventsPage(*engine->CreateObject("EventsPage", &Page()));
        page->Init(&Economy());
        engine->Step();
        EXPECT_EQ(CardOf("BossEvent"), c.boss);
        EXPECT_EQ(CardOf("DungeonEvent"), c.dungeon);
        EXPECT_EQ(Shown("NoEventsPanel"), c.noEvents);
        for (EventTypeEnum type : {EventTypeEnum::Boss, EventTypeEnum::Dungeon}) {
            const game::EventCardUI& card = CardUI(type);
            // Reads the day only, not the unlock, so a locked boss card on a Saturday still counts
            // as open here although it is hidden.
            const bool open =
                type == EventTypeEnum::Boss ? page->IsBossEventDay() : page->IsDungeonEventDay();
            const bool passive = card.PassivePart->ActiveSelf();
            // A hidden card is measured too, so its height must also agree with the state of its
            // passive part.
            EXPECT_FLOAT_EQ(card.Rect->SizeDelta.y, passive ? game::EventsPageUI::PASSIVE_CARD_HEIGHT
                                                            : game::EventsPageUI::ACTIVE_CARD_HEIGHT);
            // Outside the tier loop a shown card is always open today.
            EXPECT_EQ(card.Button->Interactable, c.tierLoop ? open : true);
        }
        engine->Destroy(page->Object().Parent());
        engine->Step();
    }
}

TEST_F(EventPageTest, ACardShowsTierProgressFeeAndTimeLeft) {
    // The id carries the day the event began, Friday the 12th, so the record belongs to the
    // running event and its tier and levels are kept.
    User().SetLastJoinedEventBossId("12_EventBoss");
    User().SetHighestEventBossTier(2);
    // One entry per tier: tier 2 reads the second entry, 3, which gives "3/7".
    User().SetHighestEventBossLevels({7, 3});
    User().SetEventBossFreeJoin(false);
    Config().IsTierLoopEnabled = true;
    User().SetBossEventUnlocked(true);
    User().SetDungeonEventUnlocked(true);
    Build();
    EXPECT_EQ(Text("BossEventTitleText"), Boss().Title);
    EXPECT_EQ(Text("BossEventTierText"), "Tier 2");
    EXPECT_EQ(Text("BossEventProgressText"), "3/7");
    EXPECT_EQ(Text("BossEventFeeText"), " 1");
    // From Saturday noon to Monday midnight is 1d 12h. The end time counts to just short of
    // midnight and so loses a minute, while the dungeon countdown below runs to midnight itself
    // and keeps it.
    EXPECT_EQ(Text("BossEventTimeText"), "Event ends in 1d 11h 59min");
    EXPECT_EQ(Text("DungeonEventCountdownText"), "Next in 1d 12h 0min");
    // The diamond pass makes every entry free, and the card says so as the join popup does.
    User().SetDiamondBattlePassBought(true);
    // Rereads the record now, so the test need not wait for the timed refresh.
    page->Refresh();
    EXPECT_EQ(Text("BossEventFeeText"), "FREE");

    // The time texts follow the clock every frame.
    SetNow(At(13, 12h + 30min));
    engine->Step();
    EXPECT_EQ(Text("BossEventTimeText"), "Event ends in 1d 11h 29min");
    EXPECT_EQ(Text("DungeonEventCountdownText"), "Next in 1d 11h 30min");
}

TEST_F(EventPageTest, AFirstVisitOnAnEventDayOffersTheFreeEntry) {
    // The id of an event a week older, so the stored tier 3 and its levels must not carry over.
    // Opening the page starts the record afresh at tier 1 with 0/7, grants the free entry and
    // writes the new id.
    User().SetLastJoinedEventBossId("5_EventBoss");
    User().SetHighestEventBossTier(3);
    User().SetHighestEventBossLevels({7, 7, 5});
    Build();
    EXPECT_EQ(Text("BossEventFeeText"), "FREE");
    EXPECT_EQ(Text("BossEventTierText"), "Tier 1");
    EXPECT_EQ(Text("BossEventProgressText"), "0/7");
    EXPECT_EQ(User().GetLastJoinedEventBossId(), "12_EventBoss");
}

TEST_F(EventPageTest, MidnightClosesOneEventAndOpensTheNextWithoutWaitingForTheRefresh) {
    SetNow(At(14, 23h + 59min));
    Build();
    EXPECT_EQ(CardOf("BossEvent"), Card::Active);
    EXPECT_EQ(Text("BossEventTimeText"), "Event ends in 0min");
    EXPECT_EQ(CardOf("DungeonEvent"), Card::Hidden);

    SetNow(At(15, 0min));
    // One frame past midnight has to swap the cards and also start the dungeon record, which is
    // why the stored id and the free fee are checked along with the visibility.
    engine->Step();
    EXPECT_EQ(CardOf("BossEvent"), Card::Hidden);
    EXPECT_EQ(CardOf("DungeonEvent"), Card::Active);
    EXPECT_EQ(Text("DungeonEventFeeText"), "FREE");
    EXPECT_EQ(User().GetLastJoinedEventDungeonId(), "15_EventDungeon");
    EXPECT_EQ(Text("DungeonEventTimeText"), "Event ends in 2d 23h 59min");
}

// The passive card must turn active within one frame of its countdown ending, and its button and
// height have to change with it.
TEST_F(EventPageTest, ACountdownThatRunsOutShowsTheOpenedEvent) {
    Config().IsTierLoopEnabled = true;
    User().SetBossEventUnlocked(true);
    SetNow(At(18, 23h + 59min));
    Build();
    EXPECT_EQ(CardOf("BossEvent"), Card::Passive);
    EXPECT_EQ(Text("BossEventCountdownText"), "Next in 1min");
    EXPECT_FALSE(page->BossEventCard.Button->Interactable);

    SetNow(At(19, 0min));
    engine->Step();
    EXPECT_EQ(CardOf("BossEvent"), Card::Active);
    EXPECT_TRUE(page->BossEventCard.Button->Interactable);
    EXPECT_FLOAT_EQ(page->BossEventCard.Rect->SizeDelta.y, game::EventsPageUI::ACTIVE_CARD_HEIGHT);
}

TEST_F(EventPageTest, AnUnlockShowsAtTheNextRefreshOrAtOnceAfterABattlePassClaim) {
    Config().IsTierLoopEnabled = true;
    Build();
    EXPECT_EQ(CardOf("BossEvent"), Card::Hidden);
    User().SetBossEventUnlocked(true);
    // 59 s stays short of the refresh and the next 1.5 s passes it, which brackets the interval.
    engine->Advance(59.0);
    EXPECT_EQ(CardOf("BossEvent"), Card::Hidden);
    engine->Advance(1.5);
    EXPECT_EQ(CardOf("BossEvent"), Card::Active) << "the 60 s refresh";

    User().SetDungeonEventUnlocked(true);
    // No step follows, so the call itself must update the card. It comes up passive because the
    // dungeon event is not open on that day.
    page->OnBattlePassRewardClaimed();
    EXPECT_EQ(CardOf("DungeonEvent"), Card::Passive);
}

TEST_F(EventPageTest, TheCalendarIsTheDevicesLocalOne) {
    // Thursday 23:00 UTC is already Friday two hours east.
    engine::Clock::Set(At(18, 23h));
    engine::Clock::SetUtcOffset(120min);
    // Local time is Friday 01:00, which is 2d 23h before Monday midnight, and the text shows a
    // minute less. Reading the UTC day would give Thursday and no event.
    Build();
    EXPECT_EQ(CardOf("BossEvent"), Card::Active);
    EXPECT_EQ(User().GetLastJoinedEventBossId(), "19_EventBoss");
    EXPECT_EQ(Text("BossEventTimeText"), "Event ends in 2d 22h 59min");
}

TEST_F(EventPageTest, ACardOpensTheJoinPopupOfItsEvent) {
    Build();
    ASSERT_TRUE(Press("BossEventButton"));
    Settle(0.3);
    ASSERT_NE(ActiveJoinPopup(), nullptr);
    EXPECT_EQ(ActiveJoinPopup()->EventType, EventTypeEnum::Boss);
    EXPECT_EQ(Text("EventTitleText"), Boss().Title);
}

TEST_F(EventPageTest, TheTabBarShowsOnePageAtATimeAndStartsOnTheEvents) {
    Build();
    game::EventsTabBar& bar = *page->TabBar;
    ASSERT_NE(page->PotionsPage, nullptr);
    // Climbs from the potion page towards the root and stops at the second tab's page. Running out
    // of parents leaves null, which means the page lies elsewhere.
    const engine::GameObject* potions = &page->PotionsPage->Object();
    while (potions && potions != bar.Pages[1]) potions = potions->Parent();
    EXPECT_NE(potions, nullptr) << "the potion page lies on the second tab";
    // Page visibility, alpha and group interactivity follow the selection, while the tab button is
    // the inverse: the selected tab's own button is disabled.
    const auto expectSelected = [&](int selected) {
        for (int k = 0; k < game::EVENT_PAGE_TAB_COUNT; ++k) {
            SCOPED_TRACE(k);
            const bool shown = k == selected;
            EXPECT_EQ(bar.Pages[k]->ActiveSelf(), shown);
            EXPECT_FLOAT_EQ(bar.Groups[k]->Alpha, shown ? 1.0f : 0.0f);
            EXPECT_EQ(bar.Groups[k]->Interactable, shown);
            EXPECT_EQ(bar.Buttons[k]->Interactable, !shown);
        }
        EXPECT_EQ(static_cast<int>(bar.Selected()), selected);
    };
    expectSelected(0);
    EXPECT_TRUE(Shown("EventPageContent"));
    EXPECT_FALSE(Press("EventsTab_Events")) << "the selected tab cannot be pressed";

    ASSERT_TRUE(Press("EventsTab_Potions"));
    expectSelected(1);
    EXPECT_FALSE(Shown("BossEventCard"));
    EXPECT_TRUE(Shown("PotionPageContent"));

    // An index that must not change the selection: the potion tab stays selected, and its page
    // stays shown.
    bar.OnTabBarSelected(2);
    expectSelected(1);
    ASSERT_TRUE(Press("EventsTab_Events"));
    expectSelected(0);
}

}  // namespace
