#include "units/attack_clip_player.h"

#include "engine/animation.h"
#include "engine/engine.h"
#include "units/movable_character.h"
#include "units/movement_states.h"
#include "units/state_controller.h"

namespace game {

engine::Animation* AddAttackClip(engine::GameObject& root) {
    engine::GameObject* visual = root.Owner().CreateObject("animation", &root);
    return visual->AddComponent<engine::Animation>();
}

void AttackClipPlayer::Awake() {
    spawnedSubscription = Character::CharacterSpawned.Subscribe([this](Character* character) {
        if (character == Unit) OnCharacterSpawned(*Unit);
    });
}

void AttackClipPlayer::OnDestroy() {
    spawnedSubscription.Unsubscribe();
}

void AttackClipPlayer::OnCharacterSpawned(const MovableCharacter& unit) {
    if (!StartsMachineOutsidePool || unit.FromPool || unit.StateController == nullptr) return;
    // The statistics are in place when this is raised; the layer follows at once, before any search.
    StateController& machine = *unit.StateController;
    machine.Activate();
    machine.SetState<IdleState>();
}

void AttackClipPlayer::Update() {
    if (Clip == nullptr || Unit == nullptr) return;
    // One pass per attack; the attack speed already carries the game speed.
    const float speed = static_cast<float>(Unit->AttackSpeed);
    if (speed <= 0.0f) {
        if (Clip->IsPlaying()) Clip->Stop();
        return;
    }
    if (!Clip->IsPlaying()) {
        Clip->Play(engine::Animation::AttackClip(1.0f), speed);
    } else if (Clip->Speed() != speed) {
        Clip->SetSpeed(speed);
    }
}

}  // namespace game
