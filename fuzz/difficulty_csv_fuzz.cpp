// The difficulty table an author hands `brassmoor tools difficulty-csv`.
#include "battle/difficulity.h"
#include "economy/config_controller.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::Difficulity difficulty;
    difficulty.Input = std::string(fuzz::Text(data, size));
    if (difficulty.ConvertCsvToJson() || difficulty.Output.empty()) return 0;
    // What the tool prints goes into remote configuration, which must take it.
    fuzz::Require(game::ConfigController::ParseDifficultyJSON(difficulty.Output).has_value());
    return 0;
}
