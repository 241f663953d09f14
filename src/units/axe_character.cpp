#include "units/axe_character.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

Character* EnemyOf(const Character& self, engine::Collider2D& other) {
    Character* character = other.Object().GetComponent<Character>();
    if (character == nullptr || character->IsHome == self.IsHome || self.IsDead) return nullptr;
    return character;
}

void AxeCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    if (Rigidbody == nullptr) return;
    // Becoming kinematic drops the launch velocity, so it is given back.
    const engine::Vec2 velocity = Rigidbody->Velocity();
    Rigidbody->SetBodyType(engine::BodyType::Kinematic);
    Rigidbody->SetVelocity(velocity);
}

AxeIdleState::AxeIdleState(StateController* stateController, Character* character)
    : State(stateController, character), _axeCharacter(dynamic_cast<AxeCharacter*>(character)) {}

void AxeIdleState::Enter() {
    if (_axeCharacter == nullptr || _axeCharacter->AxeCollider == nullptr) return;
    axeSubscription =
        _axeCharacter->AxeCollider->OnAxeTriggerEnter.Subscribe([this](engine::Collider2D& other) {
            if (Character* enemy = EnemyOf(*_axeCharacter, other)) _axeCharacter->DealDamage(enemy);
        });
}

void AxeIdleState::Exit() {
    axeSubscription.Unsubscribe();
}

}  // namespace game
