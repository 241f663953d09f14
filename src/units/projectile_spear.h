#pragma once

#include "engine/physics/contact_handlers.h"
#include "units/projectile.h"

namespace game {

// A thrown spear: pierces every enemy it passes, each once, and is removed once it has slowed down.
class ProjectileSpear : public Projectile, public engine::ITriggerHandler {
public:
    static constexpr float SPEAR_LIFETIME = 10.0f;
    // Slower than this (squared, 0.5 per second) after the grace time, the spear has landed.
    static constexpr float MIN_SPEED_SQUARED = 0.25f;
    static constexpr float SLOW_GRACE = 0.5f;

    void Awake() override;
    void Update() override;
    // Only the aimed launch: a spear launched along a direction lies still and is removed as landed.
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    using Projectile::Shoot;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    float _timeElapsedSinceShoot = 0.0f;
};

}  // namespace game
