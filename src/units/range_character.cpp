/*
 * Fires a ranged unit's shots on a cooldown and holds the helpers that spawn, equip and launch
 * them. Update advances the time-bomb charge and then the cooldown; when that runs out, Shoot
 * spawns a projectile, gives it ricochets and any charge, launches it along the weapon's axis and
 * restarts the cooldown. Home units may also roll extra shots, which wait in PendingShots until
 * they fire or are cancelled.
 */
#include "units/range_character.h"

#include <algorithm>

#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "units/character_spawner.h"
#include "units/projectile_bomb.h"
#include "units/projectile_scorpion.h"
#include "units/projectile_spear.h"
#include "units/projectile_templates.h"
#include "units/unit_helpers.h"
#include "units/weapon_spinner.h"

namespace game {

namespace {
// A child of the shooter that marks where an aimed-only shot fired along a direction goes.
constexpr const char* AIM_POINT = "aim";
}  // namespace

// The callback is built before Invoke returns its handle, so it knows its entry by key instead. It
// also holds this object's address, so pending shots must be cancelled before the object goes
// away.
void PendingShots::Schedule(engine::Component& owner, double delay, std::function<void()> shot) {
    const std::uint64_t key = ++nextKey;
    const engine::RoutineHandle handle = owner.Invoke(delay, [this, key, shot = std::move(shot)] {
        // Forgotten first: the shot may cancel or schedule others.
        std::erase_if(pending, [key](const auto& entry) { return entry.first == key; });
        shot();
    });
    pending.emplace_back(key, handle);
}

// The owner must be the component the shots were scheduled on, since its routines are the ones
// stopped.
void PendingShots::Cancel(engine::Component& owner) {
    for (auto& [key, handle] : pending) owner.StopRoutine(handle);
    pending.clear();
}

// Holds one charge at most, as the timer stands still while charged. Overshoot is dropped: with an
// interval of 5, a timer of 0.01 and a frame of 0.016, the timer restarts at 5, not 4.994.
void StepCharge(bool enabled, bool& charged, double& timer, double interval, double frameTime) {
    if (!enabled || charged) return;
    timer -= frameTime;
    if (timer <= 0.0) {
        charged = true;
        timer = interval;
    }
}

const engine::Prefab* ProjectileTemplateOf(const Character& shooter, const engine::Prefab* own) {
    if (own != nullptr) return own;
    if (shooter.UnitData == nullptr || shooter.UnitData->ProjectileTemplate.empty()) return nullptr;
    return ProjectileTemplates::Find(shooter.UnitData->ProjectileTemplate);
}

// Null means that no shot can be launched, and callers must check for it before equipping the
// projectile.
Projectile* SpawnShot(const Character& shooter, const engine::Prefab* own, bool withShooterScale) {
    const engine::Prefab* prefab = ProjectileTemplateOf(shooter, own);
    if (prefab == nullptr || shooter.SpawnController == nullptr) return nullptr;
    engine::GameObject* object = shooter.SpawnController->SpawnProjectile(*prefab);
    if (object == nullptr) return nullptr;
    auto* projectile = object->GetComponent<Projectile>();
    if (projectile == nullptr) return nullptr;
    if (withShooterScale) object->SetLocalScale(shooter.Object().LocalScale());
    return projectile;
}

// The count is cut to a whole number: 2.7 gives 2 ricochets. A missed roll leaves the projectile's
// count untouched.
void RollRicochet(const Character& shooter, Projectile& projectile) {
    if (IsRandom(shooter.RicochetChance)) projectile.RicochetCount = static_cast<int>(shooter.RicochetCount);
}

bool IsAlwaysExploding(const Projectile& projectile) {
    return dynamic_cast<const ProjectileBomb*>(&projectile) != nullptr;
}

void HandOverPlainShot(Projectile& projectile) {
    projectile.RicochetCount = 0;
    projectile.IsStunActivated = false;
    if (!IsAlwaysExploding(projectile)) projectile.IsAreaDamage = false;
}

engine::Vec2 UpAxisOf(const engine::GameObject& object) {
    return engine::Vec2{0.0f, 1.0f}.Rotated(object.Rotation());
}

void LaunchAlong(Character& shooter, Projectile& projectile, engine::GameObject* muzzle,
                 engine::Vec2 direction, const BigNumber& attackPower) {
    const bool aimedOnly = dynamic_cast<ProjectileSpear*>(&projectile) != nullptr ||
                           dynamic_cast<ProjectileScorpion*>(&projectile) != nullptr;
    if (!aimedOnly) {
        projectile.Shoot(&shooter, muzzle, direction, attackPower);
        return;
    }
    engine::GameObject& unit = shooter.Object();
    // The marker child is created on the first such shot and then reused, so repeated shots do not
    // pile up children.
    engine::GameObject* aim = unit.Find(AIM_POINT);
    if (aim == nullptr) aim = unit.Owner().CreateObject(AIM_POINT, &unit);
    // Only the direction matters, not its length: (3, 4) puts the marker at (0.6, 0.8) from the
    // muzzle, which must not be null here.
    aim->SetPosition(muzzle->Position() + direction.Normalized());
    projectile.Shoot(&shooter, muzzle, aim, attackPower);
}

// A count of 2.9 gives 2 extras; anything below 1 gives none even when the roll succeeds.
int RollMultishot(const Character& shooter) {
    const int count = static_cast<int>(shooter.MultishotCount);
    return IsRandom(shooter.MultishotChance) && count >= 1 ? count : 0;
}

void RangeCharacter::InitializeCharacter(bool isHome, bool fromPool) {
    MovableCharacter::InitializeCharacter(isHome, fromPool);
    // A unit taken from the pool must not fire extras left over from its previous life.
    CancelExtraShots();
    IsTimeBombActivated = false;
    if (IsHome && EconomyController != nullptr) {
        // The timer starts full, so the first charge is ready one whole interval after the start.
        _timeBombInterval = _timeBombTimer = EconomyController->ArcherTimeBombInterval.ToDouble();
        _isTimeBombEnabled = _timeBombInterval > MIN_TIME_BOMB_INTERVAL;
        TimeBombAreaDamagePercentage = EconomyController->ArcherTimeBombDamagePercentage.ToDouble();
    }
    // The first shot also waits a full period instead of leaving on the first frame.
    ResetCooldown();
}

// An AttackSpeed of 2 gives 0.5 seconds between shots. The test also avoids dividing by zero.
void RangeCharacter::ResetCooldown() {
    // A unit that does not attack never starts its timer.
    _cooldown = AttackSpeed > 0.0 ? static_cast<float>(1.0 / AttackSpeed) : 0.0f;
}

// The charge steps before the cooldown, so a charge completed this frame can go with a shot fired
// this frame. Only the cooldown is scaled by the game speed.
void RangeCharacter::Update() {
    MovableCharacter::Update();
    if (IsInitialized()) {
        StepCharge(_isTimeBombEnabled, IsTimeBombActivated, _timeBombTimer, _timeBombInterval,
                   engine::Time::DeltaTime());
    }
    StepCooldown();
}

// One shot a frame at most: 0.5 seconds at 0.04 a frame fires on the 13th frame, and the overshoot
// is dropped. An override of Shoot has to restart the cooldown itself, because a value at or below
// 0 stops the timer for good.
void RangeCharacter::StepCooldown() {
    if (IsPaused() || IsDead || _cooldown <= 0.0f) return;
    _cooldown -= engine::Time::DeltaTime() * GameSpeed();
    if (_cooldown <= 0.0f) Shoot();
}

void RangeCharacter::OnWeaponSpinnerHit(Character* targetCharacter) {
    // Recorded for every contact, even one with a dead unit or a friend that takes no damage.
    _lastHitTime = engine::Time::GameTime();
    if (targetCharacter != nullptr && !targetCharacter->IsDead && targetCharacter->IsHome != IsHome) {
        DealDamage(targetCharacter);
    }
}

void RangeCharacter::OnDespawn() {
    CancelExtraShots();
    MovableCharacter::OnDespawn();
}

engine::Vec2 RangeCharacter::AimDirection() const {
    if (!WeaponSpinners.empty() && WeaponSpinners.front() != nullptr) {
        return UpAxisOf(WeaponSpinners.front()->Object());
    }
    return UpAxisOf(Object());
}

void RangeCharacter::HandOverTimeBomb(Projectile& projectile) {
    if (IsHome && IsTimeBombActivated) {
        projectile.IsAreaDamage = true;
        // Spending the charge lets StepCharge start counting towards the next one.
        IsTimeBombActivated = false;
    } else if (!IsAlwaysExploding(projectile)) {
        projectile.IsAreaDamage = false;
    }
}

// A count of 3 fires after 0.1, 0.2 and 0.3 seconds; 0 schedules nothing. Each timer holds its own
// copy of the shot.
void RangeCharacter::ScheduleExtraShots(int count, std::function<void()> shot) {
    for (int i = 1; i <= count; ++i) {
        extraShots.Schedule(*this, MULTISHOT_DELAY * i, [this, shot] {
            // A unit that died meanwhile lies still; it fires nothing more.
            if (!IsDead) shot();
        });
    }
}

void RangeCharacter::Shoot() {
    if (Projectile* projectile = SpawnProjectile(true)) {
        RollRicochet(*this, *projectile);
        HandOverTimeBomb(*projectile);
        LaunchAlong(*this, *projectile, Muzzle(), AimDirection(), AttackPower);
    }
    // Extras do not depend on the main shot: they are rolled even if no projectile could be
    // spawned.
    if (IsHome) {
        const int count = RollMultishot(*this);
        if (count > 0) {
            ScheduleExtraShots(count, [this] {
                // Target, aim and power are read when the extra fires, so it follows a weapon that
                // has turned since the main shot. Unlike the main shot, it needs a target.
                if (!TargetCharacter) return;
                Projectile* extra = SpawnProjectile(true);
                if (extra == nullptr) return;
                HandOverPlainShot(*extra);
                LaunchAlong(*this, *extra, Muzzle(), AimDirection(), AttackPower);
            });
        }
    }
    // Reached even when nothing was spawned, so a unit without a template tries again after a full
    // period.
    ResetCooldown();
}

}  // namespace game
