#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace backend {

// ISO-8601 with microseconds and the UTC offset written out, "2026-12-30T12:05:07.123456+00:00", which
// every date-time parser that honours offsets reads.
std::string IsoUtcText(std::chrono::system_clock::time_point time);
// Whole Unix seconds, for every answer's serverTime.
std::int64_t UnixSeconds(std::chrono::system_clock::time_point time);

}  // namespace backend
