/*
 * Runs the crown boost's countdown through a battle and then through the menu, on one engine and
 * one user record. Each scene has its own economy controller, and both count down the remaining
 * time in that record, so the menu goes on from what the battle left.
 */
#include <gtest/gtest.h>

#include "app/app_scenes.h"
#include "app/menu_scene_controller.h"
#include "battle/battle_fixture.h"
#include "economy/economy_controller.h"
#include "shell/big_number.h"

namespace {

using game::BigNumber;
using game::EconomyController;
using game::GameType;
using game::UpgradeType;

// The economy as the two scenes that own one run it.
using EconomyInScenes = battle_test::BattleTest;

TEST_F(EconomyInScenes, TheBattleEconomyReadsTheRunAndBothScenesRunTheBoost) {
    User().SetCrownMultiplierRemainingTime(100);
    StartRun(GameType::Default);
    EconomyController& battle = *Game().EconomyController;
    World().WorldModel.Level = 7;
    EXPECT_EQ(battle.GetMobUnitValue(0, UpgradeType::Unit), BigNumber(7));
    const int atStart = User().GetCrownMultiplierRemainingTime();
    EXPECT_LT(atStart, 100);
    engine->Advance(3.0);
    EXPECT_EQ(User().GetCrownMultiplierRemainingTime(), atStart - 3);

    engine->Scenes().Register(game::MENU_SCENE, game::BuildMenuScene);
    ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    ASSERT_NE(game::MenuSceneController::Instance, nullptr);
    ASSERT_NE(game::MenuSceneController::Instance->EconomyController, nullptr);
    // The menu starts again from the record's whole seconds.
    const int atMenu = User().GetCrownMultiplierRemainingTime();
    // The record is read in whole seconds, and a started second counts as used: from 90, for
    // example, 2.5 s leave 87.5, read as 87, three less.
    engine->Advance(2.5);
    EXPECT_EQ(User().GetCrownMultiplierRemainingTime(), atMenu - 3);
}

}  // namespace
