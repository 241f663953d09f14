/*
 * Runs the engine inside a window: it opens the window, hooks drawing into the engine, then loops
 * over pending events, one engine step and the exit checks. The quit and screenshot keys only set
 * flags, which the loop and the draw hook act on later. The hook draws, reads pixels back when a
 * screenshot is due, and presents, in that order. It captures locals of RunWindowed by reference,
 * so it must be gone before they are.
 */
#include "render/windowed_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "render/input_bridge.h"
#include "render/renderer.h"
#include "render/sdl_audio_sink.h"
#include "render/window.h"

namespace render {
namespace {

// A stall of 2 s reaches the game as 0.1 s; the other 1.9 s are dropped, not caught up later.
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr double MIN_FRAME_SECONDS = 1.0 / 60.0;

void UpdateScreen(const Window& window) {
    const engine::Vec2 size = window.PixelSize();
    engine::Screen::Settings().width = static_cast<int>(size.x);
    engine::Screen::Settings().height = static_cast<int>(size.y);
}

// The stamp is exact to the second, so a second shot within it gets "-2", the next "-3". With an
// error code, exists returns false on failure instead of throwing, which also ends the search.
std::filesystem::path ScreenshotName(const std::filesystem::path& dir) {
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::Clock::LocalNow());
    std::tm parts{};
    gmtime_r(&now, &parts);  // LocalNow already carries the offset
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::filesystem::path path = dir / fmt::format("screenshot-{}.png", stamp);
    std::error_code error;
    for (int n = 2; std::filesystem::exists(path, error); ++n) {
        path = dir / fmt::format("screenshot-{}-{}.png", stamp, n);
    }
    return path;
}

// Puts back the engine's draw hook when the loop ends, however it ends.
class DrawHookGuard {
public:
    // Moving the hook out leaves engine.Draw unspecified, so a new one must be assigned before the
    // engine draws again.
    explicit DrawHookGuard(engine::Engine& engine) : engine_(engine), saved_(std::move(engine.Draw)) {}
    ~DrawHookGuard() { engine_.Draw = std::move(saved_); }
    DrawHookGuard(const DrawHookGuard&) = delete;
    DrawHookGuard& operator=(const DrawHookGuard&) = delete;

private:
    engine::Engine& engine_;
    std::function<void()> saved_;
};

// The size the player chose last time, when the preferences hold a usable one.
void ApplyRememberedSize(const engine::Preferences& prefs, WindowConfig& config) {
    const int width = prefs.GetInt(WINDOW_WIDTH_KEY, 0);
    const int height = prefs.GetInt(WINDOW_HEIGHT_KEY, 0);
    // A missing key reads as 0, so one absent side discards both and the configured size stays.
    if (width <= 0 || height <= 0) return;
    config.width = width;
    config.height = height;
}

}  // namespace

// SDL counts the starts of a subsystem, so the quit here undoes only this probe and leaves video
// running for a window that is already open.
bool DisplayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunWindowed(engine::Engine& engine, const WindowedOptions& options) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.softwareRenderer = options.softwareRenderer;
    // Waiting for the display would hold a virtual-clock run down to the refresh rate.
    config.vsync = options.realSpeed;
    // Comes after the options are copied, so that a remembered size wins, and before Open, which
    // fits whichever size is left.
    ApplyRememberedSize(engine.Prefs(), config);
    std::unique_ptr<Window> window = Window::Open(config);
    if (!window) return 1;
    Renderer renderer(*window);
    // Sound plays through the device while the window is open; headless runs stay silent.
    ScopedSdlAudio audio(engine);
    UpdateScreen(*window);

    const bool timed = options.quitAfter >= 0.0;
    const bool wantsShot = !options.screenshotPath.empty();
    bool closed = false;
    bool shotTaken = false;
    bool shotFailed = false;
    bool f12Pending = false;
    bool sizeChosen = false;

    InputBridge input;
    input.OnFocusChanged = options.OnFocusChanged;
    input.OnQuit = [&] { closed = true; };
    input.OnScreenshotKey = [&] { f12Pending = true; };

    // Summed frame times can end a hair below quitAfter; the 1e-9 saves an extra frame then.
    auto due = [&] { return timed && engine::Time::GameTime() + 1e-9 >= options.quitAfter; };

    // Declared after the window and renderer, so it is destroyed first and the hook never outlives
    // what it captures.
    DrawHookGuard guard(engine);
    engine.Draw = [&] {
        renderer.DrawFrame(engine);
        // Read back before presenting: after it the back buffer's contents are undefined.
        if (wantsShot && !shotTaken && (due() || !timed)) {
            // Set before saving, so a failed save is not retried: the run still ends, with status
            // 1 through shotFailed.
            shotTaken = true;
            if (window->SaveScreenshot(options.screenshotPath)) {
                engine::Log::Info("Screenshot written to {}", options.screenshotPath.string());
            } else {
                shotFailed = true;
            }
        }
        if (f12Pending) {
            f12Pending = false;
            const std::filesystem::path path =
                ScreenshotName(options.dataDir.empty() ? "." : options.dataDir);
            if (window->SaveScreenshot(path)) engine::Log::Info("Screenshot written to {}", path.string());
        }
        renderer.Present();
    };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // At least one frame, so a screenshot at time 0 shows the first frame.
    do {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // SIZE_CHANGED follows any change of size, RESIZED only those from outside the
            // program, so the screen size follows the first and the preferences the second.
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateScreen(*window);
            }
            // Some platforms report the size the window opened with as a resize too: only another size
            // is the player's.
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED) {
                const int w = event.window.data1, h = event.window.data2;
                const WindowRect& placed = window->Placement();
                // Once a size was chosen, the opening size counts as well: opened at 540 x 960,
                // dragged to 600 x 1000 and back, the window stores 540 x 960.
                if (w > 0 && h > 0 && (w != placed.width || h != placed.height || sizeChosen)) {
                    engine.Prefs().SetInt(WINDOW_WIDTH_KEY, w);
                    engine.Prefs().SetInt(WINDOW_HEIGHT_KEY, h);
                    sizeChosen = true;
                }
            }
            // The sizes are read anew for each event, as a resize earlier in the same batch
            // changes how positions map to pixels.
            input.Handle(event, engine, window->PixelSize(), window->PixelsPerPoint());
        }
        input.FlushMotion();
        if (closed) break;

        if (options.realSpeed) {
            const auto now = Clock::now();
            const double real = std::chrono::duration<double>(now - last).count();
            last = now;
            engine.Tick(std::min(real, MAX_FRAME_SECONDS));
            // Pace the frame ourselves too: vsync is not honoured everywhere (virtual X servers).
            const double spent = std::chrono::duration<double>(Clock::now() - now).count();
            // A frame that took 6 ms leaves 10.67 ms, cut to a sleep of 10 whole milliseconds.
            if (spent < MIN_FRAME_SECONDS)
                SDL_Delay(static_cast<Uint32>((MIN_FRAME_SECONDS - spent) * 1000.0));
        } else {
            engine.Step();
        }
        // Without quitAfter due() stays false, so this is what ends a screenshot run.
        if (wantsShot && shotTaken) break;
    } while (!engine.QuitRequested() && !due());

    // Dragging an edge can send many resize events; the values are updated on each but written out
    // once.
    if (sizeChosen) engine.Prefs().Save();
    // Reached when the window is closed or the engine quits before quitAfter.
    if (wantsShot && !shotTaken) {
        engine::Log::Warning("The run ended before the screenshot {} was taken",
                             options.screenshotPath.string());
        return 1;
    }
    return shotFailed ? 1 : 0;
}

}  // namespace render
