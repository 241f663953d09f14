#pragma once

namespace test {

// Puts every static field and event of the game back to its start value, so tests stay independent.
// Each layer's test support adds its own resets (support/statics/<layer>.cpp), and a test binary holds
// those of its folder and the folders below it only.
void ResetGameStatics();

// Adds a layer's resets; `order` puts the higher layers first, as a scene is torn down from the top.
struct StaticsReset {
    StaticsReset(int order, void (*reset)());
};

}  // namespace test
