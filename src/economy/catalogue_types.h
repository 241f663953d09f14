/*
 * Defines the closed sets of kinds that the catalogue records are built from, and turns each value
 * into its text name and back. Every enumeration has an EnumNames specialisation with one row per
 * enumerator. Two templates walk that table: EnumToString searches it by value, ParseEnum by name.
 * The ToString overloads and Parse functions at the end only fix the enumeration, so callers need
 * no template arguments. A new enumerator therefore needs a row in its table, and a new
 * enumeration needs a specialisation before either template can be used with it. The tables are
 * compile-time constants, so there is no state to set up first.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Player unit kinds are ids 0 to TOTAL_UNIT - 1; enemy and special kinds use their own ids above.
inline constexpr std::int32_t TOTAL_UNIT = 5;
// The five ids fill 0 to 4 without a gap, which is what lets TOTAL_UNIT bound a loop over the
// player kinds. A sixth player kind would take id 5 and raise TOTAL_UNIT to 6, so no enemy or
// special kind may already use that id.
inline constexpr std::int32_t WARRIOR_UNIT_ID = 0;
inline constexpr std::int32_t ARCHER_UNIT_ID = 1;
inline constexpr std::int32_t BLADE_UNIT_ID = 2;
inline constexpr std::int32_t WIZARD_UNIT_ID = 3;
inline constexpr std::int32_t HEALER_UNIT_ID = 4;

// UnitData starts out as Melee, so a record whose type is never assigned reads as a melee unit.
enum class CharacterType : std::int32_t { Melee = 0, Ranged = 1, Static = 2 };

// Power, Health and AttackSpeed also name enumerators of CardEnum and WorkshopUpgrade, but the
// numbers differ: AttackSpeed is 3 here and 1 in both of those, and Health is 2 here but 12 in
// WorkshopUpgrade. Convert between the enumerations by name or by an explicit switch, never by
// casting the number.
enum class UpgradeType : std::int32_t { Unit = 0, Power = 1, Health = 2, AttackSpeed = 3 };

// Only Power to MaxUnit have an effect and can be drawn; MaxCardCount counts the kinds.
enum class CardEnum : std::int32_t {
    // The value a default CardData holds. Being -1, it lies outside the range 0 to MaxCardCount -
    // 1, so it must be ruled out before a card's number is used as an array index.
    None = -1,
    Power = 0,
    AttackSpeed = 1,
    Health = 2,
    HealthRegen = 3,
    Range = 4,
    Cash = 5,
    Crowns = 6,
    CriticalChance = 7,
    ExtraDefense = 8,
    Shield = 9,
    // The upper end of the drawable range: values 0 to 10, eleven kinds. The range is a run of
    // consecutive numbers, so a card that gains an effect has to stay adjacent to it.
    MaxUnit = 10,
    FreeUpgrades = 11,
    CriticalCrown = 12,
    Accelerator = 13,
    StunChance = 14,
    Resurrection = 15,
    DeathRay = 16,
    SuperUnit = 17,
    Inferno = 18,
    HeroMode = 19,
    // One past HeroMode (19), so a new kind goes in before it and moves it up by one. It is a
    // count and not a card, although it has a name in the table like the others.
    MaxCardCount = 20
};

// Numbered in rising order, so rarities can be compared as numbers or used as indexes 0 to 2.
enum class CardRarity : std::int32_t { Common = 0, Rare = 1, Epic = 2 };

// The values run from 0 to 29 without gaps, so a list with WORKSHOP_UPGRADE_COUNT entries can be
// indexed by the upgrade's number.
enum class WorkshopUpgrade : std::int32_t {
    Power = 0,
    AttackSpeed = 1,
    CriticalChance = 2,
    CriticalFactor = 3,
    MoveSpeed = 4,
    AttackRange = 5,
    ProjectileSpeed = 6,
    AreaDamageRadius = 7,
    RicochetChance = 8,
    RicochetCount = 9,
    MultishotCount = 10,
    MultishotChance = 11,
    Health = 12,
    HealthRegen = 13,
    DefensePercentage = 14,
    DefenseAbsolute = 15,
    KnockbackChance = 16,
    KnockbackForce = 17,
    ReviveChance = 18,
    CashKillBonus = 19,
    CashLevelBonus = 20,
    CrownsKillBonus = 21,
    CrownsLevelBonus = 22,
    PowerCostDecrease = 23,
    HealthCostDecrease = 24,
    AttackSpeedCostDecrease = 25,
    UnitCostDecrease = 26,
    MaxUnit = 27,
    InterestPerLevel = 28,
    StartCash = 29
};
// The last value plus one: StartCash is 29, so 30. Unlike CardEnum and DailyTask, this enumeration
// has no counting enumerator, and nothing ties the constant to the list; a new upgrade must raise
// it by hand.
inline constexpr std::int32_t WORKSHOP_UPGRADE_COUNT = 30;

// A WorkshopUpgradeGroupData carries one category for the whole group; the WorkshopUpgradeData
// records inside it have none of their own.
enum class WorkshopCategory : std::int32_t { Attack = 0, Defense = 1, Utility = 2 };

// Each unit kind's chain is the upgrades whose name begins with the kind's word.
enum class PotionUpgrade : std::int32_t {
    WarriorPower = 0,
    WarriorHealth = 1,
    WarriorSplashDamage = 2,
    WarriorShield = 3,
    WarriorUnlimitedShield = 4,
    ArcherPower = 5,
    ArcherHealth = 6,
    ArcherTimeBomb = 7,
    ArcherTimeBombExpansion = 8,
    ArcherProgrammedTimeBomb = 9,
    BladePower = 10,
    BladeHealth = 11,
    BladeSplashDamage = 12,
    BladeStun = 13,
    BladeStunDuration = 14,
    // The chains differ in length: the warrior, archer and blade have five upgrades each, the
    // wizard six (15 to 20) and the healer four (21 to 24). The unit kind therefore can't be found
    // by dividing by five: WizardStunDuration is 20, and 20 / 5 gives 4, the healer's id.
    WizardPower = 15,
    WizardHealth = 16,
    WizardPoison = 17,
    WizardPoisonPower = 18,
    WizardStun = 19,
    WizardStunDuration = 20,
    HealerPower = 21,
    HealerHealth = 22,
    HealerTeamHeal = 23,
    HealerTeamHealPower = 24
};
// HealerTeamHealPower (24) plus one, kept in step by hand. Adding an upgrade in the middle of a
// chain shifts the numbers of all that follow, while the names stay as they were.
inline constexpr std::int32_t POTION_UPGRADE_COUNT = 25;

// Max counts the kinds.
enum class DailyTask : std::int32_t {
    WatchAds = 0,
    SpawnWarrior = 1,
    SpawnRangedUnit = 2,
    UpgradePower = 3,
    UpgradeHealth = 4,
    UpgradeAttackSpeed = 5,
    CollectCash = 6,
    CollectCrown = 7,
    KillEnemy = 8,
    CompleteLevels = 9,
    // Real tasks are 0 to 9, so a loop or a random draw over the tasks must stop before this
    // value.
    Max = 10
};

// DailyTaskData holds MinValue and MaxValue as 32-bit integers whichever of the two types is set.
enum class DailyTaskValueType : std::int32_t { IntegerType = 0, BigNumberType = 1 };

// Crown, Gem and Potion are amounts, while Unlock needs a second value to say what is opened;
// BattlePassReward carries a BattlePassUnlockType beside this one for that purpose.
enum class BattlePassRewardType : std::int32_t { Crown = 0, Gem = 1, Potion = 2, Unlock = 3 };

// None is the default in BattlePassReward and fits the rewards that open nothing. With Tier, the
// reward's Count is read as a tier number and not as an amount.
enum class BattlePassUnlockType : std::int32_t {
    None = 0,
    Tournament = 1,
    BossEvent = 2,
    DungeonEvent = 3,
    CardPage = 4,
    Card = 5,
    Tier = 6
};

// Locked is zero, so zero-initialised statuses start out locked.
enum class BattlePassRewardStatus : std::int32_t { Locked = 0, Unlocked = 1, Claimed = 2 };

enum class EventTypeEnum : std::int32_t { Boss = 0, Dungeon = 1 };

enum class SpriteAssetType : std::int32_t { Gem = 0, Crown = 1, Potion = 2 };

// Numbered like the C library's tm_wday, so local calendar days map directly.
enum class DayOfWeek : std::int32_t {
    // The week starts at Sunday = 0, not at Monday as in ISO numbering. A tm_wday of 3 casts
    // straight to Wednesday.
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    // The last day, so stepping to the next one has to wrap: (6 + 1) % 7 gives 0, Sunday.
    Saturday = 6
};

// Name tables. The names are stored in the player record and authored in the catalogue files, so a name
// never changes once shipped.
template <class E>
struct EnumName {
    // The search key for EnumToString. If two rows held the same value, the first would win.
    E Value;
    // Points at a string literal, which lives as long as the program, so the pointer can be kept
    // and is never freed.
    const char* Name;
};

// Specialised for every enumeration: TypeName and the table Names.
template <class E>
struct EnumNames;

// The primary template is declared but has no body, so using EnumToString or ParseEnum with an
// enumeration that lacks a specialisation fails to compile instead of going wrong at run time.
template <>
struct EnumNames<CharacterType> {
    // The enumeration's own name as text. The lookups below read only Names.
    static constexpr const char* TypeName = "CharacterType";
    // The array takes its size from its rows, so the range-for loops below pick up an added row
    // without any other change. A static constexpr member is implicitly inline, so the header can
    // be included in many source files without duplicate definitions.
    static constexpr EnumName<CharacterType> Names[] = {{CharacterType::Melee, "Melee"},
                                                        {CharacterType::Ranged, "Ranged"},
                                                        {CharacterType::Static, "Static"}};
};

template <>
struct EnumNames<UpgradeType> {
    static constexpr const char* TypeName = "UpgradeType";
    static constexpr EnumName<UpgradeType> Names[] = {{UpgradeType::Unit, "Unit"},
                                                      {UpgradeType::Power, "Power"},
                                                      {UpgradeType::Health, "Health"},
                                                      {UpgradeType::AttackSpeed, "AttackSpeed"}};
};

template <>
struct EnumNames<CardEnum> {
    static constexpr const char* TypeName = "CardEnum";
    // None and MaxCardCount have rows too, so both can be printed and parsed. Code that needs a
    // real card has to exclude them itself after parsing.
    static constexpr EnumName<CardEnum> Names[] = {{CardEnum::None, "None"},
                                                   {CardEnum::Power, "Power"},
                                                   {CardEnum::AttackSpeed, "AttackSpeed"},
                                                   {CardEnum::Health, "Health"},
                                                   {CardEnum::HealthRegen, "HealthRegen"},
                                                   {CardEnum::Range, "Range"},
                                                   {CardEnum::Cash, "Cash"},
                                                   {CardEnum::Crowns, "Crowns"},
                                                   {CardEnum::CriticalChance, "CriticalChance"},
                                                   {CardEnum::ExtraDefense, "ExtraDefense"},
                                                   {CardEnum::Shield, "Shield"},
                                                   {CardEnum::MaxUnit, "MaxUnit"},
                                                   {CardEnum::FreeUpgrades, "FreeUpgrades"},
                                                   {CardEnum::CriticalCrown, "CriticalCrown"},
                                                   {CardEnum::Accelerator, "Accelerator"},
                                                   {CardEnum::StunChance, "StunChance"},
                                                   {CardEnum::Resurrection, "Resurrection"},
                                                   {CardEnum::DeathRay, "DeathRay"},
                                                   {CardEnum::SuperUnit, "SuperUnit"},
                                                   {CardEnum::Inferno, "Inferno"},
                                                   {CardEnum::HeroMode, "HeroMode"},
                                                   {CardEnum::MaxCardCount, "MaxCardCount"}};
};

template <>
struct EnumNames<CardRarity> {
    static constexpr const char* TypeName = "CardRarity";
    static constexpr EnumName<CardRarity> Names[] = {
        {CardRarity::Common, "Common"}, {CardRarity::Rare, "Rare"}, {CardRarity::Epic, "Epic"}};
};

template <>
struct EnumNames<WorkshopUpgrade> {
    static constexpr const char* TypeName = "WorkshopUpgrade";
    // Rows are found by comparing values, not by position, so their order has no effect on the
    // result; following the enumeration's order just makes a forgotten row easy to spot.
    static constexpr EnumName<WorkshopUpgrade> Names[] = {
        {WorkshopUpgrade::Power, "Power"},
        {WorkshopUpgrade::AttackSpeed, "AttackSpeed"},
        {WorkshopUpgrade::CriticalChance, "CriticalChance"},
        {WorkshopUpgrade::CriticalFactor, "CriticalFactor"},
        {WorkshopUpgrade::MoveSpeed, "MoveSpeed"},
        {WorkshopUpgrade::AttackRange, "AttackRange"},
        {WorkshopUpgrade::ProjectileSpeed, "ProjectileSpeed"},
        {WorkshopUpgrade::AreaDamageRadius, "AreaDamageRadius"},
        {WorkshopUpgrade::RicochetChance, "RicochetChance"},
        {WorkshopUpgrade::RicochetCount, "RicochetCount"},
        {WorkshopUpgrade::MultishotCount, "MultishotCount"},
        {WorkshopUpgrade::MultishotChance, "MultishotChance"},
        {WorkshopUpgrade::Health, "Health"},
        {WorkshopUpgrade::HealthRegen, "HealthRegen"},
        {WorkshopUpgrade::DefensePercentage, "DefensePercentage"},
        {WorkshopUpgrade::DefenseAbsolute, "DefenseAbsolute"},
        {WorkshopUpgrade::KnockbackChance, "KnockbackChance"},
        {WorkshopUpgrade::KnockbackForce, "KnockbackForce"},
        {WorkshopUpgrade::ReviveChance, "ReviveChance"},
        {WorkshopUpgrade::CashKillBonus, "CashKillBonus"},
        {WorkshopUpgrade::CashLevelBonus, "CashLevelBonus"},
        {WorkshopUpgrade::CrownsKillBonus, "CrownsKillBonus"},
        {WorkshopUpgrade::CrownsLevelBonus, "CrownsLevelBonus"},
        {WorkshopUpgrade::PowerCostDecrease, "PowerCostDecrease"},
        {WorkshopUpgrade::HealthCostDecrease, "HealthCostDecrease"},
        {WorkshopUpgrade::AttackSpeedCostDecrease, "AttackSpeedCostDecrease"},
        {WorkshopUpgrade::UnitCostDecrease, "UnitCostDecrease"},
        {WorkshopUpgrade::MaxUnit, "MaxUnit"},
        {WorkshopUpgrade::InterestPerLevel, "InterestPerLevel"},
        {WorkshopUpgrade::StartCash, "StartCash"}};
};

template <>
struct EnumNames<WorkshopCategory> {
    static constexpr const char* TypeName = "WorkshopCategory";
    static constexpr EnumName<WorkshopCategory> Names[] = {{WorkshopCategory::Attack, "Attack"},
                                                           {WorkshopCategory::Defense, "Defense"},
                                                           {WorkshopCategory::Utility, "Utility"}};
};

template <>
struct EnumNames<PotionUpgrade> {
    static constexpr const char* TypeName = "PotionUpgrade";
    static constexpr EnumName<PotionUpgrade> Names[] = {
        {PotionUpgrade::WarriorPower, "WarriorPower"},
        {PotionUpgrade::WarriorHealth, "WarriorHealth"},
        {PotionUpgrade::WarriorSplashDamage, "WarriorSplashDamage"},
        {PotionUpgrade::WarriorShield, "WarriorShield"},
        {PotionUpgrade::WarriorUnlimitedShield, "WarriorUnlimitedShield"},
        {PotionUpgrade::ArcherPower, "ArcherPower"},
        {PotionUpgrade::ArcherHealth, "ArcherHealth"},
        {PotionUpgrade::ArcherTimeBomb, "ArcherTimeBomb"},
        {PotionUpgrade::ArcherTimeBombExpansion, "ArcherTimeBombExpansion"},
        {PotionUpgrade::ArcherProgrammedTimeBomb, "ArcherProgrammedTimeBomb"},
        {PotionUpgrade::BladePower, "BladePower"},
        {PotionUpgrade::BladeHealth, "BladeHealth"},
        {PotionUpgrade::BladeSplashDamage, "BladeSplashDamage"},
        {PotionUpgrade::BladeStun, "BladeStun"},
        {PotionUpgrade::BladeStunDuration, "BladeStunDuration"},
        {PotionUpgrade::WizardPower, "WizardPower"},
        {PotionUpgrade::WizardHealth, "WizardHealth"},
        {PotionUpgrade::WizardPoison, "WizardPoison"},
        {PotionUpgrade::WizardPoisonPower, "WizardPoisonPower"},
        {PotionUpgrade::WizardStun, "WizardStun"},
        {PotionUpgrade::WizardStunDuration, "WizardStunDuration"},
        {PotionUpgrade::HealerPower, "HealerPower"},
        {PotionUpgrade::HealerHealth, "HealerHealth"},
        {PotionUpgrade::HealerTeamHeal, "HealerTeamHeal"},
        {PotionUpgrade::HealerTeamHealPower, "HealerTeamHealPower"}};
};

template <>
struct EnumNames<DailyTask> {
    static constexpr const char* TypeName = "DailyTask";
    // Max has a row as well, so parsing "Max" succeeds and yields 10, which is not a task.
    static constexpr EnumName<DailyTask> Names[] = {{DailyTask::WatchAds, "WatchAds"},
                                                    {DailyTask::SpawnWarrior, "SpawnWarrior"},
                                                    {DailyTask::SpawnRangedUnit, "SpawnRangedUnit"},
                                                    {DailyTask::UpgradePower, "UpgradePower"},
                                                    {DailyTask::UpgradeHealth, "UpgradeHealth"},
                                                    {DailyTask::UpgradeAttackSpeed, "UpgradeAttackSpeed"},
                                                    {DailyTask::CollectCash, "CollectCash"},
                                                    {DailyTask::CollectCrown, "CollectCrown"},
                                                    {DailyTask::KillEnemy, "KillEnemy"},
                                                    {DailyTask::CompleteLevels, "CompleteLevels"},
                                                    {DailyTask::Max, "Max"}};
};

template <>
struct EnumNames<DailyTaskValueType> {
    static constexpr const char* TypeName = "DailyTaskValueType";
    static constexpr EnumName<DailyTaskValueType> Names[] = {
        {DailyTaskValueType::IntegerType, "IntegerType"},
        {DailyTaskValueType::BigNumberType, "BigNumberType"}};
};

template <>
struct EnumNames<BattlePassRewardType> {
    static constexpr const char* TypeName = "BattlePassRewardType";
    static constexpr EnumName<BattlePassRewardType> Names[] = {{BattlePassRewardType::Crown, "Crown"},
                                                               {BattlePassRewardType::Gem, "Gem"},
                                                               {BattlePassRewardType::Potion, "Potion"},
                                                               {BattlePassRewardType::Unlock, "Unlock"}};
};

template <>
struct EnumNames<BattlePassUnlockType> {
    static constexpr const char* TypeName = "BattlePassUnlockType";
    // "None" is an ordinary name here: parsing it gives an optional that holds None, which differs
    // from the empty optional returned for an unknown name.
    static constexpr EnumName<BattlePassUnlockType> Names[] = {
        {BattlePassUnlockType::None, "None"},
        {BattlePassUnlockType::Tournament, "Tournament"},
        {BattlePassUnlockType::BossEvent, "BossEvent"},
        {BattlePassUnlockType::DungeonEvent, "DungeonEvent"},
        {BattlePassUnlockType::CardPage, "CardPage"},
        {BattlePassUnlockType::Card, "Card"},
        {BattlePassUnlockType::Tier, "Tier"}};
};

template <>
struct EnumNames<BattlePassRewardStatus> {
    static constexpr const char* TypeName = "BattlePassRewardStatus";
    static constexpr EnumName<BattlePassRewardStatus> Names[] = {
        {BattlePassRewardStatus::Locked, "Locked"},
        {BattlePassRewardStatus::Unlocked, "Unlocked"},
        {BattlePassRewardStatus::Claimed, "Claimed"}};
};

template <>
struct EnumNames<EventTypeEnum> {
    static constexpr const char* TypeName = "EventTypeEnum";
    static constexpr EnumName<EventTypeEnum> Names[] = {{EventTypeEnum::Boss, "Boss"},
                                                        {EventTypeEnum::Dungeon, "Dungeon"}};
};

template <>
struct EnumNames<SpriteAssetType> {
    static constexpr const char* TypeName = "SpriteAssetType";
    static constexpr EnumName<SpriteAssetType> Names[] = {{SpriteAssetType::Gem, "Gem"},
                                                          {SpriteAssetType::Crown, "Crown"},
                                                          {SpriteAssetType::Potion, "Potion"}};
};

template <>
struct EnumNames<DayOfWeek> {
    static constexpr const char* TypeName = "DayOfWeek";
    static constexpr EnumName<DayOfWeek> Names[] = {
        {DayOfWeek::Sunday, "Sunday"},     {DayOfWeek::Monday, "Monday"},
        {DayOfWeek::Tuesday, "Tuesday"},   {DayOfWeek::Wednesday, "Wednesday"},
        {DayOfWeek::Thursday, "Thursday"}, {DayOfWeek::Friday, "Friday"},
        {DayOfWeek::Saturday, "Saturday"}};
};

// The name of a value; "" for a value outside the table, so it never matches a stored key.
template <class E>
constexpr const char* EnumToString(E value) {
    // A linear scan, at most 30 rows for the longest table. An enumerator without a row still
    // compiles; it would fall through to the return below, and ParseEnum would not know its name.
    for (const EnumName<E>& entry : EnumNames<E>::Names) {
        if (entry.Value == value) return entry.Name;
    }
    // Reached, for example, by a number such as 7 cast to CardRarity. The result is never a null
    // pointer, so callers can build a std::string from it directly.
    return "";
}

// Exact, case-sensitive match, as the stored keys are compared.
template <class E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (const EnumName<E>& entry : EnumNames<E>::Names) {
        // The const char* is converted to a string_view, so this compares length and characters,
        // not addresses. "power", "Pow" and "Power " all fail to match "Power". The argument needs
        // no terminating zero.
        if (name == entry.Name) return entry.Value;
    }
    // Failure is reported by the empty optional, with no default value and no exception, so the
    // caller has to test the result before using it.
    return std::nullopt;
}

// Plain overloads chosen by the argument's type. Scoped enumerations don't convert to one another
// or to int, so a call can't pick the wrong table by accident; a raw number has to be cast first.
inline const char* ToString(CharacterType value) {
    return EnumToString(value);
}
inline const char* ToString(UpgradeType value) {
    return EnumToString(value);
}
inline const char* ToString(CardEnum value) {
    return EnumToString(value);
}
inline const char* ToString(CardRarity value) {
    return EnumToString(value);
}
inline const char* ToString(WorkshopUpgrade value) {
    return EnumToString(value);
}
inline const char* ToString(WorkshopCategory value) {
    return EnumToString(value);
}
inline const char* ToString(PotionUpgrade value) {
    return EnumToString(value);
}
inline const char* ToString(DailyTask value) {
    return EnumToString(value);
}
inline const char* ToString(DailyTaskValueType value) {
    return EnumToString(value);
}
inline const char* ToString(BattlePassRewardType value) {
    return EnumToString(value);
}
inline const char* ToString(BattlePassUnlockType value) {
    return EnumToString(value);
}
inline const char* ToString(BattlePassRewardStatus value) {
    return EnumToString(value);
}
inline const char* ToString(EventTypeEnum value) {
    return EnumToString(value);
}
inline const char* ToString(SpriteAssetType value) {
    return EnumToString(value);
}
inline const char* ToString(DayOfWeek value) {
    return EnumToString(value);
}

// The return type alone can't select an overload, so each parser carries its enumeration in its
// own name. That choice matters for shared names: "Health" gives 2 from ParseUpgradeType but 12
// from ParseWorkshopUpgrade.
inline std::optional<CharacterType> ParseCharacterType(std::string_view name) {
    return ParseEnum<CharacterType>(name);
}
inline std::optional<UpgradeType> ParseUpgradeType(std::string_view name) {
    return ParseEnum<UpgradeType>(name);
}
// Success means only that the name is in the table: "None" gives -1 and "MaxCardCount" gives 20,
// and neither is a usable card index.
inline std::optional<CardEnum> ParseCardEnum(std::string_view name) {
    return ParseEnum<CardEnum>(name);
}
inline std::optional<CardRarity> ParseCardRarity(std::string_view name) {
    return ParseEnum<CardRarity>(name);
}
inline std::optional<WorkshopUpgrade> ParseWorkshopUpgrade(std::string_view name) {
    return ParseEnum<WorkshopUpgrade>(name);
}
inline std::optional<WorkshopCategory> ParseWorkshopCategory(std::string_view name) {
    return ParseEnum<WorkshopCategory>(name);
}
inline std::optional<PotionUpgrade> ParsePotionUpgrade(std::string_view name) {
    return ParseEnum<PotionUpgrade>(name);
}
// A loader or a record reader that wants a real task must also check that the result is below
// DailyTask::Max.
inline std::optional<DailyTask> ParseDailyTask(std::string_view name) {
    return ParseEnum<DailyTask>(name);
}
inline std::optional<DailyTaskValueType> ParseDailyTaskValueType(std::string_view name) {
    return ParseEnum<DailyTaskValueType>(name);
}
inline std::optional<BattlePassRewardType> ParseBattlePassRewardType(std::string_view name) {
    return ParseEnum<BattlePassRewardType>(name);
}
inline std::optional<BattlePassUnlockType> ParseBattlePassUnlockType(std::string_view name) {
    return ParseEnum<BattlePassUnlockType>(name);
}
inline std::optional<BattlePassRewardStatus> ParseBattlePassRewardStatus(std::string_view name) {
    return ParseEnum<BattlePassRewardStatus>(name);
}
inline std::optional<EventTypeEnum> ParseEventTypeEnum(std::string_view name) {
    return ParseEnum<EventTypeEnum>(name);
}
inline std::optional<SpriteAssetType> ParseSpriteAssetType(std::string_view name) {
    return ParseEnum<SpriteAssetType>(name);
}
// Takes the full English names only: "Monday" gives 1, while "Mon" and "monday" give an empty
// optional.
inline std::optional<DayOfWeek> ParseDayOfWeek(std::string_view name) {
    return ParseEnum<DayOfWeek>(name);
}

}  // namespace game
