/*
 * Reads the current time as a 32-bit value and formats durations as text. Each duration function
 * splits its seconds through SplitSeconds, so they share the same rounding and limits and differ
 * only in which parts they print.
 */
#include "economy/util.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/clock.h"

namespace game::Util {
namespace {

// About 31 million years: far beyond any timer, and every part still fits an int64.
constexpr double LONGEST_SPAN = 1e15;

// TotalHours counts the whole span, while Hours, Minutes and Seconds are remainders below the next
// larger unit. 93784 seconds give TotalHours 26, Days 1, Hours 2, Minutes 3 and Seconds 4.
struct Span {
    std::int64_t TotalHours = 0;
    std::int64_t Days = 0;
    std::int64_t Hours = 0;  // 0-23
    std::int64_t Minutes = 0;
    std::int64_t Seconds = 0;
};

Span SplitSeconds(double time) {
    // NaN fails the comparison and reads as 0 too.
    const double seconds = time > 0.0 ? std::min(std::floor(time), LONGEST_SPAN) : 0.0;
    // The cap must come before this cast, since converting a double outside the int64 range is
    // undefined; infinity arrives here as LONGEST_SPAN.
    const auto total = static_cast<std::int64_t>(seconds);
    Span span;
    span.TotalHours = total / 3600;
    span.Days = total / 86400;
    span.Hours = span.TotalHours % 24;
    span.Minutes = total / 60 % 60;
    span.Seconds = total % 60;
    return span;
}

}  // namespace

std::int32_t GetUTCNow() {
    const std::int64_t now = engine::Clock::UnixSeconds();
    // Clamped while still 64 bits wide, so a late clock stays at the largest int32 and does not
    // wrap to a negative time.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(now, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string GetMinutesSecondsFromSeconds(double time) {
    const Span span = SplitSeconds(time);
    // Days are tested first because Hours restarts at 0 each day: 86400 seconds must read "1d
    // 00h:00m:00s" and not "00m:00s".
    if (span.Days >= 1) {
        return fmt::format("{:01}d {:02}h:{:02}m:{:02}s", span.Days, span.Hours, span.Minutes, span.Seconds);
    }
    if (span.Hours >= 1) return fmt::format("{:02}h:{:02}m:{:02}s", span.Hours, span.Minutes, span.Seconds);
    return fmt::format("{:02}m:{:02}s", span.Minutes, span.Seconds);
}

std::string GetMinutesSecondsFromSecondsSync(double time) {
    const Span span = SplitSeconds(time);
    // Only the seconds part is tested, so 0 and 3600 seconds both read "0m".
    if (span.Seconds == 0) return fmt::format("{}m", span.Minutes);
    return fmt::format("{}m {:02}s", span.Minutes, span.Seconds);
}

std::string GetMinutesSecondsFromSecondsShort(double time) {
    const Span span = SplitSeconds(time);
    if (span.Seconds == 0) return fmt::format("{}m", span.Minutes);
    return fmt::format("{}m:{:02}s", span.Minutes, span.Seconds);
}

std::string GetHoursMinutesSecondsFromSeconds(double time) {
    const Span span = SplitSeconds(time);
    return fmt::format("{:02}h {:02}m {:02}s", span.Hours, span.Minutes, span.Seconds);
}

std::string GetHoursMinutesFromSeconds(double time) {
    const Span span = SplitSeconds(time);
    // Uses TotalHours so that days carry into the hours; Hours would show 93784 seconds as "2h 3m"
    // and not "26h 3m".
    return fmt::format("{}h {}m", span.TotalHours, span.Minutes);
}

}  // namespace game::Util
