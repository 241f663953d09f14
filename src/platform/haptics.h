#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// The haptic patterns of the device's feedback engine.
enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

const char* ToString(HapticTypes type);

// One thing the device was asked to do.
struct HapticEvent {
    enum class Kind { Pattern, Vibrate, Default };
    Kind kind = Kind::Pattern;
    HapticTypes type = HapticTypes::None;  // for a pattern
    int milliseconds = 0;                  // for a timed vibration
    int amplitude = 0;                     // 1 (faint) to 255 (strongest)
};

// The haptics facility. A desktop has no motor: this stand-in records what it was asked to play so
// tests and tools can see it. A released (or never initialised) facility plays nothing. Main thread
// only.
class Haptics {
public:
    static constexpr int MAX_AMPLITUDE = 255;
    // Only the newest requests are kept over a long run.
    static constexpr std::size_t MAX_RECORDED = 1024;

    static void Initialize();
    static void Release();
    static bool IsInitialized();

    // None plays nothing.
    static void Play(HapticTypes type);
    // Amplitude is clamped to [1, MAX_AMPLITUDE]; a duration below 1 ms plays nothing.
    static void Vibrate(int milliseconds, int amplitude);
    // The device's plain vibration.
    static void VibrateDefault();

    // Oldest first.
    static const std::vector<HapticEvent>& Played();
    static void ResetStatics();
};

}  // namespace platform
