/*
 * Answers time queries from one shared state: a frozen point if there is one, otherwise the system
 * clock plus a shift. Local time adds either a fixed offset or the system's. The public methods
 * take the mutex, directly or through one another, and the helpers ending in Locked expect it to
 * be held already.
 */
#include "engine/clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<Clock::TimePoint> frozen;
    Clock::Duration shift{0};
    std::optional<std::chrono::minutes> utcOffset;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Methods holding the lock call this and not UtcNow, which would lock the same non-recursive mutex
// again.
Clock::TimePoint UtcNowLocked(const ClockState& state) {
    if (state.frozen) return *state.frozen;
    return std::chrono::system_clock::now() + state.shift;
}

// The system's offset at that instant, so daylight saving time is followed.
std::chrono::minutes SystemOffsetAt(Clock::TimePoint utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    // If the conversion fails, local time falls back to UTC.
    if (localtime_r(&t, &local) == nullptr) return std::chrono::minutes(0);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

std::chrono::minutes OffsetLocked(const ClockState& state, Clock::TimePoint utc) {
    return state.utcOffset ? *state.utcOffset : SystemOffsetAt(utc);
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return UtcNowLocked(state);
}

Clock::TimePoint Clock::LocalNow() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    TimePoint utc = UtcNowLocked(state);
    // The offset is looked up for the very instant returned, under one lock, so a change from
    // another thread cannot fall between the two.
    return utc + OffsetLocked(state, utc);
}

std::int64_t Clock::UnixSeconds() {
    // Floor rounds down before 1970 too: half a second before the epoch is -1, not 0.
    return std::chrono::floor<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
}

int Clock::LocalMillisecondPart() {
    auto ms = std::chrono::floor<std::chrono::milliseconds>(LocalNow().time_since_epoch()).count();
    // Floor modulo so times before 1970 still give 0-999.
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

void Clock::Set(TimePoint utc) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.frozen = utc;
}

void Clock::AdvanceBy(Duration by) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.frozen) {
        *state.frozen += by;
    } else {
        state.shift += by;
    }
}

void Clock::SetUtcOffset(std::chrono::minutes offset) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Applies to every instant from now on, with no daylight saving changes, until UseSystemTime
    // clears it.
    state.utcOffset = offset;
}

std::chrono::minutes Clock::UtcOffset() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return OffsetLocked(state, UtcNowLocked(state));
}

void Clock::UseSystemTime() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.frozen.reset();
    state.shift = Duration{0};
    state.utcOffset.reset();
}

}  // namespace engine
