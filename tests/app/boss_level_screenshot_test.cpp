// A boss run as the player sees it: the game draws into a window under the virtual X server, once while
// the countdown runs and once when the boss has arrived. Without a display it is skipped, unless
// BRASSMOOR_REQUIRE_DISPLAY is set (the ctest entry that wraps it in xvfb-run sets it).
#include <gtest/gtest.h>

#include <string>

#include "app/windowed_game_fixture.h"
#include "battle/game_controller.h"
#include "battle/level_controller.h"
#include "engine/ui/ui_query.h"
#include "render/png_reader.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace {

class BossLevelScreenshot : public app_test::WindowedGameTest {
protected:
    void SetUp() override { BootGame("boss_shot", 5); }
    game::LevelController* Levels() {
        game::GameController* game = game::GameController::Instance;
        return game ? game->LevelController : nullptr;
    }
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
