/*
 * Registers the app layer's resets before main runs. Order 12 puts them ahead of battle (11) and
 * analytics (6) when these are linked into the same binary.
 */
#include "app/game_settings.h"
#include "app/menu_scene_controller.h"
#include "app/settings_popup.h"
#include "app/starter_scene_controller.h"
#include "app/tab_bar_ui.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset appStatics(12, [] {
    game::StarterSceneController::ResetStatics();
    game::MenuSceneController::ResetStatics();
    game::TabBarUI::ResetStatics();
    game::SettingsPopupCommon::ResetStatics();
    game::SettingsPopup::ResetStatics();
    game::GameSettings::Reset();
});
}  // namespace
