/*
 * Applies the launch settings and keeps a single registry of controllers alive across scene
 * changes. Awake sets up screen, log and random seed, then either claims the static Instance or
 * destroys its own object. RestartGame gives Instance up first, so that the starter scene's
 * registry can claim it.
 */
#include "shell/controller_manager.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "shell/launch_options.h"
#include "shell/scene_names.h"

namespace game {

LaunchOptions& LaunchOptions::Current() {
    static LaunchOptions options;
    return options;
}

// A 1170x2532 screen gives 877x1899, as 877.5 loses its fraction; 999 wide stays as it is.
Resolution LaunchResolution(int screenWidth, int screenHeight) {
    if (screenWidth >= 1000) {
        return {static_cast<int>(screenWidth * 0.75), static_cast<int>(screenHeight * 0.75)};
    }
    return {screenWidth, screenHeight};
}

void ControllerManager::Awake() {
    const LaunchOptions& options = LaunchOptions::Current();
    auto& screen = engine::Screen::Settings();
    screen.runInBackground = false;
    engine::Log::SetDebugEnabled(options.verbose);
    screen.targetFrameRate = 60;
    screen.neverSleep = true;
    screen.multiTouch = false;
    // Presence decides, not value, so a seed of 0 is honoured.
    engine::Random::InitState(
        options.seed ? *options.seed : static_cast<std::uint64_t>(engine::Clock::LocalMillisecondPart()));
    const Resolution resolution = LaunchResolution(screen.width, screen.height);
    // Width alone tells whether anything was reduced, since both sides shrink together.
    if (resolution.width != screen.width)
        engine::Screen::SetResolution(resolution.width, resolution.height, true);

    if (Instance == nullptr) {
        Instance = this;
        Object().Owner().DontDestroyOnLoad(&Object());
    } else {
        engine::Log::Error("ControllerManager already exist!");
        // A second set of controllers would save the same record twice; only the first one serves.
        Object().Owner().Destroy(&Object());
    }
}

void ControllerManager::OnDestroy() {
    // A rejected duplicate, or a registry already replaced in a restart, must not clear another's
    // claim.
    if (Instance == this) Instance = nullptr;
}

void ControllerManager::RestartGame() {
    ControllerManager* registry = Instance;
    Instance = nullptr;
    auto& engine = engine::Engine::Current();
    engine.Scenes().LoadScene(STARTER_SCENE);
    if (registry) engine.Destroy(&registry->Object());
}

}  // namespace game
