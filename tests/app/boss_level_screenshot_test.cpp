// A boss run as the player sees it: the game draws into a window under the virtual X server, once while
// the countdown runs and once when the boss has arrived. Without a display it is skipped, unless
// BRASSMOOR_REQUIRE_DISPLAY is set (the ctest entry that wraps it in xvfb-run sets it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "battle/game_controller.h"
#include "battle/level_controller.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "render/png_reader.h"
#include "render/windowed_loop.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/launch_options.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace {

class BossLevelScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || !render::DisplayAvailable()) {
            if (std::getenv("BRASSMOOR_REQUIRE_DISPLAY") != nullptr)
                FAIL() << "BRASSMOOR_REQUIRE_DISPLAY is set but no display can be opened";
            GTEST_SKIP() << "no display: run under xvfb-run -a";
        }
        test::ResetGameStatics();
        dir = std::filesystem::temp_directory_path() / ("brassmoor_boss_shot_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::LaunchOptions options;
        options.headless = true;
        options.seed = 5;
        options.dataDir = dir / "data";
        options.contentDir = BRASSMOOR_SOURCE_DIR "/data";
        app = std::make_unique<game::GameApp>(options);
        ASSERT_TRUE(app->Boot());
        ASSERT_TRUE(RunUntil([&] { return engine::IsShown(Engine(), "PlayButton"); }, 10.0));
    }
    void TearDown() override {
        app.reset();
        test::ResetGameStatics();
        if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);  // kept to look at when it fails
    }

    engine::Engine& Engine() { return app->Engine(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::GameTime() + seconds;
        while (!done() && engine::Time::GameTime() < until) Engine().Step();
        return done();
    }
    game::LevelController* Levels() {
        game::GameController* game = game::GameController::Instance;
        return game ? game->LevelController : nullptr;
    }
    std::string Shown(const std::string& name) {
        if (!engine::IsShown(Engine(), name)) return "<" + name + " not shown>";
        const auto* text = engine::FindUi(Engine(), name)->GetComponent<engine::UiText>();
        return text ? text->Text : "<" + name + " has no text>";
    }
    std::optional<test::DecodedPng> Screenshot(const std::string& file) {
        render::WindowedOptions window;
        window.softwareRenderer = true;
        window.realSpeed = false;
        window.quitAfter = engine::Time::GameTime() + 0.05;
        window.screenshotPath = dir / file;
        if (render::RunWindowed(Engine(), window) != 0) return std::nullopt;
        return test::ReadStoredPng(window.screenshotPath.string());
    }

    std::filesystem::path dir;
    std::unique_ptr<game::GameApp> app;
};

bool Near(std::uint32_t pixel, int r, int g, int b, int tolerance) {
    const int pr = static_cast<int>(pixel >> 24), pg = static_cast<int>((pixel >> 16) & 0xFF),
              pb = static_cast<int>((pixel >> 8) & 0xFF);
    return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance;
}

// The mark colour of the first boss's template.
constexpr int BOSS_MARK[3] = {0x7B, 0x87, 0x94};

int Count(const test::DecodedPng& png, int y0, int y1, int r, int g, int b, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < png.width; ++x) count += Near(png.Pixel(x, y), r, g, b, tolerance) ? 1 : 0;
    }
    return count;
}

TEST_F(BossLevelScreenshot, TheCountdownShowsUntilTheBossArrivesAndThenTheBossIsOnTheField) {
    game::BattleSession::GameType = game::GameType::EventBoss;
    game::ControllerManager::Instance->SceneLoadingController->OpenScene(game::GAMEPLAY_SCENE,
                                                                         game::SceneTransition::Black);
    ASSERT_TRUE(RunUntil([&] { return Levels() != nullptr && Levels()->BossRemainingTime() < 30.0f; }, 30.0));
    const auto countdown = Screenshot("countdown.png");
    ASSERT_TRUE(countdown) << dir;
    EXPECT_TRUE(Shown("BossIncomingText").starts_with("Boss incoming in ")) << Shown("BossIncomingText");
    // The countdown's warning colour under the top bar, and no boss on the field yet.
    const int band = countdown->height / 9;
    EXPECT_GT(Count(*countdown, band, band * 3 / 2, 255, 115, 89, 30), 300) << "the countdown text";
    EXPECT_LT(Count(*countdown, 0, countdown->height, BOSS_MARK[0], BOSS_MARK[1], BOSS_MARK[2], 6), 100);

    ASSERT_TRUE(RunUntil([&] { return Levels() && Levels()->IsBossLevel(); }, 40.0));
    RunUntil([] { return false; }, 1.0);
    const auto boss = Screenshot("boss.png");
    ASSERT_TRUE(boss) << dir;
    EXPECT_FALSE(engine::IsShown(Engine(), "BossIncomingText"));
    // The first boss's grey mark fills a disc many times a common unit's.
    EXPECT_GT(Count(*boss, 0, boss->height, BOSS_MARK[0], BOSS_MARK[1], BOSS_MARK[2], 6), 800) << "the boss";
    EXPECT_LT(Count(*boss, band, band * 3 / 2, 255, 115, 89, 30), 50) << "the countdown is gone";
}

}  // namespace
