#pragma once

#include <filesystem>
#include <functional>

namespace engine {
class Engine;
}

namespace render {

// Where the size the player gave the window is kept, in points, in the engine's stored preferences.
inline constexpr const char* WINDOW_WIDTH_KEY = "window_width";
inline constexpr const char* WINDOW_HEIGHT_KEY = "window_height";

struct WindowedOptions {
    // The first-start size; a size the player chose and the preferences keep replaces it. Either is
    // shrunk to fit the display.
    int width = 540;
    int height = 960;
    double quitAfter = -1.0;  // game seconds; below 0 runs until the window is closed
    // When set: a PNG of the frame at quitAfter (the first frame without it), then the run ends.
    std::filesystem::path screenshotPath;
    // Real speed: frames paced by the display (at most 60 a second), the engine ticked by the real time
    // that passed (at most 0.1 s, so a stall does not jump the game). Otherwise the virtual clock's
    // fixed frame, as fast as the machine draws.
    bool realSpeed = true;
    bool softwareRenderer = false;
    std::filesystem::path dataDir;  // F12 screenshots go here
    // The window gained (true) or lost (false) the keyboard focus; the app pauses the battle.
    std::function<void(bool focused)> OnFocusChanged;
};

// Whether a window can be opened here.
bool DisplayAvailable();

// Runs `engine` in a window until it quits, the window closes or `quitAfter` passes. Sets the screen
// size the engine reports from the window. A resize by the player is stored in engine.Prefs() and
// saved when the loop ends. Returns the exit status: 0, or 1 when no window could be
// opened or an asked-for screenshot was not written.
int RunWindowed(engine::Engine& engine, const WindowedOptions& options);

}  // namespace render
