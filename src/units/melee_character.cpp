/*
 * Implements the warrior's blows and the way it takes damage. A blow rolls knockback, deals its
 * damage and, for a home warrior with splash enabled, strikes the enemies around it. The shield is
 * a loop between two methods: Update counts down and raises it, and TakeDamage spends it and
 * restarts the countdown. Splash and shield values are read from the economy once, on
 * initialization.
 */
#include "units/melee_character.h"

#include "economy/economy_controller.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "units/character_spawner.h"
#include "units/unit_helpers.h"
#include "units/util_targeting.h"

namespace game {

void RollKnockback(const Character& dealer, Character* target, engine::Vec2 from) {
    // Targets that are not mobile have no Knockback, so they are left out before the chance is
    // rolled.
    auto* mobile = dynamic_cast<MovableCharacter*>(target);
    if (mobile != nullptr && IsRandom(dealer.KnockbackChance)) mobile->Knockback(from, dealer.KnockbackForce);
}

void SplashAround(Character& dealer, float radius, double percentage) {
    if (dealer.SpawnController == nullptr) return;
    // Copied first: a splash that kills changes the live list.
    const std::vector<Character*> struck = Util::GetClosestCharactersInRadius(
        dealer.Object().Position(), dealer.SpawnController->GetOppositeCharacters(dealer.IsHome), radius);
    for (Character* unit : struck) dealer.DealSplashDamage(unit, percentage);
    // Counts splashes, not victims: three enemies struck at once add one, and an empty circle adds
    // nothing.
    if (!struck.empty()) ++dealer.SplashCount;
}

void MeleeCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    if (!IsHome || EconomyController == nullptr) return;
    SplashDamagePercentage = EconomyController->WarriorSplashDamage.ToDouble();
    IsSplashDamageEnabled = SplashDamagePercentage > MIN_ENABLED_VALUE;
    _shieldPercentage = EconomyController->WarriorShieldPercentage.ToDouble();
    _shieldInterval = _shieldTimer = EconomyController->WarriorShieldInterval.ToDouble();
    _isShieldActive = false;
}

void MeleeCharacter::Update() {
    MovableCharacter::Update();
    // The countdown stands still while the shield is up, and TakeDamage refills it. With an
    // interval of 5 the shield first rises 5 seconds after initialization, then 5 seconds after
    // each hit that used it up.
    if (!IsInitialized() || _isShieldActive || _shieldInterval <= MIN_SHIELD_INTERVAL) return;
    _shieldTimer -= engine::Time::DeltaTime();
    if (_shieldTimer <= 0.0) _isShieldActive = true;
}

void MeleeCharacter::OnWeaponSpinnerHit(Character* targetCharacter) {
    // Recorded before the target is checked, so touching a friend or a dead unit also starts the
    // short standstill in MovableCharacter::FixedUpdate.
    _lastHitTime = engine::Time::GameTime();
    if (targetCharacter != nullptr && !targetCharacter->IsDead && targetCharacter->IsHome != IsHome) {
        ApplyAttack(targetCharacter);
    }
}

void MeleeCharacter::ApplyAttack(Character* targetCharacter) {
    Strike(targetCharacter);
}

void MeleeCharacter::Strike(Character* targetCharacter) {
    if (targetCharacter == nullptr) return;
    RollKnockback(*this, targetCharacter, Object().Position());
    DealDamage(targetCharacter);
    if (IsHome && IsSplashDamageEnabled) SplashAround(*this, SPLASH_RADIUS, SplashDamagePercentage);
}

void MeleeCharacter::TakeDamage(Character* dealer, BigNumber damage) {
    if (!IsInitialized()) return;
    if (IsHome) {
        // The percentage comes off first, then the flat part: 100 damage against 20 percent and 30
        // flat leaves 50. With 90 flat the result would be -10, which the clamp turns into 0 so
        // that a hit cannot heal.
        damage =
            BigNumber::Max(BigNumber::Zero(), damage * (1.0 - DefensePercentage / 100.0) - DefenseAbsolute);
        // Taken even by a hit that defence already stopped, so the shield counts hits, not damage.
        if (_isShieldActive) {
            // Works on what defence let through: a 20 percent shield turns the remaining 50 into
            // 40.
            damage *= 1.0 - _shieldPercentage / 100.0;
            _isShieldActive = false;
            _shieldTimer = _shieldInterval;
        }
    }
    // Capped at the health left, so health cannot drop below zero and listeners hear the real
    // loss: 50 damage on 30 health reports 30.
    const BigNumber removed = BigNumber::Min(Health, damage);
    Health -= removed;
    CharacterReceivedDamage.Raise(this, dealer, removed);
    // A remnant at or below the threshold counts as death. The damage event has already been
    // raised, so listeners learn of the fatal hit before Die runs.
    if (Health <= BigNumber(DEATH_HEALTH)) {
        Health = BigNumber::Zero();
        Die();
    }
}

}  // namespace game
