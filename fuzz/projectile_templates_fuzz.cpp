// The projectile templates file (data/projectiles.json).
#include "fuzz_support.h"
#include "units/projectile_templates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from reset statics, so a crash depends on this input alone and can be
    // reproduced without the ones before it.
    game::ProjectileTemplates::ResetStatics();
    std::string error;
    game::ProjectileTemplates::Load(fuzz::InputFile(fuzz::Text(data, size), "projectiles.json"), error);
    return 0;
}
