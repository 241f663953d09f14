/*
 * Drives a shot that is pushed by one impulse and acts when its trigger touches something.
 * AcceptTarget filters the contact, then OnTriggerEnter2D damages the unit, adds the area
 * explosion if flagged, and tries a ricochet before ending the shot. Ids of struck units are
 * remembered, so AcceptTarget can pass over them after a ricochet.
 */
#include "units/projectile_rigidbody.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "units/character.h"
#include "units/movable_character.h"

namespace game {

void ProjectileRigidbody::Awake() {
    Projectile::Awake();
    if (Rigidbody) Rigidbody->LinearDamping = 0.0f;
}

void ProjectileRigidbody::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                                engine::GameObject* targetTransform, BigNumber attackPower) {
    PhysicsLaunch(character, projectileSpawnTransform,
                  DirectionTowards(projectileSpawnTransform, targetTransform), attackPower);
}

void ProjectileRigidbody::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                                engine::Vec2 direction, BigNumber attackPower) {
    PhysicsLaunch(character, projectileSpawnTransform, Normalized(direction), attackPower);
}

void ProjectileRigidbody::OnSpawn() {
    Projectile::OnSpawn();
    PhysicsOnSpawn();
}

void ProjectileRigidbody::OnDespawn() {
    // The reverse of OnSpawn: the physics part is shut down before the base class.
    PhysicsOnDespawn();
    Projectile::OnDespawn();
}

float ProjectileRigidbody::ExplosionStartSpeed(double radius) {
    // A radius of 2 gives 2 * 2 * 5 + 6 = 26, and a radius of 0 still gives 6.
    return static_cast<float>(radius * radius * 5.0 + 6.0);
}

Character* ProjectileRigidbody::AcceptTarget(engine::Collider2D& other) {
    Character* shooter = Shooter();
    if (shooter == nullptr || _isDespawned) return nullptr;
    auto* unit = other.Object().GetComponent<Character>();
    // The shooter itself is left out, so a shot can leave its own body. A home shot touching
    // another home unit does not end here; it is left to the opponent check below.
    if (unit != nullptr && unit != shooter && !shooter->IsHome && !unit->IsHome) {
        // Away shots are stopped by the other away units they touch.
        DespawnProjectile();
        return nullptr;
    }
    // The opponent check comes first because unit can be null here and CharacterId is read right
    // after it.
    if (!IsOpponent(unit) || HasHit(unit->CharacterId)) return nullptr;
    return unit;
}

void ProjectileRigidbody::OnTriggerEnter2D(engine::Collider2D& other) {
    Character* unit = AcceptTarget(other);
    if (unit == nullptr) return;
    Character* shooter = Shooter();
    KnockbackRoll(unit);
    // Copied before the damage, so nothing later has to read the unit again.
    const std::int64_t id = unit->CharacterId;
    shooter->DealDamage(unit);
    RememberHit(id);

    if (IsAreaDamage) {
        if (Collider) Collider->SetEnabled(false);
        StopBody(true);
        const double radius = shooter->AreaDamageRadius;
        PlayExplosion(ExplosionStartSpeed(radius));
        const IProjectileShooter* charges = ShooterCharges();
        const double percentage = charges ? charges->ProjectileAreaDamagePercentage() : 0.0;
        auto blast = CharactersInCircle(Object().Position(), static_cast<float>(radius),
                                        engine::LayerMask::Everything());
        for (Character* around : *blast) {
            // The unit touched directly has already taken its damage from DealDamage.
            if (around->CharacterId == id || !IsOpponent(around)) continue;
            // The percentage is in whole percent: power 200 at 40 percent gives 80. It is 0 when
            // the shooter has no charges.
            around->TakeDamage(shooter, _attackPower * percentage * 0.01);
        }
    }

    if (TryRicochet()) return;

    if (IsAreaDamage) {
        // The explosion stays on screen a little while the shot itself is gone.
        ShowRenderer(false);
        // The flight timeout must not cut in while the delayed return is pending.
        CancelTimeout();
        ReturnToPoolAfter(AREA_DESPAWN_DELAY);
    } else {
        DespawnProjectile();
    }
}

void ProjectileRigidbody::DespawnProjectile() {
    ReturnToPool();
}

}  // namespace game
