// A level layout file (data/levels/<path>.json).
#include "battle/level_layouts.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    // The returned layout and the error text are dropped: rejecting an input is a normal result,
    // so only a crash counts.
    game::LevelLayouts::ParseFile(fuzz::InputFile(fuzz::Text(data, size), "Level1.json"), "Levels/Level1",
                                  error);
    return 0;
}
