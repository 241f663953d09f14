#pragma once

#include "units/projectile.h"

namespace game {

// The kinds moved by position steps rather than physics: each frame towards a target point at the
// shooter's projectile speed, with one TargetHit on arrival.
class ProjectileTransform : public Projectile {
public:
    void Update() override;
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
               engine::GameObject* targetTransform, BigNumber attackPower) override;
    // The direction is used as given: the target point is start + 2 × direction.
    void Shoot(Character* character, engine::GameObject* projectileSpawnTransform, engine::Vec2 direction,
               BigNumber attackPower) override;
    void OnSpawn() override;

    virtual void TargetHit(engine::Vec2 position) = 0;

    bool IsShoot() const { return _isShoot; }
    bool IsHit() const { return _isHit; }

protected:
    // One frame of flight; true on the frame of arrival (TargetHit already called).
    bool StepFlight();

    bool _isShoot = false;
    bool _isHit = false;
};

}  // namespace game
