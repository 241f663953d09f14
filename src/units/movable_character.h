#pragma once

#include <optional>
#include <vector>

#include "engine/event.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/object_pool.h"
#include "engine/physics/contact_handlers.h"
#include "engine/routine.h"
#include "units/character.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class StateController;
class WeaponSpinner;

// The base of every unit that moves: a ball launched mostly upwards that keeps its move speed along
// whatever direction its bounces give it, with spinning weapons, stun, knockback and a death that
// leaves the body on the field for a second before the unit is removed.
class MovableCharacter : public Character, public engine::IPoolable, public engine::ITriggerHandler {
public:
    // A unit that has just landed a hit stands still this long, so the blow reads on screen.
    static constexpr double HIT_STAND_STILL = 0.2;
    // The dead body stays this long before the unit is removed.
    static constexpr double DESPAWN_DELAY = 1.0;
    // Weapons spin this many degrees per second per unit of attack speed.
    static constexpr double SPINNER_DEGREES_PER_ATTACK_SPEED = 180.0;
    // Launch directions keep at least this much sideways and upward travel.
    static constexpr float LAUNCH_MIN_COMPONENT = 0.2f;

    engine::Event<> AttackAnimationHit;
    engine::Event<> AttackAnimationCompleted;
    engine::Event<engine::Collider2D&> TriggerEnter;
    engine::Event<engine::Collider2D&> TriggerExit;

    std::vector<WeaponSpinner*> WeaponSpinners;
    engine::Rigidbody2D* Rigidbody = nullptr;
    std::optional<CharacterDeathEffect> HealParticleSystem;
    bool IsStunned = false;
    game::StateController* StateController = nullptr;
    engine::Handle<Character> TargetCharacter;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    void OnEndRound() override;
    void OnGameSpeedChanged(float gameSpeed) override;
    void InitializeCharacter(bool isHome, bool fromPool) override;
    void UpdateValues(bool isInitial) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void Die() override;
    void OnStateChanged(GameState gameState) override;

    virtual void OnWeaponSpinnerHit(Character* targetCharacter);
    virtual void OnAttackAnimationHit();
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    virtual void OnLevelLoaded();
    virtual void OnAttackAnimationCompleted();

    void Stun(double duration);
    void DisableStun();
    void Knockback(engine::Vec2 targetPosition, float force);
    void LaunchBall();
    void SetWeaponSpinnersAngularSpeed(float speed);

    double StunDuration() const { return _stunDuration; }
    engine::Vec2 LastDirection() const { return _lastDirection; }
    double LastHitTime() const { return _lastHitTime; }

protected:
    float SpinnerSpeed() const { return static_cast<float>(AttackSpeed * SPINNER_DEGREES_PER_ATTACK_SPEED); }
    float GameSpeed() const;

    engine::Vec2 _lastDirection{};
    // Far in the past, so a new unit rolls from its first step.
    double _lastHitTime = -1.0e9;
    double _stunDuration = 0.0;

private:
    engine::SubscriptionBag movableSubscriptions;
    engine::RoutineHandle despawnRoutine;
};

}  // namespace game
