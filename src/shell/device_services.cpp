/*
 * Builds the device-facing controllers, each on its own child object of the registry, and hands
 * back plain pointers for the registry to keep. The struct owns nothing, so the pointers are good
 * only while those objects live.
 */
#include "shell/device_services.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "shell/audio_controller.h"
#include "shell/country_flag_controller.h"
#include "shell/notification_controller.h"
#include "shell/vibration_controller.h"

namespace game {

DeviceServices AddDeviceServices(engine::GameObject& registry) {
    engine::Engine& engine = registry.Owner();
    DeviceServices services;
    services.AudioController =
        engine.CreateObject("AudioController", &registry)->AddComponent<AudioController>();
    services.VibrationController =
        engine.CreateObject("VibrationController", &registry)->AddComponent<VibrationController>();
    services.NotificationController =
        engine.CreateObject("NotificationController", &registry)->AddComponent<NotificationController>();
    // The sprite list must be in place before the controller's Start or first lookup, because its
    // map is built only once.
    services.CountryFlagController =
        engine.CreateObject("CountryFlagController", &registry)
            ->AddComponentWith<CountryFlagController>([](CountryFlagController& c) {
                c.CountryFlagSprites = CountryFlagController::DefaultCountryFlags();
            });
    return services;
}

}  // namespace game
