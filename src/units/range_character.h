#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "units/movable_character.h"
#include "units/projectile.h"

namespace game {

// Shots fired a moment after the main one (multishot). Each waits on its owner's game-time timer and can
// be called off together, when the unit goes back to the pool or its state machine stops.
class PendingShots {
public:
    void Schedule(engine::Component& owner, double delay, std::function<void()> shot);
    void Cancel(engine::Component& owner);
    std::size_t Count() const { return pending.size(); }

private:
    std::uint64_t nextKey = 0;
    std::vector<std::pair<std::uint64_t, engine::RoutineHandle>> pending;
};

// A special charge (time bomb, stun, poison, team heal): while enabled and empty its timer counts down by
// the frame time; at 0 or below it is charged and the timer restarts at the full interval, then it waits
// until a shot or tick spends it.
void StepCharge(bool enabled, bool& charged, double& timer, double interval, double frameTime);

// The projectile template a shooter fires: its own when a template or test gave it one, else the one its
// catalogue record names. Null when it has none.
const engine::Prefab* ProjectileTemplateOf(const Character& shooter, const engine::Prefab* own);
// A projectile of that template from the battle's spawner, scaled like the shooter when asked; null when
// the shooter has no template or no spawner.
Projectile* SpawnShot(const Character& shooter, const engine::Prefab* own, bool withShooterScale);
// The shooter's ricochet roll: a hit gives the shot the shooter's whole number of ricochets.
void RollRicochet(const Character& shooter, Projectile& projectile);
// A bomb explodes by its own nature: a shooter without a time-bomb charge leaves it so, and only makes
// other shots plain. (Cleared, an enemy bomber's bombs would never go off.)
bool IsAlwaysExploding(const Projectile& projectile);
// An extra shot carries no ricochet, stun or time-bomb charge of its own.
void HandOverPlainShot(Projectile& projectile);
// The up axis of an object: the way a muzzle or a weapon points.
engine::Vec2 UpAxisOf(const engine::GameObject& object);
// Launches a shot from `muzzle` along `direction`. Spears and stings only fly when aimed at a point, and
// launched along a direction would lie where they were spawned; they are aimed at a point along it.
void LaunchAlong(Character& shooter, Projectile& projectile, engine::GameObject* muzzle,
                 engine::Vec2 direction, const BigNumber& attackPower);
// The number of extra shots a multishot roll gives: none on a miss, else the count truncated.
int RollMultishot(const Character& shooter);

// The archer and the ranged kinds built on it: a mobile unit that fires on a timer of 1 ÷ AttackSpeed
// along its first weapon's up axis, with a periodic time-bomb charge and multishot extras for the home
// side. Its weapons also land contact hits.
class RangeCharacter : public MovableCharacter, public IProjectileShooter {
public:
    // Time-bomb intervals at or below this leave the charge switched off.
    static constexpr double MIN_TIME_BOMB_INTERVAL = 0.1;
    // The i-th extra shot follows the main one after i times this.
    static constexpr double MULTISHOT_DELAY = 0.1;

    // Where shots leave the unit; the unit itself when missing.
    engine::GameObject* ProjectileSpawnTransform = nullptr;
    // A time-bomb charge is ready for the next shot.
    bool IsTimeBombActivated = false;
    // Percent of a time-bomb shot's power its explosion deals around the unit hit.
    double TimeBombAreaDamagePercentage = 0.0;
    // The template this unit fires; null fires the one its catalogue record names.
    const engine::Prefab* ProjectileTemplate = nullptr;

    void Update() override;
    void InitializeCharacter(bool isHome, bool fromPool) override;
    void OnWeaponSpinnerHit(Character* targetCharacter) override;
    void OnDespawn() override;

    // One timed shot with its extras.
    virtual void Shoot();

    double ProjectileAreaDamagePercentage() const override { return TimeBombAreaDamagePercentage; }

    bool IsTimeBombEnabled() const { return _isTimeBombEnabled; }
    double TimeBombTimer() const { return _timeBombTimer; }
    float Cooldown() const { return _cooldown; }
    std::size_t PendingExtraShots() const { return extraShots.Count(); }

    // The projectile a shot of this unit fires, scaled like the unit when asked.
    Projectile* SpawnProjectile(bool withUnitScale) const {
        return SpawnShot(*this, ProjectileTemplate, withUnitScale);
    }
    // Takes the time-bomb charge for a home unit's shot, or makes the shot a plain one.
    void HandOverTimeBomb(Projectile& projectile);
    // The muzzle, or the unit itself.
    engine::GameObject* Muzzle() {
        return ProjectileSpawnTransform != nullptr ? ProjectileSpawnTransform : &Object();
    }
    // The way the first weapon points now; the unit's up axis without weapons.
    engine::Vec2 AimDirection() const;
    // Schedules `count` extra shots, the i-th after i × MULTISHOT_DELAY, dropped when the unit is dead by
    // then or goes back to the pool.
    void ScheduleExtraShots(int count, std::function<void()> shot);

protected:
    void ResetCooldown();
    // The timed shot of one frame: counts the cooldown down by frame time × game speed, shoots at 0.
    void StepCooldown();
    void CancelExtraShots() { extraShots.Cancel(*this); }

    bool _isTimeBombEnabled = false;
    double _timeBombInterval = 0.0;
    double _timeBombTimer = 0.0;
    // Seconds to the next timed shot; the timer runs only while it is above 0.
    float _cooldown = 0.0f;

private:
    PendingShots extraShots;
};

}  // namespace game
