/*
 * Launches an orb and, on its first accepted target, plays a burst, damages opponents around it
 * and then ricochets, lingers or despawns. _isDespawning marks the wait after an area burst,
 * during which triggers are ignored; Awake, OnSpawn and both launches clear it, so a reused orb
 * can hit again.
 */
#include "units/projectile_wizard.h"

#include <cmath>

#include "economy/game_utilities.h"
#include "engine/game_object.h"
#include "units/character.h"
#include "units/projectile_effect.h"

namespace game {

void ProjectileWizard::Awake() {
    ProjectileRigidbody::Awake();
    _isDespawning = false;
}

void ProjectileWizard::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                             engine::GameObject* targetTransform, BigNumber attackPower) {
    ProjectileRigidbody::Shoot(character, projectileSpawnTransform, targetTransform, attackPower);
    TintForPoison();
    _isDespawning = false;
}

void ProjectileWizard::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                             engine::Vec2 direction, BigNumber attackPower) {
    ProjectileRigidbody::Shoot(character, projectileSpawnTransform, direction, attackPower);
    TintForPoison();
    _isDespawning = false;
}

void ProjectileWizard::OnSpawn() {
    ProjectileRigidbody::OnSpawn();
    ShowRenderer(true);
    _isDespawning = false;
}

void ProjectileWizard::OnDespawn() {
    ShowTrail(false);
    ClearTrail();
    ShowRenderer(false);
    ProjectileRigidbody::OnDespawn();
}

// Grows faster than the radius: 1 gives 9, while 2 gives about 20.7.
float ProjectileWizard::ExplosionStartSpeed(double radius) {
    return static_cast<float>(std::pow(radius, 1.2) * 9.0);
}

// Only looks at the poison charge; it is spent when the orb bursts. Any other shooter leaves the
// colour as it is.
void ProjectileWizard::TintForPoison() {
    const IProjectileShooter* charges = ShooterCharges();
    if (charges && charges->IsWizardShooter() && charges->HasPoisonCharge())
        SetSpriteColor(Character::POISON_COLOR);
}

void ProjectileWizard::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_isDespawning) return;
    if (AcceptTarget(other) == nullptr) return;
    Character* shooter = Shooter();
    // Rolled once, before the loop, so that every unit in the burst shares one result.
    const BigNumber power = RolledPower();
    const double radius = shooter->AreaDamageRadius;
    const engine::Vec2 center = Object().Position();

    if (ProjectileEffect* effect = PlayExplosion(ExplosionStartSpeed(radius))) {
        effect->SimulationSpeed = GameSpeed();
        const IProjectileShooter* charges = ShooterCharges();
        if (charges && charges->IsWizardShooter() && charges->HasPoisonCharge())
            effect->StartColor = GameUtilities::PoisonParticleColor;
    }

    // The circle query takes all layers, so the side check in the loop is what spares the
    // shooter's own units.
    auto blast = CharactersInCircle(center, static_cast<float>(radius), engine::LayerMask::Everything());
    for (Character* unit : *blast) {
        if (IsOpponent(unit)) WizardBlast(unit, power);
    }
    // Comes after the effect's colour and the blasts, which need the charges as they stood at
    // impact.
    SpendWizardCharges();

    // A ricocheting orb must skip the despawn below: it stays in play and can burst again.
    if (TryRicochet()) return;
    if (IsAreaDamage) {
        ShowRenderer(false);
        // The delayed return takes over from the lifetime timeout, which could otherwise end the
        // wait early.
        CancelTimeout();
        ReturnToPoolAfter(AREA_DESPAWN_DELAY);
        _isDespawning = true;
    } else {
        DespawnProjectile();
    }
}

}  // namespace game
