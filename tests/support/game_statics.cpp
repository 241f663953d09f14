#include "support/game_statics.h"

#include "analytics/analytics_controller.h"
#include "analytics/game_events.h"
#include "app/game_settings.h"
#include "app/menu_scene_controller.h"
#include "app/settings_popup.h"
#include "app/starter_scene_controller.h"
#include "app/tab_bar_ui.h"
#include "battle/advert_source.h"
#include "battle/dungeon_mob_spawner.h"
#include "battle/end_game_popup.h"
#include "battle/game_content.h"
#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "battle/level_layouts.h"
#include "battle/roster/unit_tab_bar.h"
#include "battle/roster/unlock_unit_popup.h"
#include "battle/roster/upgrade_button_ui.h"
#include "battle/spawn_controller.h"
#include "battle/tier_popup.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/clock.h"
#include "engine/crash_log.h"
#include "engine/time.h"
#include "platform/build_secrets.h"
#include "platform/haptics.h"
#include "platform/remote_config.h"
#include "platform/url_opener.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "units/character.h"
#include "units/character_factory.h"
#include "units/projectile_templates.h"
#include "units/tank_character.h"
#include "units/unit_template_defs.h"

namespace test {

void ResetGameStatics() {
    game::ControllerManager::ResetStatics();
    game::AnalyticsController::ResetStatics();
    game::SceneLoadingController::ResetStatics();
    game::StarterSceneController::ResetStatics();
    game::MenuSceneController::ResetStatics();
    game::PopupController::ResetStatics();
    game::TabBarUI::ResetStatics();
    game::SettingsPopupCommon::ResetStatics();
    game::SettingsPopup::ResetStatics();
    game::UserController::ResetStatics();
    game::GameController::ResetStatics();
    game::LevelController::ResetStatics();
    game::Level::ResetStatics();
    game::DungeonMobSpawner::ResetStatics();
    game::LevelLayouts::ResetStatics();
    game::SpawnController::ResetStatics();
    game::WorldController::ResetStatics();
    game::EconomyController::ResetStatics();
    game::EndGamePopup::ResetStatics();
    game::AdvertSource::ResetStatics();
    game::TierPopup::ResetStatics();
    game::GameEvents::ResetStatics();
    game::Character::ResetStatics();
    game::CharacterFactory::ResetStatics();
    game::UnitTemplateDefs::ResetStatics();
    game::ProjectileTemplates::ResetStatics();
    game::UpgradeButtonUI::ResetStatics();
    game::UnlockUnitPopup::ResetStatics();
    game::UnitTabBar::ResetStatics();
    game::TankCharacter::TankHitDamage.Clear();
    game::GameSettings::Reset();
    game::GameContent::Reset();
    platform::RemoteConfig::Reset();
    platform::BuildSecrets::Reset();
    platform::Haptics::ResetStatics();
    platform::UrlOpener::Reset();
    engine::CrashLog::Clear();
    engine::Time::SetTimeScale(1.0f);
    engine::Clock::UseSystemTime();
}

}  // namespace test
