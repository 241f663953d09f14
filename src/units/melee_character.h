#pragma once

#include "shell/big_number.h"
#include "units/movable_character.h"

namespace game {

// The warrior: a contact fighter whose blows splash onto the enemies crowding it, and whose shield
// softens one hit per interval.
class MeleeCharacter : public MovableCharacter {
public:
    // Enemies within this distance of the warrior take the splash share.
    static constexpr float SPLASH_RADIUS = 1.0f;
    // Economy values at or below this count as switched off.
    static constexpr double MIN_ENABLED_VALUE = 0.01;
    // The same threshold in single precision, as the shield timer has always compared it.
    static constexpr double MIN_SHIELD_INTERVAL = static_cast<double>(0.01f);

    bool IsSplashDamageEnabled = false;
    // Percent of the attack power.
    double SplashDamagePercentage = 0.0;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    void Update() override;
    void OnWeaponSpinnerHit(Character* targetCharacter) override;
    void TakeDamage(Character* dealer, BigNumber damage) override;

    virtual void ApplyAttack(Character* targetCharacter);
    // Knockback roll, the blow itself and, for a home warrior, the splash: shared with the attack state.
    void Strike(Character* targetCharacter);

    bool IsShieldActive() const { return _isShieldActive; }
    double ShieldTimer() const { return _shieldTimer; }
    double ShieldPercentage() const { return _shieldPercentage; }

protected:
    double _shieldTimer = 0.0;
    double _shieldInterval = 0.0;
    bool _isShieldActive = false;
    double _shieldPercentage = 20.0;
};

// Knocks a mobile target back from `from` when the dealer's knockback chance comes up.
void RollKnockback(const Character& dealer, Character* target, engine::Vec2 from);
// Splash share to every living enemy of `dealer` within `radius` of it, the struck target included.
void SplashAround(Character& dealer, float radius, double percentage);

}  // namespace game
