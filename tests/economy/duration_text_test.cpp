/*
 * Compares five duration formatters with one table of spans, then checks the UTC second count
 * taken from the engine clock. The formatter test needs no set-up. The clock test sets a
 * process-wide clock, which its fixture hands back to system time afterwards.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "economy/util.h"
#include "engine/clock.h"

namespace game {
namespace {

using namespace std::chrono_literals;

struct DurationCase {
    double seconds;
    const char* minutesSeconds;
    const char* sync;
    const char* shortForm;
    const char* hoursMinutesSeconds;
    const char* hoursMinutes;
};

// The forms differ in what they drop. For one day, 3 h, 4 min and 5 s the first shows every part,
// the two short ones keep only 4 min 5 s, and the last folds the day into hours: 24 + 3 = 27h.
// Negative spans and NaN read as zero.
TEST(DurationTexts, EachVariantShowsItsParts) {
    constexpr double DAY = 86400;
    const DurationCase cases[] = {
        {0, "00m:00s", "0m", "0m", "00h 00m 00s", "0h 0m"},
        {59.99, "00m:59s", "0m 59s", "0m:59s", "00h 00m 59s", "0h 0m"},  // fractions are dropped
        {60, "01m:00s", "1m", "1m", "00h 01m 00s", "0h 1m"},
        {150, "02m:30s", "2m 30s", "2m:30s", "00h 02m 30s", "0h 2m"},
        {3599, "59m:59s", "59m 59s", "59m:59s", "00h 59m 59s", "0h 59m"},
        {3725, "01h:02m:05s", "2m 05s", "2m:05s", "01h 02m 05s", "1h 2m"},  // hours dropped in m/s forms
        {DAY - 1, "23h:59m:59s", "59m 59s", "59m:59s", "23h 59m 59s", "23h 59m"},
        {DAY + 3 * 3600 + 4 * 60 + 5, "1d 03h:04m:05s", "4m 05s", "4m:05s", "03h 04m 05s", "27h 4m"},
        {12 * DAY, "12d 00h:00m:00s", "0m", "0m", "00h 00m 00s", "288h 0m"},
        {-30, "00m:00s", "0m", "0m", "00h 00m 00s", "0h 0m"},
        {std::numeric_limits<double>::quiet_NaN(), "00m:00s", "0m", "0m", "00h 00m 00s", "0h 0m"}};
    for (const DurationCase& c : cases) {
        EXPECT_EQ(Util::GetMinutesSecondsFromSeconds(c.seconds), c.minutesSeconds) << c.seconds;
        EXPECT_EQ(Util::GetMinutesSecondsFromSecondsSync(c.seconds), c.sync) << c.seconds;
        EXPECT_EQ(Util::GetMinutesSecondsFromSecondsShort(c.seconds), c.shortForm) << c.seconds;
        EXPECT_EQ(Util::GetHoursMinutesSecondsFromSeconds(c.seconds), c.hoursMinutesSeconds) << c.seconds;
        EXPECT_EQ(Util::GetHoursMinutesFromSeconds(c.seconds), c.hoursMinutes) << c.seconds;
    }
    // Absurd spans still read as a number of days.
    EXPECT_EQ(Util::GetMinutesSecondsFromSeconds(std::numeric_limits<double>::infinity()).back(), 's');
}

class UtcNow : public ::testing::Test {
protected:
    void TearDown() override { engine::Clock::UseSystemTime(); }
};

TEST_F(UtcNow, FollowsTheEngineClockInWholeSeconds) {
    // The 999 ms must be cut off, not rounded up; one more millisecond then reaches the next
    // second.
    engine::Clock::Set(engine::Clock::TimePoint{} + 1709296496s + 999ms);
    EXPECT_EQ(Util::GetUTCNow(), 1709296496);
    engine::Clock::Advance(1ms);
    EXPECT_EQ(Util::GetUTCNow(), 1709296497);
    // 5,000,000,000 is above the 32-bit maximum of 2,147,483,647, so a plain narrowing would wrap
    // to an unrelated time.
    engine::Clock::Set(engine::Clock::TimePoint{} + 5'000'000'000s);
    EXPECT_EQ(Util::GetUTCNow(), std::numeric_limits<std::int32_t>::max()) << "saturates after 2038";
}

}  // namespace
}  // namespace game
