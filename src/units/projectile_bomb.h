#pragma once

#include "units/projectile.h"

namespace game {

// A thrown bomb: no contact reaction; a fuse blows it up where it lies, hurting every enemy in the
// shooter's area radius with the full power. A bomb launched without its area flag never explodes.
class ProjectileBomb : public Projectile {
public:
    static constexpr float BOMB_LIFETIME = 10.0f;
    static constexpr double FUSE = 3.0;
    // The bomb stays hidden this long after the fuse so the burst is seen.
    static constexpr double DESPAWN_DELAY = 2.0;

    void Awake() override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform, engine::Vec2 direction,
               BigNumber attackPower) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void Update() override;

private:
    void StartFuse();
    void Explode();

    // Game time the fuse burns down; negative when no fuse is lit.
    double fuseAt = -1.0;
};

}  // namespace game
