#pragma once

#include <memory>
#include <ostream>

#include "app/launch_options.h"
#include "engine/engine.h"

namespace game {

// One run of the game: the engine, the player's data directory, the content, the scenes. The front end
// (window or headless loop) drives its frames.
class GameApp {
public:
    explicit GameApp(LaunchOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::Engine& Engine() { return *engine_; }

    // Opens the stored preferences and settings, loads the content, registers the scenes and loads the
    // starter scene. False when the content is broken: the game does not start then.
    bool Boot();
    // Runs the virtual clock as fast as the CPU allows until `quitAfter` seconds of game time have
    // passed, writing every scene change with its game time to `out`. Returns the exit status.
    int RunHeadless(double quitAfter, std::ostream& out);
    // The window lost or regained the focus: a battle in progress pauses and resumes with it.
    void OnFocusChanged(bool focused);

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::Subscription sceneChangeStarted_;
    engine::Subscription sceneChanged_;
    bool pausedByFocus_ = false;
};

// The default data directory: $XDG_DATA_HOME/brassmoor, else ~/.local/share/brassmoor.
std::filesystem::path DefaultDataDir();

}  // namespace game
