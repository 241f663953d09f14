/*
 * Launches a bomb as an impulse shot and blows it up on a timer instead of on contact. Both Shoot
 * overloads push the body through PhysicsLaunch and then light the fuse; Update compares the fuse
 * with game time and calls Explode once it has run out. Explode reads the shooter's area radius at
 * that moment, so a change made during the flight counts.
 */
#include "units/projectile_bomb.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/time.h"
#include "units/character.h"
#include "units/projectile_rigidbody.h"

namespace game {

void ProjectileBomb::Awake() {
    Projectile::Awake();
    IsAreaDamage = true;
    _wfs = BOMB_LIFETIME;
}

void ProjectileBomb::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                           engine::GameObject* targetTransform, BigNumber attackPower) {
    PhysicsLaunch(character, projectileSpawnTransform,
                  DirectionTowards(projectileSpawnTransform, targetTransform), attackPower);
    StartFuse();
}

void ProjectileBomb::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                           engine::Vec2 direction, BigNumber attackPower) {
    PhysicsLaunch(character, projectileSpawnTransform, Normalized(direction), attackPower);
    StartFuse();
}

void ProjectileBomb::OnSpawn() {
    Projectile::OnSpawn();
    PhysicsOnSpawn();
}

void ProjectileBomb::OnDespawn() {
    // Puts out a fuse that is still burning, so this launch's time cannot carry over into the
    // object's next use.
    fuseAt = -1.0;
    PhysicsOnDespawn();
    Projectile::OnDespawn();
}

void ProjectileBomb::Update() {
    Projectile::Update();
    if (fuseAt < 0.0 || _isDespawned || engine::Time::GameTime() < fuseAt) return;
    // Cleared before exploding, because Update may run again while the hidden bomb waits for its
    // delayed return.
    fuseAt = -1.0;
    Explode();
}

void ProjectileBomb::StartFuse() {
    // A bomb launched at game time 12.0 explodes in the first Update at or after 15.0.
    fuseAt = engine::Time::GameTime() + FUSE;
}

void ProjectileBomb::Explode() {
    Character* shooter = Shooter();
    // Without the flag or a shooter the blast is skipped, yet the bomb is still hidden and
    // returned below.
    if (IsAreaDamage && shooter != nullptr) {
        if (Collider) Collider->SetEnabled(false);
        StopBody(true);
        const double radius = shooter->AreaDamageRadius;
        PlayExplosion(ProjectileRigidbody::ExplosionStartSpeed(radius));
        auto blast = CharactersInCircle(Object().Position(), static_cast<float>(radius),
                                        engine::LayerMask::Everything());
        for (Character* unit : *blast) {
            if (IsOpponent(unit)) unit->TakeDamage(shooter, _attackPower);
        }
    }
    ShowRenderer(false);
    ReturnToPoolAfter(DESPAWN_DELAY);
}

}  // namespace game
