#include "online/badge_element_ui.h"
#include "support/game_statics.h"

namespace {
// The online layer's platform services reset with the platform's.
const test::StaticsReset onlineStatics(8, [] { game::BadgeElementUI::ResetStatics(); });
}  // namespace
