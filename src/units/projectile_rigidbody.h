#pragma once

#include "engine/physics/contact_handlers.h"
#include "units/projectile.h"

namespace game {

// A shot pushed by one impulse that hits the first enemy its trigger touches: knockback, damage,
// a time-bomb explosion around it, then a ricochet to the next enemy or the end of the shot.
class ProjectileRigidbody : public Projectile, public engine::ITriggerHandler {
public:
    // An area shot stays this long after its explosion so the burst is seen.
    static constexpr double AREA_DESPAWN_DELAY = 1.0;

    void Awake() override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform, engine::Vec2 direction,
               BigNumber attackPower) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    virtual void DespawnProjectile();

    // Start speed of a time-bomb explosion's effect for a radius.
    static float ExplosionStartSpeed(double radius);

protected:
    // The unit the contact is about, or null when it is to be ignored; an away shot touching another
    // away unit is despawned here.
    Character* AcceptTarget(engine::Collider2D& other);
};

}  // namespace game
