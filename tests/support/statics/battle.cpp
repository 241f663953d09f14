/*
 * Registers the battle layer's resets during static initialisation, so a test binary needs only to
 * link this file. Order 11 runs them after the app layer (12) and before analytics (6).
 */
#include "battle/dungeon_mob_spawner.h"
#include "battle/end_game_popup.h"
#include "battle/game_content.h"
#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "battle/level_layouts.h"
#include "battle/roster/unlock_unit_popup.h"
#include "battle/roster/upgrade_button_ui.h"
#include "battle/spawn_controller.h"
#include "battle/tier_popup.h"
#include "battle/world_controller.h"
#include "support/game_statics.h"

namespace {
// The lambda must capture nothing, since StaticsReset takes a plain function pointer. Within the
// layer the resets run in the order written.
const test::StaticsReset battleStatics(11, [] {
    game::GameController::ResetStatics();
    game::LevelController::ResetStatics();
    game::Level::ResetStatics();
    game::DungeonMobSpawner::ResetStatics();
    game::LevelLayouts::ResetStatics();
    game::SpawnController::ResetStatics();
    game::WorldController::ResetStatics();
    game::EndGamePopup::ResetStatics();
    game::TierPopup::ResetStatics();
    game::UpgradeButtonUI::ResetStatics();
    game::UnlockUnitPopup::ResetStatics();
    game::GameContent::Reset();
});
}  // namespace
