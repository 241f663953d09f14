/*
 * Shared machinery for pooled shots: launching, timers, hit memory, ricochets, wizard effects and
 * explosions, which the concrete kinds combine into their own flights. One object flies many
 * times, so OnSpawn and OnDespawn clear what the previous flight left, and a launch sets shooter,
 * direction and power afresh. A flight can end by timeout, delayed return or the end of the level,
 * and these meet in ReturnToPool, where _isDespawned lets only the first through. The shooter is
 * held by handle and may vanish mid-flight, so the helpers that need it look it up each time and
 * cope with null.
 */
#include "units/projectile.h"

#include <algorithm>
#include <cmath>

#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/settings_popup_events.h"
#include "units/battle_events.h"
#include "units/character.h"
#include "units/character_spawner.h"
#include "units/movable_character.h"
#include "units/projectile_effect.h"
#include "units/unit_battle.h"
#include "units/unit_helpers.h"
#include "units/util_targeting.h"

namespace game {
namespace {

// A direction this short or shorter has no direction.
constexpr float MIN_DIRECTION_LENGTH = 1.0e-5f;
// Squared distance that counts as arrived.
constexpr float ARRIVED_SQUARED = 1.0e-10f;
constexpr double RAD_TO_DEG = 57.29577951308232;

}  // namespace

void Projectile::Awake() {
    // References set before waking are kept; only the empty ones are filled from the running game.
    if (ControllerManager* registry = ControllerManager::Instance) {
        if (UserController == nullptr) UserController = registry->UserController;
    }
    if (const UnitBattle* battle = UnitBattle::Current) {
        if (SpawnController == nullptr) SpawnController = battle->Spawner();
    }
    IsAreaDamage = false;
    _characterIds.clear();
    // Room for the hits and targets of a burst or a ricochet chain, taken once while the pool fills, not
    // mid-battle.
    _characterIds.reserve(HIT_IDS_RESERVED);
    _wfs = _lifetime;
    // Stored in the order of SpriteRenderers, because OnSpawn pairs colours and sprites by index.
    _baseColors.clear();
    for (const ProjectileSprite& sprite : SpriteRenderers) _baseColors.push_back(sprite.Color);

    // These last until OnDestroy, so a shot resting in the pool still hears them; _isDespawned
    // then keeps a level end from releasing it a second time.
    subscriptions += LevelEvents::LevelCompleted.Subscribe([this] { OnLevelEnded(); });
    subscriptions += SpawnEvents::RunFailed.Subscribe([this] { OnLevelEnded(); });
    subscriptions += SettingsPopupEvents::SettingsChanged.Subscribe([this] { OnSettingsChanged(); });
    ShowTrail(IsEffectsEnabled());
}

void Projectile::OnDestroy() {
    subscriptions.Clear();
}

// The base launch only records the shooter. Position, direction and power are ignored here and
// left to the overrides.
void Projectile::Shoot(Character* character, engine::GameObject* /*projectileSpawnTransform*/,
                       engine::GameObject* /*targetTransform*/, BigNumber /*attackPower*/) {
    RecordShooter(character);
}

void Projectile::Shoot(Character* character, engine::GameObject* /*projectileSpawnTransform*/,
                       engine::Vec2 /*direction*/, BigNumber /*attackPower*/) {
    RecordShooter(character);
}

void Projectile::OnSpawn() {
    // A reused sprite must not keep the tint of its last shot.
    for (std::size_t i = 0; i < SpriteRenderers.size() && i < _baseColors.size(); ++i)
        SpriteRenderers[i].Color = _baseColors[i];
    if (IsEffectsEnabled() && TrailRenderer) {
        // The trail still holds the points of the last flight until the projectile has moved to its new
        // start, so it is wiped after this frame's updates.
        ShowTrail(false);
        trailResetPending = true;
    }
    _isDespawned = false;
}

void Projectile::OnDespawn() {
    IsStunActivated = false;
    RicochetCount = 0;
    // Ids left behind would make HasHit true for units the next shot has never touched. Clearing
    // keeps the reserved capacity.
    _characterIds.clear();
    ShowTrail(false);
    // Nothing of the last shot may reach into the next one.
    CancelTimeout();
    CancelDelayedReturn();
    trailResetPending = false;
    // Set here as well as in ReturnToPool, so a shot despawned by another route is also guarded
    // against a later release.
    _isDespawned = true;
}

void Projectile::Update() {
    if (timeoutLeft < 0.0 && returnAt < 0.0) return;
    // A timeout of 3 at game speed 2 runs out after 1.5 seconds of frame time. The field is made
    // negative before the return, so it cannot fire again next frame.
    if (timeoutLeft >= 0.0 && engine::Time::FrameCount() != timeoutFrame) {
        timeoutLeft -= static_cast<double>(engine::Time::DeltaTime()) * GameSpeed();
        if (timeoutLeft <= 0.0) {
            timeoutLeft = -1.0;
            ReturnToPool();
        }
    }
    // This is a fixed deadline in game time, not a countdown scaled by GameSpeed. If both timers
    // expire in one frame, the second ReturnToPool finds the flag set and does nothing.
    if (returnAt >= 0.0 && engine::Time::GameTime() >= returnAt) {
        returnAt = -1.0;
        ReturnToPool();
    }
}

void Projectile::LateUpdate() {
    if (!trailResetPending) return;
    trailResetPending = false;
    ClearTrail();
    ShowTrail(true);
}

bool Projectile::IsTimeoutRunning() const {
    return timeoutLeft >= 0.0;
}

bool Projectile::IsEffectsEnabled() const {
    return UserController == nullptr || UserController->IsFXEnabled();
}

// An effect whose object has been switched off counts as none, even while the handle still
// resolves.
ProjectileEffect* Projectile::ParticleObject() const {
    engine::GameObject* effect = _particleObject.Get();
    return effect && effect->ActiveSelf() ? effect->GetComponent<ProjectileEffect>() : nullptr;
}

// A null shooter is accepted, and the shot is then drawn in the away order.
void Projectile::RecordShooter(Character* character) {
    _character = character;
    const bool isHome = character != nullptr && character->IsHome;
    for (ProjectileSprite& sprite : SpriteRenderers)
        sprite.SortingOrder = isHome ? HOME_SORTING_ORDER : AWAY_SORTING_ORDER;
}

void Projectile::StartTimeout() {
    timeoutLeft = _wfs;
    timeoutFrame = engine::Time::FrameCount();
}

void Projectile::CancelTimeout() {
    timeoutLeft = -1.0;
}

void Projectile::ReturnToPool() {
    if (_isDespawned) return;
    // Raised before the release, because releasing can run despawn hooks, and a call that comes
    // back in here must find the shot already returned.
    _isDespawned = true;
    CancelTimeout();
    ReleaseObject(&Object());
}

// A second call replaces the earlier deadline. A running timeout is left alone, so whichever ends
// first returns the shot.
void Projectile::ReturnToPoolAfter(double seconds) {
    returnAt = engine::Time::GameTime() + seconds;
}

void Projectile::CancelDelayedReturn() {
    returnAt = -1.0;
}

bool Projectile::HasHit(std::int64_t characterId) const {
    return std::find(_characterIds.begin(), _characterIds.end(), characterId) != _characterIds.end();
}

void Projectile::SetSpriteColor(engine::Color color) {
    for (ProjectileSprite& sprite : SpriteRenderers) sprite.Color = color;
}

void Projectile::ShowTrail(bool show) {
    if (TrailRenderer) TrailRenderer->Enabled = show;
}

void Projectile::ClearTrail() {
    if (TrailRenderer) ++TrailRenderer->ClearCount;
}

void Projectile::OnSettingsChanged() {
    ShowTrail(IsEffectsEnabled());
}

void Projectile::OnLevelEnded() {
    ReturnToPool();
}

// Gives null when there is neither pool nor spawner, so callers must check. The spawner takes no
// position, hence the separate move on that path.
engine::GameObject* Projectile::SpawnEffect(const engine::Prefab& effect, engine::Vec2 position) {
    engine::GameObject* object = nullptr;
    if (Pool != nullptr) {
        object = Pool->Get(effect, Object().Parent(), position, engine::PoolGrowth::Ahead);
    } else if (SpawnController != nullptr) {
        object = SpawnController->SpawnProjectile(effect);
        if (object) object->SetPosition(position);
    }
    return object;
}

void Projectile::ReleaseObject(engine::GameObject* object) {
    ReleasePooledObject(Pool, SpawnController, object);
}

void ReleasePooledObject(engine::ObjectPool* pool, game::CharacterSpawner* spawner,
                         engine::GameObject* object) {
    if (object == nullptr) return;
    // The pool comes before the spawner, the same preference SpawnEffect uses, so an effect goes
    // back to where it came from as long as both references stay unchanged.
    if (pool != nullptr) {
        pool->Release(object);
        return;
    }
    if (spawner != nullptr) {
        spawner->DespawnProjectile(object);
        return;
    }
    // No pool to go back to: taken off the field.
    for (engine::IPoolable* poolable : object->GetComponentsInChildren<engine::IPoolable>(true))
        poolable->OnDespawn();
    object->SetActive(false);
}

const std::vector<engine::Handle<Character>>* Projectile::OppositeCharacters() const {
    const Character* shooter = Shooter();
    if (shooter == nullptr) return nullptr;
    // The shooter's own spawner wins; the projectile's is the fallback.
    game::CharacterSpawner* spawner = shooter->SpawnController ? shooter->SpawnController : SpawnController;
    return spawner ? &spawner->GetOppositeCharacters(shooter->IsHome) : nullptr;
}

void Projectile::FaceDirection(engine::Vec2 direction) {
    // The angle is measured from the x axis while sprites point up, hence the quarter turn:
    // direction (0, 1) gives 90 - 90 = 0, and (1, 0) gives -90.
    const float degrees = static_cast<float>(std::atan2(direction.y, direction.x) * RAD_TO_DEG);
    Object().SetRotation(degrees - 90.0f);
}

void Projectile::ShowRenderer(bool show) {
    if (RendererTransform) RendererTransform->SetActive(show);
}

float Projectile::GameSpeed() const {
    const UnitBattle* battle = UnitBattle::Current;
    const game::EconomyController* economy = battle ? battle->Economy() : nullptr;
    return economy ? economy->GameSpeed : 1.0f;
}

// With no shooter this is false for every unit, since there is no side to compare with.
bool Projectile::IsOpponent(const Character* unit) const {
    const Character* shooter = Shooter();
    return unit != nullptr && shooter != nullptr && unit != shooter && !unit->IsDead &&
           unit->IsHome != shooter->IsHome;
}

void Projectile::KnockbackRoll(Character* target) {
    Character* shooter = Shooter();
    // Units that cannot move are passed over before any roll is made.
    auto* mobile = dynamic_cast<MovableCharacter*>(target);
    if (shooter == nullptr || mobile == nullptr) return;
    if (IsRandom(shooter->KnockbackChance))
        mobile->Knockback(shooter->Object().Position(), shooter->KnockbackForce);
}

// The unit just hit must already be in _characterIds, or the search could pick it again. A count
// of 2 allows two further launches; when no target is found the rest of the count is dropped,
// which ends the chain.
bool Projectile::TryRicochet() {
    if (RicochetCount <= 0) return false;
    --RicochetCount;
    Character* shooter = Shooter();
    const std::vector<engine::Handle<Character>>* enemies = OppositeCharacters();
    Character* next =
        enemies ? Util::GetClosestCharacterInRadiusNotIncluding(Object().Position(), *enemies, _characterIds)
                : nullptr;
    if (next == nullptr) {
        RicochetCount = 0;
        return false;
    }
    CancelTimeout();
    // The shooter cannot be null here: a target needs a list, and OppositeCharacters gives one
    // only with a shooter. The shot itself serves as spawn point, and the power is the shooter's
    // present one, not the stored _attackPower.
    Shoot(shooter, &Object(), &next->Object(), shooter->AttackPower);
    return true;
}

// Each call rolls again and leaves _attackPower as it was, so a burst must keep one result for all
// its units. A power of 10 with a factor of 2 gives 20 on a critical.
BigNumber Projectile::RolledPower() const {
    BigNumber power = _attackPower;
    if (const Character* shooter = Shooter(); shooter && IsRandom(shooter->CriticalChance))
        power *= shooter->CriticalFactor;
    return power;
}

IProjectileShooter* Projectile::ShooterCharges() const {
    return dynamic_cast<IProjectileShooter*>(Shooter());
}

void Projectile::WizardBlast(Character* unit, const BigNumber& power) {
    Character* shooter = Shooter();
    if (shooter == nullptr || unit == nullptr) return;
    KnockbackRoll(unit);
    IProjectileShooter* charges = ShooterCharges();
    // True only when charges is not null, which is what lets the lines below use it without a
    // further check.
    const bool homeWizard = shooter->IsHome && charges != nullptr && charges->IsWizardShooter();
    if (auto* mobile = dynamic_cast<MovableCharacter*>(unit); mobile && homeWizard && IsStunActivated)
        mobile->Stun(charges->ShooterStunDuration());
    if (homeWizard && charges->HasPoisonCharge()) unit->Poison(shooter, charges->ShooterPoisonPercentage());
    // Read before the damage, which may kill the unit; the pointer is not touched after
    // TakeDamage.
    const std::int64_t id = unit->CharacterId;
    unit->TakeDamage(shooter, power);
    RememberHit(id);
}

// Call this after the last WizardBlast of a burst: poison is read from the shooter for each unit,
// so spending it earlier would leave the remaining units unpoisoned.
void Projectile::SpendWizardCharges() {
    IProjectileShooter* charges = ShooterCharges();
    if (charges == nullptr || !charges->IsWizardShooter()) return;
    if (charges->HasPoisonCharge()) charges->SpendPoisonCharge();
    if (charges->HasStunCharge()) charges->SpendStunCharge();
}

void Projectile::PhysicsLaunch(Character* character, engine::GameObject* projectileSpawnTransform,
                               engine::Vec2 direction, BigNumber attackPower) {
    RecordShooter(character);
    StartTimeout();
    // A return still pending from the last explosion would otherwise pull a relaunched shot out of
    // the air.
    CancelDelayedReturn();
    _startPosition = projectileSpawnTransform ? projectileSpawnTransform->Position() : Object().Position();
    _direction = direction;
    _attackPower = attackPower;
    Object().SetPosition(_startPosition);
    FaceDirection(direction);
    // A ricochet after an explosion relaunches a shot whose shape was switched off.
    if (Collider) Collider->SetEnabled(true);
    if (Rigidbody) {
        // StopBody may have left the body kinematic, so it is made dynamic before the impulse. The
        // old velocity is cleared because an impulse adds to what is there.
        Rigidbody->SetBodyType(engine::BodyType::Dynamic);
        Rigidbody->SetVelocity({});
        Rigidbody->SetAngularVelocity(0.0f);
        // The direction is not normalised here, so its length scales the impulse: length 1 at
        // speed 10 gives 10. Without a character the impulse is zero.
        const float speed = character ? static_cast<float>(character->ProjectileSpeedRigidbody) : 0.0f;
        Rigidbody->AddImpulse(direction * speed);
    }
    const bool isHome = character != nullptr && character->IsHome;
    SetLayerAllChildren(
        &Object(), isHome ? engine::PhysicsLayer::HOME_PROJECTILES : engine::PhysicsLayer::AWAY_PROJECTILES);
    // Done after the layer change, so that the filter is refreshed with the new side's layer in
    // place.
    if (Collider) Collider->RefreshFilter();
}

engine::Vec2 Projectile::DirectionTowards(engine::GameObject* projectileSpawnTransform,
                                          engine::GameObject* targetTransform) const {
    const engine::Vec2 start =
        projectileSpawnTransform ? projectileSpawnTransform->Position() : Object().Position();
    // A missing target falls back to the start, which makes the direction zero.
    const engine::Vec2 target = targetTransform ? targetTransform->Position() : start;
    return Normalized(target - start);
}

bool Projectile::StepTowards(engine::Vec2 target) {
    const engine::Vec2 position = Object().Position();
    const engine::Vec2 left = target - position;
    if (left.x * left.x + left.y * left.y < ARRIVED_SQUARED) return true;
    // Read each frame: it follows the game speed and the upgrades of a living shooter.
    if (const Character* shooter = Shooter()) _speed = static_cast<float>(shooter->ProjectileSpeed);
    const float step = _speed * engine::Time::DeltaTime();
    const float distance = left.Length();
    // The step is cut at the target. At speed 10 and a frame of 0.02 the step is 0.2: with 0.15
    // left the shot lands exactly, with 1 left it covers a fifth. The landing frame still returns
    // false; the next call reports the arrival if the target has not moved.
    Object().SetPosition(step >= distance ? target : position + left * (step / distance));
    // Faces the stored _direction, not the way just travelled, so a kind that follows a moving
    // target must keep that field current.
    FaceDirection(_direction);
    return false;
}

engine::Vec2 Projectile::Normalized(engine::Vec2 v) {
    const float length = v.Length();
    return length > MIN_DIRECTION_LENGTH ? v / length : engine::Vec2{};
}

void Projectile::PhysicsOnSpawn() {
    ShowRenderer(true);
    if (Collider) Collider->SetEnabled(true);
    if (Rigidbody) {
        Rigidbody->SetVelocity({});
        Rigidbody->SetAngularVelocity(0.0f);
        Rigidbody->SetBodyType(engine::BodyType::Dynamic);
    }
    // Only the handle is dropped; a burst from the last flight may still be playing and returns by
    // itself.
    _particleObject.Reset();
}

void Projectile::PhysicsOnDespawn() {
    if (Collider) Collider->SetEnabled(false);
    if (Rigidbody) {
        Rigidbody->SetVelocity({});
        Rigidbody->SetAngularVelocity(0.0f);
    }
    ReturnEffect();
}

void Projectile::StopBody(bool kinematic) {
    if (Rigidbody == nullptr) return;
    Rigidbody->SetVelocity({});
    Rigidbody->SetAngularVelocity(0.0f);
    // A kinematic body ignores forces, so the shot stays where it stopped until PhysicsLaunch or
    // PhysicsOnSpawn makes it dynamic again.
    if (kinematic) Rigidbody->SetBodyType(engine::BodyType::Kinematic);
}

ProjectileEffect* Projectile::PlayExplosion(float startSpeed) {
    if (!IsEffectsEnabled() || !ExplosionEffect) return nullptr;
    // Must precede the new handle: overwriting it first would lose the old effect, and this shot
    // could no longer give it back.
    ReturnEffect();
    engine::GameObject* object = SpawnEffect(*ExplosionEffect, Object().Position());
    if (object == nullptr) return nullptr;
    _particleObject = object;
    auto* effect = object->GetComponent<ProjectileEffect>();
    if (effect) {
        // Speed and radius are set before Play so the burst starts with them. Without a shooter
        // the radius keeps its former value.
        effect->StartSpeed = startSpeed;
        if (const Character* shooter = Shooter())
            effect->Radius = static_cast<float>(shooter->AreaDamageRadius);
        effect->Play();
    }
    return effect;
}

void Projectile::ReturnEffect() {
    engine::GameObject* object = _particleObject.Get();
    // Emptied first, so a second call finds nothing and the same effect is not released twice. An
    // inactive effect is taken as already returned.
    _particleObject.Reset();
    if (object == nullptr || !object->ActiveSelf()) return;
    auto* effect = object->GetComponent<ProjectileEffect>();
    if (effect == nullptr || !effect->IsPlaying()) {
        ReleaseObject(object);
        return;
    }
    // A burst started by the last hit finishes on its own; the projectile may be reused meanwhile.
    effect->ReturnAfter(ProjectileEffect::LINGER, Pool, SpawnController);
}

// The caller must hold the lease for as long as it reads the list, since the storage behind it is
// shared.
engine::ScratchBuffer<Character*>::Lease Projectile::CharactersInCircle(engine::Vec2 center, float radius,
                                                                        engine::LayerMask mask) const {
    static engine::ScratchBuffer<Character*> storage;
    auto lease = storage.Borrow();
    std::vector<Character*>& out = *lease;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(Object().Owner());
    auto shapes = world.BorrowColliderList();
    world.OverlapCircle(center, radius, *shapes, mask);
    // There can be no more units than shapes, so this room is enough for the loop to run without
    // growing the list.
    out.reserve(shapes->capacity());
    for (engine::Collider2D* shape : *shapes) {
        // A unit with several shapes on its object is still one unit.
        auto* unit = shape->Object().GetComponent<Character>();
        // Without the search, a unit with two shapes would be listed twice and take a burst's
        // damage twice. Shapes whose own object has no Character are skipped.
        if (unit && std::find(out.begin(), out.end(), unit) == out.end()) out.push_back(unit);
    }
    return lease;
}

}  // namespace game
