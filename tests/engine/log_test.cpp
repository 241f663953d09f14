/*
 * Checks a process-wide logger that writes to the console and hands lines to registered sinks.
 * Debug and Info can be switched off for the console, but sinks still receive them, so the tests
 * watch stderr and a LogCapture side by side. Other tests cover formatting, counting matches,
 * removing sinks, sinks that misbehave and several threads logging together. A capture listens for
 * as long as it is in scope, so where it is declared decides which lines it sees.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

class LogTest : public ::testing::Test {
protected:
    // The switch is global, so a test that turns it off would otherwise silence the console for
    // the tests after it.
    void TearDown() override { Log::SetDebugEnabled(true); }
};

void WriteAt(LogLevel level, std::string_view text) {
    // Without a default case, a compiler that warns about unhandled enum values can point here
    // when a level is added.
    switch (level) {
        case LogLevel::Debug:
            Log::Debug(text);
            break;
        case LogLevel::Info:
            Log::Info(text);
            break;
        case LogLevel::Warning:
            Log::Warning(text);
            break;
        case LogLevel::Error:
            Log::Error(text);
            break;
    }
}

TEST_F(LogTest, SwitchQuietsOnlyDebugAndInfoOnTheConsoleWhileSinksSeeEverything) {
    struct Case {
        bool debugEnabled;
        LogLevel level;
        bool onConsole;
    };
    // All eight pairings of switch and level. A line stays off the console in just two of them:
    // Debug and Info with the switch off.
    const Case cases[] = {
        {true, LogLevel::Debug, true},    {true, LogLevel::Info, true},    {true, LogLevel::Warning, true},
        {true, LogLevel::Error, true},    {false, LogLevel::Debug, false}, {false, LogLevel::Info, false},
        {false, LogLevel::Warning, true}, {false, LogLevel::Error, true},
    };
    for (const Case& c : cases) {
        // The switch state and level make the text different in each row, so a match in stderr can
        // only come from the line written in this round.
        std::string text =
            std::string("switch ") + (c.debugEnabled ? "on " : "off ") + engine::ToString(c.level);
        SCOPED_TRACE(text);
        Log::SetDebugEnabled(c.debugEnabled);
        EXPECT_EQ(Log::DebugEnabled(), c.debugEnabled);
        LogCapture capture;
        ::testing::internal::CaptureStderr();
        WriteAt(c.level, text);
        std::string console = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(console.find(text) != std::string::npos, c.onConsole) << console;
        auto entries = capture.Entries();
        // Expected in all rows, also where the console stays quiet: the switch does not affect
        // sinks.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, c.level);
        EXPECT_EQ(entries[0].text, text);
    }
}

TEST_F(LogTest, FormatsArgumentsButTakesPlainStringsLiterally) {
    LogCapture capture;
    Log::Info("loaded {} of {} from {}", 3, 5, std::string("catalogue"));
    // 0.125 is exact in binary and lies halfway between two results, so it is rounded to the even
    // digit: 0.12, not 0.13.
    Log::Warning("ratio {:.2f}", 0.125);
    // A lone string is not parsed as a format; otherwise the braces would ask for an argument that
    // is not given.
    Log::Error("{braces} stay as written");
    std::string built = "{} runtime text";
    Log::Debug(built);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"loaded 3 of 5 from catalogue", "ratio 0.12",
                                                         "{braces} stay as written", "{} runtime text"}));
}

TEST_F(LogTest, CaptureCountsMatchingLinesAndLevels) {
    LogCapture capture;
    Log::Warning("save failed: disk full");
    Log::Warning("save failed: disk full");
    Log::Error("save failed: locked");
    Log::Info("saved");
    EXPECT_EQ(capture.Count("save failed"), 3);
    // Counting is by substring and by line: two lines contain "disk full", while three contain
    // "save failed".
    EXPECT_EQ(capture.Count("disk full"), 2);
    EXPECT_EQ(capture.Count("nothing like it"), 0);
    EXPECT_TRUE(capture.Contains("locked"));
    // The search looks for the argument inside the line, not the reverse: "unlocked" contains
    // "locked", but no line contains "unlocked".
    EXPECT_FALSE(capture.Contains("unlocked"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_EQ(capture.Count(LogLevel::Debug), 0);
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(LogTest, RemovedSinksAndEndedCapturesHearNothingMore) {
    std::vector<std::string> heard;
    // The text arrives as a view, so the sink stores its own copy to compare later.
    int id = Log::AddSink([&](LogLevel, std::string_view text) { heard.emplace_back(text); });
    LogCapture outer;
    {
        // Opened inside the outer capture and ended by its scope. Both hear "both", and ending
        // this one must not end the other.
        LogCapture inner;
        Log::Info("both");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::RemoveSink(id);
    Log::Info("outer only");
    EXPECT_EQ(heard, std::vector<std::string>{"both"});
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"both", "outer only"}));
    Log::RemoveSink(id);  // removing twice is harmless
}

TEST_F(LogTest, SinkThatLogsOrThrowsDisturbsNeitherOtherSinksNorTheCaller) {
    int calls = 0;
    int loud = Log::AddSink([&](LogLevel, std::string_view) {
        ++calls;
        Log::Error("from inside a sink");  // console only, no recursion
    });
    // The exception has to be caught inside the logger, or Log::Info below would throw into the
    // test.
    int broken = Log::AddSink([](LogLevel, std::string_view) { throw std::runtime_error("broken sink"); });
    LogCapture capture;
    Log::Info("once");
    Log::RemoveSink(loud);
    Log::RemoveSink(broken);
    // One call shows that the nested error did not come back to the sink that wrote it, and the
    // single captured line shows that it reached no other sink either.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"once"});
}

TEST_F(LogTest, LinesFromManyThreadsAllArriveWhole) {
    constexpr int THREADS = 8;
    constexpr int LINES = 500;
    // The 4000 debug lines still reach the capture, since sinks ignore the switch.
    Log::SetDebugEnabled(false);  // keep the console quiet
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) Log::Debug("worker {} line {}", t, i);
        });
    }
    for (auto& thread : threads) thread.join();
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * LINES));
    for (int t = 0; t < THREADS; ++t) {
        // 500 matches for each of the 8 workers add up to the total, so no worker's lines were
        // lost or cut inside this prefix.
        EXPECT_EQ(capture.Count(fmt::format("worker {} line ", t)), LINES);
    }
}

}  // namespace
