// The operator settings file (data/settings.json or one named on the command line).
#include "app/game_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::GameSettings::Reset();
    game::GameSettings::Load(fuzz::InputFile(fuzz::Text(data, size), "settings.json"));
    return 0;
}
