#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "engine/physics/contact_handlers.h"

namespace game {

class Character;

// A weapon circling its unit on a child object: it spins after each frame's updates and reports the
// living enemies its trigger touches. Two enemy weapons that clash both reverse their spin.
class WeaponSpinner : public engine::Component, public engine::ITriggerHandler {
public:
    // Clashes closer together than this reverse the spin only once, so an overlap that flickers
    // between steps does not make the weapons jitter.
    static constexpr double DIRECTION_CHANGE_COOLDOWN = 0.2;

    engine::Event<game::Character*> OnHit;

    game::Character* Character() const { return _character.Get(); }
    bool IsHome() const { return _isHome; }
    float AngularSpeed() const { return _angularSpeed; }
    float Direction() const { return direction; }

    void Init(game::Character* character, bool isHome, float angularSpeed);
    void SetAngularSpeed(float angularSpeed) { _angularSpeed = angularSpeed; }

    void LateUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool _isHome = false;
    // Degrees per second.
    float _angularSpeed = 360.0f;
    engine::Handle<game::Character> _character;
    // Far in the past, so the first clash always reverses.
    double _lastDirectionChangeTime = -1.0e9;
    float direction = 1.0f;
};

}  // namespace game
