#pragma once

#include "engine/physics/contact_handlers.h"
#include "units/projectile.h"

namespace game {

// A sting that flies a fixed distance from where it was fired, hurting every enemy on its path once.
class ProjectileScorpion : public Projectile, public engine::ITriggerHandler {
public:
    static constexpr float FLIGHT_DISTANCE = 20.0f;
    static constexpr double DESPAWN_DELAY = 1.0;

    void Update() override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    using Projectile::Shoot;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool IsShoot() const { return _isShoot; }
    bool IsHit() const { return _isHit; }

private:
    void TargetHit();

    bool _isShoot = false;
    bool _isHit = false;
};

}  // namespace game
