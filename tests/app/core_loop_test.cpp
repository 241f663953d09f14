// The core loop of the game, played the way a player plays it: only named elements are pressed, on the
// virtual clock, in the whole game as it boots from its content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "battle/game_controller.h"
#include "battle/roster/army_page_ui.h"
#include "battle/roster/upgrade_button_ui.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/preferences.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace {

using game::UpgradeType;

constexpr int WARRIOR = 0;
// Up to this level the gold goes into the army; from it on it is saved for a new kind.
constexpr int SAVING_FROM_LEVEL = 8;

class CoreLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        dataDir =
            std::filesystem::temp_directory_path() / ("brassmoor_core_loop_" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        game::LaunchOptions options;
        options.headless = true;
        options.seed = 5;
        options.dataDir = dataDir;
        options.contentDir = BRASSMOOR_SOURCE_DIR "/data";
        app = std::make_unique<game::GameApp>(options);
        ASSERT_TRUE(app->Boot());
    }
    void TearDown() override {
        app.reset();
        test::ResetGameStatics();
        std::filesystem::remove_all(dataDir);
    }

    engine::Engine& Engine() { return app->Engine(); }
    std::string Scene() { return Engine().Scenes().ActiveSceneName(); }
    game::UserController& User() { return *game::ControllerManager::Instance->UserController; }
    game::GameController& Game() { return *game::GameController::Instance; }
    game::WorldController& World() { return *Game().WorldController; }

    bool CanPress(const std::string& name) { return engine::CanPress(Engine(), name); }
    // Runs frames until `done` holds or `seconds` of game time have passed; whether it holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::GameTime() + seconds;
        while (!done() && engine::Time::GameTime() < until) Engine().Step();
        return done();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<game::GameApp> app;
};

TEST_F(CoreLoopTest, MenuPlayBuyUnlockLoseAndBackToTheMenu) {
    // Start-up waits for the configuration, then the menu.
    ASSERT_TRUE(RunUntil([&] { return CanPress("PlayButton"); }, 10.0)) << Scene();
    ASSERT_EQ(Scene(), game::MENU_SCENE);
    ASSERT_TRUE(engine::PressButton(Engine(), "PlayButton"));
    EXPECT_TRUE(User().IsUserInGame());
    ASSERT_TRUE(RunUntil(
        [&] { return game::GameController::Instance && Game().CurrentState() == game::GameState::Playing; },
        5.0));
    EXPECT_EQ(World().WorldModel.Level, 1);

    // A unit copy and a power level, each as soon as the gold covers it.
    const std::string unitButton = game::UpgradeButtonUI::ButtonName(WARRIOR, UpgradeType::Unit);
    const std::string powerButton = game::UpgradeButtonUI::ButtonName(WARRIOR, UpgradeType::Power);
    for (const std::string& button : {unitButton, powerButton}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(RunUntil([&] { return CanPress(button); }, 120.0));
        const int units = World().WorldModel.GetUpgradeLevel(WARRIOR, UpgradeType::Unit);
        const int power = World().WorldModel.GetUpgradeLevel(WARRIOR, UpgradeType::Power);
        const game::BigNumber gold = World().Gold();
        ASSERT_TRUE(engine::PressButton(Engine(), button));
        EXPECT_LT(World().Gold(), gold) << "paid";
        EXPECT_EQ(World().WorldModel.GetUpgradeLevel(WARRIOR, UpgradeType::Unit),
                  units + (button == unitButton ? 1 : 0));
        EXPECT_EQ(World().WorldModel.GetUpgradeLevel(WARRIOR, UpgradeType::Power),
                  power + (button == powerButton ? 1 : 0));
    }

    // Growing the army through the first levels, then saving up for a new kind.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (CanPress(game::ArmyPageUI::UNLOCK_BUTTON_NAME)) return true;
            if (World().WorldModel.Level < SAVING_FROM_LEVEL) {
                for (const UpgradeType type : {UpgradeType::Unit, UpgradeType::Power, UpgradeType::Health}) {
                    const std::string button = game::UpgradeButtonUI::ButtonName(WARRIOR, type);
                    if (CanPress(button)) engine::PressButton(Engine(), button);
                }
            }
            return Game().CurrentState() == game::GameState::EndGame;
        },
        1800.0));
    ASSERT_TRUE(CanPress(game::ArmyPageUI::UNLOCK_BUTTON_NAME))
        << "gold " << World().Gold().ToString() << " at level " << World().WorldModel.Level;
    // Then the roulette: skipped, and the first kind on offer chosen.
    ASSERT_TRUE(engine::PressButton(Engine(), game::ArmyPageUI::UNLOCK_BUTTON_NAME));
    EXPECT_EQ(Game().CurrentState(), game::GameState::Paused);
    ASSERT_TRUE(RunUntil([&] { return CanPress("UnlockSkipButton"); }, 5.0));
    ASSERT_TRUE(engine::PressButton(Engine(), "UnlockSkipButton"));
    int chosen = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (int id = 1; id < 5 && chosen < 0; ++id)
                if (CanPress("UnlockUnitButton_" + std::to_string(id))) chosen = id;
            return chosen >= 0;
        },
        5.0));
    ASSERT_TRUE(engine::PressButton(Engine(), "UnlockUnitButton_" + std::to_string(chosen)));
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == game::GameState::Playing; }, 5.0));
    EXPECT_TRUE(World().WorldModel.ContainsUnitId(chosen));
    EXPECT_TRUE(engine::IsShown(Engine(), "UnitUI_" + std::to_string(chosen))) << "its card joined the army";

    // Nothing more is bought; the army falls in the end and the run closes in its popup.
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == game::GameState::EndGame; }, 3600.0));
    const int reached = World().WorldModel.Level;
    ASSERT_TRUE(RunUntil([&] { return CanPress("HomeButton"); }, 5.0));
    EXPECT_EQ(engine::TextOf(Engine(), "EndLevelText"), "Level " + std::to_string(reached));
    EXPECT_FALSE(User().IsUserInGame());
    EXPECT_EQ(User().GetEpisodeHighestLevels().front(), reached);
    EXPECT_EQ(User().GetEpisodeAttemptCounts().front(), 1);
    ASSERT_TRUE(engine::PressButton(Engine(), "HomeButton"));
    ASSERT_TRUE(RunUntil([&] { return CanPress("PlayButton"); }, 10.0));
    EXPECT_EQ(Scene(), game::MENU_SCENE);
    // The run's record stays stored until the next play clears it; the menu offers no resume for a run
    // that ended.
    EXPECT_TRUE(Engine().Prefs().HasKey(game::WorldController::WORLD_KEY));
    EXPECT_FALSE(engine::IsShown(Engine(), "ResumeButton"));
}

}  // namespace

namespace {

// What another process finds on disk right now.
std::string StoredRecord(const std::filesystem::path& dataDir) {
    engine::Preferences onDisk;
    onDisk.Open(dataDir / "preferences.db");
    return onDisk.GetString(game::UserController::USER_KEY);
}

TEST_F(CoreLoopTest, LeavingTheWindowOrQuittingWritesEverythingAtOnce) {
    ASSERT_TRUE(RunUntil([&] { return Scene() == game::MENU_SCENE; }, 10.0));
    Engine().Advance(2.0);  // the start-up writes are behind the throttles
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"focus lost", [&] { app->OnFocusChanged(false); }},
        {"orderly exit", [&] { EXPECT_EQ(app->Finish(0), 0); }},
    };
    int gold = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gold of the record is kept in memory only; the next save carries it.
        User().SetGold(++gold);
        User().SetGem(User().GetGem() + 1);  // asks for a write, which the throttle holds back
        ASSERT_EQ(StoredRecord(dataDir).find("\"Gold\":" + std::to_string(gold)), std::string::npos);
        c.leave();
        EXPECT_NE(StoredRecord(dataDir).find("\"Gold\":" + std::to_string(gold)), std::string::npos);
    }
}

}  // namespace
