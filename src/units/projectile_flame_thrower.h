#pragma once

#include "units/projectile_transform.h"

namespace game {

// A burst of flame that flies to the point aimed at and burns every enemy around it there: only the
// enemies' own unit layer (away units for a home shooter, home units for an away one) is searched.
class ProjectileFlameThrower : public ProjectileTransform {
public:
    static constexpr double DESPAWN_DELAY = 1.0;

    // The flame shown in flight; it stops looping on arrival and burns out.
    ProjectileEffect* FlameParticleSystem = nullptr;

    void Awake() override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    using ProjectileTransform::Shoot;
    void OnSpawn() override;
    void OnDespawn() override;
    void TargetHit(engine::Vec2 position) override;

    int LayerMask() const { return _layerMask; }

private:
    int _layerMask = 0;
};

}  // namespace game
