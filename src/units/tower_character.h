#pragma once

#include "engine/game_object.h"
#include "units/movable_character.h"
#include "units/projectile.h"

namespace game {

// A fixed turret: the body stays where the level put it, its turret turns towards the target and fires on
// the beats of its attack animation.
class TowerCharacter : public MovableCharacter, public IProjectileShooter {
public:
    // Where shots leave the turret; the turret (or the unit) itself when missing.
    engine::GameObject* ProjectileSpawnTransform = nullptr;
    // The part that turns; the unit itself when missing.
    engine::GameObject* TurretTransform = nullptr;
    // The template this unit fires; null fires the one its catalogue record names.
    const engine::Prefab* ProjectileTemplate = nullptr;

    // The mobile start, then the body is pinned: bounces and forces no longer move it.
    void InitializeCharacter(bool isHome, bool fromPool) override;

    // One shot at the target's position, scaled like the unit.
    void Shoot(Character* targetCharacter);

    engine::GameObject& Turret() { return TurretTransform != nullptr ? *TurretTransform : Object(); }
    engine::GameObject* Muzzle() {
        return ProjectileSpawnTransform != nullptr ? ProjectileSpawnTransform : &Turret();
    }
};

}  // namespace game
