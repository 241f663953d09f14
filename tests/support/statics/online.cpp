#include "support/game_statics.h"

namespace {
// The online layer keeps no statics of its own yet; its platform services reset with the platform's.
const test::StaticsReset onlineStatics(8, [] {});
}  // namespace
