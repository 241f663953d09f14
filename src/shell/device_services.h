#pragma once

namespace engine {
class GameObject;
}

namespace game {

class AudioController;
class VibrationController;
class NotificationController;
class CountryFlagController;

// The device-facing controllers of the registry, for the registry's own references.
struct DeviceServices {
    game::AudioController* AudioController = nullptr;
    game::VibrationController* VibrationController = nullptr;
    game::NotificationController* NotificationController = nullptr;
    game::CountryFlagController* CountryFlagController = nullptr;
};

// Adds the audio, vibration, notification and country-flag controllers as children of the registry
// object, so they survive scene changes with it.
DeviceServices AddDeviceServices(engine::GameObject& registry);

}  // namespace game
