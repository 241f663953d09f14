/*
 * Drives the menu's tab bar and top bar through button presses and reads back page visibility,
 * locks, tutorial hands, notices and currency texts. A test fills the user record and the
 * configuration and then opens the menu, whose tab check turns them into locked tabs and a
 * pointing hand. Presses then select pages, finish tutorials or play an unlock notice. The two
 * tutorial counters listen to static events of the tab bar. Table tests tear the fixture down and
 * set it up again for each row, so that each starts from a new record and menu.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "app/menu_scene_controller.h"
#include "app/settings_popup.h"
#include "app/tab_bar_ui.h"
#include "app/tab_element_ui.h"
#include "economy/config_controller.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace {

using game::TabBarUI;

class MenuShell : public ::testing::Test {
protected:
    // Subscribes before a menu opens, because a tutorial can start during OpenMenu and would
    // otherwise be missed. The counters are set to zero here too, since the table tests run SetUp
    // several times on one fixture object.
    void SetUp() override {
        ResetStatics();
        engine = std::make_unique<engine::Engine>();
        game::RegisterScenes(*engine);
        game::CreateControllerRegistry(*engine);
        User().InitUser();
        tutorialsStarted = tutorialsCompleted = 0;
        subs += TabBarUI::TutorialStarted.Subscribe([this] { ++tutorialsStarted; });
        subs += TabBarUI::TutorialCompleted.Subscribe([this] { ++tutorialsCompleted; });
    }
    // The handlers capture this fixture, so they are dropped first; the engine then goes before
    // the statics are reset.
    void TearDown() override {
        subs.Clear();
        engine.reset();
        ResetStatics();
    }
    static void ResetStatics() {
        test::ResetGameStatics();
        TabBarUI::ResetStatics();
        game::SettingsPopupCommon::ResetStatics();
        game::SettingsPopup::ResetStatics();
    }

    void OpenMenu() {
        engine->LoadSceneImmediately(game::MENU_SCENE);
        engine->Step();  // the pages start
    }
    game::UserController& User() { return *game::ControllerManager::Instance->UserController; }
    game::ConfigController& Config() { return *game::ControllerManager::Instance->ConfigController; }
    TabBarUI& Bar() { return *game::MenuSceneController::Instance->TabBar; }
    game::TabElementUI& Tab(int index) { return *Bar().TabElements[index]; }
    // Hidden pages are told by alpha and not by lookup: an unselected page is still found in the
    // scene, at alpha 0.
    float PageAlpha(const char* page) { return engine::EffectiveAlpha(*engine::FindUi(*engine, page)); }
    // Finds inactive objects as well, so a text in a hidden group can be read. The name must exist
    // in the open menu, as the reference is taken from the object found.
    engine::UiText& Text(const char* name) {
        engine::GameObject* object = engine->FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<engine::UiText>();
    }
    bool HandShown(int index) {
        return Tab(index).IsTutorialEnabled() && Tab(index).TutorialHand->Object().ActiveInHierarchy();
    }

    std::unique_ptr<engine::Engine> engine;
    engine::SubscriptionBag subs;
    int tutorialsStarted = 0;
    int tutorialsCompleted = 0;
};

TEST_F(MenuShell, MenuOpensOnTheBattlePageWithOnlyItShownAndPressable) {
    OpenMenu();
    EXPECT_EQ(Bar().SelectedIndex(), TabBarUI::BATTLE_TAB);
    EXPECT_EQ(PageAlpha("BattlePage"), 1.0f);
    for (const char* page : {"StorePage", "CardsPage", "WorkshopPage", "EventsPage"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(PageAlpha(page), 0.0f);
        EXPECT_FALSE(engine::GroupsAllowInteraction(*engine::FindUi(*engine, page)));
    }
    EXPECT_EQ(engine::TextOf(*engine, "PageTitle"), "BATTLE");
    EXPECT_EQ(Bar().SelectionHighlight->Object().Parent(), &Tab(TabBarUI::BATTLE_TAB).Object());

    ASSERT_TRUE(engine::PressButton(*engine, "StoreTab"));
    EXPECT_EQ(PageAlpha("StorePage"), 1.0f);
    EXPECT_EQ(PageAlpha("BattlePage"), 0.0f);
    EXPECT_FALSE(engine::GroupsAllowInteraction(*engine::FindUi(*engine, "BattlePage")));
    EXPECT_EQ(engine::TextOf(*engine, "PageTitle"), "STORE");
    EXPECT_EQ(Bar().SelectionHighlight->Object().Parent(), &Tab(TabBarUI::STORE_TAB).Object());
    EXPECT_EQ(Bar().SelectionHighlight->Object().Parent()->Children().back(),
              &Bar().SelectionHighlight->Object())
        << "drawn last";
}

TEST_F(MenuShell, NewPlayerSeesTheWorkshopHandAndCannotPlayUntilTheWorkshopOpens) {
    // One run on the record and the workshop tutorial not yet done: the state in which the
    // workshop hand appears and Play is blocked.
    User().SetRunCount(1);
    OpenMenu();
    EXPECT_TRUE(HandShown(TabBarUI::WORKSHOP_TAB));
    EXPECT_EQ(tutorialsStarted, 1);
    EXPECT_FALSE(engine::PressButton(*engine, "PlayButton"));

    // The hand bounces between 4 and 54 in 0.6 s legs.
    engine::UiRect& hand = *Tab(TabBarUI::WORKSHOP_TAB).TutorialHand;
    // A full unit of tolerance, because OpenMenu has already run a frame and the hand may have
    // left its end point. After 0.6 s it is near 54, after 1.2 s near 4 again.
    EXPECT_NEAR(hand.AnchoredPosition.y, 4.0f, 1.0f);
    engine->Advance(0.6);
    EXPECT_NEAR(hand.AnchoredPosition.y, 54.0f, 1.0f);
    engine->Advance(0.6);
    EXPECT_NEAR(hand.AnchoredPosition.y, 4.0f, 1.0f);

    ASSERT_TRUE(engine::PressButton(*engine, "BattleTab"));
    EXPECT_TRUE(HandShown(TabBarUI::WORKSHOP_TAB)) << "another tab does not end the workshop tutorial";

    ASSERT_TRUE(engine::PressButton(*engine, "WorkshopTab"));
    EXPECT_FALSE(HandShown(TabBarUI::WORKSHOP_TAB));
    EXPECT_TRUE(User().IsWorkshopTutorialCompleted());
    EXPECT_EQ(tutorialsCompleted, 1);
    EXPECT_EQ(PageAlpha("WorkshopPage"), 1.0f);
    ASSERT_TRUE(engine::PressButton(*engine, "BattleTab"));
    EXPECT_TRUE(engine::FindUi(*engine, "PlayButton")->GetComponent<engine::UiButton>()->Interactable);
    EXPECT_EQ(tutorialsCompleted, 1) << "the tutorial ends once";
}

TEST_F(MenuShell, LockedEventsTabPlaysItsNoticeAndKeepsThePage) {
    OpenMenu();
    ASSERT_TRUE(Tab(TabBarUI::EVENTS_TAB).IsLocked());
    // Counts selection events, since a locked tab must not raise one: the page and the selected
    // index would look the same if the battle tab were merely selected again.
    int selections = 0;
    auto sub = TabBarUI::OnTabBarSelected.Subscribe([&](int) { ++selections; });
    ASSERT_TRUE(engine::PressButton(*engine, "EventsTab"));
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(Bar().SelectedIndex(), TabBarUI::BATTLE_TAB);
    EXPECT_EQ(PageAlpha("BattlePage"), 1.0f);
    EXPECT_EQ(PageAlpha("EventsPage"), 0.0f);
    EXPECT_FALSE(User().IsEventsTutorialCompleted());

    engine::UiText& notice = Text("EventsUnlockInfo");
    auto& rect = *notice.Object().GetComponent<engine::UiRect>();
    EXPECT_FLOAT_EQ(notice.Color.r, 1.0f);
    EXPECT_FLOAT_EQ(notice.Color.g, 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(notice.Color.b, 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(notice.Color.a, 0.0f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition.y, 167.6f);
    // The notice over time from the press: at 0.2 s it is opaque, at 0.4 s it has risen 32.4 units
    // from 167.6 to 200, at 0.9 s it is still opaque, and at 1.15 s it has faded out.
    engine->Advance(0.2);
    EXPECT_NEAR(notice.Color.a, 1.0f, 1e-4);
    engine->Advance(0.2);
    EXPECT_NEAR(rect.AnchoredPosition.y, 200.0f, 1e-3);
    engine->Advance(0.5);
    EXPECT_NEAR(notice.Color.a, 1.0f, 1e-4) << "held";
    engine->Advance(0.25);
    EXPECT_NEAR(notice.Color.a, 0.0f, 1e-4);

    // A second tap restarts the notice from the bottom.
    engine::PressButton(*engine, "EventsTab");
    // The second tap comes at 0.1 s, while the first notice is still running, so position and
    // alpha must both jump back to their start values.
    engine->Advance(0.1);
    engine::PressButton(*engine, "EventsTab");
    EXPECT_FLOAT_EQ(rect.AnchoredPosition.y, 167.6f);
    EXPECT_FLOAT_EQ(notice.Color.a, 0.0f);
}

TEST_F(MenuShell, TierLoopNoticesSayComingSoonAndReachLevelThirty) {
    // With the tier loop the cards notice names a level, while the events tab, which is not
    // offered in this configuration, says that it is coming soon instead of naming a condition.
    Config().IsTierLoopEnabled = true;
    OpenMenu();
    ASSERT_TRUE(Tab(TabBarUI::CARDS_TAB).IsLocked());
    engine::PressButton(*engine, "CardsTab");
    EXPECT_EQ(Text("CardsUnlockInfo").Text, "Reach Level 30");
    engine::PressButton(*engine, "EventsTab");
    EXPECT_EQ(Text("EventsUnlockInfo").Text, "Coming Soon!");
    EXPECT_FLOAT_EQ(Text("CardsUnlockInfo").Color.a, 0.0f) << "the running notice stops";
    EXPECT_EQ(Bar().SelectedIndex(), TabBarUI::BATTLE_TAB);
}

TEST_F(MenuShell, CardsTabEnabledByRunsTutorialOrTierLoopUnlock) {
    struct Case {
        bool tierLoop;
        int runCount;
        bool cardTutorialDone;
        bool cardsPageUnlocked;
        bool enabled;
    };
    // Without the tier loop, a finished card tutorial or three runs enable the tab and the page
    // unlock is ignored: two runs with the unlock stay disabled. With it the unlock decides: five
    // runs and a finished tutorial do not help, while zero runs with the unlock are enough.
    const Case cases[] = {
        {false, 0, false, false, false}, {false, 2, false, true, false}, {false, 2, true, false, true},
        {false, 3, false, false, true},  {true, 5, true, false, false},  {true, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "tier loop " << c.tierLoop << " runs " << c.runCount << " tutorial "
                     << c.cardTutorialDone << " page " << c.cardsPageUnlocked);
        TearDown();
        SetUp();
        Config().IsTierLoopEnabled = c.tierLoop;
        User().SetRunCount(c.runCount);
        User().SetCardTutorialCompleted(c.cardTutorialDone);
        User().SetCardsPageUnlocked(c.cardsPageUnlocked);
        OpenMenu();
        EXPECT_EQ(Bar().IsTabEnabled(TabBarUI::CARDS_TAB), c.enabled);
        EXPECT_TRUE(Bar().IsTabEnabled(TabBarUI::STORE_TAB));
        EXPECT_TRUE(Bar().IsTabEnabled(TabBarUI::BATTLE_TAB));
        EXPECT_TRUE(Bar().IsTabEnabled(TabBarUI::WORKSHOP_TAB));
        EXPECT_FALSE(Bar().IsTabEnabled(TabBarUI::EVENTS_TAB));
        EXPECT_TRUE(Tab(TabBarUI::EVENTS_TAB).IsLocked());
    }
}

TEST_F(MenuShell, OfferedEventsOpenWithTheCardsTabAndPointAtThemAfterTheCardTutorial) {
    struct Case {
        const char* name;
        bool tierLoop;
        int runCount;
        int highestEpisode;
        bool cardsPageUnlocked;
        bool cardTutorialDone;
        bool eventsTutorialDone;
        bool locked;
        bool hand;
        const char* notice;
    };
    // The events tab opens at episode 2 or at three runs, and with the tier loop by the page
    // unlock. Being open does not bring the hand: at episode 2 with the card tutorial unfinished
    // there is none, with it finished the hand appears, and with the events tutorial finished too
    // it is gone. A locked tab's notice names the missing condition, which depends on the tier
    // loop.
    const Case cases[] = {
        {"episode 1", false, 2, 1, false, false, false, true, false, "Reach Episode 2"},
        {"episode 2, cards first", false, 2, 2, false, false, false, false, false, nullptr},
        {"cards done", false, 2, 2, false, true, false, false, true, nullptr},
        {"both done", false, 2, 2, false, true, true, false, false, nullptr},
        {"three runs", false, 3, 1, false, true, false, false, true, nullptr},
        {"tier loop, locked", true, 2, 1, false, true, false, true, false, "Reach Level 30"},
        {"tier loop, page unlocked", true, 2, 1, true, true, false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Config().IsEventsEnabled = true;
        Config().IsTierLoopEnabled = c.tierLoop;
        User().SetRunCount(c.runCount);
        User().SetHighestEpisode(c.highestEpisode);
        User().SetCardsPageUnlocked(c.cardsPageUnlocked);
        User().SetCardTutorialCompleted(c.cardTutorialDone);
        User().SetEventsTutorialCompleted(c.eventsTutorialDone);
        OpenMenu();
        EXPECT_EQ(Tab(TabBarUI::EVENTS_TAB).IsLocked(), Tab(TabBarUI::CARDS_TAB).IsLocked());
        EXPECT_EQ(Tab(TabBarUI::EVENTS_TAB).IsLocked(), c.locked);
        EXPECT_EQ(HandShown(TabBarUI::EVENTS_TAB), c.hand);
        // The press is accepted on a locked tab too, where it plays the notice and leaves the
        // events tutorial open. On an open tab it ends the tutorial and hides the hand.
        ASSERT_TRUE(engine::PressButton(*engine, "EventsTab"));
        if (c.locked) {
            EXPECT_EQ(Text("EventsUnlockInfo").Text, c.notice);
            EXPECT_EQ(Bar().SelectedIndex(), TabBarUI::BATTLE_TAB);
            EXPECT_FALSE(User().IsEventsTutorialCompleted());
        } else {
            EXPECT_EQ(PageAlpha("EventsPage"), 1.0f);
            EXPECT_FALSE(HandShown(TabBarUI::EVENTS_TAB));
            EXPECT_TRUE(User().IsEventsTutorialCompleted());
        }
    }
}

TEST_F(MenuShell, TutorialCheckUnlocksTheCardsTabAndPointsAtIt) {
    struct Case {
        const char* name;
        bool tierLoop;
        int runCount;
        int highestEpisode;
        int tier1Level;
        bool cardsPageUnlocked;
        bool cardTutorialDone;
        bool locked;
        bool hand;
    };
    // Unlocking and pointing are separate results. One run at episode 2 unlocks the cards tab, but
    // the workshop's tutorial comes first. With the tier loop, tier 1 at level 30 unlocks without
    // a hand, the page unlock brings one, and episode 4 with level 29 does neither, as the episode
    // does not count there.
    const Case cases[] = {
        {"episode 1", false, 2, 1, 0, false, false, true, false},
        {"episode 2, first visit", false, 2, 2, 0, false, false, false, true},
        {"episode 2, tutorial done", false, 2, 2, 0, false, true, false, false},
        {"workshop first", false, 1, 2, 0, false, false, false, false},
        {"tier loop, page unlocked", true, 2, 1, 0, true, false, false, true},
        {"tier loop, tier 1 cleared", true, 2, 1, 30, false, false, false, false},
        {"tier loop, neither", true, 2, 4, 29, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Config().IsTierLoopEnabled = c.tierLoop;
        User().SetRunCount(c.runCount);
        User().SetHighestEpisode(c.highestEpisode);
        User().SetTierHighestLevels({c.tier1Level});
        User().SetCardsPageUnlocked(c.cardsPageUnlocked);
        User().SetCardTutorialCompleted(c.cardTutorialDone);
        OpenMenu();
        EXPECT_EQ(Tab(TabBarUI::CARDS_TAB).IsLocked(), c.locked);
        EXPECT_EQ(HandShown(TabBarUI::CARDS_TAB), c.hand);
        // One start is expected for the cards hand, or for the workshop's in the row with one run,
        // where c.hand is false because it describes the cards tab alone.
        EXPECT_EQ(tutorialsStarted, c.hand || c.runCount == 1 ? 1 : 0);
    }
}

TEST_F(MenuShell, OpeningTheCardsTabEndsTheCardTutorial) {
    User().SetRunCount(2);
    User().SetHighestEpisode(2);
    OpenMenu();
    ASSERT_TRUE(HandShown(TabBarUI::CARDS_TAB));
    EXPECT_FALSE(engine::FindUi(*engine, "PlayButton")->GetComponent<engine::UiButton>()->Interactable);

    ASSERT_TRUE(engine::PressButton(*engine, "CardsTab"));
    EXPECT_EQ(PageAlpha("CardsPage"), 1.0f);
    EXPECT_FALSE(HandShown(TabBarUI::CARDS_TAB));
    EXPECT_TRUE(User().IsCardTutorialCompleted());
    EXPECT_EQ(tutorialsCompleted, 1);
    EXPECT_TRUE(engine::FindUi(*engine, "PlayButton")->GetComponent<engine::UiButton>()->Interactable);
}

TEST_F(MenuShell, EachTabTutorialOpensAnIntroductionThatPaysWhenItCloses) {
    struct Case {
        const char* tab;
        int runs;
        int highestEpisode;
        const char* claim;
        int crownsPaid;
        int gemsPaid;
    };
    // The workshop's introduction gives crowns (100 by default), the cards' 40 gems.
    const Case cases[] = {{"WorkshopTab", 1, 1, "WorkshopHelpClaimButton", 100, 0},
                          {"CardsTab", 2, 2, "CardHelpClaimButton", 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        TearDown();
        SetUp();
        User().SetRunCount(c.runs);
        User().SetHighestEpisode(c.highestEpisode);
        OpenMenu();
        // Read before the tab is pressed, so that the payout is checked as a difference and the
        // starting balance does not matter.
        const game::BigNumber crowns = User().GetCrown();
        const int gems = User().GetGem();
        ASSERT_TRUE(engine::PressButton(*engine, c.tab));
        // Gives the introduction time to open. The claim button then pays and closes it, and the
        // second wait lets it go before the active popup is checked.
        engine->Advance(0.5);
        ASSERT_NE(game::ControllerManager::Instance->PopupController->ActivePopup(), nullptr);
        ASSERT_TRUE(engine::PressButton(*engine, c.claim));
        engine->Advance(0.5);
        EXPECT_EQ(game::ControllerManager::Instance->PopupController->ActivePopup(), nullptr);
        EXPECT_EQ(User().GetCrown() - crowns, game::BigNumber(c.crownsPaid));
        EXPECT_EQ(User().GetGem() - gems, c.gemsPaid);
        // Opening the tab again shows no introduction.
        ASSERT_TRUE(engine::PressButton(*engine, "BattleTab"));
        ASSERT_TRUE(engine::PressButton(*engine, c.tab));
        EXPECT_EQ(game::ControllerManager::Instance->PopupController->ActivePopup(), nullptr);
    }
}

TEST_F(MenuShell, BattlePassRewardRunsTheCheckAgain) {
    Config().IsTierLoopEnabled = true;
    User().SetRunCount(4);
    OpenMenu();
    ASSERT_TRUE(Tab(TabBarUI::CARDS_TAB).IsLocked());
    User().SetCardsPageUnlocked(true);
    // The tab was locked when the menu opened, and this call makes the bar check the record again:
    // the tab unlocks and, with the card tutorial still open, the hand points at it.
    Bar().OnBattlePassRewardClaimed();
    EXPECT_FALSE(Tab(TabBarUI::CARDS_TAB).IsLocked());
    EXPECT_TRUE(HandShown(TabBarUI::CARDS_TAB));
}

TEST_F(MenuShell, NotEnoughGemsForACardOpensTheStoreScrolledToTheGems) {
    User().SetRunCount(TabBarUI::CARDS_ALWAYS_ENABLED_RUN_COUNT);
    User().SetGem(19);
    OpenMenu();
    engine::UiRect& content = *Bar().StoreContent;
    // Left scrolled away from the top, to show that the old position does not matter: the store is
    // put back to 0 at once and then scrolls to 825 within half a second.
    content.AnchoredPosition.y = 300.0f;
    Bar().TabBarSelected(TabBarUI::CARDS_TAB);
    ASSERT_TRUE(engine::PressButton(*engine, "NewCardButton"));
    EXPECT_EQ(User().GetGem(), 19);
    EXPECT_EQ(Bar().SelectedIndex(), TabBarUI::STORE_TAB);
    EXPECT_EQ(PageAlpha("StorePage"), 1.0f);
    EXPECT_FLOAT_EQ(content.AnchoredPosition.y, 0.0f);
    engine->Advance(0.25);
    EXPECT_GT(content.AnchoredPosition.y, 0.0f);
    EXPECT_LT(content.AnchoredPosition.y, 825.0f);
    engine->Advance(0.25);
    EXPECT_NEAR(content.AnchoredPosition.y, 825.0f, 1e-3);
}

TEST_F(MenuShell, TopBarShowsCurrenciesAndFollowsTheirChanges) {
    User().SetCrown(game::BigNumber(12345.0));
    User().SetGem(42);
    User().SetTicket(3);
    User().SetPotion(game::BigNumber(999.0));
    OpenMenu();
    // The crown and potion texts show 999 as it is and larger values with two decimals and a
    // suffix: 12345 is 12.345 thousand, rounded to 12.35K.
    EXPECT_EQ(Text("CrownText").Text, "<sprite=0>12.35K");
    EXPECT_EQ(Text("GemText").Text, "<sprite=0>42");
    EXPECT_EQ(Text("TicketText").Text, "<sprite=0>3");
    EXPECT_EQ(Text("PotionText").Text, "<sprite=0>999");

    // No frame runs between these changes and the checks after them, so the texts must follow the
    // record's changes directly and not a per-frame update.
    User().SetGem(7);
    User().SetCrown(game::BigNumber(2.5e6));
    User().SetTicket(0);
    User().SetPotion(game::BigNumber(1500.0));
    EXPECT_EQ(Text("GemText").Text, "<sprite=0>7");
    EXPECT_EQ(Text("CrownText").Text, "<sprite=0>2.50M");
    EXPECT_EQ(Text("TicketText").Text, "<sprite=0>0");
    EXPECT_EQ(Text("PotionText").Text, "<sprite=0>1.50K");

    engine::GameObject* tickets = engine->FindIncludingInactive("TicketsGroup");
    // Switched on by hand first, so that finding the group inactive after the press shows that
    // opening the workshop hides it.
    tickets->SetActive(true);
    engine::PressButton(*engine, "WorkshopTab");
    EXPECT_FALSE(tickets->ActiveSelf());
    EXPECT_EQ(engine::TextOf(*engine, "PageTitle"), "WORKSHOP");

    ASSERT_TRUE(engine::PressButton(*engine, "SettingsButton"));
    engine->Advance(0.3);
    EXPECT_NE(engine::FindUi(*engine, "MenuSettingsPopup"), nullptr);
}

}  // namespace
