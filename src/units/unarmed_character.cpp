/*
 * Turns the body's speed, sampled in Update, into contact damage: a weapon touch on a living enemy
 * rolls knockback first and then deals the damage.
 */
#include "units/unarmed_character.h"

#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "units/melee_character.h"
#include "units/unit_helpers.h"

namespace game {

void UnarmedCharacter::Update() {
    MovableCharacter::Update();
    _velocity = Rigidbody != nullptr ? Rigidbody->Velocity().Length() : 0.0f;
}

void UnarmedCharacter::OnWeaponSpinnerHit(Character* targetCharacter) {
    // Noted for every touch, even one with a dead unit or an ally that deals nothing.
    _lastHitTime = engine::Time::GameTime();
    if (targetCharacter != nullptr && !targetCharacter->IsDead && targetCharacter->IsHome != IsHome) {
        ApplyAttack(targetCharacter);
    }
}

void UnarmedCharacter::ApplyAttack(Character* targetCharacter) {
    RollKnockback(*this, targetCharacter, Object().Position());
    DealDamage(targetCharacter);
}

void UnarmedCharacter::DealDamage(Character* enemyCharacter) {
    if (enemyCharacter == nullptr) return;
    // Power 10 at speed 3 deals 30, at rest 0. Only home units can roll a critical hit.
    BigNumber amount = AttackPower * static_cast<double>(_velocity);
    if (IsHome && IsRandom(CriticalChance)) amount *= CriticalFactor;
    enemyCharacter->TakeDamage(this, amount);
}

}  // namespace game
