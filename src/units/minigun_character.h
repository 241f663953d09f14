#pragma once

#include <vector>

#include "engine/game_object.h"
#include "units/movable_character.h"
#include "units/projectile.h"

namespace game {

// A gunner that fires only on the beats of its attack animation, from its muzzles in turn, along the way
// each muzzle points; the home side also loads the time bomb.
class MinigunCharacter : public MovableCharacter, public IProjectileShooter {
public:
    static constexpr double MIN_TIME_BOMB_INTERVAL = 0.1;

    // Used in turn, wrapping after the last.
    std::vector<engine::GameObject*> ProjectileSpawnTransforms;
    bool IsTimeBombActivated = false;
    double TimeBombAreaDamagePercentage = 0.0;
    // The template this unit fires; null fires the one its catalogue record names.
    const engine::Prefab* ProjectileTemplate = nullptr;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    void Update() override;
    void OnWeaponSpinnerHit(Character* targetCharacter) override;

    double ProjectileAreaDamagePercentage() const override { return TimeBombAreaDamagePercentage; }

    // Takes the time-bomb charge for a home unit's shot, or makes the shot a plain one.
    void HandOverTimeBomb(Projectile& projectile);

    bool IsTimeBombEnabled() const { return _isTimeBombEnabled; }

protected:
    bool _isTimeBombEnabled = false;
    double _timeBombInterval = 0.0;
    double _timeBombTimer = 0.0;
};

}  // namespace game
