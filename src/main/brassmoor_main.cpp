// The game's executable: parses the command line, then runs the game in a window, headless, or one of
// its tools (the save inspector, the difficulty table converter).
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>

#include "app/data_dir_lock.h"
#include "app/game_app.h"
#include "app/quit_signal.h"
#include "app/save_inspector.h"
#include "backend/default_data_dir.h"
#include "battle/difficulity.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "main/embedded_backend.h"
#include "platform/build_secrets.h"
#include "render/windowed_loop.h"

#ifndef BRASSMOOR_CONTENT_DIR
#define BRASSMOOR_CONTENT_DIR "data"
#endif

namespace {

// Headless runs are always finite: without --quit-after they stop after a minute of game time.
constexpr double DEFAULT_HEADLESS_SECONDS = 60.0;

// `brassmoor save show|reset --yes|restore FILE [--data-dir DIR]`: the save inspector for players and
// support.
int RunSaveTool(int argc, char** argv) {
    std::vector<std::string> args;
    std::filesystem::path data = game::DefaultDataDir();
    std::filesystem::path content = BRASSMOOR_CONTENT_DIR;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" || arg == "--content-dir") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brassmoor: %s needs a directory\n", arg.c_str());
                return 2;
            }
            (arg == "--data-dir" ? data : content) = argv[++i];
        } else {
            args.push_back(arg);
        }
    }
    // The record's hash uses this build's secrets, as the game does.
    platform::BuildSecrets::Load(content / "secrets.json");
    // On other secrets than the build's the tool would call every good record tampered.
    if (std::string why; !platform::BuildSecrets::MayStart(why)) {
        std::fprintf(stderr, "brassmoor: %s\n", why.c_str());
        return 2;
    }
    return game::RunSaveCommand(args, data, std::cout, std::cerr);
}

// A directory of its own under the system's temporary directory, removed with everything in it.
struct TemporaryDirectory {
    std::filesystem::path path;
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brassmoor-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
};

// Whether a file can be created at `file`, tried by creating it; what stands in the way otherwise.
bool CanWrite(const std::filesystem::path& file, std::string& why) {
    const bool existed = std::filesystem::exists(file);
    std::FILE* probe = std::fopen(file.c_str(), "ab");
    if (probe == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(probe);
    if (!existed) std::filesystem::remove(file);
    return true;
}

// `brassmoor tools difficulty-csv FILE`: the authoring tools.
int RunTools(int argc, char** argv) {
    const std::string usage = "usage: brassmoor tools difficulty-csv FILE";
    if (argc == 4 && std::string(argv[2]) == "difficulty-csv")
        return game::Difficulity::RunCsvTool(argv[3], std::cout, std::cerr);
    std::fprintf(stderr, "brassmoor: %s\n", usage.c_str());
    return 2;
}

// Tells whoever sent a signal that the game heard it and ended in order.
int Stopped(int status) {
    if (const int signal = game::QuitSignalReceived())
        std::fprintf(stderr, "brassmoor: stopped by signal %d; everything is saved\n", signal);
    return status;
}

// "2027-01-06T12:00:00Z" as a point in time; nothing for any other text or an impossible date.
std::optional<engine::Clock::TimePoint> ParseUtcTime(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})Z)")))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))},
                              day{static_cast<unsigned>(std::stoi(m[3]))}};
    const int hour = std::stoi(m[4]), minute = std::stoi(m[5]), second = std::stoi(m[6]);
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "save") return RunSaveTool(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "tools") return RunTools(argc, argv);
    CLI::App cli{"Brassmoor: an army of bouncing balls with spinning weapons."};
    cli.fallthrough();
    bool headless = false;
    bool verbose = false;
    double quitAfter = -1.0;
    std::string dataDir;
    std::string contentDir = BRASSMOOR_CONTENT_DIR;
    std::string screenshot;
    std::optional<std::uint64_t> seed;
    int autoplay = 0;
    cli.add_flag("--headless", headless,
                 "Run without a window on a virtual clock, as fast as the CPU allows");
    cli.add_option("--quit-after", quitAfter, "End the run after SECONDS of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Where the player's data lives (default $XDG_DATA_HOME/brassmoor)");
    cli.add_option("--content-dir", contentDir, "Where the game's authored content lives")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    cli.add_option("--screenshot", screenshot,
                   "Write a PNG of the window at --quit-after SECONDS (else the first frame), then exit");
    cli.add_option("--autoplay", autoplay,
                   "Let the bot play N runs as a player would, printing one line per run and a summary; "
                   "without --data-dir it plays a fresh player each time")
        ->check(CLI::PositiveNumber);
    std::string metaSpending = "on";
    cli.add_option("--meta-spending", metaSpending,
                   "Whether the bot spends crowns and gems on the workshop and cards between runs (on, off)")
        ->check(CLI::IsMember({"on", "off"}));
    int eventRuns = 0;
    cli.add_option("--event-runs", eventRuns,
                   "After its runs the bot enters the dungeon or boss event open today, up to N times "
                   "(free entries and owned tickets only)")
        ->check(CLI::NonNegativeNumber);
    int tournamentRuns = 0;
    cli.add_option("--tournament-runs", tournamentRuns,
                   "After its runs the bot signs up, joins the tournament and plays N tournament runs")
        ->check(CLI::NonNegativeNumber);
    int waveCap = 10;
    cli.add_option("--tournament-wave-cap", waveCap, "The wave at which the bot ends a tournament run")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--verbose", verbose, "Keep the debug log on");
    std::string backendUrl;
    cli.add_option("--backend", backendUrl,
                   "The backend's address, e.g. http://127.0.0.1:8080/ (default: one started inside the game "
                   "on loopback, its storage shared by every data directory of this user)");
    bool offline = false;
    cli.add_flag("--offline", offline, "Run without a backend: every online request fails at once");
    std::string clock;
    cli.add_option("--clock", clock,
                   "Start the game's clock at this UTC time, YYYY-MM-DDTHH:MM:SSZ; it runs on from there "
                   "(the embedded backend follows it)")
        ->check([](const std::string& text) {
            return ParseUtcTime(text) ? std::string() : std::string("give the time as YYYY-MM-DDTHH:MM:SSZ");
        });
    bool debug = false;
    cli.add_flag("--debug", debug,
                 "Turn on the developers' shortcut keys: G adds gold, E raises the episode, T completes the "
                 "reached tiers, M leaves a battle for the menu");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "brassmoor: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }

    // Before anything reads the date: joining windows, daily resets and the backend's clock follow it.
    if (!clock.empty()) engine::Clock::Advance(*ParseUtcTime(clock) - engine::Clock::UtcNow());

    // The bot starts from a fresh player unless it is told whose data to play, so that a seed repeats.
    std::optional<TemporaryDirectory> freshPlayer;
    if (autoplay > 0 && dataDir.empty()) {
        freshPlayer.emplace();
        if (freshPlayer->path.empty()) {
            std::fprintf(stderr, "brassmoor: cannot make a temporary directory for the bot's player: %s\n",
                         std::strerror(errno));
            return 2;
        }
    }
    const std::filesystem::path data = freshPlayer       ? freshPlayer->path
                                       : dataDir.empty() ? game::DefaultDataDir()
                                                         : std::filesystem::path(dataDir);
    if (!screenshot.empty()) {
        std::string why;
        if (!CanWrite(screenshot, why)) {
            std::fprintf(stderr, "brassmoor: cannot write the screenshot to %s: %s\n", screenshot.c_str(),
                         why.c_str());
            return 2;
        }
    }

    if (headless && !screenshot.empty()) {
        std::fprintf(stderr, "brassmoor: --screenshot needs a window\nRun with --help for the options.\n");
        return 2;
    }
    const bool windowed = !headless && render::DisplayAvailable();
    if (!headless && !windowed) engine::Log::Warning("No display for a window; running headless");

    // One game per data directory, until main returns: a second one would overwrite what this one saves.
    const game::DataDirLock lock = game::DataDirLock::Take(data);
    if (lock.Result() == game::DataDirLock::Outcome::HeldByAnother) {
        std::fprintf(stderr, "brassmoor: %s; close that game first\n", lock.Refusal().c_str());
        return 2;
    }
    if (!lock.Taken()) engine::Log::Warning("{}; starting without it", lock.Refusal());

    if (offline && !backendUrl.empty()) {
        std::fprintf(stderr, "brassmoor: --offline and --backend exclude each other\n");
        return 2;
    }
    if (!backendUrl.empty() && !backendUrl.starts_with("http://") && !backendUrl.starts_with("https://")) {
        std::fprintf(stderr, "brassmoor: --backend %s: give an http:// or https:// address\n",
                     backendUrl.c_str());
        return 2;
    }
    if (!backendUrl.empty() && !backendUrl.ends_with('/')) backendUrl += '/';
    // Without an address the game brings its own backend. A fresh player of the bot gets a fresh cloud
    // too, so that a seed repeats.
    std::unique_ptr<game::EmbeddedBackend> embedded;
    if (!offline && backendUrl.empty()) {
        const std::filesystem::path storage =
            freshPlayer ? freshPlayer->path / "backend" : backend::DefaultDataDir();
        std::string why;
        embedded = game::EmbeddedBackend::Start(storage, contentDir, why);
        if (embedded) {
            backendUrl = embedded->BaseUrl();
        } else {
            engine::Log::Warning("The built-in backend could not start ({}); running offline", why);
        }
    }

    game::LaunchOptions options;
    options.headless = !windowed;
    options.verbose = verbose;
    options.debug = debug;
    options.seed = seed;
    options.dataDir = data;
    options.contentDir = contentDir;
    options.backendUrl = backendUrl;
    game::InstallQuitSignalHandlers();
    game::GameApp app(options);
    if (!app.Boot()) return 1;
    if (autoplay > 0) {
        app.StartAutoplay({.Runs = autoplay,
                           .MetaSpending = metaSpending == "on",
                           .EventRuns = eventRuns,
                           .TournamentRuns = tournamentRuns,
                           .TournamentWaveCap = waveCap},
                          std::cout);
    }
    if (windowed) {
        render::WindowedOptions window;
        window.quitAfter = quitAfter;
        window.screenshotPath = screenshot;
        window.realSpeed = screenshot.empty();  // screenshots are taken on the exact virtual clock
        window.dataDir = data;
        window.OnFocusChanged = [&app](bool focused) { app.OnFocusChanged(focused); };
        return Stopped(app.Finish(render::RunWindowed(app.Engine(), window)));
    }
    if (autoplay > 0) return Stopped(app.Finish(app.RunAutoplayHeadless(quitAfter)));
    return Stopped(
        app.Finish(app.RunHeadless(quitAfter >= 0.0 ? quitAfter : DEFAULT_HEADLESS_SECONDS, std::cout)));
}
