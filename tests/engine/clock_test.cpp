/*
 * Checks a clock that can be frozen, shifted, given a fixed UTC offset and returned to system
 * time. Its state is static and shared by the whole process, as is the time zone that local time
 * depends on. The fixture therefore resets the clock after each test, and `ScopedTimeZone` puts
 * the zone back at the end of its scope.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "engine/clock.h"

namespace {

using namespace std::chrono_literals;
using engine::Clock;

// 2024-03-01 12:34:56.789 UTC
const Clock::TimePoint SOME_DAY = Clock::TimePoint{} + 1709296496s + 789ms;

class ClockTest : public ::testing::Test {
protected:
    // Also runs after a failed assertion, so a frozen time or an offset cannot leak into the next
    // test.
    void TearDown() override { Clock::UseSystemTime(); }
};

// Switches the process time zone for one test; POSIX rules need no zone database.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string, because `setenv` may invalidate the pointer from `getenv`. The
        // optional keeps an unset variable apart from an empty one, so the destructor knows
        // whether to restore or remove it.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library reread `TZ` after the change.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST_F(ClockTest, FrozenClockStaysPutAndMovesOnlyWhenAdvanced) {
    Clock::Set(SOME_DAY);
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(Clock::UtcNow(), SOME_DAY);
    EXPECT_EQ(Clock::UnixSeconds(), 1709296496);

    Clock::Advance(24h);
    Clock::Advance(std::chrono::duration<double>(0.5));
    EXPECT_EQ(Clock::UtcNow(), SOME_DAY + 24h + 500ms);
    EXPECT_EQ(Clock::UnixSeconds(), 1709296496 + 86400 + 1);  // 789 ms + 500 ms rolls a second over

    Clock::Advance(-48h);
    EXPECT_EQ(Clock::UtcNow(), SOME_DAY - 24h + 500ms);
}

TEST_F(ClockTest, RunningClockCanBeShiftedAndReturnsToSystemTime) {
    // The two clocks are read at different instants, so exact equality cannot be expected.
    auto near = [](Clock::TimePoint a, Clock::TimePoint b) { return a - b < 2s && b - a < 2s; };
    EXPECT_TRUE(near(Clock::UtcNow(), std::chrono::system_clock::now()));

    Clock::Advance(3h);
    EXPECT_TRUE(near(Clock::UtcNow(), std::chrono::system_clock::now() + 3h));
    auto before = Clock::UtcNow();
    std::this_thread::sleep_for(20ms);
    EXPECT_GT(Clock::UtcNow(), before) << "a shifted clock still runs";

    Clock::Set(SOME_DAY);
    Clock::SetUtcOffset(90min);
    Clock::UseSystemTime();
    EXPECT_TRUE(near(Clock::UtcNow(), std::chrono::system_clock::now()));
    // POSIX zone strings count hours west of UTC, so "AAA-2" is two hours ahead. Getting 120 and
    // not 90 shows that `UseSystemTime` dropped the fixed offset as well as the frozen time.
    ScopedTimeZone zone("AAA-2");
    EXPECT_EQ(Clock::UtcOffset(), 120min) << "the override is gone";
}

TEST_F(ClockTest, LocalTimeAddsTheOffsetOfThatMoment) {
    struct Case {
        const char* tz;
        Clock::TimePoint utc;
        std::chrono::minutes offset;
    };
    // The signs look reversed for the same reason: "BBB8" is eight hours behind, -480 minutes.
    // Adding 130 days to 1 March gives 9 July, inside summer time, so one zone yields two offsets.
    const Case cases[] = {
        {"UTC0", SOME_DAY, 0min},
        {"AAA-5:30", SOME_DAY, 330min},
        {"BBB8", SOME_DAY, -480min},
        // Central European rules: standard time in winter, summer time in July.
        {"CET-1CEST,M3.5.0,M10.5.0/3", SOME_DAY, 60min},
        {"CET-1CEST,M3.5.0,M10.5.0/3", SOME_DAY + 24h * 130, 120min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedTimeZone zone(c.tz);
        Clock::Set(c.utc);
        EXPECT_EQ(Clock::UtcOffset(), c.offset);
        EXPECT_EQ(Clock::LocalNow(), c.utc + c.offset);
        EXPECT_EQ(Clock::UtcNow(), c.utc);
    }

    ScopedTimeZone zone("AAA-5:30");
    Clock::Set(SOME_DAY);
    // A fixed offset wins over the zone, which alone would give +330 minutes.
    Clock::SetUtcOffset(-150min);
    EXPECT_EQ(Clock::LocalNow(), SOME_DAY - 150min);
    EXPECT_EQ(Clock::UnixSeconds(), 1709296496) << "the offset never changes UTC";
}

TEST_F(ClockTest, MillisecondPartOfLocalTime) {
    struct Case {
        Clock::TimePoint utc;
        int expected;
    };
    // Fractions are cut off, not rounded, and seconds round down before 1970: -1999 ms lies 1 ms
    // after second -2, so its part is 1.
    const Case cases[] = {
        {SOME_DAY, 789},
        {Clock::TimePoint{} + 1s, 0},
        {Clock::TimePoint{} + 999ms + 999us, 999},
        {Clock::TimePoint{} - 1ms, 999},  // before 1970 still counts up within the second
        {Clock::TimePoint{} - 1999ms, 1},
    };
    // A whole number of minutes cannot change the millisecond part.
    Clock::SetUtcOffset(45min);
    for (const Case& c : cases) {
        Clock::Set(c.utc);
        EXPECT_EQ(Clock::LocalMillisecondPart(), c.expected);
    }
    // The running clock has no predictable value, so just the range is checked.
    Clock::UseSystemTime();
    int part = Clock::LocalMillisecondPart();
    EXPECT_GE(part, 0);
    EXPECT_LE(part, 999);
}

}  // namespace
