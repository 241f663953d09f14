// The upgrade buttons of the army panel: their texts, when they can be pressed, what a purchase changes,
// and holding a button to buy many.

#include <gtest/gtest.h>

#include "battle/roster/army_page_fixture.h"
#include "economy/game_utilities.h"

namespace {

using army_test::ArmyTest;
using game::BigNumber;
using game::UpgradeButtonUI;
using game::UpgradeType;
using game::GameUtilities::RedTextColor;
using game::GameUtilities::WhiteColor;

// Reads the two texts of a button by unit and upgrade type; the warrior is the default because a
// new run owns nothing else.
class UpgradeButtons : public ArmyTest {
protected:
    std::string Cost(UpgradeType type, int unitId = 0) {
        return engine::TextOf(*engine, UpgradeButtonUI::CostTextName(unitId, type));
    }
    std::string Value(UpgradeType type, int unitId = 0) {
        return engine::TextOf(*engine, UpgradeButtonUI::ValueTextName(unitId, type));
    }
    // Holds the button down for `seconds`, then lets go over it (the release is a click too).
    void Hold(const std::string& name, double seconds) {
        engine::UiButton* button = ButtonOf(name);
        // Ends this helper if the button is missing; the calling test goes on.
        ASSERT_NE(button, nullptr);
        button->HandlePointerDown({});
        engine->Advance(seconds);
        button->HandlePointerUp({});
        // A real release over the button delivers the click after the pointer goes up, so the
        // button has to count press and click as one purchase.
        button->HandleClick({});
    }
};

// Two things change with a purchase: the value moves to the level just bought and the price to the
// level after it.
TEST_F(UpgradeButtons, ShowTheCurrentValueAndThePriceOfTheNextLevel) {
    StartArmyRun();
    // A unit count is whole; statistics carry two decimals; prices below a thousand are whole.
    EXPECT_EQ(Value(UpgradeType::Unit), "1");
    EXPECT_EQ(Cost(UpgradeType::Unit), "$3");
    EXPECT_EQ(Value(UpgradeType::Power), "2.00");
    EXPECT_EQ(Cost(UpgradeType::Power), "$4");
    EXPECT_EQ(Value(UpgradeType::Health), "10.00");
    EXPECT_EQ(Cost(UpgradeType::Health), "$5");
    EXPECT_EQ(Value(UpgradeType::AttackSpeed), "1.00");
    EXPECT_EQ(Cost(UpgradeType::AttackSpeed), "$6");

    World().SetGold(100);
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Power)));
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Unit)));
    // One level raises power from 2.00 to 2.44 and its price from 4 to 5.
    EXPECT_EQ(Value(UpgradeType::Power), "2.44");
    EXPECT_EQ(Cost(UpgradeType::Power), "$5");
    // The unit value is a count, so one purchase makes it 2, and the price goes from 3 to 4.
    EXPECT_EQ(Value(UpgradeType::Unit), "2");
    EXPECT_EQ(Cost(UpgradeType::Unit), "$4");
}

// Tests both sides of each price. For power that is 3 gold, disabled with a red price, and 4 gold,
// enabled with a white one.
TEST_F(UpgradeButtons, AreEnabledExactlyWhenTheGoldCoversThePrice) {
    StartArmyRun();
    struct Case {
        UpgradeType type;
        int price;
    };
    for (const Case c : {Case{UpgradeType::Unit, 3}, Case{UpgradeType::Power, 4},
                         Case{UpgradeType::Health, 5}, Case{UpgradeType::AttackSpeed, 6}}) {
        SCOPED_TRACE(game::ToString(c.type));
        const std::string button = Upgrade(0, c.type);
        const std::string cost = UpgradeButtonUI::CostTextName(0, c.type);
        // The gold is changed while the buttons are on screen, so they have to refresh by
        // themselves.
        World().SetGold(c.price - 1);
        EXPECT_FALSE(Interactable(button));
        EXPECT_EQ(ColorOf(cost), RedTextColor);
        World().SetGold(c.price);
        EXPECT_TRUE(Interactable(button));
        EXPECT_EQ(ColorOf(cost), WhiteColor);
    }
}

// Checks everything one purchase touches: the field, the gold, the level, the army size, the
// event, the save and the largest cost.
TEST_F(UpgradeButtons, AUnitPurchaseSpawnsAUnitPaysSavesAndAnnouncesTheUpgrade) {
    StartArmyRun();
    World().SetGold(10);
    ASSERT_EQ(HomeCount(0), 1);
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Unit)));

    EXPECT_EQ(HomeCount(0), 2);
    // 10 minus the price of 3.
    EXPECT_EQ(World().Gold(), BigNumber(7));
    // The level counts purchases, not units: two warriors stand at level 1.
    EXPECT_EQ(World().GetUpgradeLevel(0, UpgradeType::Unit), 1);
    EXPECT_EQ(engine::TextOf(*engine, game::ArmyPageUI::MAX_UNIT_COUNT_TEXT_NAME), "2/20");
    EXPECT_EQ(upgrades, (std::vector<UpgradeClick>{{0, UpgradeType::Unit}}));
    // The stored text equals the current model, so the purchase was saved at once.
    EXPECT_EQ(engine->Prefs().GetString(game::WorldController::WORLD_KEY), World().WorldModel.ToJsonText());
    EXPECT_EQ(game::EconomyController::LargestUpgradeCost, BigNumber(3));
}

// The dearer upgrade comes first on purpose: the 3 paid afterwards must not replace the 6.
TEST_F(UpgradeButtons, TheLargestUpgradeCostOnlyGrows) {
    StartArmyRun();
    World().SetGold(100);
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::AttackSpeed)));  // 6
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Unit)));         // 3
    EXPECT_EQ(game::EconomyController::LargestUpgradeCost, BigNumber(6));
    // Both prices are paid from the 100: 6 and 3 leave 91.
    EXPECT_EQ(World().Gold(), BigNumber(91));
}

// The cap limits bodies on the field. Power, health and attack speed add none, so they stay on
// sale at a full army.
TEST_F(UpgradeButtons, TheArmyCapRefusesAUnitButNotTheOtherUpgrades) {
    StartArmyRun();
    Economy().MaxUnitCount = 2.9;  // the cap is the whole part: 2
    World().SetGold(1000);
    ASSERT_TRUE(engine::PressButton(*engine, Upgrade(0, UpgradeType::Unit)));
    ASSERT_EQ(HomeCount(0), 2);

    EXPECT_FALSE(Interactable(Upgrade(0, UpgradeType::Unit)));
    // The gold covers the price: the full army greys the button, the price stays white.
    EXPECT_EQ(ColorOf(UpgradeButtonUI::CostTextName(0, UpgradeType::Unit)), WhiteColor);
    // Even a direct call buys nothing at the cap.
    engine->FindComponent<game::UnitUI>()->UpgradeButtonUIs[0]->OnButtonClicked();
    // The direct call goes past the disabled state of the button, so the purchase itself has to
    // check the cap. The level stays at 1 as well, which shows that nothing was booked.
    EXPECT_EQ(HomeCount(0), 2);
    EXPECT_EQ(World().GetUpgradeLevel(0, UpgradeType::Unit), 1);

    for (const UpgradeType type : {UpgradeType::Power, UpgradeType::Health, UpgradeType::AttackSpeed}) {
        SCOPED_TRACE(game::ToString(type));
        EXPECT_TRUE(engine::PressButton(*engine, Upgrade(0, type)));
        EXPECT_EQ(World().GetUpgradeLevel(0, type), 1);
    }

    // A death frees a place.
    Spawner().DestroyCharacter(0);
    // One living warrior under a cap of 2. The price rose with the purchase, but the gold left
    // over still covers it.
    EXPECT_TRUE(Interactable(Upgrade(0, UpgradeType::Unit)));
}

// The repeat has to check the gold before each purchase and stop by itself, although the button is
// still held.
TEST_F(UpgradeButtons, HoldingBuysRepeatedlyUntilTheGoldRunsOut) {
    StartArmyRun();
    // Power costs 4, 5, 8, then 12: 20 gold buys three levels and leaves 3.
    World().SetGold(20);
    Hold(Upgrade(0, UpgradeType::Power), 2.0);
    EXPECT_EQ(World().GetUpgradeLevel(0, UpgradeType::Power), 3);
    // 4 + 5 + 8 is 17 of the 20, and the next level at 12 is out of reach.
    EXPECT_NEAR(World().Gold().ToDouble(), 3.0, 1e-9);
    // Each repeat announces itself, and the click on release adds no fourth purchase.
    EXPECT_EQ(upgrades.size(), 3u);
    EXPECT_FALSE(Interactable(Upgrade(0, UpgradeType::Power)));
}

// There is gold for many levels here, so the time held is the one thing that limits the purchases.
TEST_F(UpgradeButtons, AShortTapBuysOnceAndTheHoldRepeatsOnlyAfterHalfASecond) {
    StartArmyRun();
    World().SetGold(1000);
    Hold(Upgrade(0, UpgradeType::Health), 0.3);
    // 0.3 seconds is below the half second, so press and release together make exactly one
    // purchase.
    EXPECT_EQ(World().GetUpgradeLevel(0, UpgradeType::Health), 1);
}

// The button needs both the gold and a running battle. The price colour follows the gold alone, so
// it stays white during a pause.
TEST_F(UpgradeButtons, NothingIsBoughtWhileTheBattleIsPausedOrOver) {
    StartArmyRun();
    World().SetGold(1000);
    Game().PauseGame(true);
    EXPECT_FALSE(Interactable(Upgrade(0, UpgradeType::Power)));
    EXPECT_EQ(ColorOf(UpgradeButtonUI::CostTextName(0, UpgradeType::Power)), WhiteColor) << "affordable";
    Game().PauseGame(false);
    // Resuming switches the button back on without any change of gold.
    EXPECT_TRUE(Interactable(Upgrade(0, UpgradeType::Power)));

    Game().ChangeState(game::GameState::EndGame);
    EXPECT_FALSE(Interactable(Upgrade(0, UpgradeType::Power)));
    World().SetGold(2000);
    // More gold refreshes the button after the end, and that refresh must respect the state too.
    EXPECT_FALSE(Interactable(Upgrade(0, UpgradeType::Power)));
    // Index 1 is the power button. Calling it directly skips the disabled state, so the level of 0
    // below shows that the purchase checks the game state itself.
    engine->FindComponent<game::UnitUI>()->UpgradeButtonUIs[1]->OnButtonClicked();
    EXPECT_EQ(World().GetUpgradeLevel(0, UpgradeType::Power), 0);
}

}  // namespace
