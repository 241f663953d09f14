// The game's executable: parses the command line and runs the game headless or (once the desktop front
// end lands) in a window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "engine/log.h"

#ifndef BRASSMOOR_CONTENT_DIR
#define BRASSMOOR_CONTENT_DIR "data"
#endif

int main(int argc, char** argv) {
    CLI::App cli{"Brassmoor: an army of bouncing balls with spinning weapons."};
    bool headless = false;
    bool verbose = false;
    double quitAfter = -1.0;
    std::string dataDir;
    std::string contentDir = BRASSMOOR_CONTENT_DIR;
    std::optional<std::uint64_t> seed;
    cli.add_flag("--headless", headless,
                 "Run without a window on a virtual clock, as fast as the CPU allows");
    cli.add_option("--quit-after", quitAfter, "End the run after SECONDS of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Where the player's data lives (default $XDG_DATA_HOME/brassmoor)");
    cli.add_option("--content-dir", contentDir, "Where the game's authored content lives")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", seed, "Seed of the random generator (default: from the clock)");
    cli.add_flag("--verbose", verbose, "Keep the debug log on");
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

    game::LaunchOptions options;
    options.headless = headless;
    options.verbose = verbose;
    options.seed = seed;
    options.dataDir = dataDir.empty() ? game::DefaultDataDir() : std::filesystem::path(dataDir);
    options.contentDir = contentDir;

    if (!headless) {
        engine::Log::Warning("The desktop window is not available in this build yet; running headless");
    }
    // Headless runs are always finite: without --quit-after they stop after a minute of game time.
    constexpr double DEFAULT_HEADLESS_SECONDS = 60.0;
    game::GameApp app(options);
    if (!app.Boot()) return 1;
    return app.RunHeadless(quitAfter >= 0.0 ? quitAfter : DEFAULT_HEADLESS_SECONDS, std::cout);
}
