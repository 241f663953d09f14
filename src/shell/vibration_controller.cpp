#include "shell/vibration_controller.h"

#include "engine/time.h"

namespace game {
namespace {

// Frames land on the clock's grid, so a gap meant to equal hapticFrequency may fall a hair short.
constexpr double GAP_TOLERANCE = 1e-6;

}  // namespace

void VibrationController::OnEnable() {
    platform::Haptics::Initialize();
}

void VibrationController::OnDisable() {
    platform::Haptics::Release();
}

void VibrationController::TriggerHaptic(platform::HapticTypes type) {
    if (Muted()) return;
    platform::Haptics::Play(type);
}

void VibrationController::TriggerHaptic() {
    if (Muted()) return;
    const double now = engine::Time::RealTime();
    if (lastHapticTime >= 0.0 && now - lastHapticTime + GAP_TOLERANCE < hapticFrequency) return;
    lastHapticTime = now;
    platform::Haptics::Vibrate(HAPTIC_MILLISECONDS, HAPTIC_AMPLITUDE);
}

void VibrationController::TriggerDefault() {
    if (Muted()) return;
    platform::Haptics::VibrateDefault();
}

}  // namespace game
