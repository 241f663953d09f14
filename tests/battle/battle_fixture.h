#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/game_events.h"
#include "battle/battle_registry.h"
#include "battle/camera_controller.h"
#include "battle/end_game_popup.h"
#include "battle/game_controller.h"
#include "battle/gameplay_scene.h"
#include "battle/gameplay_ui.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "battle/level_layouts.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace battle_test {

// Every static the battle and its registry touch, back to its start value. The battle's own statics
// are listed here until the shared reset names them too.
inline void ResetBattleStatics() {
    test::ResetGameStatics();
    engine::Clock::UseSystemTime();
}

// Small layouts at every path the level flow asks for. Boss layouts are named "BossLevel<n>" so a test
// can tell a boss fight from a progress level by the object's name.
inline void RegisterLevelFixtures() {
    for (int n = 1; n <= game::LevelController::EPISODE_LEVELS; ++n) {
        game::LevelLayouts::Register("Levels/Level" + std::to_string(n),
                                     game::LevelLayouts::MakeLayout("Level" + std::to_string(n)));
    }
    game::LevelLayouts::Register("DungeonLevel/Level1", game::LevelLayouts::MakeLayout("DungeonLevel1"));
    game::LevelLayouts::Register("TournamentLevel/Level1",
                                 game::LevelLayouts::MakeLayout("TournamentLevel1"));
    for (int n = 1; n <= game::LevelController::BOSS_LEVELS; ++n) {
        game::LevelLayouts::Register("BossLevel/Level" + std::to_string(n),
                                     game::LevelLayouts::MakeLayout("BossLevel" + std::to_string(n)));
    }
}

// A headless engine with the real persistent registry (user controller, popups, scene loader), the
// battle scene registered, a stand-in menu scene, and the level fixtures. Records what the battle says.
class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattleStatics();
        engine = std::make_unique<engine::Engine>();
        game::CreateBattleRegistry(*engine);
        ASSERT_NE(game::ControllerManager::Instance, nullptr);
        User().InitUser();
        engine::Random::InitState(7);
        engine->Scenes().Register(game::GAMEPLAY_SCENE, game::BuildGameplayScene);
        engine->Scenes().Register(game::MENU_SCENE, [](engine::Engine& e) { e.CreateObject("MenuMarker"); });
        RegisterLevelFixtures();

        states.clear();
        levelCompleted = episodeCompleted = levelLoaded = 0;
        subs +=
            game::GameController::StateChanged.Subscribe([this](game::GameState s) { states.push_back(s); });
        subs += game::LevelController::LevelCompleted.Subscribe([this] { ++levelCompleted; });
        subs += game::LevelController::EpisodeCompleted.Subscribe([this] { ++episodeCompleted; });
        subs += game::LevelController::LevelLoaded.Subscribe([this] { ++levelLoaded; });
    }

    void TearDown() override {
        subs.Clear();
        engine.reset();
        ResetBattleStatics();
    }

    // Opens the battle for a run of `type` and runs its first two frames: the wiring and the start states,
    // then the start of the first level.
    void StartRun(game::GameType type) {
        game::GameController::GameType = type;
        ASSERT_TRUE(engine->LoadSceneImmediately(game::GAMEPLAY_SCENE));
        engine->RunFrames(2);
        ASSERT_NE(game::GameController::Instance, nullptr);
    }

    game::UserController& User() { return *game::ControllerManager::Instance->UserController; }
    game::PWPopupController& Popups() { return *game::ControllerManager::Instance->PopupController; }
    game::GameController& Game() { return *game::GameController::Instance; }
    game::LevelController& Levels() { return *Game().LevelController; }
    game::WorldController& World() { return *Game().WorldController; }
    game::Level* OnField() { return Levels().Level(); }
    std::string OnFieldName() { return OnField() ? OnField()->Object().Name() : std::string(); }
    std::string ActiveScene() { return engine->Scenes().ActiveSceneName(); }

    // The level on the field reports itself cleared, then a frame runs so the next level starts.
    void ClearLevel() {
        ASSERT_NE(OnField(), nullptr);
        OnField()->CompleteLevel();
        engine->Step();
    }

    std::unique_ptr<engine::Engine> engine;
    std::vector<game::GameState> states;
    int levelCompleted = 0;
    int episodeCompleted = 0;
    int levelLoaded = 0;
    engine::SubscriptionBag subs;
};

}  // namespace battle_test
