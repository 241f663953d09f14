#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// "Now" for the game. Everything that asks the date or time asks here, so tests can freeze or move it.
// Safe from any thread.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    static TimePoint UtcNow();
    // UTC plus the local offset (the system's, unless SetUtcOffset overrides it).
    static TimePoint LocalNow();
    static std::int64_t UnixSeconds();
    // 0-999: the millisecond part of the local time; seeds the random generator at launch.
    static int LocalMillisecondPart();

    // Freezes the clock at this point.
    static void Set(TimePoint utc);
    // Moves a frozen clock; on the system clock adds a lasting offset instead.
    template <class Rep, class Period>
    static void Advance(std::chrono::duration<Rep, Period> by) {
        AdvanceBy(std::chrono::duration_cast<Duration>(by));
    }
    static void SetUtcOffset(std::chrono::minutes offset);
    static std::chrono::minutes UtcOffset();
    // Back to the real clock with the system's offset.
    static void UseSystemTime();

private:
    static void AdvanceBy(Duration by);
};

}  // namespace engine
