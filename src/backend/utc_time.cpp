/*
 * Converts system clock times to ISO text with microseconds and to whole Unix seconds, both in
 * UTC.
 */
#include "backend/utc_time.h"

#include <ctime>

#include <fmt/format.h>

namespace backend {

std::string IsoUtcText(std::chrono::system_clock::time_point time) {
    const auto micros = std::chrono::floor<std::chrono::microseconds>(time);
    // Both roundings go down, so the fraction printed stays within 0 to 999999 even before 1970,
    // where truncation would make it negative.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(micros);
    const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}+00:00", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, (micros - seconds).count());
}

std::int64_t UnixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace backend
