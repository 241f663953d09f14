/*
 * Puts the unit layer's static state back between tests, through the classes' own resets where
 * they have one and by clearing single events elsewhere.
 */
#include "support/game_statics.h"
#include "units/battle_events.h"
#include "units/character.h"
#include "units/character_factory.h"
#include "units/projectile_templates.h"
#include "units/tank_character.h"
#include "units/unit_battle.h"
#include "units/unit_template_defs.h"

namespace {
const test::StaticsReset unitsStatics(10, [] {
    game::Character::ResetStatics();
    game::CharacterFactory::ResetStatics();
    game::UnitTemplateDefs::ResetStatics();
    game::ProjectileTemplates::ResetStatics();
    game::TankCharacter::TankHitDamage.Clear();
    game::SpawnEvents::RunFailed.Clear();
    game::LevelEvents::LevelLoaded.Clear();
    game::LevelEvents::LevelCompleted.Clear();
    game::WorldEvents::UnitUpgraded.Clear();
    // The pointer is only dropped, not deleted; left set, it would carry one test's battle into
    // the next.
    game::UnitBattle::Current = nullptr;
});
}  // namespace
