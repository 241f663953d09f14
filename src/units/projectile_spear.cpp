/*
 * Launches a spear by impulse, damages opponents it passes and returns it to the pool once it is
 * slow. The trigger handler leaves the flight alone, so piercing goes on until Update finds the
 * spear landed or it is removed otherwise.
 */
#include "units/projectile_spear.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "units/character.h"

namespace game {

void ProjectileSpear::Awake() {
    Projectile::Awake();
    _wfs = SPEAR_LIFETIME;
}

void ProjectileSpear::Update() {
    Projectile::Update();
    _timeElapsedSinceShoot += engine::Time::DeltaTime();
    // Speed is ignored during the grace time, so a spear that has just been spawned or launched is
    // not taken for a landed one.
    if (_isDespawned || _timeElapsedSinceShoot <= SLOW_GRACE) return;
    const engine::Vec2 velocity = Rigidbody ? Rigidbody->Velocity() : engine::Vec2{};
    // Squares are compared to save the root: (0.3, 0.3) gives 0.18 and has landed, (0.4, 0.4)
    // gives 0.32 and flies on. Without a body the velocity is zero, which counts as landed.
    if (velocity.x * velocity.x + velocity.y * velocity.y >= MIN_SPEED_SQUARED) return;
    ShowRenderer(false);
    CancelTimeout();
    engine::Log::Debug("Despawn Projectile");
    ReturnToPool();
}

void ProjectileSpear::Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                            engine::GameObject* targetTransform, BigNumber attackPower) {
    PhysicsLaunch(character, projectileSpawnTransform,
                  DirectionTowards(projectileSpawnTransform, targetTransform), attackPower);
    _timeElapsedSinceShoot = 0.0f;
}

void ProjectileSpear::OnSpawn() {
    Projectile::OnSpawn();
    PhysicsOnSpawn();
    _timeElapsedSinceShoot = 0.0f;
}

void ProjectileSpear::OnDespawn() {
    PhysicsOnDespawn();
    Projectile::OnDespawn();
}

void ProjectileSpear::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_isDespawned) return;
    auto* unit = other.Object().GetComponent<Character>();
    if (!IsOpponent(unit) || HasHit(unit->CharacterId)) return;
    KnockbackRoll(unit);
    const std::int64_t id = unit->CharacterId;
    Shooter()->DealDamage(unit);
    RememberHit(id);
}

}  // namespace game
