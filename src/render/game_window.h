#pragma once

// The game's entry into the window. Header only, on purpose: the render library draws engine objects
// and does not link the game; the executable that includes this links both.
#include "app/game_app.h"
#include "app/launch_options.h"
#include "render/windowed_loop.h"

namespace render {

// Runs a booted game in a window. F12 screenshots go to the player's data directory unless the options
// name another.
inline int RunWindowed(game::GameApp& app, const WindowedOptions& options) {
    WindowedOptions resolved = options;
    if (resolved.dataDir.empty()) resolved.dataDir = game::LaunchOptions::Current().dataDir;
    return RunWindowed(app.Engine(), resolved);
}

}  // namespace render
