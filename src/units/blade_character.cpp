/*
 * Drives a blade unit that hurts enemies through weapon spinner hits and, while in its move state,
 * through axe touches; both paths end in Strike. For home units InitializeCharacter reads the
 * splash and stun values, Update charges a stun over time, and a later strike spends it. The idle
 * state picks a target and hands over to the move state, which returns to idle once the target is
 * gone or dead.
 */
#include "units/blade_character.h"

#include "economy/economy_controller.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "units/melee_attack_state.h"
#include "units/melee_character.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/unit_helpers.h"

namespace game {

void BladeCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    if (!IsHome || EconomyController == nullptr) return;
    SplashDamagePercentage = EconomyController->BladeSplashDamage.ToDouble();
    const double interval = EconomyController->BladeStunInterval.ToDouble();
    // An interval this small means no stun; otherwise a zero interval would recharge it on every
    // frame.
    IsStunEnabled = interval > MIN_ENABLED_VALUE;
    IsSplashDamageEnabled = SplashDamagePercentage > MIN_ENABLED_VALUE;
    StunDuration = EconomyController->BladeStunDuration.ToDouble();
    // The timer starts full, so the first stun is ready only after one whole interval.
    _stunInterval = _stunTimer = interval;
    IsStunActivated = false;
}

void BladeCharacter::Update() {
    MovableCharacter::Update();
    // The timer stands still while a charged stun waits, so stuns never pile up. With an interval
    // of 5, a stun ready at 5 s and spent at 8 s is ready again at 13 s.
    if (!IsInitialized() || !IsStunEnabled || IsStunActivated) return;
    _stunTimer -= engine::Time::DeltaTime();
    if (_stunTimer <= 0.0) {
        IsStunActivated = true;
        _stunTimer = _stunInterval;
    }
}

void BladeCharacter::OnWeaponSpinnerHit(Character* targetCharacter) {
    // Only spinner hits record the time; axe touches call Strike directly.
    _lastHitTime = engine::Time::GameTime();
    Strike(targetCharacter);
}

void BladeCharacter::Strike(Character* targetCharacter) {
    if (targetCharacter == nullptr || targetCharacter->IsHome == IsHome || IsDead) return;
    // Pushed like the warrior's targets: the workshop's knockback is bought for every kind.
    RollKnockback(*this, targetCharacter, Object().Position());
    DealDamage(targetCharacter);
    if (!IsHome) return;
    if (IsSplashDamageEnabled) SplashAround(*this, SPLASH_RADIUS, SplashDamagePercentage);
    auto* mobile = dynamic_cast<MovableCharacter*>(targetCharacter);
    // A target that is not a MovableCharacter takes the damage but leaves the stun charged for a
    // later strike.
    if (IsStunActivated && mobile != nullptr) {
        mobile->Stun(StunDuration);
        IsStunActivated = false;
    }
}

void BladeIdleState::Search() {
    Character* enemy = ClosestEnemyWithin(*_character, SEARCH_RADIUS);
    if (enemy == nullptr) return;
    // Set before the switch, because the move state falls back to idle when it has no target.
    AsMovable(_character).TargetCharacter = enemy;
    _stateController->SetState<MoveState>();
}

BladeMoveState::BladeMoveState(StateController* stateController, Character* character)
    : State(stateController, character), _bladeCharacter(dynamic_cast<BladeCharacter*>(character)) {}

void BladeMoveState::Enter() {
    if (_bladeCharacter == nullptr) return;
    for (AxeCollider* collider : _bladeCharacter->AxeColliders) {
        axeSubscriptions.push_back(collider->OnAxeTriggerEnter.Subscribe([this](engine::Collider2D& other) {
            if (Character* enemy = EnemyOf(*_bladeCharacter, other)) _bladeCharacter->Strike(enemy);
        }));
    }
}

void BladeMoveState::Exit() {
    // Without this, entering the state again would add a second subscription per axe, and one
    // touch would strike twice.
    axeSubscriptions.clear();
}

void BladeMoveState::Tick() {
    // Chosen anew on each tick by AttackDistance, not by the idle state's SEARCH_RADIUS; finding
    // nobody clears the target, and FixedUpdate then goes back to idle.
    AsMovable(_character).TargetCharacter = ClosestEnemyWithin(*_character, _character->AttackDistance);
}

void BladeMoveState::FixedUpdate() {
    MovableCharacter& unit = AsMovable(_character);
    const Character* target = unit.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return;
    }
    PushTowards(unit, *target);
}

}  // namespace game
