#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/object_pool.h"
#include "engine/physics/physics_layers.h"
#include "engine/scratch_buffer.h"
#include "shell/big_number.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Character;
class ProjectileEffect;
class CharacterSpawner;
class UserController;

// What a projectile sprite should look like; the renderer reads it, game code only sets it.
struct ProjectileSprite {
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    int SortingOrder = 0;
    bool Enabled = true;
    // A disc of Size.x across, or a box of Size pointing along the flight.
    bool IsBox = false;
    engine::Vec2 Size{0.2f, 0.2f};
};

// A projectile's trail effect: shown or not, and how often its points were wiped (a reused projectile
// must not draw a streak from where it last flew).
struct ProjectileTrail {
    bool Enabled = true;
    int ClearCount = 0;
};

// The charges a shooter hands its projectiles beyond the Character statistics. The ranged kinds
// implement it; a shooter without it fires plain shots whose time-bomb explosions hurt only the unit hit.
class IProjectileShooter {
public:
    virtual ~IProjectileShooter() = default;
    // Percent of a time-bomb shot's power that its explosion deals around the unit hit (archer, minigun).
    virtual double ProjectileAreaDamagePercentage() const { return 0.0; }
    // A wizard's charges, read and spent by its exploding shots.
    virtual bool IsWizardShooter() const { return false; }
    virtual bool HasPoisonCharge() const { return false; }
    // Fraction of health per second.
    virtual double ShooterPoisonPercentage() const { return 0.0; }
    virtual bool HasStunCharge() const { return false; }
    virtual double ShooterStunDuration() const { return 0.0; }
    virtual void SpendPoisonCharge() {}
    virtual void SpendStunCharge() {}
};

// Gives a pooled object back: to `pool` when there is one, else to the battle's spawner.
void ReleasePooledObject(engine::ObjectPool* pool, game::CharacterSpawner* spawner,
                         engine::GameObject* object);

// A pooled battle object launched by a shooter; it deals damage on the shooter's behalf. The kinds differ
// in how they travel, whom they hit and how they end. Every path back to the pool goes through
// ReturnToPool, which never returns an object twice.
class Projectile : public engine::Component, public engine::IPoolable {
public:
    // Draw order of every projectile sprite, by the shooter's side.
    static constexpr int HOME_SORTING_ORDER = 400;
    static constexpr int AWAY_SORTING_ORDER = 300;
    static constexpr float DEFAULT_LIFETIME = 3.0f;

    // This shot explodes (a time-bomb shot, a bomb).
    bool IsAreaDamage = false;
    // This shot carries a wizard's stun charge.
    bool IsStunActivated = false;
    // Further targets this shot may seek.
    int RicochetCount = 0;
    std::vector<ProjectileSprite> SpriteRenderers;
    std::optional<ProjectileTrail> TrailRenderer;
    // Seconds of battle time (frame time × game speed) until timeout; a template may change it before
    // the projectile wakes.
    float _lifetime = DEFAULT_LIFETIME;

    // The visual child, hidden at the end of a flight; the projectile's shape.
    engine::GameObject* RendererTransform = nullptr;
    engine::Collider2D* Collider = nullptr;
    // The body of the impulse-driven kinds; none for the kinds moved by position steps.
    engine::Rigidbody2D* Rigidbody = nullptr;
    // The burst a hit or fuse spawns; none when the template has no effect.
    std::optional<engine::Prefab> ExplosionEffect;

    // Where the projectile goes back to. Left empty it is given back through the battle's spawner.
    engine::ObjectPool* Pool = nullptr;
    game::CharacterSpawner* SpawnController = nullptr;
    game::UserController* UserController = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Runs the timeout and the delayed return; kinds with a per-frame step call it first.
    void Update() override;
    // Wipes the trail once the projectile stands at its new start.
    void LateUpdate() override;

    // Launch from the spawn point towards where the target is now.
    virtual void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                       engine::GameObject* targetTransform, BigNumber attackPower);
    // Launch from the spawn point along a direction.
    virtual void Shoot(Character* character, engine::GameObject* projectileSpawnTransform,
                       engine::Vec2 direction, BigNumber attackPower);
    void OnSpawn() override;
    void OnDespawn() override;

    bool IsDespawned() const { return _isDespawned; }
    Character* Shooter() const { return _character.Get(); }
    const std::vector<std::int64_t>& HitCharacterIds() const { return _characterIds; }
    // Whether the timeout is running.
    bool IsTimeoutRunning() const;
    // The player's effects setting; on without a player record.
    bool IsEffectsEnabled() const;
    // The explosion or flame effect this shot spawned and still shows.
    ProjectileEffect* ParticleObject() const;

protected:
    // The shooter and the draw order of its side; what every launch starts with.
    void RecordShooter(Character* character);
    void StartTimeout();
    void CancelTimeout();
    // Back to the pool now, unless it is there already.
    void ReturnToPool();
    // Back to the pool after `seconds` of game time, unless it is there by then.
    void ReturnToPoolAfter(double seconds);
    void CancelDelayedReturn();
    bool HasHit(std::int64_t characterId) const;
    void RememberHit(std::int64_t characterId) { _characterIds.push_back(characterId); }
    void SetSpriteColor(engine::Color color);
    void ShowTrail(bool show);
    void ClearTrail();
    virtual void OnSettingsChanged();
    virtual void OnLevelEnded();

    // Pooled objects that are not projectiles (effects) go back the same way.
    engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vec2 position);
    void ReleaseObject(engine::GameObject* object);
    // The opposite side of the shooter, for ricochets.
    const std::vector<engine::Handle<Character>>* OppositeCharacters() const;
    // Faces `direction` about the screen axis (sprites point up).
    void FaceDirection(engine::Vec2 direction);
    void ShowRenderer(bool show);
    float GameSpeed() const;
    // A living unit of the side opposite the shooter.
    bool IsOpponent(const Character* unit) const;
    // A knockback roll against the unit, away from the shooter.
    void KnockbackRoll(Character* target);
    // Launches again at the closest enemy not hit yet; false, with no ricochets left, when none.
    bool TryRicochet();
    // The shot's power after one critical roll, on either side (bursts and flames roll once for all).
    BigNumber RolledPower() const;
    // What a wizard's burst or flame does to each enemy in it: knockback roll, stun, poison, damage.
    void WizardBlast(Character* unit, const BigNumber& power);
    // The wizard's poison and stun charges, when set, are spent by the burst that used them.
    void SpendWizardCharges();
    // The shooter's charges; null for a plain shooter.
    IProjectileShooter* ShooterCharges() const;

    // The impulse-driven kinds: launch, pool hooks, stop, explosion.
    void PhysicsLaunch(Character* character, engine::GameObject* projectileSpawnTransform,
                       engine::Vec2 direction, BigNumber attackPower);
    void PhysicsOnSpawn();
    void PhysicsOnDespawn();
    void StopBody(bool kinematic);
    // Spawns the explosion effect here with a start speed; none when effects are off or there is none.
    ProjectileEffect* PlayExplosion(float startSpeed);
    void ReturnEffect();
    // One frame of a position-stepped flight towards `target` at the shooter's projectile speed, without
    // passing it; true, without moving, when it is there already.
    bool StepTowards(engine::Vec2 target);
    // The normalised direction from the spawn point to the target now (zero when they coincide).
    engine::Vec2 DirectionTowards(engine::GameObject* projectileSpawnTransform,
                                  engine::GameObject* targetTransform) const;
    static engine::Vec2 Normalized(engine::Vec2 v);
    // Every unit with a shape in the circle, once each, in the order the world gives the shapes. The list
    // is borrowed from storage all projectiles share: a burst in a crowd fills it with hundreds of units,
    // which storage of each projectile's own would take again for every pooled shot.
    engine::ScratchBuffer<Character*>::Lease CharactersInCircle(engine::Vec2 center, float radius,
                                                                engine::LayerMask mask) const;

    bool _isDespawned = false;
    engine::Vec2 _direction{};
    engine::Vec2 _targetPosition{};
    engine::Vec2 _startPosition{};
    BigNumber _attackPower;
    // The shooter's projectile speed as last seen, so a shot outliving its shooter still arrives.
    float _speed = 0.0f;
    static constexpr std::size_t HIT_IDS_RESERVED = 16;
    std::vector<std::int64_t> _characterIds;
    engine::Handle<Character> _character;
    // The timeout length, fixed when the projectile wakes.
    double _wfs = DEFAULT_LIFETIME;
    // The sprites' authored colours, restored for each shot (a poison tint must not stick).
    std::vector<engine::Color> _baseColors;
    engine::Handle<engine::GameObject> _particleObject;

private:
    // Timers are checked each frame (negative: not running), so a shot starts none of the engine's
    // routines and allocates nothing. The timeout counts battle time, frame time × game speed, so a shot
    // moved by the physics stepper flies as far before it times out at every speed; like a game-time
    // deadline it leaves out the frame it was started in.
    double timeoutLeft = -1.0;
    std::uint64_t timeoutFrame = 0;
    double returnAt = -1.0;
    bool trailResetPending = false;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
