/*
 * Runs the shipped workshop page against a real user record: granting the free groups, laying out
 * the categories, pricing, buying, unlocking, tabs and the two popups. Tests set crowns, levels
 * and unlocked groups, open the page, then press buttons by object name or call a handler directly
 * to get past a disabled button. Results are read back from both the record and the displayed
 * texts. A change of crowns is what makes an open page redraw, so a level changed by hand shows
 * after the next SetCrowns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/game_utilities.h"
#include "engine/crash_log.h"
#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/remote_config.h"
#include "progression/progression_fixture.h"
#include "progression/workshop_help_popup.h"
#include "progression/workshop_information_popup.h"
#include "progression/workshop_page_builder.h"
#include "progression/workshop_page_ui.h"
#include "progression/workshop_tab_bar.h"
#include "progression/workshop_unlock_group_ui.h"
#include "progression/workshop_upgrade_element_ui.h"

namespace {

using game::BigNumber;
using game::WorkshopCategory;

// The tab bar and the unlock element keep static state of their own, which would otherwise carry
// over from one test to the next.
void ResetWorkshopStatics() {
    game::WorkshopTabBar::ResetStatics();
    game::WorkshopUnlockGroupUI::ResetStatics();
}

// The shipped workshop. Its costs with the default settings: a level L of an upgrade without its own
// cost curve costs floor(50 + 80 L + 50 * 1.2^L) crowns: 100, 190, 282, 376, ...
class WorkshopTest : public progression_test::ProgressionTest {
protected:
    // The workshop statics are reset before the world is made and the crash log is cleared after
    // it, so each test starts with no breadcrumbs, including those of the setup itself.
    void SetUp() override {
        ResetWorkshopStatics();
        ProgressionTest::SetUp();
        engine::CrashLog::Clear();
    }
    // The reverse order of SetUp: the base destroys the engine with the page and its elements
    // first, and the statics they use are reset when those objects are gone.
    void TearDown() override {
        ProgressionTest::TearDown();
        ResetWorkshopStatics();
    }

    // Init grants the free groups that are missing, so opening the page can change the user
    // record. Put levels and groups in place before this call.
    game::WorkshopPageUI* OpenPage() {
        page = game::BuildWorkshopPage(Page());
        page->Init(&Economy());
        return page;
    }

    void SetCrowns(double crowns) { User().SetCrown(BigNumber(crowns)); }
    // Writes the level into the user's dictionary and passes it through the setter. No limit is
    // applied, so a test can place an upgrade at or beyond its maximum.
    void SetLevel(const std::string& upgrade, int level) {
        auto& levels = User().GetWorkshopUpgradeDataLevels();
        levels[upgrade] = level;
        User().SetWorkshopUpgradeDataLevels(levels);
    }
    // An upgrade whose group has not been granted has no entry and gives -1, while granting a
    // group gives its upgrades level 0. Tests use the difference to see whether a grant took
    // place.
    int LevelOf(const std::string& upgrade) {
        const auto& levels = User().GetWorkshopUpgradeDataLevels();
        const auto found = levels.find(upgrade);
        return found == levels.end() ? -1 : found->second;
    }

    // Returns null when no such object is found or it has no button, so callers check before using
    // it.
    engine::UiButton* Button(const std::string& name) {
        engine::GameObject* object = engine::FindUi(*engine, name);
        return object ? object->GetComponent<engine::UiButton>() : nullptr;
    }
    // A button that cannot be found counts as not interactable.
    bool Interactable(const std::string& name) {
        engine::UiButton* button = Button(name);
        return button && button->Interactable;
    }
    bool Press(const std::string& name) { return engine::PressButton(*engine, name); }
    // Keeps the order of the elements, so comparing the names also checks the order on the page.
    static std::vector<std::string> Names(const std::vector<game::WorkshopUpgradeElementUI*>& elements) {
        std::vector<std::string> names;
        for (const auto* element : elements) names.push_back(element->Object().Name());
        return names;
    }
    // The whole line has to match; a breadcrumb that merely contains the text does not count.
    static bool HasBreadcrumb(const std::string& line) {
        for (const std::string& crumb : engine::CrashLog::Breadcrumbs()) {
            if (crumb == line) return true;
        }
        return false;
    }

    // Owned by the engine's object tree and valid until TearDown destroys the engine.
    game::WorkshopPageUI* page = nullptr;
};

// All four channels must be equal, alpha included, with no rounding allowed.
bool SameColor(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// ---- the first visit ----

TEST_F(WorkshopTest, FirstVisitGivesTheFreeGroupsAtLevelZeroAndOffersEachCategorysFirstPurchasableGroup) {
    // Fifty crowns lie below the cheapest upgrade at 100 and the cheapest group offered at 300, so
    // whatever the player owns afterwards was given.
    SetCrowns(50);
    OpenPage();

    EXPECT_EQ(User().GetUnlockedWorkshopUpgradeGroups(),
              (std::vector<std::string>{"Attack Basics", "Defence Basics", "Utility Basics"}));
    // The whole dictionary is compared, so an upgrade of a locked group that gained an entry would
    // fail here too.
    EXPECT_EQ(User().GetWorkshopUpgradeDataLevels(), (game::StringIntDictionary{{"Power", 0},
                                                                                {"AttackSpeed", 0},
                                                                                {"Health", 0},
                                                                                {"HealthRegen", 0},
                                                                                {"CashKillBonus", 0},
                                                                                {"StartCash", 0}}));
    EXPECT_EQ(User().GetCrown(), BigNumber(50)) << "the free groups cost nothing";

    struct Case {
        WorkshopCategory category;
        std::vector<std::string> upgrades;
        const char* unlockTitle;
        const char* unlockCost;
    };
    const Case cases[] = {
        {WorkshopCategory::Attack,
         {"WorkshopUpgrade_Power", "WorkshopUpgrade_AttackSpeed"},
         "Unlock Critical Strikes",
         "<sprite=0>300"},
        {WorkshopCategory::Defense,
         {"WorkshopUpgrade_Health", "WorkshopUpgrade_HealthRegen"},
         "Unlock Armour",
         "<sprite=0>400"},
        {WorkshopCategory::Utility,
         {"WorkshopUpgrade_CashKillBonus", "WorkshopUpgrade_StartCash"},
         "Unlock Bounty",
         "<sprite=0>300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ToString(c.category));
        // The elements of all three categories exist from the start, so the page can be asked for
        // them before their tab is opened.
        EXPECT_EQ(Names(page->UpgradeElements(c.category)), c.upgrades);
        for (const auto* element : page->UpgradeElements(c.category)) EXPECT_EQ(element->Level(), 0);
        // Text and ColorOf find shown objects, so the category's tab has to be opened first.
        // Attack is open already and its disabled tab button would refuse the press.
        if (c.category != WorkshopCategory::Attack) {
            ASSERT_TRUE(Press(game::WorkshopTabBar::TabButtonName(c.category)));
        }
        const std::string category = game::ToString(c.category);
        EXPECT_EQ(Text("WorkshopUnlockTitleText_" + category), c.unlockTitle);
        EXPECT_EQ(Text("WorkshopUnlockCostText_" + category), c.unlockCost);
        EXPECT_FALSE(Interactable("WorkshopUnlockButton_" + category)) << "50 crowns cover no group";
        // The price is red for the same reason that the button is disabled: 50 crowns are fewer
        // than the 300 or 400 asked.
        EXPECT_TRUE(
            SameColor(ColorOf("WorkshopUnlockCostText_" + category), game::GameUtilities::RedTextColor));
    }
}

TEST_F(WorkshopTest, TheGrantKeepsTheLevelsAndGroupsThePlayerAlreadyHas) {
    // The record holds a paid group ahead of a free one. The two missing free groups must be added
    // behind them, without sorting or repeating what is there.
    User().SetUnlockedWorkshopUpgradeGroups({"Critical Strikes", "Attack Basics"});
    SetLevel("Power", 7);
    OpenPage();
    page->Init(&Economy());  // every build grants again; nothing may repeat

    EXPECT_EQ(
        User().GetUnlockedWorkshopUpgradeGroups(),
        (std::vector<std::string>{"Critical Strikes", "Attack Basics", "Defence Basics", "Utility Basics"}));
    EXPECT_EQ(LevelOf("Power"), 7);
    // The missing entry shows that levels are filled in as a group is granted, not each time the
    // page is built.
    EXPECT_EQ(LevelOf("AttackSpeed"), -1) << "a free group already held is not granted again";
    EXPECT_EQ(LevelOf("Health"), 0);
}

// ---- the category page ----

TEST_F(WorkshopTest, CategoryShowsItsGroupsInUnlockOrderTwoToARowThenTheFirstLockedGroupOfTheCatalogue) {
    // Unlocked out of catalogue order; the one-upgrade group starts the page.
    User().SetUnlockedWorkshopUpgradeGroups({"Second Life", "Defence Basics", "Armour"});
    OpenPage();

    // The order follows the unlocked list in the record: Second Life brings Revive, Defence Basics
    // brings Health and Regen, and Armour brings the last two.
    const auto elements = page->UpgradeElements(WorkshopCategory::Defense);
    EXPECT_EQ(Names(elements),
              (std::vector<std::string>{"WorkshopUpgrade_ReviveChance", "WorkshopUpgrade_Health",
                                        "WorkshopUpgrade_HealthRegen", "WorkshopUpgrade_DefensePercentage",
                                        "WorkshopUpgrade_DefenseAbsolute"}));
    // The arrays below have five entries and are indexed by element, so a different count must
    // stop the test here.
    ASSERT_EQ(elements.size(), 5u);
    // A row per group start and per pair: [Revive] [Health, Regen] [Defence, Armour].
    const std::vector<int> rowOf{0, 1, 1, 2, 2};
    const std::vector<int> indexInGroup{0, 0, 1, 0, 1};
    // Gathers the row objects in page order. Neighbouring elements with the same parent share a
    // row, so a new one is added when the parent changes.
    std::vector<engine::GameObject*> rows;
    for (const auto* element : elements) {
        engine::GameObject* row = element->Object().Parent();
        if (rows.empty() || rows.back() != row) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i]->Object().Parent(), rows[rowOf[i]]) << i;
        // The index starts again at 0 in every group. That is why Health begins a new row although
        // the row of the single Revive still has room.
        EXPECT_EQ(elements[i]->Index(), indexInGroup[i]) << i;
        // Positions are relative to the middle of the row, so a negative x means the left half.
        const float x = elements[i]->Object().GetComponent<engine::UiRect>()->AnchoredPosition.x;
        EXPECT_EQ(x < 0.0f, indexInGroup[i] == 0) << "even positions on the left: " << i;
    }
    game::WorkshopUnlockGroupUI* unlock = page->UnlockElement(WorkshopCategory::Defense);
    ASSERT_NE(unlock, nullptr);
    // Second Life comes later in the catalogue but is already held. The offer has to be the first
    // gap, not the group after the last one unlocked.
    EXPECT_EQ(unlock->Group().Title, "Knockback") << "the first of the catalogue not yet unlocked";
    EXPECT_EQ(&unlock->Object(),
              page->Contents[static_cast<int>(WorkshopCategory::Defense)]->Children().back())
        << "the unlock element comes after the upgrades";
}

TEST_F(WorkshopTest, WithEveryGroupOpenEachUpgradeShowsOnceNothingIsOfferedAndNoNameRepeats) {
    // Takes the titles from the catalogue itself, so the test still holds when groups are added to
    // the data.
    std::vector<std::string> all;
    for (const auto& group : Resources().WorkshopUpgradeGroups) all.push_back(group.Title);
    User().SetUnlockedWorkshopUpgradeGroups(all);
    OpenPage();
    engine->Step();

    std::size_t shown = 0;
    for (int k = 0; k < game::WORKSHOP_CATEGORY_COUNT; ++k) {
        const auto category = static_cast<WorkshopCategory>(k);
        // With nothing left to unlock a category has no unlock element at all, and callers of
        // UnlockElement must expect null.
        EXPECT_EQ(page->UnlockElement(category), nullptr) << k;
        shown += page->UpgradeElements(category).size();
    }
    // Adding up the three categories and comparing with the catalogue's count shows that no
    // upgrade was dropped or placed twice.
    EXPECT_EQ(shown, Resources().WorkshopUpgradeDatas.size());

    // The bot finds elements by name, hidden categories included.
    std::map<std::string, int> names;
    // Walks the object tree itself instead of using FindUi, which would pass over the two hidden
    // categories. A std::function is needed because the lambda calls itself.
    std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& object) {
        // Names with an underscore carry an upgrade or category suffix and are the ones that must
        // be unique; plain structural names are left out.
        if (object.Name().starts_with("Workshop") && object.Name().find('_') != std::string::npos)
            ++names[object.Name()];
        for (const engine::GameObject* child : object.Children()) visit(*child);
    };
    for (const engine::GameObject* root : engine->RootObjects()) visit(*root);
    // A lower limit on the distinct names found, more than six for each upgrade. Without it the
    // check for repeats below would also pass on a walk that found nothing.
    EXPECT_GT(names.size(), 6 * Resources().WorkshopUpgradeDatas.size());
    for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << name;
}

// ---- upgrade display ----

TEST_F(WorkshopTest, UpgradeShowsValueAndPriceInWhiteWhenAffordableRedWhenNotAndMaxedAtTheTop) {
    // Affordable decides the colour of the price and enabled decides the button. A maxed upgrade
    // has both false whatever the balance, since there is no price left to cover.
    struct Case {
        int level;
        double crowns;
        const char* value;
        const char* cost;
        bool affordable;
        bool enabled;
    };
    // Power: x(1 + 0.1 L), at most level 50.
    const Case cases[] = {
        {0, 99, "x1.00", "<sprite=0>100", false, false},  {0, 100, "x1.00", "<sprite=0>100", true, true},
        {2, 281, "x1.20", "<sprite=0>282", false, false}, {50, 1e12, "x6.00", "MAXED", false, false},
        {57, 1e12, "x6.70", "MAXED", false, false},
    };
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", crowns " << c.crowns);
        // The level has to be set before the crowns, or the redraw would still show the level of
        // the previous case.
        SetLevel("Power", c.level);
        SetCrowns(c.crowns);  // the change of crowns makes the element read its level again
        EXPECT_EQ(Text("WorkshopValueText_Power"), c.value);
        EXPECT_EQ(Text("WorkshopCostText_Power"), c.cost);
        EXPECT_EQ(Text("WorkshopTitleText_Power"), "Power");
        EXPECT_TRUE(SameColor(ColorOf("WorkshopCostText_Power"), c.affordable
                                                                     ? game::GameUtilities::WhiteColor
                                                                     : game::GameUtilities::RedTextColor));
        EXPECT_EQ(Interactable("WorkshopUpgradeButton_Power"), c.enabled);
    }
}

TEST_F(WorkshopTest, MaxedUpgradeIsNotBoughtEvenWhenAHeldButtonAsks) {
    SetLevel("Power", 50);
    SetCrowns(1e12);
    OpenPage();
    EXPECT_FALSE(Press("WorkshopUpgradeButton_Power"));
    // Calls the handler directly, past the disabled button, so the maximum must be checked in the
    // handler as well. With 1e12 crowns, price cannot be the reason for the refusal.
    page->UpgradeElements(WorkshopCategory::Attack).front()->OnUpgradeButtonClicked();
    EXPECT_EQ(LevelOf("Power"), 50);
    EXPECT_EQ(User().GetCrown(), BigNumber(1e12));
}

TEST_F(WorkshopTest, ValueFormatReplacesEveryPlaceholderWithTheValueToTwoDecimals) {
    struct Case {
        const char* format;
        float base;
        const char* shown;
    };
    // Covers a sign and a suffix around the value, two placeholders in one format, a value large
    // enough for the K notation, and a format without a placeholder, which comes out unchanged.
    const Case cases[] = {
        {"+(v)%", 12.5f, "+12.50%"}, {"x(v)", 1.0f, "x1.00"},          {"(v) / (v)", 3.0f, "3.00 / 3.00"},
        {"(v)", 12340.0f, "12.34K"}, {"Always on", 2.0f, "Always on"},
    };
    for (const Case& c : cases) {
        game::WorkshopUpgradeData data;
        data.ValueFormat = c.format;
        // With Base alone set, the polynomial gives the same value at any level, so the level 4
        // passed below has no influence on the text.
        data.ValuePolynomialData.Base = c.base;
        EXPECT_EQ(game::WorkshopUpgradeElementUI::FormatValue(data, 4), c.shown) << c.format;
    }

    // And on the page, with the critical chance written as a bonus of 12.5 %.
    User().SetUnlockedWorkshopUpgradeGroups({"Critical Strikes"});
    // Edits the fixture's own copy of the catalogue, which takes effect when it is handed to
    // SetCatalogue again below.
    for (auto& group : catalogue.WorkshopUpgradeGroups) {
        if (group.Title != "Critical Strikes") continue;
        // Guards the index: the format and value are meant for the critical chance, so the test
        // stops if another upgrade comes first in the group.
        ASSERT_EQ(game::ToString(group.WorkshopUpgradeDatas[0].WorkshopUpgrade),
                  std::string("CriticalChance"));
        group.WorkshopUpgradeDatas[0].ValueFormat = "+(v)%";
        // Empties the curve before setting Base, so the shipped growth per level cannot add to the
        // 12.5.
        group.WorkshopUpgradeDatas[0].ValuePolynomialData = {};
        group.WorkshopUpgradeDatas[0].ValuePolynomialData.Base = 12.5f;
    }
    std::string error;
    // The new catalogue has to be in place before OpenPage, as the elements take their data from
    // it when they are built.
    ASSERT_TRUE(Resources().SetCatalogue(catalogue, error)) << error;
    OpenPage();
    EXPECT_EQ(Text("WorkshopValueText_CriticalChance"), "+12.50%");
}

// ---- buying ----

TEST_F(WorkshopTest, ClickBuysOneLevelAndEveryElementRedrawsAtTheNewBalance) {
    // Enough for the 300 group and for either upgrade at 100, but one crown short of both
    // together.
    SetCrowns(399);
    OpenPage();
    ASSERT_TRUE(Interactable("WorkshopUnlockButton_Attack"));
    ASSERT_TRUE(Interactable("WorkshopUpgradeButton_AttackSpeed"));

    ASSERT_TRUE(Press("WorkshopUpgradeButton_Power"));
    EXPECT_EQ(LevelOf("Power"), 1);
    EXPECT_EQ(User().GetCrown(), BigNumber(299));
    EXPECT_EQ(Text("WorkshopValueText_Power"), "x1.10");
    EXPECT_EQ(Text("WorkshopCostText_Power"), "<sprite=0>190");
    // Buying Power has to redraw the unlock element too, although it was not pressed: 399 - 100 =
    // 299.
    EXPECT_FALSE(Interactable("WorkshopUnlockButton_Attack")) << "299 no longer covers the 300 group";
    EXPECT_TRUE(SameColor(ColorOf("WorkshopUnlockCostText_Attack"), game::GameUtilities::RedTextColor));

    // The second level of Power costs 190, not 100, so the handler must charge by the level now in
    // the record.
    ASSERT_TRUE(Press("WorkshopUpgradeButton_Power"));
    ASSERT_TRUE(Press("WorkshopUpgradeButton_AttackSpeed"));  // 299 - 190 = 109 still covers 100
    EXPECT_EQ(User().GetCrown(), BigNumber(9));
    EXPECT_EQ(LevelOf("AttackSpeed"), 1);
    // Nine crowns cover neither the 282 for the next Power level nor the 190 for Attack Speed, and
    // the refused press below leaves the level at 1.
    EXPECT_FALSE(Interactable("WorkshopUpgradeButton_Power"));
    EXPECT_FALSE(Interactable("WorkshopUpgradeButton_AttackSpeed"));
    EXPECT_FALSE(Press("WorkshopUpgradeButton_AttackSpeed"));
    EXPECT_EQ(LevelOf("AttackSpeed"), 1);
}

TEST_F(WorkshopTest, HoldingTheButtonBuysUntilTheCrownsOrTheMaximumRunOutWithThePriceRising) {
    struct Case {
        const char* upgrade;
        int startLevel;
        double crowns;
        int endLevel;
        double crownsLeft;                     // negative: not checked
        std::vector<std::string> pricesShown;  // after each purchase; "" not checked
    };
    // Power starts with 622 crowns and stops after three purchases with 50 left, because money
    // runs out. Attack Speed goes from 23 to 25 and stops at its maximum with almost all of its
    // crowns unspent.
    const Case cases[] = {
        // 100 + 190 + 282 = 572; the fourth level costs 376.
        {"Power", 0, 622.0, 3, 50.0, {"<sprite=0>190", "<sprite=0>282", "<sprite=0>376"}},
        // Attack speed stops at level 25 with crowns to spare.
        {"AttackSpeed", 23, 1e12, 25, -1.0, {"", "MAXED"}},
    };
    // Both start levels are stored before the page opens, so the elements are built with them.
    for (const Case& c : cases) SetLevel(c.upgrade, c.startLevel);
    OpenPage();
    engine->Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrade);
        const std::string upgrade = c.upgrade;
        SetCrowns(c.crowns);
        std::vector<std::string> shown;
        // Subscribed after SetCrowns, so that change is not recorded and every entry stands for a
        // purchase. The prices expected are the new ones, so the element must have redrawn by the
        // time this handler runs.
        auto watch = game::UserController::CrownChanged.Subscribe(
            [&] { shown.push_back(Text("WorkshopCostText_" + upgrade)); });

        engine::UiButton* button = Button("WorkshopUpgradeButton_" + upgrade);
        ASSERT_NE(button, nullptr);
        // Sends the raw pointer events instead of a press, because the repeated buying depends on
        // how long the button stays down.
        button->HandlePointerDown({});
        // Three seconds of holding must be enough for all the expected purchases; a slower repeat
        // rate would need more time here.
        engine->Advance(3.0);
        button->HandlePointerUp({});
        // Time goes on after the release, so a repeat still running would have its chance to act
        // before the results are read.
        engine->Advance(0.5);

        EXPECT_EQ(LevelOf(upgrade), c.endLevel);
        if (c.crownsLeft >= 0) {
            EXPECT_EQ(User().GetCrown(), BigNumber(c.crownsLeft));
        }
        // One change of crowns per purchase. The test stops on a different count because the loop
        // below indexes both lists.
        ASSERT_EQ(shown.size(), c.pricesShown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!c.pricesShown[i].empty()) {
                EXPECT_EQ(shown[i], c.pricesShown[i]) << i;
            }
        }
        EXPECT_FALSE(Interactable("WorkshopUpgradeButton_" + upgrade));
    }
}

// ---- unlocking ----

TEST_F(WorkshopTest, GroupCostingExactlyTheCrownsUnlocksToZeroAndTheSelectedPageIsRebuilt) {
    // Exactly the price of Armour, the first defence group still locked, so the limit itself must
    // count as enough.
    SetCrowns(400);
    OpenPage();
    int unlocked = 0;
    auto watch = game::WorkshopUnlockGroupUI::WorkshopGroupElementUnlocked.Subscribe([&] { ++unlocked; });
    ASSERT_TRUE(Press("WorkshopTab_Defense"));
    // Taken before the unlock because the page replaces this element. The late call below uses it
    // before the engine steps.
    game::WorkshopUnlockGroupUI* offered = page->UnlockElement(WorkshopCategory::Defense);
    ASSERT_TRUE(Interactable("WorkshopUnlockButton_Defense"));

    ASSERT_TRUE(Press("WorkshopUnlockButton_Defense"));
    EXPECT_EQ(User().GetCrown(), BigNumber::Zero());
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(User().GetUnlockedWorkshopUpgradeGroups().back(), "Armour");
    // Unlocking a group enters its upgrades at level 0, just as the free grant does.
    EXPECT_EQ(LevelOf("DefensePercentage"), 0);
    EXPECT_EQ(LevelOf("DefenseAbsolute"), 0);

    // The old element is gone from the page at once; a late call on it charges nothing.
    offered->OnUnlockButtonClicked();
    EXPECT_EQ(User().GetCrown(), BigNumber::Zero());
    // The late call must not add the title a second time either; with no crowns left, the balance
    // alone would not reveal that.
    EXPECT_EQ(std::count(User().GetUnlockedWorkshopUpgradeGroups().begin(),
                         User().GetUnlockedWorkshopUpgradeGroups().end(), "Armour"),
              1);
    engine->Step();

    EXPECT_EQ(
        Names(page->UpgradeElements(WorkshopCategory::Defense)),
        (std::vector<std::string>{"WorkshopUpgrade_Health", "WorkshopUpgrade_HealthRegen",
                                  "WorkshopUpgrade_DefensePercentage", "WorkshopUpgrade_DefenseAbsolute"}));
    EXPECT_EQ(Text("WorkshopValueText_DefensePercentage"), "0.00%");
    EXPECT_EQ(Text("WorkshopUnlockTitleText_Defense"), "Unlock Knockback");
    // The next offer is priced at 1500 and appears disabled, as the balance is now 0.
    EXPECT_EQ(Text("WorkshopUnlockCostText_Defense"), "<sprite=0>1.50K");
    EXPECT_FALSE(Interactable("WorkshopUnlockButton_Defense"));
    // Counted after the frame, when the old rows must be gone. Four upgrades fill two rows and the
    // new unlock element is the third child.
    EXPECT_EQ(engine::FindUi(*engine, "WorkshopContent_Defense")->Children().size(), 3u)
        << "two rows and the unlock element; nothing left of the old page";
    EXPECT_EQ(page->UpgradeElements(WorkshopCategory::Attack).size(), 2u) << "other categories untouched";
}

TEST_F(WorkshopTest, GroupTheCrownsDoNotCoverStaysLocked) {
    // One crown below the 300 that Critical Strikes costs.
    SetCrowns(299);
    OpenPage();
    EXPECT_FALSE(Press("WorkshopUnlockButton_Attack"));
    // The direct call gets past the disabled button, so the handler has to compare the price with
    // the crowns itself.
    page->UnlockElement(WorkshopCategory::Attack)->OnUnlockButtonClicked();
    EXPECT_EQ(User().GetCrown(), BigNumber(299));
    // Three are the free groups granted when the page opened, with nothing added by the two
    // attempts.
    EXPECT_EQ(User().GetUnlockedWorkshopUpgradeGroups().size(), 3u);
    EXPECT_EQ(LevelOf("CriticalChance"), -1);
}

// ---- tabs ----

TEST_F(WorkshopTest, OnlyTheSelectedCategoryShowsAndItsTabCannotBePressedAgain) {
    // Subscribed before the page opens, because choosing Attack at the start is announced as well
    // and is the first entry expected.
    std::vector<WorkshopCategory> announced;
    auto watch = game::WorkshopTabBar::TabBarSelected.Subscribe(
        [&](WorkshopCategory category) { announced.push_back(category); });
    OpenPage();
    // Utility comes before Defense here, unlike in the enum, so the selection has to follow the
    // tab pressed and not simply step forward.
    const WorkshopCategory order[] = {WorkshopCategory::Attack, WorkshopCategory::Utility,
                                      WorkshopCategory::Defense};
    for (const WorkshopCategory selected : order) {
        SCOPED_TRACE(game::ToString(selected));
        if (selected != WorkshopCategory::Attack) {
            ASSERT_TRUE(Press(game::WorkshopTabBar::TabButtonName(selected)));
        }
        EXPECT_EQ(page->SelectedCategory(), selected);
        for (int k = 0; k < game::WORKSHOP_CATEGORY_COUNT; ++k) {
            const auto category = static_cast<WorkshopCategory>(k);
            const bool isSelected = category == selected;
            // Exactly one category may be visible, and its tab button is the one that is disabled.
            EXPECT_EQ(engine::IsShown(*engine, game::WorkshopPageUI::ContentName(category)), isSelected) << k;
            EXPECT_EQ(Interactable(game::WorkshopTabBar::TabButtonName(category)), !isSelected) << k;
        }
        // A second press on the open tab is refused and must not be announced; the final
        // comparison would show an extra entry.
        EXPECT_FALSE(Press(game::WorkshopTabBar::TabButtonName(selected)));
    }
    EXPECT_EQ(announced, (std::vector<WorkshopCategory>(std::begin(order), std::end(order))));
}

// ---- popups ----

TEST_F(WorkshopTest, InformationButtonOpensTheUpgradesTitleDescriptionAndLevels) {
    // The popup controller opens popups from templates, so this one must be set before the info
    // button is pressed.
    Popups().WorkshopInformationPopup = game::WorkshopInformationPopup::Template();
    SetLevel("Power", 3);
    OpenPage();
    ASSERT_TRUE(Press("WorkshopInfoButton_Power"));
    // Gives the opening animation time to finish before the popup's texts are read.
    Settle();

    ASSERT_NE(dynamic_cast<game::WorkshopInformationPopup*>(ActivePopup()), nullptr);
    EXPECT_EQ(Text("WorkshopInfoTitleText"), "Power");
    EXPECT_EQ(Text("WorkshopInfoDescriptionText"), "Damage of every unit.");
    EXPECT_EQ(Text("WorkshopInfoLevelText"), "3");
    EXPECT_EQ(Text("WorkshopInfoMaxLevelText"), "50");
    EXPECT_TRUE(HasBreadcrumb("WorkshopInformationPopup Opened"));

    bool closed = false;
    // Opened while the first popup is still up, with the level passed in directly. The texts must
    // change to the new upgrade, with nothing of Power left over.
    game::OpenWorkshopInformationPopup(Popups(), *Resources().GetWorkshopUpgradeData("Health"), 0,
                                       [&] { closed = true; });
    Settle();
    EXPECT_EQ(Text("WorkshopInfoTitleText"), "Health");
    EXPECT_EQ(Text("WorkshopInfoLevelText"), "0");
    ASSERT_TRUE(Press(game::WorkshopInformationPopup::CLOSE_BUTTON_NAME));
    Settle();
    // The callback handed over on opening has run once the popup is closed, and the popup opened
    // earlier does not come back.
    EXPECT_TRUE(closed);
    EXPECT_EQ(ActivePopup(), nullptr);
}

TEST_F(WorkshopTest, HelpPopupShowsTheRewardInForceWhenItOpensAndAddsItWhenItHides) {
    struct Case {
        const char* name;
        double reward;  // of "WS_INIT_RWRD_KEY"; negative: none, the default holds
        bool closeOnOverlay;
        const char* shown;
        double crownsAfter;
    };
    // The case with the default must come first: every pass leaves 7 in the settings, and nothing
    // here brings the default back. Each pass starts from 40 crowns, so the results are 40 + 100,
    // 40 + 2500 and 40 + 250.
    const Case cases[] = {
        {"default, claimed", -1.0, false, "<sprite=0> 100", 140.0},
        {"remote value, claimed", 2500.0, false, "<sprite=0> 2.50K", 2540.0},
        {"remote value, overlay tapped", 250.0, true, "<sprite=0> 250", 290.0},
    };
    // The remote settings in force, as the service hands them over.
    auto remoteReward = [&](double reward) {
        platform::RemoteConfig service;
        service.SetDefaults({{"WS_INIT_RWRD_KEY", reward}});
        Config().UpdateRemoteConfigDefaults(&service);
    };
    Popups().WorkshopHelpPopup = game::WorkshopHelpPopup::Template();
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Breadcrumbs from the previous pass would otherwise satisfy the check for the opening
        // line.
        engine::CrashLog::Clear();
        if (c.reward >= 0) remoteReward(c.reward);
        SetCrowns(40);
        // Forty crowns do not cover the 100 for Power. This sets up the last check of the pass,
        // where the gift has to enable the button on the open page.
        ASSERT_FALSE(Interactable("WorkshopUpgradeButton_Power"));

        Popups().ShowPopup(Popups().WorkshopHelpPopup);
        Settle();
        EXPECT_EQ(Text("WorkshopHelpRewardText"), c.shown);
        EXPECT_TRUE(HasBreadcrumb("WorkshopHelpPopup Opened"));
        EXPECT_EQ(User().GetCrown(), BigNumber(40)) << "nothing is given on opening";

        // The popup must keep the amount it showed when it opened. Reading the setting again on
        // hiding would give 47 crowns.
        remoteReward(7.0);  // a value arriving while it is open does not change the gift
        // Tapping the dark overlay and pressing the claim button are two ways to close the popup,
        // and both must pay the reward.
        if (c.closeOnOverlay) {
            Popups().OnDarkImageClicked();
        } else {
            ASSERT_TRUE(Press(game::WorkshopHelpPopup::CLAIM_BUTTON_NAME));
        }
        // Checked before Settle, so the crowns have to arrive as the hiding starts and not when
        // the animation ends. The second check after Settle shows that the end of the animation
        // does not pay again.
        EXPECT_EQ(User().GetCrown(), BigNumber(c.crownsAfter)) << "given as it hides";
        Settle();
        EXPECT_EQ(ActivePopup(), nullptr);
        EXPECT_EQ(User().GetCrown(), BigNumber(c.crownsAfter)) << "given once";
        EXPECT_TRUE(Interactable("WorkshopUpgradeButton_Power")) << "the page redraws at the new balance";
    }
}

}  // namespace
