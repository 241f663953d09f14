// The unit popup: its texts, the damage share, and the rule that keeps the last units of the army.

#include <gtest/gtest.h>

#include "battle/roster/army_page_fixture.h"
#include "battle/roster/unit_ui.h"
#include "engine/crash_log.h"

namespace {

using army_test::ArmyTest;
using game::BigNumber;
using game::UnitModel;
using game::UnitPopup;
using game::UpgradeType;

// Index 0 of the levels is the unit upgrade, and a kind starts with one unit. The living number is
// therefore 1 + unitLevel - deadCount: Model(0, 2, 1) stands for three units of which two live.
UnitModel Model(int unitId, int unitLevel, int deadCount) {
    UnitModel model;
    model.UnitId = unitId;
    model.UpgradeLevels[0] = unitLevel;
    model.DeadCount = deadCount;
    return model;
}

// Units beyond a kind's first count as extra: level minus deaths. A kind can give one up if it has
// an extra itself and the army has at least two. Levels 1 and 1 make two extras, so kind 1 may
// lose one; level 2 with one death leaves one extra, so it may not.
TEST(UnitPopupRules, TheArmyKeepsItsLastUnits) {
    struct Case {
        const char* army;
        std::vector<UnitModel> models;
        int unitId;
        bool canDestroy;
    };
    const std::vector<Case> cases{
        {"one kind of two", {Model(0, 1, 0)}, 0, false},
        {"one kind of three", {Model(0, 2, 0)}, 0, true},
        {"three bought, one dead", {Model(0, 2, 1)}, 0, false},
        {"a single unit of the kind", {Model(0, 0, 0), Model(1, 3, 0)}, 0, false},
        {"two kinds with one extra each", {Model(0, 1, 0), Model(1, 1, 0)}, 1, true},
        // The walk stops counting once the total passes one, whatever the later kinds hold.
        {"extra units beyond the first kind", {Model(0, 2, 0), Model(1, 0, 0)}, 0, true},
        {"a kind not in the army", {Model(0, 2, 0)}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.army);
        EXPECT_EQ(UnitPopup::CanDestroy(c.models, c.unitId), c.canDestroy);
    }
}

// The share is own damage over the damage of all kinds, with two decimals: 1 of 3 gives 33.33.
// With no damage at all the result is 0.00, so the division by zero has to be caught.
TEST(UnitPopupRules, TheDamageShareComesAfterThePercentSign) {
    struct Case {
        double own;
        double other;
        std::string text;
    };
    for (const Case& c :
         {Case{150, 150, "%50.00"}, Case{1, 2, "%33.33"}, Case{0, 0, "%0.00"}, Case{5, 0, "%100.00"}}) {
        SCOPED_TRACE(c.text);
        game::WorldModel world = game::WorldModel::Create();
        // Zero amounts are left out, so the 0 and 0 case runs on a dictionary without entries for
        // either kind.
        if (c.own > 0) world.DamageDictionary.Set(0, c.own);
        if (c.other > 0) world.DamageDictionary.Set(1, c.other);
        EXPECT_EQ(UnitPopup::DamageShareText(world, 0), c.text);
    }
}

class UnitPopupInBattle : public ArmyTest {
protected:
    // Buys `extra` more warriors with the card's unit button.
    void BuyWarriors(int extra) {
        // The gold is set, not added, so every call starts from the same million, which covers
        // these few purchases.
        World().SetGold(1e6);
        for (int k = 0; k < extra; ++k)
            ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Unit)));
    }
    UnitPopup* OpenFromCard(int unitId) {
        // The picture on the card is itself a button; if it cannot be pressed there is no popup to
        // return.
        if (!engine::PressButton(*engine, game::UnitUI::IconName(unitId))) return nullptr;
        return engine->FindComponent<UnitPopup>();
    }
    std::string Text(const char* name) { return engine::TextOf(*engine, name); }
};

// Compares each text with the state prepared before opening: two bought warriors, one power level
// and damage written straight into the world model.
TEST_F(UnitPopupInBattle, TappingACardPictureShowsTheKindsStatistics) {
    StartArmyRun();
    BuyWarriors(2);
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Power)));
    World().WorldModel.DamageDictionary.Set(0, 1500);
    // Kind 3 is not in the army, but its damage still counts in the total: 1500 of 2000 is the
    // 75.00 below.
    World().WorldModel.DamageDictionary.Set(3, 500);

    UnitPopup* popup = OpenFromCard(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UnitId, 0);
    EXPECT_EQ(Text("UnitPopupTitle"), "Warrior");
    EXPECT_EQ(Text("UnitPopupDescription"), "Warrior description");
    // Living units over units acquired: the first warrior and two bought ones, none dead.
    EXPECT_EQ(Text("UnitPopupCount"), "3/3");
    // One power level raises the base 2.00 to 2.44, the same figure the upgrade button shows.
    EXPECT_EQ(Text("UnitPopupPower"), "2.44");
    EXPECT_EQ(Text("UnitPopupHealth"), "10.00");
    EXPECT_EQ(Text("UnitPopupSpeed"), "1.00");
    EXPECT_EQ(Text("UnitPopupDamageDealt"), "1.50K");
    EXPECT_EQ(Text("UnitPopupDamagePercentage"), "%75.00");
    const std::vector<std::string> trail = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(trail.begin(), trail.end(), "UnitPopup Opened"), trail.end());

    // Closing runs the opener's callback.
    bool closed = false;
    // The popup opened from the card is still there. This opens one directly with its own
    // callback, and finding no popup at the end shows that the first did not stay behind either.
    game::OpenUnitPopup(Popups(), 0, [&closed] { closed = true; });
    engine->Advance(0.5);
    ASSERT_NE(engine->FindComponent<UnitPopup>(), nullptr);
    ASSERT_TRUE(engine::PressButton(*engine, "UnitPopupCloseButton"));
    engine->Advance(0.5);
    EXPECT_TRUE(closed);
    EXPECT_EQ(engine->FindComponent<UnitPopup>(), nullptr);
}

// Goes through the limit from both sides: with two warriors the button is off, with three it works
// once and then locks itself.
TEST_F(UnitPopupInBattle, RemovesOneOfThreeWarriorsButNeverOneOfTheLastTwo) {
    StartArmyRun();
    BuyWarriors(1);
    ASSERT_NE(OpenFromCard(0), nullptr);
    // Two warriors make one extra unit, and the rule asks for two.
    EXPECT_FALSE(Interactable("UnitPopupDestroyButton"));
    Popups().CloseActivePopup();
    // The old popup has to be gone before the next one opens, or the lookup could find the wrong
    // one.
    engine->Advance(0.5);

    BuyWarriors(1);
    ASSERT_NE(OpenFromCard(0), nullptr);
    ASSERT_EQ(HomeCount(0), 3);
    ASSERT_TRUE(engine::PressButton(*engine, "UnitPopupDestroyButton"));
    EXPECT_EQ(HomeCount(0), 2);
    // Removing a unit is booked as a death. The number acquired stays at 3, so the count reads
    // 2/3, and 2 - 1 leaves one extra, which locks the button.
    EXPECT_EQ(World().WorldModel.GetUnitModel(0)->DeadCount, 1);
    EXPECT_EQ(Text("UnitPopupCount"), "2/3");
    EXPECT_FALSE(Interactable("UnitPopupDestroyButton"));
    EXPECT_EQ(engine::TextOf(*engine, game::ArmyPageUI::MAX_UNIT_COUNT_TEXT_NAME), "2/20");
}

// Four warriors are three extras. The first death leaves two, so the button stays on; the second
// leaves one and turns it off, without the popup being opened again.
TEST_F(UnitPopupInBattle, FollowsDeathsWhileOpen) {
    StartArmyRun();
    BuyWarriors(3);
    ASSERT_NE(OpenFromCard(0), nullptr);
    EXPECT_EQ(Text("UnitPopupCount"), "4/4");
    // A warrior falls in the battle.
    Spawner().DestroyCharacter(0);
    EXPECT_EQ(Text("UnitPopupCount"), "3/4");
    EXPECT_TRUE(Interactable("UnitPopupDestroyButton"));
    Spawner().DestroyCharacter(0);
    EXPECT_EQ(Text("UnitPopupCount"), "2/4");
    EXPECT_FALSE(Interactable("UnitPopupDestroyButton"));
}

}  // namespace
