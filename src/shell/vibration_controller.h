#pragma once

#include <functional>

#include "engine/component.h"
#include "platform/haptics.h"

namespace game {

// Haptic feedback of the whole app. Every trigger asks the settings' vibration switch at the moment it
// is called, so a toggle takes effect on the next vibration.
class VibrationController : public engine::Component {
public:
    static constexpr int HAPTIC_MILLISECONDS = 20;
    static constexpr int HAPTIC_AMPLITUDE = 120;

    // The shortest gap in seconds between two rate-limited vibrations (TriggerHaptic without a type).
    float hapticFrequency = 0.2f;
    // The settings' vibration switch; unset means vibration is on.
    std::function<bool()> IsVibrateMuted;

    void OnEnable() override;
    void OnDisable() override;

    void TriggerHaptic(platform::HapticTypes type);
    void TriggerMediumImpact() { TriggerHaptic(platform::HapticTypes::MediumImpact); }
    void TriggerHeavyImpact() { TriggerHaptic(platform::HapticTypes::HeavyImpact); }
    void TriggerSuccess() { TriggerHaptic(platform::HapticTypes::Success); }
    void TriggerWarning() { TriggerHaptic(platform::HapticTypes::Warning); }
    void TriggerFailure() { TriggerHaptic(platform::HapticTypes::Failure); }
    void TriggerLightImpact() { TriggerHaptic(platform::HapticTypes::LightImpact); }
    // A short buzz for rapid events (hits), at most once per hapticFrequency seconds of real time.
    void TriggerHaptic();
    // The device's plain vibration.
    void TriggerDefault();

    // Real time of the last rate-limited vibration, -1 before the first.
    double LastHapticTime() const { return lastHapticTime; }

private:
    bool Muted() const { return IsVibrateMuted && IsVibrateMuted(); }

    double lastHapticTime = -1.0;
};

}  // namespace game
