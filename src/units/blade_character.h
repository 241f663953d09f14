#pragma once

#include <vector>

#include "engine/event.h"
#include "units/axe_character.h"
#include "units/movable_character.h"
#include "units/state.h"

namespace game {

// A contact fighter whose blades splash onto nearby enemies and, once per interval, stun the one struck.
class BladeCharacter : public MovableCharacter {
public:
    static constexpr float SPLASH_RADIUS = 1.0f;
    static constexpr double MIN_ENABLED_VALUE = 0.01;

    // Axe colliders a template may give a blade; its move state watches them. The shipped blades have none:
    // their spinners report every hit, and a collider on the same weapon would strike twice per touch.
    std::vector<game::AxeCollider*> AxeColliders;
    bool IsSplashDamageEnabled = false;
    bool IsStunEnabled = false;
    // A stun is charged and waits for the next hit on a mobile enemy.
    bool IsStunActivated = false;
    double StunDuration = 0.0;
    double SplashDamagePercentage = 0.0;

    void InitializeCharacter(bool isHome, bool fromPool) override;
    void Update() override;
    void OnWeaponSpinnerHit(Character* targetCharacter) override;

    // The reaction to a blade touching a living enemy: the blow, the splash and the charged stun.
    void Strike(Character* targetCharacter);

protected:
    double _stunTimer = 0.0;
    double _stunInterval = 0.0;
};

class BladeIdleState : public State {
public:
    static constexpr float SEARCH_RADIUS = 300.0f;

    using State::State;

    void Enter() override { Search(); }
    void Tick() override {}
    void Exit() override {}
    void Update() override { Search(); }

private:
    void Search();
};

// Pushes into the target without turning; the blades do the fighting on their own.
class BladeMoveState : public State {
public:
    BladeMoveState(StateController* stateController, Character* character);

    void Enter() override;
    void Tick() override;
    void Exit() override;
    void FixedUpdate() override;

private:
    BladeCharacter* _bladeCharacter;
    std::vector<engine::Subscription> axeSubscriptions;
};

}  // namespace game
