#pragma once

#include "units/projectile_rigidbody.h"

namespace game {

// A wizard's orb: flies like a rigidbody shot and bursts on its first enemy, hurting every enemy in the
// burst with the shot's power (one critical roll for all), handing out the wizard's stun and poison.
class ProjectileWizard : public ProjectileRigidbody {
public:
    void Awake() override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform, engine::Vec2 direction,
               BigNumber attackPower) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Start speed of the burst's effect for a radius.
    static float ExplosionStartSpeed(double radius);
    bool IsDespawning() const { return _isDespawning; }

private:
    void TintForPoison();

    bool _isDespawning = false;
};

}  // namespace game
