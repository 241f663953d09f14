#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {
class Animation;
}

namespace game {

class MovableCharacter;

// Adds the attack clip's object under a unit's root. Add it before the unit: the unit listens to the
// first clip it finds when it is created.
engine::Animation* AddAttackClip(engine::GameObject& root);

// Loops the attack animation at the unit's attack speed, so the attack states of the kinds that act on
// its beats (fire, pay out a tank hit, let go of a healed unit) get them. A kind that acts only through its
// state machine (minigun, tower, gold tank) would stay silent as a placed enemy, whose machine nobody
// hands out from the pool; for such a unit it also starts the machine when the unit starts a life outside
// the pool.
class AttackClipPlayer : public engine::Component {
public:
    engine::Animation* Clip = nullptr;
    MovableCharacter* Unit = nullptr;
    bool StartsMachineOutsidePool = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnCharacterSpawned(const MovableCharacter& unit);

    engine::Subscription spawnedSubscription;
};

}  // namespace game
