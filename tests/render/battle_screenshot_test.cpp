// A battle as the player sees it: the game itself runs in a window under the virtual X server, the bot
// starts a run, and the screenshot taken in the middle of the fight is checked.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "png_reader.h"
#include "render/windowed_loop.h"

namespace {

bool Near(std::uint32_t pixel, int r, int g, int b, int tolerance) {
    const int pr = static_cast<int>(pixel >> 24), pg = static_cast<int>((pixel >> 16) & 0xFF),
              pb = static_cast<int>((pixel >> 8) & 0xFF);
    return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance;
}

int Count(const test::DecodedPng& png, int y0, int y1, int r, int g, int b, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < png.width; ++x) count += Near(png.Pixel(x, y), r, g, b, tolerance) ? 1 : 0;
    }
    return count;
}

TEST(WindowedRender, ABattleScreenshotShowsBothSidesAndTheHud) {
    const bool required = std::getenv("BRASSMOOR_REQUIRE_DISPLAY") != nullptr;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !render::DisplayAvailable()) {
        if (required) FAIL() << "BRASSMOOR_REQUIRE_DISPLAY is set but no display can be opened";
        GTEST_SKIP() << "no display: run under xvfb-run -a";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("brassmoor_battle_shot_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shot = dir / "battle.png";
    // The menu comes at 6 s; the bot presses play and the fight is well under way by 20 s.
    const std::string command = std::string(BRASSMOOR_BINARY_DIR) +
                                "/brassmoor --autoplay 1 --seed 3 --data-dir '" + (dir / "data").string() +
                                "' --screenshot '" + shot.string() + "' --quit-after 20 > '" +
                                (dir / "log.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "see " << (dir / "log.txt");

    const auto png = test::ReadStoredPng(shot.string());
    ASSERT_TRUE(png) << shot;
    ASSERT_GT(png->width, 100);
    ASSERT_GT(png->height, 100);

    // Not blank: a picture of a battle has many colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < png->height; y += 3) {
        for (int x = 0; x < png->width; x += 3) colours.insert(png->Pixel(x, y));
    }
    EXPECT_GT(colours.size(), 50u);
    // The home side's tint and episode 1's enemy colour, each on whole balls.
    EXPECT_GT(Count(*png, 0, png->height, 98, 176, 255, 4), 40) << "home units";
    EXPECT_GT(Count(*png, 0, png->height, 0xE3, 0x5D, 0x5D, 4), 40) << "enemies";
    // The top bar carries the level and the gold in light text.
    EXPECT_GT(Count(*png, 0, png->height / 9, 255, 255, 255, 40), 50) << "the HUD's texts";
    std::filesystem::remove_all(dir);
}

}  // namespace
