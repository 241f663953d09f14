// Remote configuration as the game takes it in: the fetched answer (an operator's remote_config.json),
// checked against the defaults and copied into the configuration controller, or (first byte odd) the
// tuned defaults file the controller reads when it wakes.
#include <memory>

#include "economy/config_controller.h"
#include "engine/engine.h"
#include "fuzz_support.h"
#include "platform/remote_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path file = fuzz::InputFile(fuzz::Text(data + 1, size - 1), "remote_config.json");
    const bool isDefaultsFile = data[0] & 1;
    engine::Engine engine;
    auto* controller = engine.CreateObject("config")->AddComponentWith<game::ConfigController>(
        [&](game::ConfigController& c) {
            if (isDefaultsFile) c.DefaultsFile = file;
        });
    if (isDefaultsFile) return 0;
    platform::RemoteConfig service;
    service.SetDefaults(controller->RemoteConfigDefaultsDictionary);
    service.SetSource(std::make_unique<platform::FileConfigSource>(file));
    service.Fetch([](platform::FetchOutcome) {});
    engine.Step();  // the answer is handed over on the main thread
    service.Activate();
    controller->UpdateRemoteConfigDefaults(&service);
    return 0;
}
