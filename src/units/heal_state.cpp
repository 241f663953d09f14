/*
 * Heals in small fixed steps and uses the animation event only to decide when to stop. The claim
 * on a patient is the IsHealing flag of the healer's current TargetCharacter, so it must be
 * cleared before the target changes or the healer goes idle. With a character that is not a
 * healer, the cast gives null and no healing is done.
 */
#include "units/heal_state.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "units/healer_character.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/util_targeting.h"

namespace game {

namespace {
bool IsFull(const Character& unit) {
    return unit.Health == unit.MaxHealth;
}
}  // namespace

HealState::HealState(StateController* stateController, Character* character)
    : State(stateController, character), _healerCharacter(dynamic_cast<HealerCharacter*>(character)) {}

void HealState::Enter() {
    if (_healerCharacter == nullptr) return;
    // A heal has no blow of its own: only the end of a pass matters.
    completedSubscription = _healerCharacter->AttackAnimationCompleted.Subscribe([this] { OnCompleted(); });
    const Character* target = _healerCharacter->TargetCharacter.Get();
    _isTargetCharacterFullHPatEnter = target != nullptr && IsFull(*target);
}

void HealState::Exit() {
    _isTargetCharacterFullHPatEnter = false;
    completedSubscription.Unsubscribe();
}

void HealState::ReleaseAndIdle() {
    _healerCharacter->AssignTargetCharacterHealing(false);
    _stateController->SetState<IdleState>();
}

void HealState::OnCompleted() {
    const Character* target = _healerCharacter->TargetCharacter.Get();
    // A living patient still below full health keeps the healer here for another pass.
    if (target != nullptr && !target->IsDead && target->Health < target->MaxHealth) return;
    ReleaseAndIdle();
}

void HealState::Tick() {
    if (_healerCharacter != nullptr) _healerCharacter->TeamHeal();
}

void HealState::FixedUpdate() {
    if (_healerCharacter == nullptr) return;
    HealerCharacter& healer = *_healerCharacter;
    Character* target = healer.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        ReleaseAndIdle();
        return;
    }
    // A patient that was hurt at Enter and has since filled up is kept until the animation pass
    // ends; only one full from the start is left early.
    if (_isTargetCharacterFullHPatEnter && IsFull(*target)) {
        const auto* side = healer.OwnSide();
        Character* hurt = side != nullptr
                              ? Util::GetLowestHpCharacterBelowMaxHP(healer.Object().Position(), *side,
                                                                     HealerCharacter::HEAL_SEARCH_RADIUS)
                              : nullptr;
        if (hurt != nullptr) {
            healer.AssignTargetCharacterHealing(false);
            healer.TargetCharacter = hurt;
            hurt->IsHealing = true;
            _stateController->SetState<MoveState>();
            // The rest of this step already heals the new patient, even though the move state has
            // been set.
            target = hurt;
        }
    }
    auto* patient = dynamic_cast<MovableCharacter*>(target);
    if (patient == nullptr || healer.IsDead) return;
    if (patient->Health < patient->MaxHealth) healer.PlayHealEffect(*patient);
    // With power 10, attack speed 2 and a step of 0.02 seconds, this adds 0.4 health, capped at
    // MaxHealth.
    HealUpTo(*patient, healer.AttackPower * (engine::Time::FIXED_DELTA_TIME * healer.AttackSpeed));
}

}  // namespace game
