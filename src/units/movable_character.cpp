/*
 * Gives a unit its body on the field: steady motion, weapon spinners, stuns, knockback, death and
 * reuse from the pool. Awake finds the components and wires the events, InitializeCharacter
 * launches the unit, and FixedUpdate then holds its speed. Animation beats and trigger contacts
 * are passed on as events for others to act on. _lastHitTime links weapon contact to motion, since
 * a fresh hit stops both the body and the spinners for a moment. Pauses, stuns and level loads
 * reach the state controller as changes to PauseState or IdleState.
 */
#include "units/movable_character.h"

#include <algorithm>
#include <cmath>

#include "economy/economy_controller.h"
#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/random.h"
#include "engine/time.h"
#include "units/battle_events.h"
#include "units/character_spawner.h"
#include "units/movement_states.h"
#include "units/shared_states.h"
#include "units/state_controller.h"
#include "units/weapon_spinner.h"

namespace game {

namespace {
constexpr float TWO_PI = 6.2831855f;
// Below these a velocity counts as none: the physics solver leaves crumbs.
constexpr float MIN_SPEED = 1e-5f;
constexpr float MIN_SQR_DIRECTION = 1e-10f;
}  // namespace

void MovableCharacter::Awake() {
    Character::Awake();
    movableSubscriptions += LevelEvents::LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    Rigidbody = Object().GetComponent<engine::Rigidbody2D>();
    StateController = Object().GetComponent<game::StateController>();
    // Spinners assigned beforehand are kept; the search through the children is only a fallback.
    if (WeaponSpinners.empty()) WeaponSpinners = Object().GetComponentsInChildren<WeaponSpinner>(true);
    for (WeaponSpinner* spinner : WeaponSpinners) {
        movableSubscriptions +=
            spinner->OnHit.Subscribe([this](Character* target) { OnWeaponSpinnerHit(target); });
    }
    // The attack clip's beats drive the attack states.
    if (auto* animation = Object().GetComponentInChildren<engine::Animation>(true)) {
        // Attack states do not listen to the animation themselves: its named beats become
        // AttackAnimationHit and AttackAnimationCompleted, and other beats are ignored.
        movableSubscriptions += animation->BeatRaised.Subscribe([this](const std::string& beat) {
            if (beat == engine::Animation::ATTACK_HIT) {
                OnAttackAnimationHit();
            } else if (beat == engine::Animation::ATTACK_COMPLETED) {
                OnAttackAnimationCompleted();
            }
        });
    }
}

void MovableCharacter::OnDestroy() {
    // The callbacks hold a bare pointer to this unit, so they must be gone before it is.
    movableSubscriptions.Clear();
    Character::OnDestroy();
}

float MovableCharacter::GameSpeed() const {
    return EconomyController != nullptr ? EconomyController->GameSpeed : 1.0f;
}

void MovableCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    Character::InitializeCharacter(isHome, fromPool);
    // A unit taken from the pool may have been stunned in its last life.
    IsStunned = false;
    _stunDuration = 0.0;
    // Repeated on each initialization because a reused unit may have changed sides or speed.
    for (WeaponSpinner* spinner : WeaponSpinners) spinner->Init(this, IsHome, SpinnerSpeed());
    LaunchBall();
}

void MovableCharacter::UpdateValues(bool isInitial) {
    Character::UpdateValues(isInitial);
    // A changed attack speed shows in the weapons at once, unless they are held still.
    if (IsInitialized() && !IsDead && !IsPaused() &&
        engine::Time::GameTime() - _lastHitTime >= HIT_STAND_STILL) {
        // The condition matches the standstill rule in FixedUpdate; without it a change of values
        // would set held spinners turning.
        SetWeaponSpinnersAngularSpeed(SpinnerSpeed());
    }
}

// Sends the unit off at a random angle that is never close to an axis. Both components are pushed
// out to a minimum size, and y is also made positive: a roll of straight down, about (0, -1), ends
// with the minimum on both axes and leaves at 45 degrees. Normalizing afterwards brings the speed
// back to MoveSpeed; the game speed is applied by the next moving FixedUpdate.
void MovableCharacter::LaunchBall() {
    const float angle = engine::Random::Range(0.0f, TWO_PI);
    float x = std::cos(angle);
    float y = std::sin(angle);
    if (std::fabs(x) < LAUNCH_MIN_COMPONENT) x = x < 0.0f ? -LAUNCH_MIN_COMPONENT : LAUNCH_MIN_COMPONENT;
    y = std::max(y, LAUNCH_MIN_COMPONENT);
    const engine::Vec2 velocity = engine::Vec2{x, y}.Normalized() * static_cast<float>(MoveSpeed);
    if (Rigidbody != nullptr) Rigidbody->SetVelocity(velocity);
    for (WeaponSpinner* spinner : WeaponSpinners) {
        spinner->Object().SetLocalRotation(engine::Random::Range(0.0f, 360.0f));
    }
}

void MovableCharacter::FixedUpdate() {
    if (IsDead || Rigidbody == nullptr) return;
    // This branch leaves _lastDirection alone, which is what lets the unit pick up its old heading
    // afterwards.
    if (engine::Time::GameTime() - _lastHitTime < HIT_STAND_STILL || IsPaused()) {
        Rigidbody->SetVelocity({});
        SetWeaponSpinnersAngularSpeed(0.0f);
        return;
    }
    const engine::Vec2 current = Rigidbody->Velocity();
    const engine::Vec2 dir = current.Length() > MIN_SPEED ? current.Normalized() : engine::Vec2{};
    // Only the heading is taken from the body and its speed is replaced, so a bounce bends the
    // path without changing the pace. A MoveSpeed of 3 at game speed 2 gives 6.
    const float speed = static_cast<float>(MoveSpeed) * GameSpeed();
    // A unit stopped dead (a hit, a pause) resumes along the way it last went.
    const engine::Vec2 velocity = dir.SqrLength() < MIN_SQR_DIRECTION ? _lastDirection * speed : dir * speed;
    Rigidbody->SetVelocity(velocity);
    SetWeaponSpinnersAngularSpeed(SpinnerSpeed());
    // Saved after the fallback above, so a unit resuming from rest keeps the same heading for the
    // next step.
    _lastDirection = velocity.Normalized();
}

void MovableCharacter::Update() {
    Character::Update();
    if (IsStunned && _stunDuration > 0.0) {
        _stunDuration -= engine::Time::DeltaTime();
        if (_stunDuration <= 0.0) DisableStun();
    }
}

void MovableCharacter::SetWeaponSpinnersAngularSpeed(float speed) {
    for (WeaponSpinner* spinner : WeaponSpinners) spinner->SetAngularSpeed(speed);
}

void MovableCharacter::Stun(double duration) {
    if (!IsStunned) {
        IsStunned = true;
        // Asked for only when the stun begins; a further stun just lengthens the wait.
        if (StateController != nullptr) StateController->SetState<PauseState>();
    }
    // Stuns add up: a 2 second stun arriving with 1 second left makes 3.
    _stunDuration += duration;
}

void MovableCharacter::DisableStun() {
    IsStunned = false;
    _stunDuration = 0.0;
    // During a game pause the unit stays as it is; OnStateChanged sends it to IdleState when play
    // resumes.
    if (!IsPaused() && StateController != nullptr) StateController->SetState<IdleState>();
}

void MovableCharacter::Knockback(engine::Vec2 targetPosition, float force) {
    if (Rigidbody == nullptr) return;
    // Despite its name, targetPosition is the point the unit is driven away from. A unit standing
    // exactly on it has no direction and gets no impulse.
    const engine::Vec2 away = Rigidbody->Position() - targetPosition;
    const engine::Vec2 dir = away.Length() > MIN_SPEED ? away.Normalized() : engine::Vec2{};
    Rigidbody->AddImpulse(dir * force);
}

void MovableCharacter::Die() {
    // Further calls do nothing, so one death schedules one despawn.
    if (IsDead) return;
    if (Rigidbody != nullptr) {
        // A kinematic body ignores forces, so later pushes cannot move the corpse, and with its
        // collider disabled it does not block the living.
        Rigidbody->SetBodyType(engine::BodyType::Kinematic);
        Rigidbody->SetVelocity({});
    }
    if (CollisionShape != nullptr) CollisionShape->SetEnabled(false);
    Character::Die();
    // The body lies on the field for a moment; targeting skips the dead meanwhile.
    despawnRoutine = Invoke(DESPAWN_DELAY, [this] {
        if (SpawnController != nullptr) SpawnController->DespawnCharacter(this);
    });
}

void MovableCharacter::OnSpawn() {
    if (CharacterTransform != nullptr) CharacterTransform->SetActive(true);
    TargetCharacter.Reset();
    // This line and the next undo what Die did to the body; without them a reused unit could
    // neither be pushed nor be hit.
    if (Rigidbody != nullptr) Rigidbody->SetBodyType(engine::BodyType::Dynamic);
    if (CollisionShape != nullptr) CollisionShape->SetEnabled(true);
    // A template may add its state machine after the unit, so it is looked for again here.
    if (StateController == nullptr) StateController = Object().GetComponent<game::StateController>();
    if (StateController != nullptr) StateController->Activate();
}

void MovableCharacter::OnDespawn() {
    // A unit sent back before its delay has run out must not keep the pending call, which could
    // despawn it again in its next life.
    StopRoutine(despawnRoutine);
    if (StateController != nullptr) StateController->Deactivate();
}

void MovableCharacter::OnEndRound() {
    if (StateController != nullptr) StateController->Deactivate();
}

void MovableCharacter::OnGameSpeedChanged(float gameSpeed) {
    Character::OnGameSpeedChanged(gameSpeed);
    if (HealParticleSystem) HealParticleSystem->SimulationSpeed = gameSpeed;
}

void MovableCharacter::OnStateChanged(GameState gameState) {
    // Units that are not active, such as those waiting in a pool, must not have their states
    // switched.
    if (!Object().ActiveInHierarchy()) return;
    // Read before the base handler runs, because the question below is whether the unit was paused
    // until now. A change to Playing from any other condition leaves the current state alone.
    const bool wasPaused = IsPaused();
    Character::OnStateChanged(gameState);
    if (gameState == GameState::Paused) {
        if (StateController != nullptr) StateController->SetState<PauseState>();
    } else if (gameState == GameState::Playing && wasPaused) {
        if (StateController != nullptr) StateController->SetState<IdleState>();
    }
}

void MovableCharacter::OnLevelLoaded() {
    // Only active home units start again from IdleState on a level load.
    if (IsHome && Object().ActiveInHierarchy() && StateController != nullptr) {
        StateController->SetState<IdleState>();
    }
}

void MovableCharacter::OnWeaponSpinnerHit(Character* /*targetCharacter*/) {
    // The overrides in MeleeCharacter and MinigunCharacter do not call this version and record the
    // time themselves; another override must do the same to keep the standstill after a hit.
    _lastHitTime = engine::Time::GameTime();
}

void MovableCharacter::OnAttackAnimationHit() {
    AttackAnimationHit.Raise();
}

void MovableCharacter::OnAttackAnimationCompleted() {
    AttackAnimationCompleted.Raise();
}

void MovableCharacter::OnTriggerEnter2D(engine::Collider2D& other) {
    TriggerEnter.Raise(other);
}

void MovableCharacter::OnTriggerExit2D(engine::Collider2D& other) {
    TriggerExit.Raise(other);
}

}  // namespace game
