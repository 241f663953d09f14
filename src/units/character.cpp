/*
 * Runs a unit's life from start to death. InitializeCharacter fixes the side first, because the
 * statistics, layer and colours that follow all branch on IsHome. Blows, splashes and poison end
 * in TakeDamage, which applies home defence, reports the health removed and calls the virtual Die
 * at the threshold. Upgrades and speed changes arrive through the subscriptions made in Awake and
 * rebuild the statistics with UpdateValues(false) instead of scaling the old ones, so repeated
 * changes do not pile up. Pausing stops regeneration and poison here, not incoming damage.
 */
#include "units/character.h"

#include <algorithm>

#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "units/battle_events.h"
#include "units/unit_battle.h"
#include "units/unit_helpers.h"

namespace game {

namespace {
// The single-precision 0.01 the splash and regeneration factors have always used.
constexpr double PERCENT = static_cast<double>(0.01f);
}  // namespace

void Character::Awake() {
    // The registry's two services replace whatever was set before, while the battle's three only
    // fill fields that are still null.
    if (ControllerManager* registry = ControllerManager::Instance) {
        GameResources = registry->GameResources;
        UserController = registry->UserController;
    }
    // The battle's controllers, when the unit is made inside a battle; a builder may have set its own.
    if (const UnitBattle* battle = UnitBattle::Current) {
        if (SpawnController == nullptr) SpawnController = battle->Spawner();
        if (EconomyController == nullptr) EconomyController = battle->Economy();
        if (CameraController == nullptr) CameraController = battle->Camera();
    }
    subscriptions += WorldEvents::UnitUpgraded.Subscribe(
        [this](int unitId, UpgradeType upgradeType) { OnUnitUpgraded(unitId, upgradeType); });
    subscriptions += SpawnEvents::RunFailed.Subscribe([this] { OnEndRound(); });
    subscriptions += EconomyController::GameSpeedChanged.Subscribe(
        [this](float gameSpeed) { OnGameSpeedChanged(gameSpeed); });
    subscriptions +=
        BattleSession::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

void Character::OnDestroy() {
    // The subscribed lambdas capture a raw this, so they must go before the unit does, or a later
    // event would call into a destroyed object.
    subscriptions.Clear();
}

void Character::Update() {
    StepEffects(engine::Time::DeltaTime());
}

void Character::InitializeCharacter(bool isHome, bool fromPool) {
    CharacterId = GetUniqueId();
    FromPool = fromPool;
    _poisonPercentage = 0.0;
    _isPoisoned = false;
    _poisonCharacter.Reset();
    IsDead = false;
    IsHome = isHome;
    _isInitialized = true;
    UpdateValues(true);
    // Raised after the statistics so that listeners can read them, but before SetLayer and
    // AssignSpriteColors, so the layer and colours may still be those from before this life.
    CharacterSpawned.Raise(this);
    SetLayer();
    AssignSpriteColors();
}

void Character::UpdateValues(bool isInitial) {
    // Stand-in units of tools and tests carry their own statistics.
    if (UnitData == nullptr || EconomyController == nullptr) return;
    const game::EconomyController& economy = *EconomyController;
    const int unitId = UnitData->UnitId;
    const double gameSpeed = economy.GameSpeed;
    AttackDistance = UnitData->AttackDistance;

    if (!IsHome) {
        if (isInitial) {
            Health = economy.GetMobUnitValue(unitId, UpgradeType::Health);
            MaxHealth = Health;
        }
        AttackPower = economy.GetMobUnitValue(unitId, UpgradeType::Power);
        MoveSpeed = UnitData->MoveSpeed;
        AttackSpeed = economy.GetMobUnitValue(unitId, UpgradeType::AttackSpeed).ToDouble() * gameSpeed;
        ProjectileSpeed = static_cast<double>(UnitData->ProjectileSpeed) * gameSpeed;
        ProjectileSpeedRigidbody = UnitData->ProjectileSpeed;
        AreaDamageRadius = UnitData->AreaDamageRadius;
        return;
    }

    if (isInitial) {
        Health = economy.GetUpgradeValue(unitId, UpgradeType::Health);
        MaxHealth = Health;
    } else {
        // An upgrade or speed change keeps the unit as hurt as it was.
        const BigNumber ratio = MaxHealth.IsZero() ? BigNumber::One() : Health / MaxHealth;
        MaxHealth = economy.GetUpgradeValue(unitId, UpgradeType::Health);
        // For example, 50 of 200 gives a ratio of 0.25, so a new maximum of 300 leaves 75 health.
        // A dead unit at 0 stays at 0.
        Health = ratio * MaxHealth;
    }
    AttackPower = economy.GetUpgradeValue(unitId, UpgradeType::Power);
    MoveSpeed = economy.MoveSpeedMultiplier * UnitData->MoveSpeed;
    AttackSpeed = economy.GetUpgradeValue(unitId, UpgradeType::AttackSpeed).ToDouble() * gameSpeed;
    CriticalChance = static_cast<float>(economy.CriticalChance);
    CriticalFactor = economy.CriticalFactorMultiplier;
    if (UnitData->CharacterType == CharacterType::Ranged) {
        AttackDistance = static_cast<float>(UnitData->AttackDistance * economy.AttackRangeMultiplier);
    }
    ProjectileSpeed = economy.ProjectileSpeedMultiplier * UnitData->ProjectileSpeed * gameSpeed;
    ProjectileSpeedRigidbody = ProjectileSpeed;
    const double potionRadius = GetPotionAreaRadius(unitId);
    AreaDamageRadius = economy.AreaDamageRadiusMultiplier * UnitData->AreaDamageRadius * potionRadius;
    // A catalogue radius of 0 makes the product 0, and the unit then gets the plain potion radius,
    // which is 1 for every unit id other than 1.
    if (AreaDamageRadius == 0.0) AreaDamageRadius = potionRadius;
    RicochetChance = static_cast<float>(economy.RicochetChance);
    RicochetCount = economy.RicochetCount;
    MultishotChance = static_cast<float>(economy.MultishotChance);
    MultishotCount = economy.MultishotCount;
    HealthRegen = economy.HealthRegen;
    DefensePercentage = economy.DefensePercentage;
    DefenseAbsolute = economy.DefenseAbsolute;
    KnockbackChance = static_cast<float>(economy.KnockbackChance);
    KnockbackForce = static_cast<float>(economy.KnockbackForce);
}

double Character::GetPotionAreaRadius(int unitId) const {
    // Only the archer's time bomb widens with its potion.
    if (unitId == 1 && EconomyController != nullptr)
        return EconomyController->ArcherTimeBombAreaRadius.ToDouble();
    return 1.0;
}

void Character::DealDamage(Character* enemyCharacter) {
    if (enemyCharacter == nullptr) return;
    BigNumber amount = AttackPower;
    if (IsHome && IsRandom(CriticalChance)) amount *= CriticalFactor;
    enemyCharacter->TakeDamage(this, amount);
}

void Character::DealSplashDamage(Character* enemyCharacter, double percentage) {
    if (enemyCharacter == nullptr) return;
    // The percentage is in whole percent: power 200 at 30 deals about 60. No critical roll is made
    // here.
    enemyCharacter->TakeDamage(this, AttackPower * percentage * PERCENT);
}

void Character::TakeDamage(Character* dealer, BigNumber damage) {
    if (!_isInitialized) return;
    if (IsHome) {
        // The percentage comes off first, then the absolute part: 100 damage at 20 percent and 5
        // absolute leaves 75. The floor of zero keeps strong defence from turning a weak hit into
        // healing.
        damage =
            BigNumber::Max(BigNumber::Zero(), damage * (1.0 - DefensePercentage / 100.0) - DefenseAbsolute);
    }
    // Capped at the health left, so 80 damage on 50 health reports 50. A unit already at zero
    // still raises the event, with 0 removed, and the base Die then returns at once.
    const BigNumber removed = BigNumber::Min(Health, damage);
    Health -= removed;
    CharacterReceivedDamage.Raise(this, dealer, removed);
    if (Health <= BigNumber(DEATH_HEALTH)) {
        Health = BigNumber::Zero();
        Die();
    }
}

void Character::Die() {
    if (IsDead) return;
    // Set before the event, so a listener that hurts or kills the unit again finds it dead and
    // CharacterDied is not raised twice.
    IsDead = true;
    if (CharacterTransform != nullptr) CharacterTransform->SetActive(false);
    CharacterDied.Raise(this);
    if (DeadParticleSystem && UserController != nullptr && UserController->IsFXEnabled()) {
        ++DeadParticleSystem->PlayCount;
    }
}

void Character::StepEffects(double frameTime) {
    if (_isPaused) return;
    const BigNumber zero = BigNumber::Zero();
    if (IsHome && Health > zero && Health < MaxHealth) {
        // HealthRegen is in percent per second: 200 maximum health at 5 for 0.02 seconds gains
        // about 0.2. The check above keeps regeneration from reviving the dead.
        Health = BigNumber::Min(MaxHealth, Health + MaxHealth * HealthRegen * frameTime * PERCENT);
    }
    if (_isPoisoned && Health > zero) {
        // _poisonPercentage is a fraction of current health per second: 100 health at 0.1 loses
        // 0.2 in 0.02 seconds. As the loss shrinks with health, it is the DEATH_HEALTH threshold
        // that finishes the unit. The loss goes through TakeDamage, so home defence applies and
        // each poisoned frame raises the damage event; the dealer is null once the poisoner is
        // gone.
        TakeDamage(_poisonCharacter.Get(), Health * _poisonPercentage * frameTime);
    }
}

void Character::Poison(Character* poisonCharacter, double percentage) {
    // The latest poisoner is credited with all further poison damage, including the share added by
    // earlier ones.
    _poisonCharacter = poisonCharacter;
    _isPoisoned = true;
    _poisonPercentage += percentage;
    for (CharacterSprite& sprite : SpriteRenderers) sprite.Color = POISON_COLOR;
    if (DeadParticleSystem) DeadParticleSystem->StartColor = POISON_COLOR;
}

// The weapons and areas under the unit take its layer too, so they touch only the other side.
void Character::SetLayer() {
    SetLayerAllChildren(&Object(),
                        IsHome ? engine::PhysicsLayer::HOME_UNITS : engine::PhysicsLayer::AWAY_UNITS);
}

void Character::SetDungeonEnemy(bool isDungeonEnemy) {
    IsDungeonEnemy = isDungeonEnemy;
    // Call this after InitializeCharacter, whose SetLayer puts the side layer on all children and
    // would undo the dungeon one. Passing false clears the flag but leaves the layers as they are.
    if (isDungeonEnemy) SetLayerAllChildren(&Object(), engine::PhysicsLayer::DUNGEON_MOBS);
}

void Character::AssignSpriteColors() {
    const CreativeLook* creative = CreativeController;
    if (StrokeSpriteRenderer) {
        StrokeSpriteRenderer->Enabled = creative != nullptr && creative->IsStrokeEnabled;
        if (creative != nullptr)
            StrokeSpriteRenderer->Color = IsHome ? creative->HomeBgColor : creative->EnemyBgColor;
    }
    // The first sprite sits above the rest, and home units above away units.
    const int baseOrder = IsHome ? 200 : 100;
    for (std::size_t i = 0; i < SpriteRenderers.size(); ++i) {
        SpriteRenderers[i].SortingOrder = baseOrder + (i == 0 ? 1 : 0);
    }
    // With no sprites, the colour is still needed for an away unit's death burst, since only that
    // side's burst is tinted here.
    if (SpriteRenderers.empty() && !(DeadParticleSystem && !IsHome)) return;

    engine::Color color;
    if (IsHome) {
        color = creative != nullptr && creative->IsColorChanged ? creative->HomeColor : HOME_DEFAULT_COLOR;
    } else {
        color = AwayColor();
        if (DeadParticleSystem) DeadParticleSystem->StartColor = color;
    }
    if (!SpriteRenderers.empty()) SpriteRenderers.front().Color = color;
}

engine::Color Character::AwayColor() const {
    const engine::Color white{};
    if (GameResources == nullptr) return white;
    const auto& episodes = GameResources->EpisodeDatas;
    const auto episodeColor = [&](int number) {
        if (episodes.empty()) return white;
        const int count = static_cast<int>(episodes.size());
        // Episode numbers start at 1 and wrap round: with 10 episodes, 11 gives index 0. C++
        // remainders keep the sign, so the added count turns number 0, a remainder of -1, into
        // index 9.
        const int index = ((number - 1) % count + count) % count;
        return episodes[static_cast<std::size_t>(index)].EnemyColor;
    };
    switch (BattleSession::GameType) {
        case GameType::Default: {
            if (CreativeController != nullptr && CreativeController->IsColorChanged) {
                return CreativeController->EnemyColor;
            }
            return episodeColor(UserController != nullptr ? UserController->GetCurrentEpisode() : 1);
        }
        case GameType::EventDungeon: {
            const EventData* data = GameResources->GetEventData(EventTypeEnum::Dungeon);
            return data != nullptr ? data->Color : white;
        }
        case GameType::EventBoss: {
            const EventData* data = GameResources->GetEventData(EventTypeEnum::Boss);
            return data != nullptr ? data->Color : white;
        }
        case GameType::Tournament:
            return episodeColor(UserController != nullptr ? UserController->GetTournamentWave() : 1);
    }
    return white;
}

void Character::Delay(float secs, std::function<void()> callback) {
    Invoke(secs, std::move(callback));
}

void Character::OnUnitUpgraded(int /*unitId*/, UpgradeType /*upgradeType*/) {
    // Cheaper to refresh every living home unit than to match kinds: upgrades are rare.
    if (IsHome && !IsDead) UpdateValues(false);
}

void Character::OnGameSpeedChanged(float gameSpeed) {
    UpdateValues(false);
    if (DeadParticleSystem) DeadParticleSystem->SimulationSpeed = gameSpeed;
}

void Character::OnStateChanged(GameState gameState) {
    if (!Object().ActiveInHierarchy()) return;
    // Paused sets the flag and only Playing clears it; other states leave it alone.
    if (gameState == GameState::Paused) {
        _isPaused = true;
    } else if (gameState == GameState::Playing && _isPaused) {
        _isPaused = false;
    }
}

}  // namespace game
