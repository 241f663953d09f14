#include "units/axe_character.h"

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "shell/camera_view.h"
#include "units/movement_states.h"
#include "units/state_controller.h"
#include "units/unit_helpers.h"

namespace game {

Character* EnemyOf(const Character& self, engine::Collider2D& other) {
    Character* character = other.Object().GetComponent<Character>();
    if (character == nullptr || character->IsHome == self.IsHome || self.IsDead) return nullptr;
    return character;
}

void AxeCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    // The axe cuts through its idle state's trigger handler, which needs no running machine: entering the
    // state is enough, so an axeman the level places hurts as well as one from the pool.
    if (StateController != nullptr) StateController->SetState<IdleState>();
    if (Rigidbody == nullptr) return;
    // Becoming kinematic drops the launch velocity, so it is given back.
    const engine::Vec2 velocity = Rigidbody->Velocity();
    Rigidbody->SetBodyType(engine::BodyType::Kinematic);
    Rigidbody->SetVelocity(velocity);
}

void AxeCharacter::FixedUpdate() {
    MovableCharacter::FixedUpdate();
    if (IsDead || Rigidbody == nullptr || CameraController == nullptr) return;
    const engine::Vec2 low = CameraController->BottomLeftWorldPosition;
    const engine::Vec2 high = CameraController->TopRightWorldPosition;
    const float radius = BodyRadius(*this);
    const engine::Vec2 at = Object().Position();
    engine::Vec2 velocity = Rigidbody->Velocity();
    // Only a velocity still heading out is turned, so an axe on the edge never shakes in place.
    if ((at.x - radius < low.x && velocity.x < 0.0f) || (at.x + radius > high.x && velocity.x > 0.0f))
        velocity.x = -velocity.x;
    if ((at.y - radius < low.y && velocity.y < 0.0f) || (at.y + radius > high.y && velocity.y > 0.0f))
        velocity.y = -velocity.y;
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
