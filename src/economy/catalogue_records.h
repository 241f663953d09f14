#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/catalogue_types.h"
#include "economy/polynomial_data.h"
#include "engine/math.h"
#include "shell/big_number.h"

namespace game {

// The read-only records of the game data catalogue. Texts are display texts; sprites, templates and
// sounds are asset names that the renderer and the unit factories resolve.

// One unit kind, player or enemy. Base values are the level-0 statistics the economy grows.
struct UnitData {
    std::int32_t UnitId = 0;
    std::string Name;
    std::string Description;
    float Radius = 0.0f;  // body radius: movement spacing and camera tests
    float BasePower = 0.0f;
    float BaseHealth = 0.0f;
    float BaseAttackSpeed = 0.0f;  // attacks per second
    float MoveSpeed = 0.0f;
    float RotateSpeed = 0.0f;
    float AttackDistance = 0.0f;
    float ProjectileSpeed = 0.0f;
    float AreaDamageRadius = 0.0f;
    std::string Sprite;
    std::string Template;
    std::string ProjectileTemplate;
    game::CharacterType CharacterType = game::CharacterType::Melee;
    std::vector<std::string> HitAudios;  // one is drawn at random when a home unit attacks
};

struct EpisodeData {
    engine::Color EnemyColor;
    std::vector<UnitData> Enemies;  // generated enemies are drawn uniformly from this list
    std::string Sprite;
    BigNumber StartHP;
    float LevelGrowthFactor = 1.08f;
};

struct TierData {
    engine::Color EnemyColor;
    std::string Sprite;
};

struct EventData {
    using EventTypeEnum = game::EventTypeEnum;

    EventTypeEnum EventType = EventTypeEnum::Boss;
    engine::Color Color;
    std::string Sprite;
    std::string Title;
    std::int32_t MaxLevel = 10;  // levels of one tier
    std::vector<DayOfWeek> EventDays;
};

// One dungeon level; the list is indexed by the player's dungeon level.
struct DungeonEventData {
    engine::Color EnemyColor;
    std::vector<UnitData> Enemies;
    BigNumber StartHP;
    std::int32_t EnemyCount = 0;
};

struct CardData {
    CardEnum Card = CardEnum::None;
    std::string Title;
    std::string Description;
    CardRarity Rarity = CardRarity::Common;
    PolynomialData ValuePolynomialData;  // effect by star level - 1
    std::int32_t ValueFraction = 0;      // decimals shown
    std::string Sprite;
};

struct WorkshopUpgradeData {
    game::WorkshopUpgrade WorkshopUpgrade = game::WorkshopUpgrade::Power;
    bool IsOverrideCost = false;  // CostPolynomailData replaces the shared workshop cost curve
    std::string Title;
    std::string Description;
    std::string ValueFormat;  // "(v)" stands for the value
    std::string Prefix;
    std::string Suffix;
    std::int32_t ValueFraction = 0;
    PolynomialData CostPolynomailData;
    PolynomialData ValuePolynomialData;  // effect by level
    std::string Sprite;
    std::int32_t MaxLevel = 25;
};

struct WorkshopUpgradeGroupData {
    // The asset name; a group whose name begins with "000" is given for free and never offered.
    std::string Name;
    game::WorkshopCategory WorkshopCategory = game::WorkshopCategory::Attack;
    std::string Title;  // the group's key in the player record
    BigNumber Cost;     // crowns to unlock
    std::vector<WorkshopUpgradeData> WorkshopUpgradeDatas;
};

struct PotionUnitUpgradeData {
    using PotionUpgrade = game::PotionUpgrade;

    PotionUpgrade Upgrade = PotionUpgrade::WarriorPower;
    std::string Title;
    std::string Description;
    PolynomialData ValuePolynomialData;  // value = Base + GrowthRate * level
    std::int32_t MaxLevel = 10;
};

struct DailyTaskData {
    DailyTask Task = DailyTask::WatchAds;
    std::string Description;  // "(v)" stands for the progress
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;
    DailyTaskValueType ValueType = DailyTaskValueType::IntegerType;
    bool IsEpisodeMultiplyEnabled = false;  // the target grows with the current episode
};

struct BattlePassReward {
    BattlePassRewardType RewardType = BattlePassRewardType::Crown;
    BattlePassUnlockType UnlockType = BattlePassUnlockType::None;
    BigNumber Count;         // the amount, or the tier number of a tier unlock
    std::int32_t Level = 0;  // the step's threshold
};

// One tier's battle pass: the free and the bought track.
struct BattlePassRewardData {
    std::vector<BattlePassReward> DefaultPassRewards;
    std::vector<BattlePassReward> BattlePassRewards;
};

// The difficulty table delivered by remote configuration; entry episode - 1.
struct EpisodeDifficultyJSON {
    float EGF = 0.0f;
    float LGF = 0.0f;
};

struct DifficultyJSON {
    std::vector<EpisodeDifficultyJSON> Episodes;
};

}  // namespace game
