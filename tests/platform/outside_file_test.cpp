// The one reader of files from outside the program: only regular files, never more than the limit, and
// never a wait on a FIFO.
#include "platform/outside_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::OutsideFileProblem;
using platform::ReadOutsideFile;

// Gives each test an empty directory of its own. Process id and test name are both in the path, so
// test processes running side by side do not share files, and SetUp clears whatever an earlier run
// left under the same name.
class OutsideFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("outside_file_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    fs::path dir;
};

TEST_F(OutsideFileTest, ARegularFileUpToTheLimitIsReadWhole) {
    // The length is spelled out because the text holds a NUL: without it the string would end
    // after 9 bytes instead of 14. The limit passed below is exactly 14, so a file as large as the
    // limit is still accepted.
    const std::string text("{\"a\": 1}\n\0tail", 14);
    const auto read = ReadOutsideFile(Write("exact.json", text), text.size());
    ASSERT_TRUE(read) << read.Reason;
    EXPECT_EQ(read.Text, text);
    EXPECT_TRUE(read.Reason.empty());

    // An empty file is a success with empty text, so callers must test the result itself and not
    // Text.
    const auto empty = ReadOutsideFile(Write("empty.json", ""), 10);
    ASSERT_TRUE(empty) << empty.Reason;
    EXPECT_EQ(empty.Text, "");
}

TEST_F(OutsideFileTest, WhatIsNotAReadableRegularFileWithinTheLimitIsRefusedAndSaysWhy) {
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_directories(dir / "directory.json");
    // One byte over the limit of 100 used below, the smallest size that must be refused.
    Write("large.json", std::string(101, 'x'));
    Write("locked.json", "{}");
    fs::permissions(dir / "locked.json", fs::perms::none);
    // The link is followed: the expected reason names the FIFO it leads to, not the link.
    fs::create_symlink(dir / "fifo.json", dir / "link_to_fifo.json");
    struct Case {
        const char* name;
        OutsideFileProblem problem;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.json", OutsideFileProblem::Missing, "does not exist"},
        {"missing_dir/file.json", OutsideFileProblem::Missing, "does not exist"},
        {"directory.json", OutsideFileProblem::NotRegular, "is a directory"},
        // Opening for reading would wait for a writer for ever.
        {"fifo.json", OutsideFileProblem::NotRegular, "is a FIFO"},
        {"link_to_fifo.json", OutsideFileProblem::NotRegular, "is a FIFO"},
        {"large.json", OutsideFileProblem::TooLarge, "larger than 100 bytes"},
        {"locked.json", OutsideFileProblem::Unreadable, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads a file without permissions all the same.
        if (c.problem == OutsideFileProblem::Unreadable && geteuid() == 0) continue;
        const auto read = ReadOutsideFile(dir / c.name, 100);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.Problem, c.problem);
        EXPECT_NE(read.Reason.find(c.reason), std::string::npos) << read.Reason;
        EXPECT_TRUE(read.Text.empty());
    }
    fs::permissions(dir / "locked.json", fs::perms::owner_all);
}

}  // namespace
