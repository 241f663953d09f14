/*
 * Drives the shipped potion upgrade page as a player would, finding elements by object name,
 * pressing buttons and comparing the texts, colours and saved record that result. A typical test
 * puts potions and levels into the user record first, then opens the page, because the page reads
 * the record as it is built. Later changes reach the open page through the static change signals,
 * which the fixture also counts. The tests go from the layout of the chains to what an element
 * displays and then to the rules for buying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/game_utilities.h"
#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "progression/potion_unit_upgrade_ui.h"
#include "progression/potions_page_builder.h"
#include "progression/potions_page_ui.h"
#include "progression/progression_fixture.h"
#include "progression/unit_tab_bar.h"
#include "shell/menu_layout.h"

namespace {

using game::BigNumber;
using game::PotionUnitUpgradeUI;

// The shipped potions. The warrior chain begins Warrior Power ("Warriors deal x(v) damage.", 1 + 0.25 L),
// Warrior Health, Cleave; a level L of the upgrade at order k costs 4000 * 1.5^k * 1.2^L potions.
class PotionPageTest : public progression_test::ProgressionTest {
protected:
    // The base SetUp comes first because it resets the game's static state and creates the world.
    // Subscribing to these two static signals before it would put that reset after the
    // subscription.
    void SetUp() override {
        ProgressionTest::SetUp();
        potionChanges = game::UserController::PotionChanged.Subscribe([this] { ++potionChanged; });
        // Counts completed upgrades separately from potion changes, so a test can tell a purchase
        // from potions that were merely set.
        upgrades = PotionUnitUpgradeUI::PotionUnitUpgraded.Subscribe([this] { ++upgraded; });
    }

    // The page is built under the fixture's Page() object and then initialised with the menu
    // economy. Set potions and levels before calling this if the first drawing is what the test
    // looks at.
    game::PotionsPageUI* OpenPage() {
        page = game::BuildPotionsPage(Page());
        page->Init(&Economy());
        return page;
    }

    // This raises the same change signal as a purchase does, so tests that count changes set
    // potionChanged back to 0 afterwards.
    void SetPotions(double potions) { User().SetPotion(BigNumber(potions)); }
    // Works on a copy of the dictionary and stores it through the setter, leaving the other
    // upgrades' levels as they were. A level above the maximum is stored too, which the tests for
    // levels past the top rely on.
    void SetLevel(const std::string& upgrade, int level) {
        game::StringIntDictionary levels = User().GetPotionUpgradeLevelsDictionary();
        levels[upgrade] = level;
        User().SetPotionUpgradeLevelsDictionary(levels);
    }
    // -1 when the record has no entry.
    int LevelOf(const std::string& upgrade) {
        // The lookup uses find rather than operator[], so asking for a level does not add an
        // entry. That keeps "no entry" (-1) distinct from a stored level of 0.
        const auto& levels = User().GetPotionUpgradeLevelsDictionary();
        const auto found = levels.find(upgrade);
        return found == levels.end() ? -1 : found->second;
    }

    // A missing object, an object without a button and a disabled button all give false. Tests
    // therefore pair a false result with a check of what the element shows instead, such as its
    // locked hint.
    bool Interactable(const std::string& name) {
        engine::GameObject* object = engine::FindUi(*engine, name);
        const auto* button = object ? object->GetComponent<engine::UiButton>() : nullptr;
        return button && button->Interactable;
    }
    bool Shown(const std::string& name) { return engine::IsShown(*engine, name); }
    bool Press(const std::string& name) { return engine::PressButton(*engine, name); }

    // Name of an element's object, e.g. Of("PotionCostText_", "WarriorPower").
    static std::string Of(const char* prefix, const char* upgrade) { return std::string(prefix) + upgrade; }

    // The engine's object tree owns the page; this is a plain pointer to the one opened last.
    // After a test destroys the page it must not be used until OpenPage sets it again.
    game::PotionsPageUI* page = nullptr;
    // Both counters run from SetUp onwards, so a test that expects an exact number clears them
    // after its own preparation.
    int potionChanged = 0;
    int upgraded = 0;

private:
    // The handlers capture this, so their subscriptions live in the fixture. Members are destroyed
    // in reverse order, which ends the subscriptions before the counters they write to are gone.
    engine::Subscription potionChanges;
    engine::Subscription upgrades;
};

// Compares exactly, without a tolerance, because the expected colours are the constants that the
// elements are meant to use unchanged.
bool SameColor(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// ---- the chains ----

TEST_F(PotionPageTest, EachTabHoldsItsUnitsUpgradesInCatalogueOrderWithALineBetweenNeighbours) {
    // The archer chain follows the file, which puts Bomb Charge before Bigger Bang, not the enum order.
    const std::vector<std::vector<std::string>> chains = {
        {"WarriorPower", "WarriorHealth", "WarriorSplashDamage", "WarriorShield", "WarriorUnlimitedShield"},
        {"ArcherPower", "ArcherHealth", "ArcherTimeBomb", "ArcherProgrammedTimeBomb",
         "ArcherTimeBombExpansion"},
        {"BladePower", "BladeHealth", "BladeSplashDamage", "BladeStun", "BladeStunDuration"},
        {"WizardPower", "WizardHealth", "WizardPoison", "WizardPoisonPower", "WizardStun",
         "WizardStunDuration"},
        {"HealerPower", "HealerHealth", "HealerTeamHeal", "HealerTeamHealPower"},
    };
    OpenPage();
    // Tab numbers index the chains above, so their order must match UNIT_TAB_WORDS: warrior 0,
    // archer 1, blade 2, wizard 3, healer 4.
    for (int tab = 0; tab < game::UNIT_TAB_COUNT; ++tab) {
        SCOPED_TRACE(game::UNIT_TAB_WORDS[tab]);
        std::vector<std::string> expected;
        std::vector<int> orders;
        for (std::size_t k = 0; k < chains[tab].size(); ++k) {
            if (k > 0) expected.push_back(game::PotionsPageUI::SeparatorName(tab, static_cast<int>(k)));
            expected.push_back("PotionUpgrade_" + chains[tab][k]);
        }
        std::vector<std::string> children;
        for (const engine::GameObject* child : page->Contents[tab]->Children())
            children.push_back(child->Name());
        // Comparing the whole list of names catches a wrong order, a missing line and a leftover
        // child in one check.
        EXPECT_EQ(children, expected);
        const std::vector<PotionUnitUpgradeUI*> elements = page->Elements(tab);
        // This has to stop the test on a mismatch, since the loop below uses the element index for
        // both lists. Order() must equal the position in the chain because the price grows by 1.5
        // for every step of it.
        ASSERT_EQ(elements.size(), chains[tab].size());
        for (std::size_t k = 0; k < elements.size(); ++k)
            EXPECT_EQ(elements[k]->Order(), static_cast<int>(k));
    }
}

TEST_F(PotionPageTest, WarriorTabOpensFirstAndATabPressShowsOnlyItsChain) {
    OpenPage();
    for (int tab = 0; tab < game::UNIT_TAB_COUNT; ++tab)
        EXPECT_EQ(engine::TextOf(*engine, game::UnitTabBar::TabButtonName(tab)), game::UNIT_TAB_WORDS[tab]);
    EXPECT_TRUE(Shown("PotionUpgrade_WarriorPower"));
    EXPECT_FALSE(Shown("PotionUpgrade_ArcherPower"));
    // The open tab's own button is disabled, which marks the selection and keeps it from being
    // chosen twice.
    EXPECT_FALSE(Interactable("UnitTab_Warrior"));

    ASSERT_TRUE(Press("UnitTab_Wizard"));
    // The wizard is the fourth word, hence index 3. Selecting it must hide the warrior chain and
    // hand the disabled state over from one tab button to the other.
    EXPECT_EQ(page->SelectedTab(), 3);
    EXPECT_TRUE(Shown("PotionUpgrade_WizardStunDuration"));
    EXPECT_FALSE(Shown("PotionUpgrade_WarriorPower"));
    EXPECT_FALSE(Interactable("UnitTab_Wizard"));
    EXPECT_TRUE(Interactable("UnitTab_Warrior"));
}

TEST_F(PotionPageTest, BuildingTheChainsAgainLeavesOneElementPerUpgradeAndOnePurchasePerPress) {
    // The events page builds the chains when it is initialised and Init builds them too.
    SetPotions(10000);
    OpenPage();
    page->Init(&Economy());
    // A second Init must replace the five elements. If it added to them, there would be ten here
    // and one press could reach two handlers.
    EXPECT_EQ(page->Elements(0).size(), 5u);

    ASSERT_TRUE(Press("PotionBuyButton_WarriorPower"));
    EXPECT_EQ(LevelOf("WarriorPower"), 1);
    // 10000 - 4000 = 6000. A doubled purchase would also have taken the 4800 of level 1 and left
    // 1200 after a single press.
    EXPECT_EQ(User().GetPotion(), BigNumber(6000));
    // A frame passes between the two presses, so the single purchase is checked both directly
    // after the rebuild and once the engine has moved on.
    engine->Step();
    ASSERT_TRUE(Press("PotionBuyButton_WarriorPower"));
    EXPECT_EQ(LevelOf("WarriorPower"), 2);
    EXPECT_EQ(User().GetPotion(), BigNumber(1200));
}

TEST_F(PotionPageTest, PageLeavesTheMenuBarsAndTheHostsTabsFreeAndALongChainScrolls) {
    OpenPage();
    const engine::Rect canvas{0.0f, 0.0f, game::MENU_CANVAS_WIDTH, game::MENU_CANVAS_HEIGHT};
    const engine::Rect area = page->Object().GetComponent<engine::UiRect>()->WorldRect();
    // Rects are measured from the lower left with y growing upwards, so y + height is the top
    // edge. It must end below the menu's top bar and the host page's tabs, while the bottom edge
    // rests on the menu's tab bar.
    EXPECT_FLOAT_EQ(area.y + area.height,
                    canvas.height - game::MENU_TOP_BAR_HEIGHT - game::POTIONS_PAGE_HOST_TABS_HEIGHT);
    EXPECT_FLOAT_EQ(area.y, game::MENU_TAB_BAR_HEIGHT);

    // The wizard's six upgrades are taller than the space under the tabs.
    ASSERT_TRUE(Press("UnitTab_Wizard"));
    engine::GameObject* view = engine::FindUi(*engine, "PotionScroll_Wizard");
    ASSERT_NE(view, nullptr);
    auto* scroll = view->GetComponent<engine::UiScrollView>();
    const engine::Rect viewport = view->GetComponent<engine::UiRect>()->WorldRect();
    // The content must be taller than the viewport, or the scrolling below would prove nothing.
    EXPECT_GT(page->Contents[3]->GetComponent<engine::UiRect>()->WorldRect().height, viewport.height);
    engine::GameObject* last = &page->Elements(3).back()->Object();
    // Before scrolling, the lower edge of the last element lies under the viewport's lower edge,
    // so part of it at least is cut off.
    EXPECT_LT(last->GetComponent<engine::UiRect>()->WorldRect().y, viewport.y);
    ASSERT_TRUE(scroll->ScrollTo(last));
    const engine::Rect shown = last->GetComponent<engine::UiRect>()->WorldRect();
    // The small allowance covers float rounding in the scroll position.
    EXPECT_GE(shown.y, viewport.y - 0.01f);
    EXPECT_LE(shown.x + shown.width, canvas.width);
    EXPECT_GE(shown.x, 0.0f);
}

// ---- display ----

TEST_F(PotionPageTest, FreshRecordOffersTheFirstUpgradeToUnlockAndKeepsTheRestClosed) {
    // Exactly the first price, 4000 * 1.5^0 * 1.2^0, so the unlock cost is expected in white.
    SetPotions(4000);
    OpenPage();

    // An upgrade with no level wears the look that offers to unlock it, and its description gives
    // the value at level 0: 1 + 0.25 * 0 = 1.00.
    EXPECT_TRUE(Shown("PotionNotBoughtLook_WarriorPower"));
    EXPECT_FALSE(Shown("PotionBoughtLook_WarriorPower"));
    EXPECT_EQ(Text("PotionUnlockTitleText_WarriorPower"), "Unlock Warrior Power");
    EXPECT_EQ(Text("PotionUnlockCostText_WarriorPower"), "<sprite=0>4.00K");
    EXPECT_TRUE(SameColor(ColorOf("PotionUnlockCostText_WarriorPower"), game::GameUtilities::WhiteColor));
    EXPECT_EQ(Text("PotionDescriptionText_WarriorPower"), "Warriors deal x1.00 damage.");
    EXPECT_TRUE(Interactable("PotionBuyButton_WarriorPower"));
    EXPECT_FALSE(Shown("PotionLockedText_WarriorPower"));

    // Closed: the hint instead of description and price, and nothing to press.
    EXPECT_EQ(Text("PotionLockedText_WarriorHealth"), "Upgrade Warrior Power Level 3 to unlock");
    EXPECT_EQ(Text("PotionLockedText_WarriorSplashDamage"), "Upgrade Warrior Health Level 3 to unlock");
    EXPECT_FALSE(Shown("PotionDescriptionText_WarriorHealth"));
    EXPECT_FALSE(Shown("PotionUnlockCostText_WarriorHealth"));
    EXPECT_FALSE(Shown("PotionCostText_WarriorHealth"));
    EXPECT_FALSE(Interactable("PotionBuyButton_WarriorHealth"));
    EXPECT_FALSE(Press("PotionBuyButton_WarriorHealth"));
    // The refused press must not leave even a level 0 entry behind.
    EXPECT_EQ(LevelOf("WarriorHealth"), -1);
    EXPECT_EQ(User().GetPotion(), BigNumber(4000));
}

TEST_F(PotionPageTest, PriceAndValueFollowLevelAndOrderInWhiteWhenAffordableElseRed) {
    struct Case {
        const char* upgrade;
        std::vector<std::pair<const char*, int>> levels;
        double potions;
        const char* cost;
        const char* description;
        bool white;
    };
    // Levels raise the price and the order in the chain does too. Warrior Power at level 2 costs
    // 4000 * 1.44 = 5760, so 5759 potions are one short and the price is red. Warrior Health, at
    // order 1 and not yet bought, costs 4000 * 1.5 = 6000. Level 12 lies past the maximum of 10,
    // yet its value still follows the formula: 1 + 0.25 * 12 = 4.00.
    const Case cases[] = {
        {"WarriorPower", {}, 3999, "<sprite=0>4.00K", "Warriors deal x1.00 damage.", false},
        {"WarriorPower", {{"WarriorPower", 1}}, 4800, "<sprite=0>4.80K", "Warriors deal x1.25 damage.", true},
        {"WarriorPower",
         {{"WarriorPower", 2}},
         5759,
         "<sprite=0>5.76K",
         "Warriors deal x1.50 damage.",
         false},
        {"WarriorHealth",
         {{"WarriorPower", 3}},
         6000,
         "<sprite=0>6.00K",
         "Warriors have x1.00 health.",
         true},
        // Order 2, level 0: 4000 * 2.25; a shrinking interval reads in two decimals too.
        {"WarriorShield",
         {{"WarriorPower", 3}, {"WarriorHealth", 3}, {"WarriorSplashDamage", 3}},
         1e6,
         "<sprite=0>13.50K",
         "A shield softens one hit every 10.50 s.",
         true},
        {"WarriorPower", {{"WarriorPower", 10}}, 1e12, "MAXED", "Warriors deal x3.50 damage.", false},
        {"WarriorPower", {{"WarriorPower", 12}}, 1e12, "MAXED", "Warriors deal x4.00 damage.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upgrade << " at " << c.potions << " potions, " << c.cost);
        // Clears the record so that levels from the case before cannot open or price this one.
        User().SetPotionUpgradeLevelsDictionary({});
        for (const auto& [name, level] : c.levels) SetLevel(name, level);
        SetPotions(c.potions);
        OpenPage();
        // The upgrade under test counts as bought when the last level listed is its own. Warrior
        // Health with Warrior Power at 3 is open but not bought, so its price is read from the
        // unlock text.
        const bool bought = !c.levels.empty() && c.levels.back().first == std::string(c.upgrade);
        const char* costText = bought ? "PotionCostText_" : "PotionUnlockCostText_";
        EXPECT_EQ(Text(Of(costText, c.upgrade)), c.cost);
        EXPECT_TRUE(SameColor(ColorOf(Of(costText, c.upgrade)),
                              c.white ? game::GameUtilities::WhiteColor : game::GameUtilities::RedTextColor));
        EXPECT_EQ(Text(Of("PotionDescriptionText_", c.upgrade)), c.description);
        // The button stays enabled even when the price is red or the upgrade is maxed; being open
        // is enough. The refusal happens in the click handler.
        EXPECT_TRUE(Interactable(Of("PotionBuyButton_", c.upgrade)));
        // Elements are found by name, so the old page has to go before the next case builds one
        // with the same names.
        Page().Owner().Destroy(&page->Object());
        engine->Step();
    }
}

TEST_F(PotionPageTest, PriceTurnsWhiteWhenPotionsArriveFromElsewhere) {
    SetPotions(0);
    OpenPage();
    EXPECT_TRUE(SameColor(ColorOf("PotionUnlockCostText_WarriorPower"), game::GameUtilities::RedTextColor));
    // The page is already open here, so the new colour can come only from its reaction to the
    // potion change.
    SetPotions(4000);
    EXPECT_TRUE(SameColor(ColorOf("PotionUnlockCostText_WarriorPower"), game::GameUtilities::WhiteColor));
}

// ---- buying ----

TEST_F(PotionPageTest, BuyingWithExactlyThePriceLeavesNoPotionsAndWearsTheBoughtLook) {
    SetPotions(4000);
    OpenPage();
    potionChanged = 0;
    // Whoever hears of the spent potions already finds the new level in the record.
    int levelWhenPaid = -2;
    // The value -2 is neither a level nor the -1 for a missing entry, so it would show that the
    // handler did not run. Finding 1 proves that the level is stored before the potions are taken.
    auto paid =
        game::UserController::PotionChanged.Subscribe([&] { levelWhenPaid = LevelOf("WarriorPower"); });

    ASSERT_TRUE(Press("PotionBuyButton_WarriorPower"));

    EXPECT_EQ(levelWhenPaid, 1);
    EXPECT_EQ(User().GetPotion(), BigNumber(0));
    EXPECT_EQ(LevelOf("WarriorPower"), 1);
    // One purchase raises one potion change and one upgrade signal. More would mean a second
    // charge or a repeated announcement.
    EXPECT_EQ(potionChanged, 1);
    EXPECT_EQ(upgraded, 1);
    EXPECT_TRUE(Shown("PotionBoughtLook_WarriorPower"));
    EXPECT_FALSE(Shown("PotionNotBoughtLook_WarriorPower"));
    EXPECT_EQ(Text("PotionTitleText_WarriorPower"), "Warrior Power");
    EXPECT_EQ(Text("PotionLevelText_WarriorPower"), "Lv. 1/10");
    // The bought look already shows the next price, 4000 * 1.2 = 4800, in red because nothing is
    // left.
    EXPECT_EQ(Text("PotionCostText_WarriorPower"), "<sprite=0>4.80K");
    EXPECT_TRUE(SameColor(ColorOf("PotionCostText_WarriorPower"), game::GameUtilities::RedTextColor));
    EXPECT_EQ(Text("PotionDescriptionText_WarriorPower"), "Warriors deal x1.25 damage.");
    // One level is not yet enough for the next of the chain.
    EXPECT_FALSE(Interactable("PotionBuyButton_WarriorHealth"));
}

TEST_F(PotionPageTest, NotEnoughPotionsOrTheMaximumLeaveEverythingAsItWas) {
    struct Case {
        int level;  // -1: never bought
        double potions;
    };
    // The first two cases are one potion short, of 4000 and of 5760. The other two have plenty of
    // potions but stand at the maximum of 10 and above it.
    const Case cases[] = {{-1, 3999}, {2, 5759}, {10, 1e12}, {12, 1e12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", potions " << c.potions);
        User().SetPotionUpgradeLevelsDictionary({});
        // Leaving out the entry for -1 makes LevelOf return -1 as well, so one comparison serves
        // both kinds of case.
        if (c.level >= 0) SetLevel("WarriorPower", c.level);
        SetPotions(c.potions);
        OpenPage();
        potionChanged = 0;
        upgraded = 0;

        // The button can be pressed in these states, so the click reaches the handler, which has
        // to turn it down without touching the record or raising a signal.
        Press("PotionBuyButton_WarriorPower");

        EXPECT_EQ(LevelOf("WarriorPower"), c.level);
        EXPECT_EQ(User().GetPotion(), BigNumber(c.potions));
        EXPECT_EQ(potionChanged, 0);
        EXPECT_EQ(upgraded, 0);
        Page().Owner().Destroy(&page->Object());
        engine->Step();
    }
}

TEST_F(PotionPageTest, NextUpgradeStaysClosedAtLevelTwoAndOpensWithTheThirdPurchase) {
    // Three levels cost 4000 + 4800 + 5760 = 14560, so potions are plentiful and the chain's level
    // rule alone decides what opens.
    SetPotions(1e6);
    OpenPage();
    ASSERT_TRUE(Press("PotionBuyButton_WarriorPower"));
    ASSERT_TRUE(Press("PotionBuyButton_WarriorPower"));
    EXPECT_EQ(LevelOf("WarriorPower"), 2);
    EXPECT_FALSE(Interactable("PotionBuyButton_WarriorHealth"));
    EXPECT_TRUE(Shown("PotionLockedText_WarriorHealth"));
    // Even past the disabled button, a closed upgrade is not sold.
    page->Elements(0)[1]->OnBuyButtonClicked();
    EXPECT_EQ(LevelOf("WarriorHealth"), -1);

    ASSERT_TRUE(Press("PotionBuyButton_WarriorPower"));
    EXPECT_EQ(LevelOf("WarriorPower"), 3);
    // The next element opens on the open page, with no rebuild: the third purchase makes it
    // replace its hint with title, price and description.
    EXPECT_TRUE(Interactable("PotionBuyButton_WarriorHealth"));
    EXPECT_FALSE(Shown("PotionLockedText_WarriorHealth"));
    EXPECT_EQ(Text("PotionUnlockTitleText_WarriorHealth"), "Unlock Warrior Health");
    EXPECT_EQ(Text("PotionUnlockCostText_WarriorHealth"), "<sprite=0>6.00K");
    EXPECT_EQ(Text("PotionDescriptionText_WarriorHealth"), "Warriors have x1.00 health.");
    // The one after it waits for Warrior Health.
    EXPECT_FALSE(Interactable("PotionBuyButton_WarriorSplashDamage"));

    // Taken just before the purchase, so the check covers this one price of 6000 and not the three
    // levels paid for earlier.
    const BigNumber before = User().GetPotion();
    ASSERT_TRUE(Press("PotionBuyButton_WarriorHealth"));
    EXPECT_EQ(LevelOf("WarriorHealth"), 1);
    EXPECT_EQ(User().GetPotion(), before - BigNumber(6000));
    // Other chains are untouched by the warrior's.
    EXPECT_FALSE(page->Elements(1)[1]->IsOpen());
}

}  // namespace
