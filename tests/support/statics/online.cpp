#include "online/badge_element_ui.h"
#include "online/tournament_claim_popup.h"
#include "online/tournament_menu_button_ui.h"
#include "online/tournament_popup.h"
#include "support/game_statics.h"

namespace {
// The online layer's platform services reset with the platform's.
const test::StaticsReset onlineStatics(8, [] {
    game::BadgeElementUI::ResetStatics();
    game::TournamentMenuButtonUI::ResetStatics();
    game::TournamentPopup::ResetStatics();
    game::TournamentClaimPopup::ResetStatics();
});
}  // namespace
