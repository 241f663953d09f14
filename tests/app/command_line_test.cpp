/*
 * Runs the built game as a separate process and judges it from outside, by its exit status, its
 * merged output and the files it leaves behind. Most tests go through RunGame, which hands a shell
 * command to RunCommand and waits for its end; RunGameWithin does the same under a time limit, and
 * StartGame returns at once with a process id for tests that send signals. The fixture names a
 * private data directory per test, which the tests fill with broken files or let the game create.
 * The expected statuses follow one scheme: 0 for an orderly end, 1 for content the game cannot
 * start from, 2 for a request it refuses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct GameRun {
    int status;
    std::string output;
};

// Runs a shell command; its exit status (-1 when it did not exit) and what it wrote.
GameRun RunCommand(const std::string& command) {
    // A pipe that cannot be opened returns this -1 unchanged, which matches none of the statuses
    // the tests expect.
    GameRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than 4095 characters arrives in pieces, and the appends join them again.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // pclose waits for the shell and returns a wait status, not the exit code: on Linux an exit
    // with 2 arrives as 512, and WEXITSTATUS turns it back into 2. The loop above reads to the end
    // first, so the game never writes into a closed pipe.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Runs the built game with `arguments`; standard output and error together.
GameRun RunGame(const std::string& arguments) {
    // The arguments become part of a shell command, so a caller has to quote paths itself, as
    // DataDirArg does.
    return RunCommand(std::string(BRASSMOOR_BINARY_DIR) + "/brassmoor " + arguments + " 2>&1");
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does so
        // for the tests within one program.
        dataDir = std::filesystem::temp_directory_path() /
                  ("brassmoor_cli_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. The directory is not
        // created again here, so a test that puts files into it has to create it first.
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::string DataDirArg() const { return "--data-dir '" + dataDir.string() + "'"; }
    std::filesystem::path dataDir;
};

// Without an operator's file the fetch fails at once, and start-up goes on without waiting out the
// six seconds it gives a configuration that may still answer.
TEST_F(CommandLine, HeadlessRunReachesTheMenuAtOnceWithoutRemoteConfiguration) {
    const GameRun run = RunGame("--headless --quit-after 10 " + DataDirArg());
    EXPECT_EQ(run.status, 0) << run.output;
    // The time stamps are matched as text, so a start-up that reaches the menu even 0.01 s later
    // in the log fails here.
    EXPECT_NE(run.output.find("0.03 s  scene change: StarterScene -> MenuScene"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("0.53 s  scene loaded: MenuScene"), std::string::npos) << run.output;
    // The test never creates the data directory, so this also shows that the game makes it by
    // itself.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.db"));
}

TEST_F(CommandLine, BadArgumentsGetAMessageAndStatusTwo) {
    // The last value is well formed but names no real day, since February 2027 ends on the 28th;
    // checking the pattern alone would let it through.
    for (const char* args : {"--no-such-option", "--quit-after soon", "--seed -x", "--clock tomorrow",
                             "--clock 2027-02-30T10:00:00Z"}) {
        SCOPED_TRACE(args);
        const GameRun run = RunGame(std::string(args) + " --headless " + DataDirArg());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLine, CorruptPreferencesStartEmptyWithOneLogLine) {
    std::filesystem::create_directories(dataDir);
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the game starts.
    std::ofstream(dataDir / "preferences.db") << "this is not a database, just some bytes \x01\x02\x03";
    const GameRun run = RunGame("--headless --quit-after 7 " + DataDirArg());
    EXPECT_EQ(run.status, 0) << run.output;
    std::size_t warnings = 0;
    const std::string line = "Could not read preferences";
    // Each search resumes one character past the start of the last match, so the same line is not
    // found twice. Counting is needed because a plain find would also accept a repeated warning.
    for (auto at = run.output.find(line); at != std::string::npos; at = run.output.find(line, at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << run.output;
    EXPECT_NE(run.output.find("scene loaded: MenuScene"), std::string::npos) << run.output;
}

TEST_F(CommandLine, BrokenContentStopsTheGameNamingTheFile) {
    const auto content = dataDir / "content";
    // The copy below creates only the last directory of its target path, so the parent has to
    // exist before it.
    std::filesystem::create_directories(dataDir);
    // The damage is done to a copy, which keeps the content in the source tree intact for the
    // other tests.
    std::filesystem::copy(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data", content,
                          std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied file, so all that remains is an array cut off inside
    // its first object.
    std::ofstream(content / "catalogue" / "units.json") << "[{\"UnitId\": 0,";
    const GameRun run =
        RunGame("--headless --quit-after 7 --content-dir '" + content.string() + "' " + DataDirArg());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("units.json"), std::string::npos) << run.output;
    // Without a scene change in the log, the game stopped before it entered its first scene.
    EXPECT_EQ(run.output.find("scene change"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The lines the bot prints, without the log.
std::vector<std::string> BotLines(const std::string& output) {
    // Walks the output line by line. For "log\nrun 1: x\n" the start moves from 0 to 4 to 13,
    // which is the size and ends the loop, with "run 1: x" collected.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        const std::string line =
            output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only the beginning of a line counts, so "tournament run 1: ..." is not taken for a run
        // of the bot.
        if (line.starts_with("run ") || line.starts_with("summary:")) lines.push_back(line);
        // Needed for a last line without a line break: npos + 1 wraps round to 0, and the loop
        // would start over from the first line for ever.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TEST_F(CommandLine, TheBotPlaysItsRunsAndASeedRepeatsThemLineForLine) {
    const GameRun first = RunGame("--headless --autoplay 2 --seed 1");
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<std::string> lines = BotLines(first.output);
    // Two runs and the summary make three lines. The check has to end the test on failure, because
    // the lines are indexed next.
    ASSERT_EQ(lines.size(), 3u) << first.output;
    EXPECT_TRUE(lines[0].starts_with("run 1: episode 1, level ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("run 2: episode ")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("summary: 2 runs, best episode ")) << lines[2];
    // A fresh player each time: the same seed gives the same runs.
    const GameRun second = RunGame("--headless --autoplay 2 --seed 1");
    EXPECT_EQ(BotLines(second.output), lines);
}

// On a joining day the bot, with a fresh player and a fresh cloud, plays its way past episode 4, signs
// up, names itself, joins and plays a tournament run, and reads its wave back from the leaderboard.
TEST_F(CommandLine, TheBotEntersATournamentAndItsBestWaveReachesTheLeaderboard) {
    // Two tournament runs are asked for, but the entry covers only one. The output therefore has
    // to report one run and that no entry is left, and the cap of 10 is the wave that the run and
    // the leaderboard both show.
    const GameRun run = RunGame(
        "--headless --autoplay 5 --seed 1 --clock 2026-12-30T12:00:00Z --tournament-runs 2 "
        "--tournament-wave-cap 10");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tournament run 1: wave 10, best wave 10\n"), std::string::npos) << run.output;
    // The free entry is spent; tickets come from adverts and the store.
    EXPECT_NE(run.output.find("tournament: no entry left"), std::string::npos) << run.output;
    const std::regex board(R"(tournament: 1 runs, best wave 10; leaderboard: place (\d+) of (\d+), wave 10\n)");
    std::smatch found;
    // Has to hold before the captures are read, since std::stoi throws on an empty one. found[1]
    // is the place and found[2] the size of the group.
    ASSERT_TRUE(std::regex_search(run.output, found, board)) << run.output;
    EXPECT_GE(std::stoi(found[2]), 2) << "rivals share the group";
    EXPECT_NE(run.output.find("summary: 5 runs, best episode 5"), std::string::npos) << run.output;
}

TEST_F(CommandLine, ABadBotOptionOrAnUnwritableScreenshotGetsAMessageAndStatusTwo) {
    struct Case {
        std::string args;
        std::string message;
    };
    // Each message is only the part that must appear in the output, mostly the name of the refused
    // option. Zero is refused like a negative number for --autoplay and for the wave cap, and the
    // --offline case joins two options that are refused together.
    const Case cases[] = {
        {"--autoplay -1", "--autoplay"},
        {"--autoplay 0", "--autoplay"},
        {"--autoplay many", "--autoplay"},
        {"--autoplay 1 --meta-spending maybe", "--meta-spending"},
        {"--autoplay 1 --tournament-runs -2", "--tournament-runs"},
        {"--autoplay 1 --tournament-wave-cap 0", "--tournament-wave-cap"},
        {"--offline --backend http://127.0.0.1:9/", "--offline and --backend exclude each other"},
        {"--backend ftp://127.0.0.1/", "give an http:// or https:// address"},
        {"--screenshot /nonexistent-dir/shot.png",
         "cannot write the screenshot to /nonexistent-dir/shot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun run = RunGame(c.args + " --headless " + DataDirArg());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace

namespace {

// Starts the built game with `arguments`, its output going to `log`; its process id.
pid_t StartGame(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    // The parent returns at once with the child's id, or with -1 when the fork failed, so callers
    // check for a positive id before they send a signal.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const std::string binary = std::string(BRASSMOOR_BINARY_DIR) + "/brassmoor";
    // execv takes pointers to non-const characters but does not write through them. They point
    // into `binary` and `arguments`, which both live until the process image is replaced.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    if (std::freopen(log.c_str(), "w", stdout) == nullptr) _exit(127);
    // Both streams now share one open file and its write position, so neither overwrites what the
    // other wrote.
    dup2(fileno(stdout), fileno(stderr));
    // No shell stands in between, so the id returned by StartGame is the game's own: signals reach
    // it directly, and it can be compared with the id in the lock file.
    execv(binary.c_str(), argv.data());
    // Reached only when execv failed. _exit ends the child without running the exit handlers or
    // flushing the buffers it inherited from the test program.
    _exit(127);
}

TEST_F(CommandLine, ASignalEndsTheGameInOrderAndEverythingIsWritten) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The second signal needs an empty directory, or the wait below would end at once on the
        // preferences of the first pass.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // The log lies beside the data directory, not in it, so TearDown does not remove it and
        // the test has to.
        const std::filesystem::path log = dataDir.string() + ".log";
        // Long enough to be in the middle of a battle when the signal comes.
        const pid_t game = StartGame({"--headless", "--autoplay", "50", "--data-dir", dataDir.string()}, log);
        ASSERT_GT(game, 0);
        // Waits at most 200 times 20 ms, four seconds, for the preferences to appear; the half
        // second after it lets the game get further into its run.
        for (int i = 0; i < 200 && !std::filesystem::exists(dataDir / "preferences.db"); ++i) usleep(20'000);
        usleep(500'000);
        ASSERT_EQ(kill(game, signal), 0);
        int raw = 0;
        // Blocks until the game has ended, so the log is complete when it is read below.
        ASSERT_EQ(waitpid(game, &raw, 0), game);
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(log);
        // A game that left the signal to its default action would be terminated by it, and
        // WIFEXITED would be false.
        ASSERT_TRUE(WIFEXITED(raw)) << "killed by the signal instead of ending in order\n" << output;
        EXPECT_EQ(WEXITSTATUS(raw), 0) << output;
        EXPECT_NE(output.find("stopped by signal " + std::to_string(signal) + "; everything is saved"),
                  std::string::npos)
            << output;
        // A new process reads the record back from disk, so the check does not rest on what the
        // stopped game said about itself.
        const GameRun show = RunGame("save show " + DataDirArg());
        EXPECT_NE(show.output.find("hash: verifies"), std::string::npos) << show.output;
    }
}

}  // namespace

namespace {

// The README's front door on a machine without a display: the newcomer sees the game play a run.
TEST(FrontDoor, MakeRunWithoutADisplayPlaysOneRunHeadless) {
    // Variables given on the make command line override ordinary assignments in the makefile,
    // which points the target at the build under test. Unsetting both display variables gives the
    // same situation on a developer's desktop as on a machine without one.
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY make -s -C '") +
                                BRASSMOOR_SOURCE_DIR + "' run BUILD_DIR='" + BRASSMOOR_BINARY_DIR +
                                "' RUN_ARGS='--seed 1' 2>&1";
    const GameRun run = RunCommand(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("run 1: episode 1, level "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("summary: 1 runs, best episode 1, best level "), std::string::npos)
        << run.output;
}

}  // namespace

namespace {

// Returns an empty string while the file does not exist, so a caller can poll it from the moment
// the game is started.
std::string LockFileText(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "brassmoor.lock");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two games on one data directory would each overwrite what the other saved, and a reset under a
// running game would be undone by its next save.
TEST_F(CommandLine, OneGamePerDataDirectoryAndALockLeftByACrashBlocksNobody) {
    const std::filesystem::path log = dataDir.string() + ".log";
    const pid_t first = StartGame({"--headless", "--autoplay", "50", "--data-dir", dataDir.string()}, log);
    ASSERT_GT(first, 0);
    const std::string holder = std::to_string(first) + "\n";
    // Waits at most 500 times 10 ms, five seconds, until the lock names the first game and its
    // preferences exist. Starting the second game earlier could let it take the lock first.
    for (int i = 0;
         i < 500 && !(LockFileText(dataDir) == holder && std::filesystem::exists(dataDir / "preferences.db"));
         ++i)
        usleep(10'000);
    ASSERT_EQ(LockFileText(dataDir), holder);

    const GameRun second = RunGame("--headless --quit-after 1 " + DataDirArg());
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_NE(second.output.find("is in use by process " + std::to_string(first)), std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("scene change"), std::string::npos) << "the second game did not start";

    // The refusal has to come from the lock alone, since --yes already answers the confirmation.
    const GameRun reset = RunGame("save reset --yes " + DataDirArg());
    EXPECT_EQ(reset.status, 2) << reset.output;
    EXPECT_NE(reset.output.find("close that game first"), std::string::npos) << reset.output;

    // Killed outright, the game leaves its lock file, with its id, behind; the kernel dropped the lock.
    ASSERT_EQ(kill(first, SIGKILL), 0);
    int raw = 0;
    // Once the wait returns, the process is gone and its files are closed, so the next start
    // cannot meet a lock that is still being released.
    ASSERT_EQ(waitpid(first, &raw, 0), first);
    std::filesystem::remove(log);
    // Makes sure the old id is still in the file; otherwise the start below would not show that a
    // leftover lock file is harmless.
    ASSERT_EQ(LockFileText(dataDir), holder);

    const GameRun next = RunGame("--headless --quit-after 2 " + DataDirArg());
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("scene loaded: MenuScene"), std::string::npos) << next.output;
    const GameRun resetAfter = RunGame("save reset --yes " + DataDirArg());
    EXPECT_EQ(resetAfter.status, 0) << resetAfter.output;
    EXPECT_NE(resetAfter.output.find("Deleted the stored player record"), std::string::npos)
        << resetAfter.output;
}

}  // namespace

namespace {

// RunGame with a time limit: a game that hangs is stopped and reads as status 124.
GameRun RunGameWithin(int seconds, const std::string& arguments) {
    // timeout sends TERM when the seconds are over and, through -k, KILL five seconds later if the
    // game is still there. Without the limit RunCommand would wait as long as the game hangs.
    return RunCommand("timeout -k 5 " + std::to_string(seconds) + " " + std::string(BRASSMOOR_BINARY_DIR) +
                      "/brassmoor " + arguments + " 2>&1");
}

// Puts a directory or a FIFO where a file is expected.
void PutInPlace(const std::filesystem::path& file, bool fifo) {
    // mkfifo fails on a name that is taken, and the name may hold a copied file or the directory
    // of the previous pass.
    std::filesystem::remove_all(file);
    if (fifo) {
        // ASSERT_EQ needs a function that returns void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else {
        std::filesystem::create_directories(file);
    }
}

// Each of these made the game abort (a directory: the stream parse threw) or wait for ever (a FIFO).
TEST_F(CommandLine, ADirectoryOrAFifoInPlaceOfAFileIsNamedAndTheGameStartsOnItsDefaults) {
    struct Case {
        const char* file;
        bool inContent;  // else in the data directory
        // Pasted directly before --content-dir, so a value that is not empty has to end in a
        // space.
        const char* extra;
    };
    const Case cases[] = {
        // Offline, an operator's file in the data directory stands in for the backend's.
        {"remote_config.json", false, "--offline "},
        {"settings.json", true, ""},
        {"secrets.json", true, ""},
        {"config_defaults.json", true, ""},
    };
    for (const Case& c : cases) {
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (fifo ? " as a FIFO" : " as a directory"));
            // Every pass starts from a fresh copy, so only one file is out of place at a time. The
            // content lies inside the data directory and is removed with it.
            std::filesystem::remove_all(dataDir);
            const auto content = dataDir / "content";
            std::filesystem::create_directories(dataDir);
            std::filesystem::copy(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data", content,
                                  std::filesystem::copy_options::recursive);
            const auto file = (c.inContent ? content : dataDir) / c.file;
            PutInPlace(file, fifo);
            const GameRun run =
                RunGameWithin(60, std::string("--headless --quit-after 3 ") + c.extra + "--content-dir '" +
                                      content.string() + "' " + DataDirArg());
            // A game that blocked on opening the FIFO, which has no writer, would end with 124
            // here.
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(fifo ? "is a FIFO" : "is a directory"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("scene loaded: MenuScene"), std::string::npos) << run.output;
        }
    }
}

TEST_F(CommandLine, TheDifficultyToolRefusesADirectoryOrAFifoNamingIt) {
    std::filesystem::create_directories(dataDir);
    const auto file = dataDir / "table.csv";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a directory");
        // The directory of the first pass is replaced by the FIFO of the second, so the data
        // directory needs no reset in between.
        PutInPlace(file, fifo);
        const GameRun run = RunGameWithin(30, "tools difficulty-csv '" + file.string() + "'");
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(file.string() + ": cannot be read"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("not a regular file"), std::string::npos) << run.output;
    }
}

}  // namespace

namespace {

// The game used to start on these, and the run that reached the layout never progressed.
TEST_F(CommandLine, ABrokenOrMissingLevelLayoutStopsTheStartNamingTheFileAndTheEntry) {
    struct Case {
        const char* layout;
        const char* text;  // nullptr: the file is removed
        const char* entry;
    };
    // Three ways to be broken: JSON that is cut off, a file that is gone, and JSON that parses but
    // holds an unusable number. -9e37 still fits a float, so the last case needs a check of the
    // value itself, and the message has to lead to the entry.
    const Case cases[] = {
        {"Levels/Level12", R"({"name": "Level12", "spawnAreas": [{"x": 0,)", "not valid JSON"},
        {"Levels/Level30", nullptr, "the layout is missing"},
        {"BossLevel/Level2", R"({"name": "BossLevel2", "enemies": [{"unit": 50, "x": 0, "y": -9e37}]})",
         "enemies[0] \"y\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::filesystem::remove_all(dataDir);
        const auto content = dataDir / "content";
        std::filesystem::create_directories(dataDir);
        std::filesystem::copy(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data", content,
                              std::filesystem::copy_options::recursive);
        // The layout name brings its own subdirectory: "Levels/Level12" becomes
        // levels/Levels/Level12.json in the copied content.
        const auto file = content / "levels" / (std::string(c.layout) + ".json");
        if (c.text) {
            std::ofstream(file) << c.text;
        } else {
            std::filesystem::remove(file);
        }
        const GameRun run = RunGameWithin(
            60, "--headless --quit-after 7 --content-dir '" + content.string() + "' " + DataDirArg());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.entry), std::string::npos) << run.output;
        // Layouts of later levels stop the game before its first scene, so they are checked at the
        // start and not when a run gets to them.
        EXPECT_EQ(run.output.find("scene change"), std::string::npos) << run.output;
    }
}

}  // namespace
