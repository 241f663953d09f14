#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct GameRun {
    int status;
    std::string output;
};

// Runs the built game with `arguments`; standard output and error together.
GameRun RunGame(const std::string& arguments) {
    const std::string command = std::string(BRASSMOOR_BINARY_DIR) + "/brassmoor " + arguments + " 2>&1";
    GameRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir =
            std::filesystem::temp_directory_path() /
            ("brassmoor_cli_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::string DataDirArg() const { return "--data-dir '" + dataDir.string() + "'"; }
    std::filesystem::path dataDir;
};

TEST_F(CommandLine, HeadlessRunReachesTheMenuAtSixSecondsWithoutRemoteConfiguration) {
    const GameRun run = RunGame("--headless --quit-after 10 " + DataDirArg());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("6.00 s  scene change: StarterScene -> MenuScene"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("6.50 s  scene loaded: MenuScene"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.db"));
}

TEST_F(CommandLine, BadArgumentsGetAMessageAndStatusTwo) {
    for (const char* args : {"--no-such-option", "--quit-after soon", "--seed -x"}) {
        SCOPED_TRACE(args);
        const GameRun run = RunGame(std::string(args) + " --headless " + DataDirArg());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLine, CorruptPreferencesStartEmptyWithOneLogLine) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "preferences.db") << "this is not a database, just some bytes \x01\x02\x03";
    const GameRun run = RunGame("--headless --quit-after 7 " + DataDirArg());
    EXPECT_EQ(run.status, 0) << run.output;
    std::size_t warnings = 0;
    const std::string line = "Could not read preferences";
    for (auto at = run.output.find(line); at != std::string::npos; at = run.output.find(line, at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << run.output;
    EXPECT_NE(run.output.find("scene loaded: MenuScene"), std::string::npos) << run.output;
}

TEST_F(CommandLine, BrokenContentStopsTheGameNamingTheFile) {
    const auto content = dataDir / "content";
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data", content,
                          std::filesystem::copy_options::recursive);
    std::ofstream(content / "catalogue" / "units.json") << "[{\"UnitId\": 0,";
    const GameRun run = RunGame("--headless --quit-after 7 --content-dir '" + content.string() + "' " + DataDirArg());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("units.json"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("scene change"), std::string::npos) << run.output;
}

}  // namespace
