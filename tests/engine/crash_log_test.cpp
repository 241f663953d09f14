/*
 * Exercises a process-wide breadcrumb recorder that holds a bounded list of recent lines in memory
 * and, while a file is set, appends the same lines to it. The recorder is reached through static
 * calls, so its state outlives a single test; the fixture detaches the file and clears the lines
 * both before and after. The tests cover eviction order, appending to existing content, files that
 * cannot be used, and writers on several threads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/crash_log.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::CrashLog;
using engine::LogCapture;
using engine::LogLevel;

class CrashLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name make the folder unique, so test processes running side by
        // side do not delete each other's files.
        dir_ = fs::temp_directory_path() / ("crash_log_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CrashLog::SetFile({});
        CrashLog::Clear();
    }
    void TearDown() override {
        // Detach the file before the folder goes, or the recorder would keep a path inside a
        // removed folder for the next test.
        CrashLog::SetFile({});
        CrashLog::Clear();
        fs::remove_all(dir_);
    }

    static std::vector<std::string> FileLines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

TEST_F(CrashLogTest, KeepsTheNewestLinesInOrderWithErrorsMarked) {
    for (int i = 0; i < 250; ++i) {
        // Marks steps 49, 99, 149, 199 and 249 as errors. Of the 250 lines the oldest 50 fall out,
        // step 49 with them, so index 0 is step 50 and the first error left is step 99 at index
        // 49.
        if (i % 50 == 49) {
            CrashLog::RecordError("step " + std::to_string(i));
        } else {
            CrashLog::Breadcrumb("step " + std::to_string(i));
        }
    }
    auto lines = CrashLog::Breadcrumbs();
    ASSERT_EQ(lines.size(), CrashLog::MAX_BREADCRUMBS);
    EXPECT_EQ(lines.front(), "step 50");
    EXPECT_EQ(lines[48], "step 98");
    EXPECT_EQ(lines[49], "error: step 99");
    EXPECT_EQ(lines.back(), "error: step 249");
    CrashLog::Clear();
    EXPECT_TRUE(CrashLog::Breadcrumbs().empty());
}

TEST_F(CrashLogTest, FileGetsEveryLineAppendedAfterWhatWasThere) {
    fs::path file = dir_ / "breadcrumbs.log";
    std::ofstream(file) << "from the last run\n";
    CrashLog::SetFile(file);
    EXPECT_EQ(CrashLog::File(), file);
    // More lines than memory keeps. The file is not trimmed along with the list: 1 old line + 205
    // breadcrumbs + 1 error = 207.
    for (int i = 0; i < 205; ++i) CrashLog::Breadcrumb("line " + std::to_string(i));
    // The line break must be turned into a space, or this one record would take two lines in the
    // file and the count would be 208.
    CrashLog::RecordError("two\nlines");

    // Read while the file is still set: each line must already be on disk for a crash to keep it.
    auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 207u);
    EXPECT_EQ(lines[0], "from the last run");
    EXPECT_EQ(lines[1], "line 0");
    EXPECT_EQ(lines.back(), "error: two lines");
    EXPECT_EQ(CrashLog::Breadcrumbs().back(), "error: two lines");

    CrashLog::SetFile({});
    CrashLog::Breadcrumb("memory only");
    EXPECT_EQ(FileLines(file).size(), 207u);
    EXPECT_EQ(CrashLog::Breadcrumbs().back(), "memory only");
}

TEST_F(CrashLogTest, FileThatCannotBeUsedWarnsOnceAndKeepsLinesInMemory) {
    struct Case {
        const char* name;
        fs::path file;
    };
    std::vector<Case> cases = {
        {"a directory", dir_},
        {"a missing folder", dir_ / "missing" / "breadcrumbs.log"},
    };
    // On Linux this device opens normally but fails writes for lack of space, so it tests a
    // failing write, where the other two cases cannot even be opened.
    if (fs::exists("/dev/full")) cases.push_back({"a full disk", "/dev/full"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashLog::Clear();
        LogCapture capture;
        CrashLog::SetFile(c.file);
        CrashLog::Breadcrumb("first");
        CrashLog::Breadcrumb("second");
        CrashLog::RecordError("third");
        // Three lines are recorded but one warning comes out, and it names the path. As this holds
        // in each round, setting another file must allow a new warning.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_EQ(capture.Count(c.file.string()), 1);
        EXPECT_EQ(CrashLog::Breadcrumbs(), (std::vector<std::string>{"first", "second", "error: third"}));
    }
}

TEST_F(CrashLogTest, LinesFromManyThreadsAreAllKeptInFileAndMemory) {
    fs::path file = dir_ / "threads.log";
    CrashLog::SetFile(file);
    constexpr int THREADS = 6;
    constexpr int LINES = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i)
                CrashLog::Breadcrumb("t" + std::to_string(t) + " " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();
    // Of the 600 lines written, memory keeps just its newest share while the file must hold them
    // all.
    EXPECT_EQ(CrashLog::Breadcrumbs().size(), CrashLog::MAX_BREADCRUMBS);
    auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * LINES));
    for (const auto& line : lines) EXPECT_EQ(line[0], 't') << line;
}

}  // namespace
