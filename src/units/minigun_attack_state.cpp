/*
 * Turns each hit beat of the minigun's animation into one shot. The shot is spawned, given its
 * ricochet and time bomb, and only then launched along the muzzle's own up axis, so aim depends on
 * how far FixedUpdate has turned the gun. The sound and the step to the next muzzle follow even
 * when no projectile could be spawned.
 */
#include "units/minigun_attack_state.h"

#include "economy/catalogue_records.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "shell/audio_controller.h"
#include "units/minigun_character.h"
#include "units/range_character.h"

namespace game {

MinigunAttackState::MinigunAttackState(StateController* stateController, Character* character)
    : RangedAttackStateBase(stateController, character),
      _rangeCharacter(dynamic_cast<MinigunCharacter*>(character)) {}

void MinigunAttackState::Enter() {
    RangedAttackStateBase::Enter();
    if (_rangeCharacter != nullptr) _projectileSpawnTransforms = _rangeCharacter->ProjectileSpawnTransforms;
}

void MinigunAttackState::OnHit() {
    if (_rangeCharacter == nullptr || _rangeCharacter->IsDead) return;
    MinigunCharacter& unit = *_rangeCharacter;
    const Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) return;
    // The index survives leaving and re-entering the state, while Enter copies the muzzle list
    // anew; a shorter list would otherwise be read past its end.
    if (_projectileSpawnIndex >= static_cast<int>(_projectileSpawnTransforms.size()))
        _projectileSpawnIndex = 0;
    // A unit without muzzles fires from its own object.
    engine::GameObject* muzzle = _projectileSpawnTransforms.empty()
                                     ? &unit.Object()
                                     : _projectileSpawnTransforms[_projectileSpawnIndex];
    if (Projectile* projectile = SpawnShot(unit, unit.ProjectileTemplate, true)) {
        RollRicochet(unit, *projectile);
        // Inside the spawn check, so a failed spawn does not use up the charge.
        unit.HandOverTimeBomb(*projectile);
        LaunchAlong(unit, *projectile, muzzle, UpAxisOf(*muzzle), unit.AttackPower);
    }
    if (unit.IsHome && unit.UnitData != nullptr && !unit.UnitData->HitAudios.empty()) {
        const auto& audios = unit.UnitData->HitAudios;
        lastHitAudio = audios[engine::Random::Range(0, static_cast<int>(audios.size()))];
        // A battle without the app's audio stays silent.
        if (unit.AudioController != nullptr) unit.AudioController->PlayAudio(lastHitAudio, 1.0f);
    }
    if (!_projectileSpawnTransforms.empty()) {
        // With three muzzles the order is 0, 1, 2 and then 0 again.
        _projectileSpawnIndex =
            (_projectileSpawnIndex + 1) % static_cast<int>(_projectileSpawnTransforms.size());
    }
}

void MinigunAttackState::FixedUpdate() {
    TurnTowardsTarget();
}

}  // namespace game
