/*
 * Keeps a bounded in-memory list of haptic requests behind static functions. Play, Vibrate and
 * VibrateDefault each ask Ready before they append through Record, and Played exposes the result.
 * They share one State, so Initialize has to come before the first request that should be
 * recorded.
 */
#include "platform/haptics.h"

#include <algorithm>

#include "engine/log.h"

namespace platform {
namespace {

struct State {
    bool initialized = false;
    std::vector<HapticEvent> played;
};

State& GetState() {
    static State state;
    return state;
}

bool Ready() {
    if (GetState().initialized) return true;
    engine::Log::Debug("Haptics not initialised; nothing played");
    return false;
}

// A full list drops its oldest entry before the new one goes in: with 1024 held, the next request
// pushes out the first.
void Record(HapticEvent event) {
    auto& played = GetState().played;
    if (played.size() >= Haptics::MAX_RECORDED) played.erase(played.begin());
    played.push_back(event);
}

}  // namespace

const char* ToString(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
        case HapticTypes::None:
            return "None";
    }
    return "None";
}

void Haptics::Initialize() {
    GetState().initialized = true;
}

// Clears only the flag; requests recorded so far stay readable through Played.
void Haptics::Release() {
    GetState().initialized = false;
}

bool Haptics::IsInitialized() {
    return GetState().initialized;
}

void Haptics::Play(HapticTypes type) {
    if (type == HapticTypes::None || !Ready()) return;
    engine::Log::Debug("Haptic {}", ToString(type));
    Record({HapticEvent::Kind::Pattern, type});
}

void Haptics::Vibrate(int milliseconds, int amplitude) {
    if (milliseconds < 1 || !Ready()) return;
    // 300 is recorded as 255, and 0 or a negative value as 1.
    amplitude = std::clamp(amplitude, 1, MAX_AMPLITUDE);
    engine::Log::Debug("Vibrate {} ms at {}", milliseconds, amplitude);
    Record({HapticEvent::Kind::Vibrate, HapticTypes::None, milliseconds, amplitude});
}

void Haptics::VibrateDefault() {
    if (!Ready()) return;
    engine::Log::Debug("Vibrate");
    Record({HapticEvent::Kind::Default});
}

// Hands out the live list: later requests show up in it and can invalidate iterators into it.
const std::vector<HapticEvent>& Haptics::Played() {
    return GetState().played;
}

// Clears the initialised flag too, so Initialize must run again before anything is recorded.
void Haptics::ResetStatics() {
    GetState() = State{};
}

}  // namespace platform
