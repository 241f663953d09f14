/*
 * Flies a flame to its landing point through ProjectileTransform and deals its damage there.
 * TargetHit searches a circle on the enemies' layer, blasts the opponents found, and then either
 * ricochets or schedules the pooled return. The flame effects loop from OnSpawn until that
 * arrival.
 */
#include "units/projectile_flame_thrower.h"

#include "engine/game_object.h"
#include "engine/physics/physics_layers.h"
#include "units/character.h"
#include "units/projectile_effect.h"

namespace game {

void ProjectileFlameThrower::Awake() {
    ProjectileTransform::Awake();
}

void ProjectileFlameThrower::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                                   engine::GameObject* targetTransform, BigNumber attackPower) {
    ProjectileTransform::Shoot(character, projectileSpawnTransform, targetTransform, attackPower);
    // A ricochet relaunches a flame whose visual the last hit hid.
    ShowRenderer(true);
    // Charges are looked at when the flame is launched, since TargetHit spends them on landing.
    const IProjectileShooter* charges = ShooterCharges();
    if (charges && charges->IsWizardShooter() && charges->HasPoisonCharge())
        SetSpriteColor(Character::POISON_COLOR);
}

void ProjectileFlameThrower::OnSpawn() {
    ProjectileTransform::OnSpawn();
    _particleObject.Reset();
    ShowRenderer(true);
    // The last shot's flame burnt out; a new one loops until this shot lands.
    if (FlameParticleSystem) {
        for (ProjectileEffect* flame :
             FlameParticleSystem->Object().GetComponentsInChildren<ProjectileEffect>(true)) {
            flame->Loop = true;
            flame->Play();
        }
    }
}

void ProjectileFlameThrower::OnDespawn() {
    ShowTrail(false);
    ClearTrail();
    ReturnEffect();
    ShowRenderer(false);
    _isShoot = false;
    ProjectileTransform::OnDespawn();
}

void ProjectileFlameThrower::TargetHit(engine::Vec2 position) {
    Character* shooter = Shooter();
    if (shooter == nullptr) return;
    // Rolled once before the loop, so the same power is passed on for each unit in the blast.
    const BigNumber power = RolledPower();
    // The mask has the single bit of the enemy layer set: a layer numbered 9 would give 512.
    _layerMask =
        shooter->IsHome ? 1 << engine::PhysicsLayer::AWAY_UNITS : 1 << engine::PhysicsLayer::HOME_UNITS;
    if (FlameParticleSystem) {
        for (ProjectileEffect* flame :
             FlameParticleSystem->Object().GetComponentsInChildren<ProjectileEffect>(true))
            flame->Loop = false;
    }
    auto blast = CharactersInCircle(position, static_cast<float>(shooter->AreaDamageRadius),
                                    engine::LayerMask(static_cast<std::uint32_t>(_layerMask)));
    for (Character* unit : *blast) {
        if (IsOpponent(unit)) WizardBlast(unit, power);
    }
    // Spent after the loop, so one blast uses the charges once however many units it catches.
    SpendWizardCharges();
    ShowRenderer(false);
    // A ricochet keeps this object in flight, so its timeout must stay and no return may be
    // scheduled.
    if (TryRicochet()) return;
    CancelTimeout();
    ReturnToPoolAfter(DESPAWN_DELAY);
}

}  // namespace game
