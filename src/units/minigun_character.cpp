/*
 * Looks after the minigun's time bomb: the interval comes from the economy on initialization,
 * Update steps the charge, and the attack state passes it to a projectile through
 * HandOverTimeBomb. Contact with its weapon spinners deals plain damage.
 */
#include "units/minigun_character.h"

#include "economy/economy_controller.h"
#include "engine/time.h"
#include "units/range_character.h"

namespace game {

void MinigunCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    // Cleared for both sides, so a charge left from an earlier life is not carried over.
    IsTimeBombActivated = false;
    if (!IsHome || EconomyController == nullptr) return;
    _timeBombInterval = _timeBombTimer = EconomyController->ArcherTimeBombInterval.ToDouble();
    // An interval of exactly 0.1 still counts as switched off.
    _isTimeBombEnabled = _timeBombInterval > MIN_TIME_BOMB_INTERVAL;
    TimeBombAreaDamagePercentage = EconomyController->ArcherTimeBombDamagePercentage.ToDouble();
}

void MinigunCharacter::Update() {
    MovableCharacter::Update();
    if (!IsInitialized()) return;
    StepCharge(_isTimeBombEnabled, IsTimeBombActivated, _timeBombTimer, _timeBombInterval,
               engine::Time::DeltaTime());
}

void MinigunCharacter::OnWeaponSpinnerHit(Character* targetCharacter) {
    _lastHitTime = engine::Time::GameTime();
    if (targetCharacter != nullptr && !targetCharacter->IsDead && targetCharacter->IsHome != IsHome) {
        DealDamage(targetCharacter);
    }
}

void MinigunCharacter::HandOverTimeBomb(Projectile& projectile) {
    if (IsHome && IsTimeBombActivated) {
        projectile.IsAreaDamage = true;
        IsTimeBombActivated = false;
    } else if (!IsAlwaysExploding(projectile)) {
        // Written even for a shot without a charge, so the flag's earlier value does not matter;
        // projectiles that always explode are left as they are.
        projectile.IsAreaDamage = false;
    }
}

}  // namespace game
