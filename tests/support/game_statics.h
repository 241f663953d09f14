#pragma once

namespace test {

// Puts every static field and event of the game back to its start value, so tests stay independent.
void ResetGameStatics();

}  // namespace test
