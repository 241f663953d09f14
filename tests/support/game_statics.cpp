/*
 * Keeps the list of reset functions that the layers register, sorted as they arrive, and runs them
 * in turn.
 */
#include "support/game_statics.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace test {
namespace {

// A function-local static is built on first use, so registering from another source file's static
// initialisation works in any order.
std::vector<std::pair<int, void (*)()>>& Resets() {
    static std::vector<std::pair<int, void (*)()>> resets;
    return resets;
}

}  // namespace

StaticsReset::StaticsReset(int order, void (*reset)()) {
    Resets().emplace_back(order, reset);
    // Highest order first; equal orders keep their order of registration.
    std::stable_sort(Resets().begin(), Resets().end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
}

void ResetGameStatics() {
    for (const auto& [order, reset] : Resets()) reset();
}

}  // namespace test
