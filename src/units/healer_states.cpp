/*
 * Picks the unit a healer tends and decides when the healer changes state. Both states run the
 * same search over the healer's own side and record the choice in two places: the healer's
 * TargetCharacter and the patient's IsHealing flag, which marks it as claimed. At rest the healer
 * claims a unit and goes straight to attacking; on the move, Tick renews the claim while
 * FixedUpdate chooses between idling, healing and pushing on.
 */
#include "units/healer_states.h"

#include <cmath>

#include "economy/catalogue_records.h"
#include "engine/game_object.h"
#include "units/healer_character.h"
#include "units/melee_attack_state.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/util_targeting.h"

namespace game {

namespace {

Character* WeakestUnclaimed(const HealerCharacter& healer) {
    const auto* side = healer.OwnSide();
    if (side == nullptr) return nullptr;
    return Util::GetLowestHpCharacter(healer.Object().Position(), *side, HealerCharacter::HEAL_SEARCH_RADIUS);
}

float Radius(const Character& character) {
    // A unit without a record counts as a point, so it adds nothing to the reach.
    return character.UnitData != nullptr ? character.UnitData->Radius : 0.0f;
}

}  // namespace

HealerIdleState::HealerIdleState(StateController* stateController, Character* character)
    : State(stateController, character), _healerCharacter(dynamic_cast<HealerCharacter*>(character)) {}

void HealerIdleState::Search() {
    if (_healerCharacter == nullptr) return;
    Character* patient = WeakestUnclaimed(*_healerCharacter);
    if (patient == nullptr) return;
    patient->IsHealing = true;
    _healerCharacter->TargetCharacter = patient;
    // Healing works at any distance, so there is nothing to approach.
    _stateController->SetState<AttackState>();
}

HealerMoveState::HealerMoveState(StateController* stateController, Character* character)
    : State(stateController, character), _healerCharacter(dynamic_cast<HealerCharacter*>(character)) {}

void HealerMoveState::Tick() {
    if (_healerCharacter == nullptr) return;
    Character* candidate = WeakestUnclaimed(*_healerCharacter);
    // Drops the old claim while TargetCharacter still names the old patient; done after the
    // assignment below, it would clear the new patient's flag and leave the old one set.
    _healerCharacter->AssignTargetCharacterHealing(false);
    if (candidate != nullptr) candidate->IsHealing = true;
    _healerCharacter->TargetCharacter = candidate;
}

void HealerMoveState::FixedUpdate() {
    if (_healerCharacter == nullptr) return;
    HealerCharacter& healer = *_healerCharacter;
    const Character* target = healer.TargetCharacter.Get();
    if (target == nullptr || target->IsDead) {
        _stateController->SetState<IdleState>();
        return;
    }
    const engine::Vec2 toTarget = target->Object().Position() - healer.Object().Position();
    // Reach is measured between edges: with an AttackDistance of 2 and radii of 0.5 each, healing
    // starts once the centres are less than 3 apart.
    if (toTarget.Length() < healer.AttackDistance + Radius(healer) + Radius(*target)) {
        _stateController->SetState<AttackState>();
        return;
    }
    PushTowards(healer, *target);
}

}  // namespace game
