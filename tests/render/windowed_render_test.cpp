// The one test that opens a real window. It needs a display: run it under a virtual X server
// (xvfb-run -a); without DISPLAY it is skipped, unless BRASSMOOR_REQUIRE_DISPLAY is set, which turns
// a missing display into a failure so a wrapped run cannot pass by skipping.
#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/screen.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/world_draw_list.h"
#include "png_reader.h"
#include "render/palette.h"
#include "render/windowed_loop.h"

namespace {

std::uint32_t Rgb(engine::Color c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return (ch(c.r) << 24) | (ch(c.g) << 16) | (ch(c.b) << 8) | 0xFFu;
}

// Channels within a step or two: renderers round differently.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift = 8; shift <= 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

// Why no window can be opened here, or nothing when one can.
std::optional<std::string> NoDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "no DISPLAY: run under xvfb-run -a to draw into a virtual X server";
    if (!render::DisplayAvailable()) return std::string("DISPLAY=") + display + " cannot be opened";
    return std::nullopt;
}

bool DisplayRequired() {
    return std::getenv("BRASSMOOR_REQUIRE_DISPLAY") != nullptr;
}

TEST(WindowedRender, DrawsTheWorldAndACanvasIntoTheScreenshot) {
    if (const auto why = NoDisplay()) {
        if (DisplayRequired()) FAIL() << "BRASSMOOR_REQUIRE_DISPLAY is set but " << *why;
        GTEST_SKIP() << *why;
    }

    engine::Engine engine(engine::EngineConfig{false});
    engine::InstallInput(engine);
    engine::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::UiCanvas>();
    // A green panel over the lower half of the canvas with a white label on it.
    const engine::Color green{0.2f, 0.6f, 0.3f, 1.0f};
    engine::GameObject* panel = engine.CreateObject("Panel", canvas);
    auto* rect = panel->AddComponent<engine::UiRect>();
    rect->AnchorMin = {0.0f, 0.0f};
    rect->AnchorMax = {1.0f, 0.5f};
    rect->SizeDelta = {};
    panel->AddComponent<engine::UiImage>()->Color = green;
    engine::GameObject* label = engine.CreateObject("Label", panel);
    auto* labelRect = label->AddComponent<engine::UiRect>();
    labelRect->AnchorMin = {0.0f, 0.75f};
    labelRect->AnchorMax = {1.0f, 1.0f};
    labelRect->SizeDelta = {};
    auto* text = label->AddComponent<engine::UiText>();
    text->Text = "<b>HELLO</b>";
    text->FontSize = 200.0f;
    // The world shows through the empty upper half: a red disc in the middle of it.
    const engine::Color red{0.9f, 0.1f, 0.1f, 1.0f};
    auto& world = engine.Service<engine::WorldDrawList>();
    world.Camera = {{0.0f, 0.0f}, 20.0f};
    world.AddCircle({0.0f, 5.0f}, 2.0f, red);

    // Per process: test runs of other checkouts on the machine use the same temporary directory.
    const auto path = std::filesystem::temp_directory_path() /
                      ("brassmoor_windowed_test_" + std::to_string(::getpid())) / "frame.png";
    std::filesystem::remove_all(path.parent_path());
    render::WindowedOptions options;
    options.width = 400;  // wider than the canvas's shape: bars left and right
    options.height = 400;
    options.softwareRenderer = true;
    options.realSpeed = false;
    options.quitAfter = 0.1;
    options.screenshotPath = path;
    ASSERT_EQ(render::RunWindowed(engine, options), 0);
    EXPECT_EQ(engine::Screen::Settings().width, 400);
    EXPECT_FALSE(engine.Draw) << "the loop puts the engine's draw hook back";
    EXPECT_GE(engine::Time::GameTime(), 0.1 - 1e-9);

    const auto png = test::ReadStoredPng(path.string());
    ASSERT_TRUE(png) << path;
    ASSERT_EQ(png->width, 400);
    ASSERT_EQ(png->height, 400);
    // The canvas is 1080x1920 scaled by 400/1920: 225 pixels wide, from x 87.5 to 312.5.
    EXPECT_TRUE(Near(png->Pixel(20, 200), Rgb(render::palette::BACKGROUND)))
        << std::hex << png->Pixel(20, 200);
    EXPECT_TRUE(Near(png->Pixel(200, 380), Rgb(green))) << std::hex << png->Pixel(200, 380);
    // World y 5 of a view 20 high is a quarter of the height above the centre.
    EXPECT_TRUE(Near(png->Pixel(200, 100), Rgb(red))) << std::hex << png->Pixel(200, 100);
    // The label covers canvas y 720..960, pixels 200..250: some of them are white glyphs.
    int light = 0;
    for (int y = 200; y < 250; ++y) {
        for (int x = 90; x < 310; ++x) light += Near(png->Pixel(x, y), 0xFFFFFFFFu, 10) ? 1 : 0;
    }
    EXPECT_GT(light, 200);
    std::filesystem::remove_all(path.parent_path());
}

// Drags the window to another size on its second frame, as the player would.
class PlayerResizes : public engine::Component {
public:
    int Width = 0;
    int Height = 0;

    void Update() override {
        if (++frames_ != 2) return;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESIZED;
        e.window.data1 = Width;
        e.window.data2 = Height;
        SDL_PushEvent(&e);
    }

private:
    int frames_ = 0;
};

TEST(WindowedRender, FitsTheDisplayAndOpensNextTimeAtTheSizeThePlayerChose) {
    if (const auto why = NoDisplay()) {
        if (DisplayRequired()) FAIL() << "BRASSMOOR_REQUIRE_DISPLAY is set but " << *why;
        GTEST_SKIP() << *why;
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    engine::Engine engine(engine::EngineConfig{false});
    engine::InstallInput(engine);
    engine.CreateObject("Player")->AddComponentWith<PlayerResizes>([](PlayerResizes& p) {
        p.Width = 500;
        p.Height = 900;
    });
    render::WindowedOptions options;
    // Taller than any display the test runs on: it must shrink and keep its shape.
    options.width = 1000;
    options.height = usable.h * 2;
    options.softwareRenderer = true;
    options.realSpeed = false;
    options.quitAfter = 0.1;
    {
        engine::LogCapture log;
        ASSERT_EQ(render::RunWindowed(engine, options), 0);
        const int height = usable.h, width = 1000 / 2;
        EXPECT_EQ(engine::Screen::Settings().height, height);
        EXPECT_EQ(engine::Screen::Settings().width, width);
        const std::string placed = fmt::format("Window {}x{} at ({}, {})", width, height,
                                               usable.x + (usable.w - width) / 2, usable.y);
        EXPECT_EQ(log.Count(placed), 1) << "wanted: " << placed;
    }
    EXPECT_EQ(engine.Prefs().GetInt(render::WINDOW_WIDTH_KEY), 500);
    EXPECT_EQ(engine.Prefs().GetInt(render::WINDOW_HEIGHT_KEY), 900);

    // The next start takes the player's size over the first-start one.
    options.quitAfter = engine::Time::GameTime() + 0.1;
    ASSERT_EQ(render::RunWindowed(engine, options), 0);
    EXPECT_EQ(engine::Screen::Settings().width, 500);
    EXPECT_EQ(engine::Screen::Settings().height, 900);
}

}  // namespace
