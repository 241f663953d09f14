#pragma once

// The whole game booted from its content, drawn into a window under the virtual X server when a test
// asks for a screenshot. Without a display the test is skipped, unless BRASSMOOR_REQUIRE_DISPLAY is set
// (the ctest entry that wraps the screenshot tests in xvfb-run sets it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "render/png_reader.h"
#include "render/windowed_loop.h"
#include "shell/launch_options.h"
#include "support/game_statics.h"

namespace app_test {

class WindowedGameTest : public ::testing::Test {
protected:
    // Boots a fresh player in a folder of its own named after `name`, and waits for the menu.
    void BootGame(const std::string& name, int seed) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || !render::DisplayAvailable()) {
            if (std::getenv("BRASSMOOR_REQUIRE_DISPLAY") != nullptr)
                FAIL() << "BRASSMOOR_REQUIRE_DISPLAY is set but no display can be opened";
            GTEST_SKIP() << "no display: run under xvfb-run -a";
        }
        test::ResetGameStatics();
        dir = std::filesystem::temp_directory_path() / ("brassmoor_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::LaunchOptions options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dir / "data";
        options.contentDir = BRASSMOOR_SOURCE_DIR "/data";
        app = std::make_unique<game::GameApp>(options);
        ASSERT_TRUE(app->Boot());
        ASSERT_TRUE(RunUntil([&] { return engine::CanPress(Engine(), "PlayButton"); }, 10.0));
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
    // The text of a shown element, or a note that it is not shown.
    std::string Shown(const std::string& name) {
        if (!engine::IsShown(Engine(), name)) return "<" + name + " not shown>";
        const engine::GameObject* object = engine::FindUi(Engine(), name);
        const auto* text = object ? object->GetComponent<engine::UiText>() : nullptr;
        return text ? text->Text : "<" + name + " has no text>";
    }
    // Draws the next frames into a window and reads back the PNG of the last.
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

}  // namespace app_test
