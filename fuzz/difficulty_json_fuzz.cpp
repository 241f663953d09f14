// The difficulty table remote configuration delivers as text.
#include "economy/config_controller.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::ConfigController::ParseDifficultyJSON(std::string(fuzz::Text(data, size)));
    return 0;
}
