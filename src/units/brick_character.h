#pragma once

#include "engine/tween.h"
#include "units/character.h"

namespace engine {
class GameObject;
}

namespace game {

// A wall of the level: it never moves or attacks, only takes hits, flinching at each, and stays on the
// field after it breaks until the level goes.
class BrickCharacter : public Character {
public:
    // The flinch of a hit: a punch of this fraction of the sprite's scale.
    static constexpr float PUNCH_FRACTION = -0.25f;
    static constexpr double PUNCH_DURATION = 0.15;
    static constexpr int PUNCH_VIBRATO = 10;
    static constexpr float PUNCH_ELASTICITY = 1.0f;

    // The brick's sprite object: punched on a hit, hidden on death.
    engine::GameObject* SpriteRenderer = nullptr;

    void OnSpawn() override;
    void TakeDamage(Character* dealer, BigNumber damage) override;
    void Die() override;

    bool IsFlinching() const { return _takeDamageTween.IsActive(); }

private:
    engine::TweenHandle _takeDamageTween;
};

}  // namespace game
