/*
 * Puts the shell's static state back between tests: the controllers reset themselves, while the
 * battle session and the event holders are restored member by member.
 */
#include "shell/advert_source.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/popup_controller.h"
#include "shell/remote_config_events.h"
#include "shell/scene_loading_controller.h"
#include "shell/settings_popup_events.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset shellStatics(3, [] {
    game::ControllerManager::ResetStatics();
    game::AdvertSource::ResetStatics();
    game::SceneLoadingController::ResetStatics();
    game::PopupController::ResetStatics();
    game::BattleSession::GameType = game::GameType::Default;
    // These events are static, so a subscriber left by one test would otherwise still be called in
    // the next.
    game::BattleSession::StateChanged.Clear();
    game::SettingsPopupEvents::EndRoundButtonClicked.Clear();
    game::SettingsPopupEvents::SettingsChanged.Clear();
    game::RemoteConfigEvents::RemoteConfigReady.Clear();
});
}  // namespace
