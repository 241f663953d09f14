#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "engine/math.h"
#include "shell/big_number.h"
#include "shell/game_types.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

struct UnitData;
class AudioController;
struct CameraView;
class CharacterSpawner;
class EconomyController;
class GameResources;
class UserController;

// What a unit sprite should look like; the renderer reads it, game code only sets it.
struct CharacterSprite {
    engine::Color Color;
    int SortingOrder = 0;
    bool Enabled = true;
};

// The death burst of a unit; only its start colour and speed are game state.
struct CharacterDeathEffect {
    engine::Color StartColor;
    float SimulationSpeed = 1.0f;
    int PlayCount = 0;
};

// The creative mode's look of the two sides, as the creative controller hands it to the units.
struct CreativeLook {
    bool IsStrokeEnabled = false;
    bool IsColorChanged = false;
    engine::Color HomeColor;
    engine::Color HomeBgColor;
    engine::Color EnemyColor;
    engine::Color EnemyBgColor;
};

// The base of every battle unit: statistics, the damage pipeline, per-frame regeneration and poison,
// side colours and layers. The unit kinds build on it.
class Character : public engine::Component {
public:
    // A unit has started a life: raised at the end of the statistics step of its initialisation.
    static inline engine::Event<Character*> CharacterSpawned;
    // The damaged unit, the dealer (null when it is gone) and the amount actually removed, 0 included.
    static inline engine::Event<Character*, Character*, BigNumber> CharacterReceivedDamage;
    // Once per death, before the death effect plays.
    static inline engine::Event<Character*> CharacterDied;
    static void ResetStatics() {
        CharacterSpawned.Clear();
        CharacterReceivedDamage.Clear();
        CharacterDied.Clear();
    }

    // The tint every sprite takes while poisoned, and the home side's tint without creative colours.
    static constexpr engine::Color POISON_COLOR{78 / 255.0f, 197 / 255.0f, 25 / 255.0f, 1.0f};
    static constexpr engine::Color HOME_DEFAULT_COLOR{98 / 255.0f, 176 / 255.0f, 1.0f, 1.0f};
    // Health at or below this counts as none: BigNumber arithmetic leaves crumbs.
    static constexpr double DEATH_HEALTH = 0.01;

    // The unit's catalogue record; its UnitId is the unit's kind.
    const game::UnitData* UnitData = nullptr;
    engine::Collider2D* CollisionShape = nullptr;
    // The visual child: hidden on death.
    engine::GameObject* CharacterTransform = nullptr;
    std::optional<CharacterDeathEffect> DeadParticleSystem;
    // The first sprite carries the side colour.
    std::vector<CharacterSprite> SpriteRenderers;
    std::optional<CharacterSprite> StrokeSpriteRenderer;

    bool IsDead = false;
    float AttackDistance = 0.0f;
    BigNumber Health;
    BigNumber MaxHealth;
    BigNumber AttackPower;
    double MoveSpeed = 0.0;
    // Already multiplied by the game speed.
    double AttackSpeed = 0.0;
    float CriticalChance = 0.0f;
    double CriticalFactor = 1.0;
    double ProjectileSpeed = 0.0;
    double ProjectileSpeedRigidbody = 0.0;
    double AreaDamageRadius = 0.0;
    float RicochetChance = 0.0f;
    double RicochetCount = 0.0;
    float MultishotChance = 0.0f;
    double MultishotCount = 0.0;
    // Percent of MaxHealth per second.
    double HealthRegen = 0.0;
    double DefensePercentage = 0.0;
    double DefenseAbsolute = 0.0;
    float KnockbackChance = 0.0f;
    float KnockbackForce = 0.0f;

    // Collaborators, taken at creation from the registry and the running battle; a unit made outside a
    // battle without an economy keeps the statistics it was given.
    game::CharacterSpawner* SpawnController = nullptr;
    const CreativeLook* CreativeController = nullptr;
    const game::GameResources* GameResources = nullptr;
    game::UserController* UserController = nullptr;
    game::EconomyController* EconomyController = nullptr;
    const game::CameraView* CameraController = nullptr;
    game::AudioController* AudioController = nullptr;

    // A unit of the player's army, as opposed to an enemy of the level.
    bool IsHome = false;
    // True when the unit came from the object pool and goes back to it; placed units are destroyed.
    bool FromPool = true;
    // Unique id of this life of the unit.
    std::int64_t CharacterId = 0;
    // A healer has claimed this unit.
    bool IsHealing = false;
    bool IsDungeonEnemy = false;
    // Splashes of this unit's blows that reached an enemy; the battle view shows each as it happens.
    int SplashCount = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool IsInitialized() const { return _isInitialized; }
    bool IsPaused() const { return _isPaused; }
    bool IsPoisoned() const { return _isPoisoned; }
    double PoisonPercentage() const { return _poisonPercentage; }

    virtual void OnEndRound() {}
    virtual void OnGameSpeedChanged(float gameSpeed);
    // Starts a life: a new id, alive, on its side, statistics, announced, layer and colours.
    virtual void InitializeCharacter(bool isHome, bool fromPool);
    virtual void SetLayer();
    virtual void DealDamage(Character* enemyCharacter);
    virtual void UpdateValues(bool isInitial);
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
    virtual void TakeDamage(Character* dealer, BigNumber damage);
    // Ends the life once and announces it.
    virtual void Die();
    virtual void OnStateChanged(GameState gameState);

    void DealSplashDamage(Character* enemyCharacter, double percentage);
    // Poisonings add up and last for the rest of the life.
    void Poison(Character* poisonCharacter, double percentage);
    void SetDungeonEnemy(bool isDungeonEnemy);
    void AssignSpriteColors();
    double GetPotionAreaRadius(int unitId) const;
    void Delay(float secs, std::function<void()> callback);
    void OnUnitUpgraded(int unitId, UpgradeType upgradeType);

protected:
    // The regeneration and poison of one frame of `frameTime` seconds.
    void StepEffects(double frameTime);

private:
    engine::Color AwayColor() const;

    bool _isInitialized = false;
    bool _isPaused = false;
    double _poisonPercentage = 0.0;
    bool _isPoisoned = false;
    engine::Handle<Character> _poisonCharacter;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
