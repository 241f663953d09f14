/*
 * Checks the path that game content takes from JSON files to lookups. CatalogueLoader turns a set
 * of named texts into a Catalogue or an error that starts with the file's name, and GameResources
 * indexes that catalogue and answers queries by key. The shipped data is itself under test, so an
 * edit to the content can fail here. The rejection tests start from the shipped texts and damage
 * one file in memory, which makes the expected message the result of that one change. Further
 * tests pin the enumeration names that serve as keys, and require that a failed load leaves the
 * previous catalogue in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/catalogue_loader.h"
#include "economy/catalogue_types.h"
#include "economy/game_resources.h"
#include "economy/polynomial_data.h"
#include "engine/log.h"

namespace {

using game::BattlePassRewardType;
using game::BattlePassUnlockType;
using game::CardEnum;
using game::Catalogue;
using game::CatalogueLoader;
using game::CharacterType;
using game::GameResources;
using game::PotionUpgrade;
using game::WorkshopUpgrade;
using Json = nlohmann::json;
using Texts = std::map<std::string, std::string>;

// Built from the source directory fixed at build time, so the tests do not depend on the directory
// they are started from.
std::filesystem::path ContentDir() {
    return std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data";
}
// LoadDirectory takes this directory, while GameResources::Load takes its parent and finds the
// catalogue folder itself.
std::filesystem::path CatalogueDir() {
    return ContentDir() / "catalogue";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// text, which the loader then refuses as invalid JSON.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keyed by bare file name, the form LoadTexts expects and the one its messages begin with.
Texts ShippedTexts() {
    Texts texts;
    for (const std::string& name : CatalogueLoader::FileNames())
        texts[name] = ReadFile(CatalogueDir() / name);
    return texts;
}

Catalogue LoadShipped() {
    Catalogue catalogue;
    std::string error;
    // An EXPECT, because an ASSERT needs a function that returns nothing. A failed load is
    // therefore recorded, and the caller goes on with whatever the catalogue holds.
    EXPECT_TRUE(CatalogueLoader::LoadDirectory(CatalogueDir(), catalogue, error)) << error;
    return catalogue;
}

// A linear search, since a plain Catalogue has no index; that comes with GameResources. The
// pointer refers into the catalogue's own list and holds as long as that list is unchanged.
const game::UnitData* FindUnit(const Catalogue& catalogue, int id) {
    for (const game::UnitData& unit : catalogue.UnitDatas) {
        if (unit.UnitId == id) return &unit;
    }
    return nullptr;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // Starting the backward search at 0 leaves position 0 as the one possible match, so the rest
    // of the text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The documented curve shape; the game's helper evaluates it in big numbers.
double CurveAt(const game::PolynomialData& curve, int level) {
    // With the summing option the level is added to the base as well: base 2, growth 1 and
    // exponent 1 at level 3 give 2 + 3 + 3 = 8. At level 0 with a positive exponent just the base
    // remains.
    const double base =
        curve.PolynomialOption == game::PolynomialOption::BaseLevelSumLevel ? curve.Base + level : curve.Base;
    const double value = base + std::pow(static_cast<double>(curve.GrowthRate) * level, curve.Exponent);
    // Whole-number curves are cut below 1000 only, the same limit the economy uses for costs.
    return curve.IsInteger && value < 1000 ? std::floor(value) : value;
}

// ------------------------------------------------------------------------------------------------------
// Shipped content

TEST(CatalogueLoader, ShippedContentHoldsEveryRequiredRecord) {
    const Catalogue c = LoadShipped();

    // Indexed by UnitId, so the order here is the order of the player kinds 0 to 4.
    const CharacterType playerTypes[] = {CharacterType::Melee, CharacterType::Ranged, CharacterType::Melee,
                                         CharacterType::Ranged, CharacterType::Ranged};
    for (int id = 0; id < game::TOTAL_UNIT; ++id) {
        // ASSERT stops the test at a missing record, because the next line reads through the
        // pointer.
        const game::UnitData* unit = FindUnit(c, id);
        ASSERT_NE(unit, nullptr) << "player unit " << id;
        EXPECT_EQ(unit->CharacterType, playerTypes[id]) << unit->Name;
    }
    for (int id : {50, 51}) {
        const game::UnitData* unit = FindUnit(c, id);
        ASSERT_NE(unit, nullptr) << "passive unit " << id;
        EXPECT_EQ(unit->CharacterType, CharacterType::Static) << unit->Name;
        EXPECT_EQ(unit->BasePower, 0.0f) << unit->Name;
    }
    ASSERT_NE(FindUnit(c, 5), nullptr);
    // One boss kind per boss layout, each clearly larger than the field's other balls.
    std::set<std::string> bossTemplates;
    for (int id = 20; id < 27; ++id) {
        const game::UnitData* boss = FindUnit(c, id);
        ASSERT_NE(boss, nullptr) << "boss " << id;
        EXPECT_GE(boss->Radius, 0.8f) << boss->Name;
        bossTemplates.insert(boss->Template);
    }
    // Seven boss ids and seven distinct templates mean that no two bosses share one.
    EXPECT_EQ(bossTemplates.size(), 7u);

    std::set<CardEnum> cards;
    for (const game::CardData& card : c.CardDatas) cards.insert(card.Card);
    // The set drops repeats, so 20 counts distinct cards. It is sorted by value, so the next two
    // checks pin the lowest and the highest; None, at -1, would sort first and fail them.
    EXPECT_EQ(cards.size(), 20u);
    EXPECT_EQ(*cards.begin(), CardEnum::Power);
    EXPECT_EQ(*cards.rbegin(), CardEnum::HeroMode);

    std::set<PotionUpgrade> potions;
    for (const game::PotionUnitUpgradeData& potion : c.PotionUnitUpgradeDatas) potions.insert(potion.Upgrade);
    EXPECT_EQ(potions.size(), 25u);

    // Counts in how many groups each upgrade appears. Together with the 30 keys expected below, a
    // count of 1 each means that the groups divide the upgrades with no overlap and none left out.
    std::map<WorkshopUpgrade, int> groupsOf;
    bool hasFreeGroup = false;
    std::set<game::WorkshopCategory> offered;
    for (const game::WorkshopUpgradeGroupData& group : c.WorkshopUpgradeGroups) {
        for (const game::WorkshopUpgradeData& upgrade : group.WorkshopUpgradeDatas)
            ++groupsOf[upgrade.WorkshopUpgrade];
        // A name that begins with 000 marks the free group. It is kept out of the offered
        // categories, so a tab that holds nothing else is still reported as having no group to
        // buy.
        if (StartsWith(group.Name, "000")) {
            hasFreeGroup = true;
        } else {
            offered.insert(group.WorkshopCategory);
        }
    }
    EXPECT_EQ(c.WorkshopUpgradeDatas.size(), 30u);
    EXPECT_EQ(groupsOf.size(), 30u);
    for (const auto& [upgrade, count] : groupsOf) EXPECT_EQ(count, 1) << game::ToString(upgrade);
    EXPECT_TRUE(hasFreeGroup);
    EXPECT_EQ(offered.size(), 3u) << "every workshop tab needs a group to buy";

    std::set<game::DailyTask> tasks;
    for (const game::DailyTaskData& task : c.DailyTaskDatas) tasks.insert(task.Task);
    // Distinct tasks, so a repeated task cannot make up for a missing one.
    EXPECT_EQ(tasks.size(), 10u);

    ASSERT_EQ(c.EventDatas.size(), 2u);
    // An event with an empty list of days could not open on any day.
    for (const game::EventData& event : c.EventDatas) EXPECT_FALSE(event.EventDays.empty());
    EXPECT_EQ(c.DungeonEventDatas.size(), 10u);
    EXPECT_EQ(c.TierDatas.size(), 13u);
    EXPECT_GE(c.EpisodeDatas.size(), 10u);
    ASSERT_EQ(c.BattlePassRewardDatas.size(), 13u);
    for (const game::BattlePassRewardData& tier : c.BattlePassRewardDatas) {
        // Both sizes are asserted first because the loop below indexes the two tracks up to 22.
        ASSERT_EQ(tier.DefaultPassRewards.size(), 23u);
        ASSERT_EQ(tier.BattlePassRewards.size(), 23u);
        for (std::size_t i = 0; i < 23; ++i) {
            // The free and the paid track share one list of step levels, and each reward must sit
            // at the level of its position.
            EXPECT_EQ(tier.DefaultPassRewards[i].Level, CatalogueLoader::BATTLE_PASS_LEVELS[i]);
            EXPECT_EQ(tier.BattlePassRewards[i].Level, CatalogueLoader::BATTLE_PASS_LEVELS[i]);
        }
    }
    EXPECT_EQ(c.LeagueNames.size(), 5u);
    EXPECT_FALSE(c.BadgeSprites.empty());
}

// Content mistakes that load fine but break the game.
TEST(CatalogueLoader, ShippedContentKeepsProgressionWorking) {
    const Catalogue c = LoadShipped();

    // Unlocking a group gives its upgrades level 0, which replaces the value the game uses without the
    // upgrade; a different level-0 value would change the army for free (a MaxUnit of 0 would freeze it).
    // The critical factor is the exception: it only matters once critical chance is above 0.
    const std::map<WorkshopUpgrade, double> neutral = {
        {WorkshopUpgrade::Power, 1},
        {WorkshopUpgrade::AttackSpeed, 1},
        {WorkshopUpgrade::CriticalChance, 0},
        {WorkshopUpgrade::MoveSpeed, 1},
        {WorkshopUpgrade::AttackRange, 1},
        {WorkshopUpgrade::ProjectileSpeed, 1},
        {WorkshopUpgrade::AreaDamageRadius, 1},
        {WorkshopUpgrade::RicochetChance, 0},
        {WorkshopUpgrade::RicochetCount, 1},
        {WorkshopUpgrade::MultishotCount, 1},
        {WorkshopUpgrade::MultishotChance, 0},
        {WorkshopUpgrade::Health, 1},
        {WorkshopUpgrade::HealthRegen, 0},
        {WorkshopUpgrade::DefensePercentage, 0},
        {WorkshopUpgrade::DefenseAbsolute, 0},
        {WorkshopUpgrade::KnockbackChance, 0},
        {WorkshopUpgrade::KnockbackForce, 1},
        {WorkshopUpgrade::ReviveChance, 0},
        {WorkshopUpgrade::CashKillBonus, 1},
        {WorkshopUpgrade::CashLevelBonus, 1},
        {WorkshopUpgrade::CrownsKillBonus, 1},
        {WorkshopUpgrade::CrownsLevelBonus, 0},
        {WorkshopUpgrade::PowerCostDecrease, 0},
        {WorkshopUpgrade::HealthCostDecrease, 0},
        {WorkshopUpgrade::AttackSpeedCostDecrease, 0},
        {WorkshopUpgrade::UnitCostDecrease, 0},
        {WorkshopUpgrade::MaxUnit, 20},
        {WorkshopUpgrade::InterestPerLevel, 0},
        {WorkshopUpgrade::StartCash, 5},
    };
    // Percentages that must stay clear of 100 even with the best card: free costs, no damage, no death.
    const std::map<WorkshopUpgrade, double> below100 = {
        {WorkshopUpgrade::PowerCostDecrease, 1},       {WorkshopUpgrade::HealthCostDecrease, 1},
        {WorkshopUpgrade::AttackSpeedCostDecrease, 1}, {WorkshopUpgrade::UnitCostDecrease, 1},
        {WorkshopUpgrade::DefensePercentage, 1.7},     {WorkshopUpgrade::ReviveChance, 1},
        {WorkshopUpgrade::CriticalChance, 2.4},
    };
    for (const game::WorkshopUpgradeData& upgrade : c.WorkshopUpgradeDatas) {
        SCOPED_TRACE(game::ToString(upgrade.WorkshopUpgrade));
        // An upgrade without an entry here, such as the critical factor, skips the check of its
        // starting value but still has to pass the ones below.
        const auto level0 = neutral.find(upgrade.WorkshopUpgrade);
        if (level0 != neutral.end()) {
            EXPECT_DOUBLE_EQ(CurveAt(upgrade.ValuePolynomialData, 0), level0->second);
        }
        // Buying levels must pay off: the value at the highest level has to be above the value at
        // level 0, even where the neutral start is 0.
        EXPECT_GT(CurveAt(upgrade.ValuePolynomialData, upgrade.MaxLevel),
                  CurveAt(upgrade.ValuePolynomialData, 0));
        const auto limit = below100.find(upgrade.WorkshopUpgrade);
        if (limit != below100.end()) {
            // The second number in the table multiplies the curve's top value. With 1.7,
            // DefensePercentage has to end below about 58.8, and with 2.4, CriticalChance below
            // about 41.6.
            EXPECT_LT(CurveAt(upgrade.ValuePolynomialData, upgrade.MaxLevel) * limit->second, 100.0);
        }
    }

    // Potion intervals shrink with the level but must stay above the thresholds that switch them on.
    const std::set<PotionUpgrade> intervals = {PotionUpgrade::WarriorShield, PotionUpgrade::ArcherTimeBomb,
                                               PotionUpgrade::BladeStun,     PotionUpgrade::WizardPoison,
                                               PotionUpgrade::WizardStun,    PotionUpgrade::HealerTeamHeal};
    std::map<PotionUpgrade, int> position;
    for (const game::PotionUnitUpgradeData& potion : c.PotionUnitUpgradeDatas) {
        SCOPED_TRACE(game::ToString(potion.Upgrade));
        const game::PolynomialData& v = potion.ValuePolynomialData;
        // The value at level 1, the first one a player can buy. Potion values are taken as linear
        // here, without the exponent.
        const double first = v.Base + v.GrowthRate;
        const double last = v.Base + v.GrowthRate * static_cast<float>(potion.MaxLevel);
        if (intervals.contains(potion.Upgrade)) {
            // For an interval smaller is better, so these curves fall, while the other potions
            // must rise. The floor of 0.1 applies to the highest level, where a falling curve is
            // at its lowest.
            EXPECT_LT(last, first);
            EXPECT_GT(last, 0.1);
        } else {
            EXPECT_GT(last, first);
        }
        // The right side is evaluated before operator[] inserts the key, so the first potion gets
        // position 0 and the numbers follow the order in the file.
        position[potion.Upgrade] = static_cast<int>(position.size());
    }
    // A chain opens one upgrade at a time, so an upgrade that only works once another is bought comes
    // after it; the time bomb's blast deals nothing until its damage is bought, so that comes next.
    const std::pair<PotionUpgrade, PotionUpgrade> needs[] = {
        {PotionUpgrade::WarriorShield, PotionUpgrade::WarriorUnlimitedShield},
        {PotionUpgrade::ArcherTimeBomb, PotionUpgrade::ArcherTimeBombExpansion},
        {PotionUpgrade::BladeStun, PotionUpgrade::BladeStunDuration},
        {PotionUpgrade::WizardPoison, PotionUpgrade::WizardPoisonPower},
        {PotionUpgrade::WizardStun, PotionUpgrade::WizardStunDuration},
        {PotionUpgrade::HealerTeamHeal, PotionUpgrade::HealerTeamHealPower},
    };
    // operator[] would add a missing upgrade at position 0, so these comparisons count on the file
    // holding the full set, which the loader demands.
    for (const auto& [first, then] : needs)
        EXPECT_LT(position[first], position[then]) << game::ToString(then);
    // Stricter than the pairs above: directly after the time bomb, with nothing in between.
    EXPECT_EQ(position[PotionUpgrade::ArcherProgrammedTimeBomb], position[PotionUpgrade::ArcherTimeBomb] + 1);

    // The events page, the card page and tournaments open only through the first tier's free track.
    std::set<BattlePassUnlockType> firstTier;
    for (const game::BattlePassReward& reward : c.BattlePassRewardDatas[0].DefaultPassRewards) {
        // Rewards of other types are passed over, so an unlock type counts only where the reward
        // really is an unlock.
        if (reward.RewardType == BattlePassRewardType::Unlock) firstTier.insert(reward.UnlockType);
    }
    for (BattlePassUnlockType needed : {BattlePassUnlockType::CardPage, BattlePassUnlockType::DungeonEvent,
                                        BattlePassUnlockType::BossEvent, BattlePassUnlockType::Tournament}) {
        EXPECT_TRUE(firstTier.contains(needed)) << game::ToString(needed);
    }
    // A tier opens at level 100 of the previous one; its step says so.
    for (int tier = 1; tier < 13; ++tier) {
        // Index 9 is the step of level 100, and tiers are counted from 1 while the list is counted
        // from 0. For tier 1 this reads the first entry and expects Count 2. The loop ends at 12
        // because tier 13 has no successor to open.
        const game::BattlePassReward& step = c.BattlePassRewardDatas[tier - 1].DefaultPassRewards[9];
        EXPECT_EQ(step.Level, 100);
        EXPECT_EQ(step.UnlockType, BattlePassUnlockType::Tier) << "tier " << tier;
        EXPECT_EQ(step.Count, game::BigNumber(tier + 1)) << "tier " << tier;
    }

    // Boss layouts exist for boss levels 1 to 7 and dungeon entries for levels 0 to 9.
    for (const game::EventData& event : c.EventDatas) {
        // Bosses are limited by their 7 layouts and dungeons by the number of dungeon records. A
        // higher MaxLevel would let an event ask for a level that has no content.
        const int levels =
            event.EventType == game::EventTypeEnum::Boss ? 7 : static_cast<int>(c.DungeonEventDatas.size());
        EXPECT_EQ(event.MaxLevel, levels) << game::ToString(event.EventType);
        EXPECT_LT(event.EventDays.size(), 7u) << "an event open every day has no end time";
    }

    // Difficulty rises from episode to episode, never dropping back.
    for (std::size_t e = 1; e < c.EpisodeDatas.size(); ++e) {
        // Start health must strictly rise, while the level growth may stay equal from one episode
        // to the next.
        EXPECT_GT(c.EpisodeDatas[e].StartHP, c.EpisodeDatas[e - 1].StartHP) << "episode " << e + 1;
        EXPECT_GE(c.EpisodeDatas[e].LevelGrowthFactor, c.EpisodeDatas[e - 1].LevelGrowthFactor)
            << "episode " << e + 1;
    }
}

// ------------------------------------------------------------------------------------------------------
// Rejections

struct RejectCase {
    // Shown in the trace when a case fails, so it should be unique enough to find the row.
    const char* name;
    const char* file;
    // Works on the parsed content of `file` and changes it in place.
    std::function<void(Json&)> edit;
    const char* expected;  // the message must contain this; it also starts with the file name
};

// Returns a reference into the root, so that a case's assignment or erase changes the document
// itself.
Json& Units(Json& root) {
    return root["UnitDatas"];
}

// Edits count entries from 0 and messages from 1, so Units(j)[3] is reported as "entry 4". The key
// follows in brackets once it could be read; with a broken UnitId it is left out. Several rows
// rely on the order of the shipped files, for example that card index 9 is Shield, so reordering
// content means adjusting them.
const RejectCase REJECT_CASES[] = {
    {"negative radius", "units.json", [](Json& j) { Units(j)[3]["Radius"] = -1; },
     "units.json: entry 4 (UnitId 3): field 'Radius' must be a positive number"},
    {"radius as text", "units.json", [](Json& j) { Units(j)[3]["Radius"] = "big"; },
     "units.json: entry 4 (UnitId 3): field 'Radius' must be a positive number, found a text"},
    {"duplicate unit id", "units.json", [](Json& j) { Units(j)[5]["UnitId"] = 3; },
     "units.json: entry 6 (UnitId 3): duplicate UnitId 3 (first at entry 4)"},
    {"missing player unit", "units.json", [](Json& j) { Units(j).erase(3); },
     "units.json: no entry for player unit UnitId 3"},
    {"fractional unit id", "units.json", [](Json& j) { Units(j)[3]["UnitId"] = 3.5; },
     "units.json: entry 4: field 'UnitId' must be a non-negative whole number"},
    {"unit id beyond 32 bits", "units.json", [](Json& j) { Units(j)[3]["UnitId"] = 1e12; },
     "units.json: entry 4: field 'UnitId' must be a non-negative whole number"},
    {"unknown character type", "units.json", [](Json& j) { Units(j)[1]["CharacterType"] = "Sniper"; },
     "units.json: entry 2 (UnitId 1): field 'CharacterType' names no CharacterType (found 'Sniper')"},
    {"misspelt field", "units.json", [](Json& j) { Units(j)[0]["Raduis"] = 0.3; },
     "units.json: entry 1 (UnitId 0): unknown field 'Raduis'"},
    {"missing template", "units.json", [](Json& j) { Units(j)[2].erase("Template"); },
     "units.json: entry 3 (UnitId 2): field 'Template' is missing"},
    {"ranged unit without reach", "units.json", [](Json& j) { Units(j)[1].erase("AttackDistance"); },
     "units.json: entry 2 (UnitId 1): field 'AttackDistance' must be a positive number for a Ranged unit"},
    {"attacker that never attacks", "units.json", [](Json& j) { Units(j)[0]["BaseAttackSpeed"] = 0; },
     "units.json: entry 1 (UnitId 0): field 'BaseAttackSpeed' must be a positive number for a Melee unit"},
    {"radius beyond single precision", "units.json", [](Json& j) { Units(j)[0]["Radius"] = 1e39; },
     "units.json: entry 1 (UnitId 0): field 'Radius' is too large"},
    {"hit sound not a text", "units.json", [](Json& j) { Units(j)[0]["HitAudios"] = Json::array({1}); },
     "units.json: entry 1 (UnitId 0): field 'HitAudios' must be a list of non-empty texts"},
    {"root is a list", "units.json", [](Json& j) { j = Json::array(); },
     "units.json: must be an object, found a list"},
    {"list is a number", "units.json", [](Json& j) { j["UnitDatas"] = 5; },
     "units.json: field 'UnitDatas' must be a list, found a number"},
    {"entry is null", "units.json", [](Json& j) { Units(j)[0] = nullptr; },
     "units.json: entry 1: must be an object, found null"},
    {"unknown enemy", "episodes.json",
     [](Json& j) {
         // Unit 6 is accepted and 999 is not, so the message has to name the bad id and not just
         // the list.
         j["EpisodeDatas"][1]["Enemies"] = Json::array({6, 999});
     },
     "episodes.json: entry 2 (Episode 2): field 'Enemies' names unit 999, which units.json does not hold"},
    {"player unit as enemy", "episodes.json",
     [](Json& j) { j["EpisodeDatas"][0]["Enemies"] = Json::array({0}); },
     "episodes.json: entry 1 (Episode 1): field 'Enemies' names player unit 0"},
    {"no enemies", "episodes.json", [](Json& j) { j["EpisodeDatas"][0]["Enemies"] = Json::array(); },
     "episodes.json: entry 1 (Episode 1): field 'Enemies' must not be empty"},
    {"shrinking levels", "episodes.json", [](Json& j) { j["EpisodeDatas"][2]["LevelGrowthFactor"] = 0.9; },
     "episodes.json: entry 3 (Episode 3): field 'LevelGrowthFactor' must be a number of at least 1"},
    {"big number of the wrong shape", "episodes.json",
     [](Json& j) {
         // Takes the object form of a big number but gives the mantissa as text. The double braces
         // make an object of name and value pairs.
         j["EpisodeDatas"][0]["StartHP"] = {{"mantissa", "x"}, {"exponent", 1}};
     },
     "episodes.json: entry 1 (Episode 1): field 'StartHP' must be a number or"},
    {"no episodes", "episodes.json", [](Json& j) { j["EpisodeDatas"] = Json::array(); },
     "episodes.json: expected at least one episode"},
    {"nine dungeon levels", "dungeon.json", [](Json& j) { j["DungeonEventDatas"].erase(9); },
     "dungeon.json: expected 10 entries (one per dungeon level), found 9"},
    {"dungeon level without enemies to count", "dungeon.json",
     [](Json& j) { j["DungeonEventDatas"][4]["EnemyCount"] = 0; },
     "dungeon.json: entry 5 (dungeon level 4): field 'EnemyCount' must be a positive whole number"},
    {"twelve tiers", "tiers.json", [](Json& j) { j["TierDatas"].erase(12); },
     "tiers.json: expected 13 entries (one per tier), found 12"},
    {"malformed colour", "tiers.json", [](Json& j) { j["TierDatas"][0]["EnemyColor"] = "#12345"; },
     "tiers.json: entry 1 (Tier 1): field 'EnemyColor' must be a colour"},
    {"colour with a bad digit", "tiers.json", [](Json& j) { j["TierDatas"][1]["EnemyColor"] = "#12345G"; },
     "tiers.json: entry 2 (Tier 2): field 'EnemyColor' must be a colour"},
    {"duplicate event", "events.json", [](Json& j) { j["EventDatas"][1]["EventType"] = "Boss"; },
     "events.json: entry 2 (EventType Boss): duplicate EventType"},
    {"missing event", "events.json", [](Json& j) { j["EventDatas"].erase(1); },
     "events.json: no entry for EventType Dungeon"},
    {"unknown day", "events.json",
     [](Json& j) {
         // A valid day comes first, so the check has to go through the whole list and not stop at
         // its start.
         j["EventDatas"][1]["EventDays"] = Json::array({"Monday", "Funday"});
     },
     "events.json: entry 2 (EventType Dungeon): field 'EventDays' must list days of the week"},
    {"day twice", "events.json",
     [](Json& j) {
         // Both names are valid days, so it is the repetition alone that is refused.
         j["EventDatas"][0]["EventDays"] = Json::array({"Friday", "Friday"});
     },
     "events.json: entry 1 (EventType Boss): field 'EventDays' lists Friday twice"},
    {"duplicate card", "cards.json", [](Json& j) { j["CardDatas"][1]["Card"] = "Power"; },
     "cards.json: entry 2 (Card Power): duplicate Card (first at entry 1)"},
    {"missing card", "cards.json", [](Json& j) { j["CardDatas"].erase(9); },
     "cards.json: no entry for Card Shield"},
    {"card None", "cards.json", [](Json& j) { j["CardDatas"][0]["Card"] = "None"; },
     "cards.json: entry 1 (Card None): field 'Card' must name a card from Power to HeroMode"},
    {"card curve shrinking", "cards.json",
     [](Json& j) { j["CardDatas"][0]["ValuePolynomialData"]["GrowthRate"] = -0.1; },
     "cards.json: entry 1 (Card Power): field 'ValuePolynomialData': field 'GrowthRate' must be a "
     "non-negative"},
    {"upgrade in no group", "workshop.json",
     [](Json& j) {
         // Goes through all the groups so that the case does not depend on which one holds
         // StartCash. The upgrade's own record stays, leaving the missing membership as the only
         // mistake.
         for (Json& group : j["WorkshopUpgradeGroups"]) {
             Json& members = group["WorkshopUpgradeDatas"];
             // std::remove moves the kept names to the front and returns the new end; erase then
             // cuts off the leftovers.
             members.erase(std::remove(members.begin(), members.end(), Json("StartCash")), members.end());
         }
     },
     "workshop.json: WorkshopUpgrade StartCash is in no group"},
    {"upgrade in two groups", "workshop.json",
     [](Json& j) { j["WorkshopUpgradeGroups"][1]["WorkshopUpgradeDatas"].push_back("Power"); },
     "workshop.json: WorkshopUpgradeGroups entry 2 (Title Defence Basics): WorkshopUpgrade Power is already "
     "in "
     "group Attack Basics"},
    {"unknown upgrade in a group", "workshop.json",
     [](Json& j) { j["WorkshopUpgradeGroups"][0]["WorkshopUpgradeDatas"].push_back("Powr"); },
     "workshop.json: WorkshopUpgradeGroups entry 1 (Title Attack Basics): field 'WorkshopUpgradeDatas' must "
     "list "
     "WorkshopUpgrade names, found 'Powr'"},
    {"missing upgrade record", "workshop.json", [](Json& j) { j["WorkshopUpgradeDatas"].erase(29); },
     "workshop.json: no entry in WorkshopUpgradeDatas for WorkshopUpgrade StartCash"},
    {"upgrade without levels", "workshop.json", [](Json& j) { j["WorkshopUpgradeDatas"][0]["MaxLevel"] = 0; },
     "workshop.json: WorkshopUpgradeDatas entry 1 (WorkshopUpgrade Power): field 'MaxLevel' must be a "
     "positive "
     "whole number"},
    {"value format without its value", "workshop.json",
     [](Json& j) { j["WorkshopUpgradeDatas"][0]["ValueFormat"] = "x"; },
     "workshop.json: WorkshopUpgradeDatas entry 1 (WorkshopUpgrade Power): field 'ValueFormat' must contain"},
    {"override cost without a curve", "workshop.json",
     [](Json& j) {
         // The two changes belong together: the record announces a cost of its own and then has no
         // curve to work it out from.
         j["WorkshopUpgradeDatas"][0]["IsOverrideCost"] = true;
         j["WorkshopUpgradeDatas"][0].erase("CostPolynomailData");
     },
     "workshop.json: WorkshopUpgradeDatas entry 1 (WorkshopUpgrade Power): field 'CostPolynomailData' is "
     "missing"},
    {"negative group cost", "workshop.json", [](Json& j) { j["WorkshopUpgradeGroups"][3]["Cost"] = -5; },
     "workshop.json: WorkshopUpgradeGroups entry 4 (Title Critical Strikes): field 'Cost' must be a "
     "non-negative "
     "number"},
    {"missing potion", "potions.json", [](Json& j) { j["PotionUnitUpgradeDatas"].erase(24); },
     "potions.json: no entry for Upgrade HealerTeamHealPower"},
    {"potion interval below zero", "potions.json",
     [](Json& j) { j["PotionUnitUpgradeDatas"][3]["ValuePolynomialData"]["GrowthRate"] = -2; },
     "potions.json: entry 4 (Upgrade WarriorShield): field 'ValuePolynomialData' falls below 0 before "
     "MaxLevel"},
    {"task count marker", "daily_tasks.json", [](Json& j) { j["DailyTaskDatas"][0]["Task"] = "Max"; },
     "daily_tasks.json: entry 1 (Task Max): field 'Task' must name a task from WatchAds to CompleteLevels"},
    {"empty target range", "daily_tasks.json", [](Json& j) { j["DailyTaskDatas"][8]["MaxValue"] = 50; },
     "daily_tasks.json: entry 9 (Task KillEnemy): field 'MaxValue' must be above MinValue"},
    {"target of zero", "daily_tasks.json", [](Json& j) { j["DailyTaskDatas"][8]["MinValue"] = 0; },
     "daily_tasks.json: entry 9 (Task KillEnemy): field 'MinValue' must be a positive whole number"},
    {"short track", "battle_pass.json",
     [](Json& j) { j["BattlePassRewardDatas"][2]["DefaultPassRewards"].erase(0); },
     "battle_pass.json: entry 3 (Tier 3): field 'DefaultPassRewards' must hold 23 rewards, found 22"},
    {"reward on the wrong step", "battle_pass.json",
     [](Json& j) { j["BattlePassRewardDatas"][0]["BattlePassRewards"][4]["Level"] = 55; },
     "battle_pass.json: entry 1 (Tier 1): BattlePassRewards reward 5: field 'Level' must be 50"},
    {"unlock of nothing", "battle_pass.json",
     [](Json& j) {
         // Replaces the whole reward with an object that has a single field. Level is gone too,
         // yet the message expected is the one about UnlockType.
         j["BattlePassRewardDatas"][0]["BattlePassRewards"][0] = {{"RewardType", "Unlock"}};
     },
     "battle_pass.json: entry 1 (Tier 1): BattlePassRewards reward 1: an Unlock reward needs an UnlockType"},
    {"half a gem", "battle_pass.json",
     [](Json& j) {
         // 2.5 is a valid number, so it is the reward type Gem that demands a whole count.
         j["BattlePassRewardDatas"][0]["BattlePassRewards"][0] = {{"RewardType", "Gem"}, {"Count", 2.5}};
     },
     "battle_pass.json: entry 1 (Tier 1): BattlePassRewards reward 1: field 'Count' must be a whole number "
     "of gems"},
    {"unlock of tier 14", "battle_pass.json",
     [](Json& j) { j["BattlePassRewardDatas"][0]["DefaultPassRewards"][9]["Count"] = 14; },
     "battle_pass.json: entry 1 (Tier 1): DefaultPassRewards reward 10: field 'Count' of a Tier unlock must "
     "be a tier"},
    {"four leagues", "assets.json", [](Json& j) { j["Leagues"].erase(4); },
     "assets.json: expected 5 entries (one per tournament league in 'Leagues'), found 4"},
    {"missing sprite", "assets.json", [](Json& j) { j.erase("GemTextSprite"); },
     "assets.json: field 'GemTextSprite' is missing"},
    {"league without colour", "assets.json", [](Json& j) { j["Leagues"][2].erase("Color"); },
     "assets.json: Leagues entry 3: field 'Color' is missing"},
};

// Gives the complete shipped set with one file changed, so the remaining files cannot be the
// source of an error. Because the result is written out from parsed JSON, it is always well
// formed; damage to the syntax itself needs the raw text cases further down.
Texts WithEdit(const char* file, const std::function<void(Json&)>& edit) {
    Texts texts = ShippedTexts();
    // at() throws on a file name the loader does not list, so a misspelt name in a table row
    // cannot pass unnoticed.
    Json root = Json::parse(texts.at(file));
    edit(root);
    texts[file] = root.dump(2);
    return texts;
}

TEST(CatalogueLoader, RejectsBrokenContentNamingFileAndEntry) {
    for (const RejectCase& c : REJECT_CASES) {
        SCOPED_TRACE(c.name);
        Catalogue out;
        // A marker in the target. It must survive the failed load, which rules out both clearing
        // the catalogue first and filling it halfway.
        out.BadgeSprites = {"kept"};
        std::string error;
        EXPECT_FALSE(CatalogueLoader::LoadTexts(WithEdit(c.file, c.edit), out, error));
        // The table holds the decisive part of each message, in some rows cut short, so a search
        // is used instead of equality.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(StartsWith(error, c.file)) << error;
        EXPECT_EQ(out.BadgeSprites, std::vector<std::string>{"kept"})
            << "a failed load leaves the target alone";
    }
}

// Covers mistakes that an edit of parsed JSON cannot produce: cut or empty text, a name written
// twice in one object, and a file that is not there.
TEST(CatalogueLoader, RejectsBrokenFileTexts) {
    struct TextCase {
        const char* name;
        const char* file;
        std::function<void(std::string&)> edit;  // none: the file is left out
        const char* expected;
    };
    const TextCase cases[] = {
        {"truncated", "units.json", [](std::string& t) { t.resize(t.size() / 2); },
         "units.json: not valid JSON"},
        {"empty", "tiers.json", [](std::string& t) { t.clear(); }, "tiers.json: not valid JSON"},
        {"field written twice", "units.json",
         [](std::string& t) { t.replace(t.find("\"Radius\""), 8, "\"Radius\": 9, \"Radius\""); },
         "units.json: entry 1: field 'Radius' is written twice"},
        {"group field written twice", "workshop.json",
         [](std::string& t) {
             // Finds the first group by its asset name and puts an extra Cost in front of the
             // name, so the object holds two. The 6 replaced characters are the word Name with its
             // quotes. If the group were renamed, the search would fail and replace would throw.
             const std::size_t group = t.find("\"Name\": \"000_AttackBasics\"");
             t.replace(group, 6, "\"Cost\": 1, \"Name\"");
         },
         "workshop.json: WorkshopUpgradeGroups entry 1: field 'Cost' is written twice"},
        {"missing file", "potions.json", nullptr, "potions.json: the file is missing"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Texts texts = ShippedTexts();
        // A std::function made from nullptr tests as false, which selects the branch that drops
        // the file.
        if (c.edit) {
            c.edit(texts.at(c.file));
        } else {
            texts.erase(c.file);
        }
        Catalogue out;
        std::string error;
        EXPECT_FALSE(CatalogueLoader::LoadTexts(texts, out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Nests objects to the given depth: a depth of 2 gives {"a":{"a":1}}.
std::string DeepObject(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

// Whatever bytes a file holds, loading ends with true or with a message naming the file.
TEST(CatalogueLoader, SurvivesTruncatedGarbledAndHostileFiles) {
    const Texts shipped = ShippedTexts();
    // A fixed seed repeats the same damage on every run with one standard library, so a failure
    // can be reproduced. Another library may turn the same generator into different positions.
    std::mt19937 random(20240611);
    // Both outcomes are allowed, because a changed byte inside a title can leave the content
    // valid. A catalogue that loads must then be accepted by GameResources, and a refusal must
    // name the damaged file.
    auto check = [](const Texts& texts, const std::string& file) {
        Catalogue out;
        std::string error;
        if (CatalogueLoader::LoadTexts(texts, out, error)) {
            GameResources resources;
            EXPECT_TRUE(resources.SetCatalogue(std::move(out), error)) << error;
        } else {
            EXPECT_TRUE(StartsWith(error, file + ":")) << error;
        }
    };
    for (const auto& [file, text] : shipped) {
        SCOPED_TRACE(file);
        for (int cut = 0; cut < 12; ++cut) {
            Texts texts = shipped;
            // Keeps 0/12 to 11/12 of the text: the first cut is empty and none is complete.
            // Multiplying before dividing keeps the steps even in whole numbers.
            texts[file] = text.substr(0, text.size() * cut / 12);
            check(texts, file);
        }
        // Expects a non-empty file, since a size of 0 would wrap around to a huge upper bound.
        std::uniform_int_distribution<std::size_t> position(0, text.size() - 1);
        // Drawn as int because the standard distribution does not support character types; the
        // value is narrowed to a byte when it is stored.
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 40; ++round) {
            Texts texts = shipped;
            // One to four bytes per round: round 0 changes one and round 3 changes four. Positions
            // may repeat, and the length stays the same, so they remain in range.
            for (int flips = 0; flips < 1 + round % 4; ++flips)
                texts[file][position(random)] = static_cast<char>(byte(random));
            check(texts, file);
        }
    }
    // Texts that must be refused without exception: wrong shapes, numbers beyond the field's
    // range, a leading byte order mark, a repeated list and very deep nesting. The last two must
    // end in an error message and not in an exhausted stack.
    const std::string hostile[] = {
        "null",
        "{}",
        "{\"UnitDatas\": [[]]}",
        "{\"UnitDatas\": [{\"UnitId\": -0.0}]}",
        "{\"UnitDatas\": [{\"UnitId\": 1e999}]}",
        "{\"UnitDatas\": [{\"UnitId\": 18446744073709551615}]}",
        "{\"UnitDatas\": [{\"UnitId\": 0, \"Radius\": 1e39}]}",
        "{\"UnitDatas\": \"\\u0000\"}",
        "\xEF\xBB\xBF{\"UnitDatas\": []}",
        "{\"UnitDatas\": [], \"UnitDatas\": []}",
        std::string(100000, '[') + std::string(100000, ']'),
        DeepObject(50000),
    };
    for (const std::string& text : hostile) {
        // Shortened because one of the texts is 200000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        Texts texts = shipped;
        texts["units.json"] = text;
        Catalogue out;
        std::string error;
        EXPECT_FALSE(CatalogueLoader::LoadTexts(texts, out, error));
        EXPECT_TRUE(StartsWith(error, "units.json:")) << error;
    }
}

TEST(CatalogueLoader, ReadsOptionalFormsAndDefaults) {
    Texts texts = WithEdit("episodes.json", [](Json& j) {
        Json& first = j["EpisodeDatas"][0];
        // The object form reaches values that a plain double in the file need not spell out; here
        // it stands for 2.5 * 10^40.
        first["StartHP"] = {{"mantissa", 2.5}, {"exponent", 40}};
        first["EnemyColor"] = "#FF000080";
        // An absent factor is filled with its default of 1.08, in contrast to fields such as
        // Template, whose absence is an error.
        first.erase("LevelGrowthFactor");
        // A leading underscore marks a note that the loader skips. Other unknown names are
        // refused, as the misspelt Radius case shows.
        first["_note"] = "comments are ignored";
    });
    Catalogue out;
    std::string error;
    ASSERT_TRUE(CatalogueLoader::LoadTexts(texts, out, error)) << error;
    const game::EpisodeData& first = out.EpisodeDatas[0];
    EXPECT_EQ(first.StartHP, game::BigNumber(2.5, 40));
    EXPECT_FLOAT_EQ(first.EnemyColor.r, 1.0f);
    EXPECT_FLOAT_EQ(first.EnemyColor.g, 0.0f);
    // The last two digits of the colour are its opacity: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(first.EnemyColor.a, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(first.LevelGrowthFactor, 1.08f);
    // Enemy lists hold copies of the unit records they name.
    ASSERT_FALSE(first.Enemies.empty());
    // The copy in the episode must agree with the unit record of the same id, although the episode
    // file names units by number alone.
    EXPECT_EQ(first.Enemies[0].Template, FindUnit(out, first.Enemies[0].UnitId)->Template);
}

// ------------------------------------------------------------------------------------------------------
// Enumeration names

template <class E>
void ExpectRoundTrip(int first, int count) {
    // Adds the enumeration's name to failures, since one template body serves many types.
    SCOPED_TRACE(game::EnumNames<E>::TypeName);
    std::set<std::string> names;
    // Covers first to first + count - 1, so -1 with 22 runs from -1 to 20. A gap in the numbering
    // would show up as an empty name.
    for (int value = first; value < first + count; ++value) {
        const E e = static_cast<E>(value);
        const std::string name = game::EnumToString(e);
        EXPECT_FALSE(name.empty()) << value;
        EXPECT_EQ(game::ParseEnum<E>(name), e) << name;
        names.insert(name);
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        // A name that is already lower case would be its own correct spelling, so it is left out
        // of the check that case matters.
        if (lower != name) {
            EXPECT_FALSE(game::ParseEnum<E>(lower).has_value()) << lower;
        }
    }
    // Fewer names than values would mean that two values share a name, and one of them could not
    // be parsed back.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(count));
    // The value just past the range must have no name. An enumeration that gains a value therefore
    // fails here until the count in the call below is raised.
    EXPECT_STREQ(game::EnumToString(static_cast<E>(first + count)), "");
    EXPECT_FALSE(game::ParseEnum<E>("").has_value());
}

TEST(CatalogueTypes, EveryValueHasOneNameThatParsesBack) {
    ExpectRoundTrip<game::CharacterType>(0, 3);
    ExpectRoundTrip<game::UpgradeType>(0, 4);
    // Starts at -1 because None has a name as well. Markers count too: the 11 daily tasks further
    // down include Max, at 10.
    ExpectRoundTrip<game::CardEnum>(-1, 22);
    ExpectRoundTrip<game::CardRarity>(0, 3);
    ExpectRoundTrip<game::WorkshopUpgrade>(0, game::WORKSHOP_UPGRADE_COUNT);
    ExpectRoundTrip<game::WorkshopCategory>(0, 3);
    ExpectRoundTrip<game::PotionUpgrade>(0, game::POTION_UPGRADE_COUNT);
    ExpectRoundTrip<game::DailyTask>(0, 11);
    ExpectRoundTrip<game::DailyTaskValueType>(0, 2);
    ExpectRoundTrip<game::BattlePassRewardType>(0, 4);
    ExpectRoundTrip<game::BattlePassUnlockType>(0, 7);
    ExpectRoundTrip<game::BattlePassRewardStatus>(0, 3);
    ExpectRoundTrip<game::EventTypeEnum>(0, 2);
    ExpectRoundTrip<game::SpriteAssetType>(0, 3);
    ExpectRoundTrip<game::DayOfWeek>(0, 7);
    ExpectRoundTrip<game::PolynomialOption>(0, 2);
}

// The names are keys of the stored player record, so these pairs must never move.
TEST(CatalogueTypes, StoredKeysMatchTheirValues) {
    EXPECT_EQ(game::ParseWorkshopUpgrade("CriticalChance"), WorkshopUpgrade::CriticalChance);
    // Name and number are pinned together, so inserting a value in the middle of the enumeration
    // fails here even though the names still parse.
    EXPECT_EQ(static_cast<int>(WorkshopUpgrade::CriticalChance), 2);
    EXPECT_STREQ(game::ToString(WorkshopUpgrade::StartCash), "StartCash");
    EXPECT_EQ(static_cast<int>(WorkshopUpgrade::StartCash), 29);
    EXPECT_STREQ(game::ToString(PotionUpgrade::ArcherProgrammedTimeBomb), "ArcherProgrammedTimeBomb");
    EXPECT_EQ(static_cast<int>(PotionUpgrade::ArcherProgrammedTimeBomb), 9);
    EXPECT_EQ(game::ParsePotionUpgrade("HealerTeamHealPower"), PotionUpgrade::HealerTeamHealPower);
    EXPECT_EQ(static_cast<int>(PotionUpgrade::HealerTeamHealPower), 24);
    EXPECT_EQ(game::ParseCardEnum("None"), CardEnum::None);
    EXPECT_EQ(static_cast<int>(CardEnum::None), -1);
    EXPECT_EQ(static_cast<int>(CardEnum::MaxUnit), 10);
    EXPECT_EQ(game::ParseDailyTask("CompleteLevels"), game::DailyTask::CompleteLevels);
    // Equal to the number of real tasks, which take the values 0 to 9. It has a name but no
    // record.
    EXPECT_EQ(static_cast<int>(game::DailyTask::Max), 10);
    EXPECT_EQ(static_cast<int>(game::DayOfWeek::Saturday), 6);
}

// ------------------------------------------------------------------------------------------------------
// Lookups

class GameResourcesTest : public ::testing::Test {
protected:
    // Loads the shipped content through the same call the game data takes, with the parent
    // directory as argument. The test framework builds a new fixture for each test, so every test
    // starts with fresh resources.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(resources.Load(ContentDir(), error)) << error;
    }
    GameResources resources;
};

// Compares addresses, not contents: a lookup has to return the record inside the resources' own
// list. Going through every record also shows that the index covers the whole list and does not
// mix up neighbours.
TEST_F(GameResourcesTest, FindsEveryRecordByItsKey) {
    for (const game::UnitData& unit : resources.UnitDatas) {
        EXPECT_EQ(resources.GetUnitData(unit.UnitId), &unit) << unit.Name;
        EXPECT_EQ(resources.GetCharacterTemplate(unit.UnitId), unit.Template) << unit.Name;
    }
    EXPECT_EQ(resources.GetUnitData(game::WIZARD_UNIT_ID)->Name, "Wizard");
    for (const game::CardData& card : resources.CardDatas) {
        EXPECT_EQ(resources.GetCardData(card.Card), &card) << card.Title;
        // Turns the name back into its value, so the enumeration text and the lookup must agree
        // for each card on offer.
        EXPECT_EQ(GameResources::GetCardEnum(game::ToString(card.Card)), card.Card) << card.Title;
    }
    for (const game::PotionUnitUpgradeData& potion : resources.PotionUnitUpgradeDatas) {
        EXPECT_EQ(resources.GetPotionUnitUpgradeData(potion.Upgrade), &potion) << potion.Title;
    }
    for (const game::DailyTaskData& task : resources.DailyTaskDatas) {
        EXPECT_EQ(resources.GetDailyTask(task.Task), &task) << task.Description;
    }
    for (const game::WorkshopUpgradeData& upgrade : resources.WorkshopUpgradeDatas) {
        // Workshop upgrades are looked up by text, the enumeration's name, while cards and potions
        // use the value itself.
        EXPECT_EQ(resources.GetWorkshopUpgradeData(game::ToString(upgrade.WorkshopUpgrade)), &upgrade)
            << upgrade.Title;
    }
    for (const game::WorkshopUpgradeGroupData& group : resources.WorkshopUpgradeGroups) {
        EXPECT_EQ(resources.GetWorkshopUpgradeGroupData(group.Title), &group) << group.Title;
    }
    for (const game::EventData& event : resources.EventDatas) {
        EXPECT_EQ(resources.GetEventData(event.EventType), &event) << event.Title;
    }
    EXPECT_EQ(resources.GetSpriteAsset(game::SpriteAssetType::Gem), resources.GemTextSprite);
    EXPECT_EQ(resources.GetSpriteAsset(game::SpriteAssetType::Crown), resources.CrownTextSprite);
    EXPECT_EQ(resources.GetSpriteAsset(game::SpriteAssetType::Potion), resources.PotionTextSprite);
    // Shows that the comparison of the potion sprite above did not just match two empty texts.
    EXPECT_FALSE(resources.GetSpriteAsset(game::SpriteAssetType::Potion).empty());
}

TEST_F(GameResourcesTest, KeysMatchExactlyAndNoneIsNoCard) {
    // The same answer as for an unknown name, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(GameResources::GetCardEnum("None"), CardEnum::None);
    EXPECT_EQ(GameResources::GetCardEnum("shield"), CardEnum::None);
    EXPECT_EQ(GameResources::GetCardEnum(""), CardEnum::None);
    // The trailing space counts; the text is not trimmed before it is matched.
    EXPECT_EQ(GameResources::GetCardEnum("Shield "), CardEnum::None);
    EXPECT_EQ(resources.GetWorkshopUpgradeData("criticalchance"), nullptr);
    // Groups are keyed by their title, not their asset name.
    EXPECT_NE(resources.GetWorkshopUpgradeGroupData("Critical Strikes"), nullptr);
    EXPECT_EQ(resources.GetWorkshopUpgradeGroupData("010_CriticalStrikes"), nullptr);
}

TEST_F(GameResourcesTest, MissingKeysGiveNothingAndAreLoggedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(resources.GetUnitData(999), nullptr);
    EXPECT_EQ(resources.GetUnitData(999), nullptr);
    EXPECT_EQ(resources.GetCharacterTemplate(999), "");
    // Three lookups missed unit 999, two directly and one through the template, but the id is
    // reported once.
    EXPECT_EQ(log.Count("unit 999"), 1);
    EXPECT_EQ(resources.GetCardData(CardEnum::None), nullptr);
    EXPECT_EQ(resources.GetCardData(CardEnum::MaxCardCount), nullptr);
    // 7 and -3 lie outside their enumerations, so the lookups must cope with values that have no
    // slot and not use them as an index.
    EXPECT_EQ(resources.GetEventData(static_cast<game::EventTypeEnum>(7)), nullptr);
    EXPECT_EQ(resources.GetPotionUnitUpgradeData(static_cast<PotionUpgrade>(-3)), nullptr);
    EXPECT_EQ(resources.GetDailyTask(game::DailyTask::Max), nullptr);
    EXPECT_EQ(resources.GetWorkshopUpgradeData("Nope"), nullptr);
    EXPECT_EQ(resources.GetWorkshopUpgradeGroupData("Nope"), nullptr);
    EXPECT_EQ(resources.GetSpriteAsset(static_cast<game::SpriteAssetType>(9)), "");
    // One warning for unit 999 and one for each of the eight further keys, with None and
    // MaxCardCount counted separately. A new missing key in this test raises the number.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 9);

    // Resources that have loaded nothing answer with null as well, so a query before the load does
    // not fail.
    GameResources empty;
    EXPECT_EQ(empty.GetUnitData(0), nullptr);
    EXPECT_EQ(empty.GetWorkshopUpgradeData("Power"), nullptr);
}

// A catalogue handed over directly has not passed the loader's checks, so SetCatalogue has to find
// duplicate keys itself. The index needs unique keys to lead to one record.
TEST_F(GameResourcesTest, RefusesDuplicateKeysAndKeepsThePreviousCatalogue) {
    struct Case {
        const char* name;
        std::function<void(Catalogue&)> edit;
        const char* expected;
    };
    const Case cases[] = {
        {"unit", [](Catalogue& c) { c.UnitDatas.push_back(c.UnitDatas[2]); }, "duplicate UnitId 2"},
        {"card", [](Catalogue& c) { c.CardDatas.push_back(c.CardDatas[4]); }, "duplicate Card Range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case because the catalogue is moved away below.
        Catalogue broken = LoadShipped();
        c.edit(broken);
        std::string error;
        EXPECT_FALSE(resources.SetCatalogue(std::move(broken), error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The first broken catalogue has one unit more, so an equal size shows that the old list
        // was kept. The comparison uses a new load since `broken` has been moved from.
        EXPECT_EQ(resources.UnitDatas.size(), LoadShipped().UnitDatas.size());
        ASSERT_NE(resources.GetUnitData(2), nullptr);
        // The index must still lead to a live record after the refusal, not to one from the
        // rejected catalogue.
        EXPECT_EQ(resources.GetUnitData(2)->Name, "Blade");
    }
}

TEST(GameResources, LoadNamesTheBrokenFileOfAContentDirectory) {
    const std::filesystem::path dir =
        std::filesystem::path(BRASSMOOR_BINARY_DIR) / "game_resources_test_content";
    // Clears what an interrupted run may have left; copy_file would otherwise fail on files that
    // already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "catalogue");
    for (const std::string& name : CatalogueLoader::FileNames()) {
        // Copies everything but cards.json, so the missing file is the one thing that can stop the
        // first load.
        if (name != "cards.json") std::filesystem::copy_file(CatalogueDir() / name, dir / "catalogue" / name);
    }
    GameResources resources;
    std::string error;
    EXPECT_FALSE(resources.Load(dir, error));
    EXPECT_TRUE(StartsWith(error, "cards.json: the file is missing")) << error;

    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next load reads it.
    std::ofstream(dir / "catalogue" / "cards.json") << "{\"CardDatas\": [";
    EXPECT_FALSE(resources.Load(dir, error));
    EXPECT_TRUE(StartsWith(error, "cards.json: not valid JSON")) << error;
    // The unit file was valid in both attempts, yet no units arrived: a load takes over the whole
    // content or nothing.
    EXPECT_TRUE(resources.UnitDatas.empty());

    // The broken file from the previous step is still there, so overwriting has to be allowed
    // explicitly.
    std::filesystem::copy_file(CatalogueDir() / "cards.json", dir / "catalogue" / "cards.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The same object is used again, which shows that failed loads do not stop a later good one.
    EXPECT_TRUE(resources.Load(dir, error)) << error;
    EXPECT_NE(resources.GetCardData(CardEnum::Power), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
