#pragma once

#include <memory>
#include <ostream>

#include "engine/engine.h"
#include "shell/launch_options.h"

namespace game {

// What the autoplay bot plays: its ordinary runs, then entries into the events open today, then
// tournament runs ended at a wave cap. Without meta spending it leaves the workshop and cards alone.
struct AutoplayPlan {
    int Runs = 1;
    bool MetaSpending = true;
    int EventRuns = 0;
    int TournamentRuns = 0;
    int TournamentWaveCap = 10;
};

// One run of the game: the engine, the player's data directory, the content, the scenes. The front end
// (window or headless loop) drives its frames.
class GameApp {
public:
    // In the data directory: the signed-in account and its refresh token, readable by the player only.
    static constexpr const char* SESSION_FILE = "session.json";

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
    // Lets the autoplay bot play its plan; each run's line and the summary go to `out`, and the engine
    // is asked to quit once the bot is done. Call after Boot and before the front end runs the frames.
    void StartAutoplay(const AutoplayPlan& plan, std::ostream& out);
    // Headless autoplay: the virtual clock runs until the bot has played its runs or `quitAfter` seconds
    // of game time have passed (below 0: no limit). Returns the exit status.
    int RunAutoplayHeadless(double quitAfter);
    // The window lost or regained the focus: a battle in progress pauses and resumes with it, and on
    // leaving everything is written.
    void OnFocusChanged(bool focused);
    // Writes the player record and the whole stored-preferences store to disk now, whatever the flush
    // throttles would wait for.
    void SaveEverything();
    // The end of every orderly run (a closed window, --quit-after, the bot done, SIGINT or SIGTERM):
    // writes everything and passes `status` on as the exit status.
    int Finish(int status);

private:
    // One frame of a headless run, after the backend's answers in flight have come.
    void StepHeadless();

    std::unique_ptr<engine::Engine> engine_;
    engine::Subscription sceneChangeStarted_;
    engine::Subscription sceneChanged_;
    bool pausedByFocus_ = false;
};

// The default data directory: $XDG_DATA_HOME/brassmoor, else ~/.local/share/brassmoor.
std::filesystem::path DefaultDataDir();

}  // namespace game
