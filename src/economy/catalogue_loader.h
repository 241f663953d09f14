#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "economy/catalogue_records.h"
#include "engine/math.h"
#include "profile/battle_pass_model.h"

namespace game {

// Everything the catalogue files hold, checked and ready to use.
struct Catalogue {
    std::vector<UnitData> UnitDatas;
    std::vector<DailyTaskData> DailyTaskDatas;
    std::vector<WorkshopUpgradeData> WorkshopUpgradeDatas;
    std::vector<WorkshopUpgradeGroupData> WorkshopUpgradeGroups;
    std::vector<CardData> CardDatas;
    std::vector<EventData> EventDatas;
    std::vector<PotionUnitUpgradeData> PotionUnitUpgradeDatas;
    std::vector<DungeonEventData> DungeonEventDatas;          // by dungeon level
    std::vector<BattlePassRewardData> BattlePassRewardDatas;  // by tier - 1
    std::vector<EpisodeData> EpisodeDatas;                    // by (episode - 1) modulo the count
    std::vector<TierData> TierDatas;                          // by tier - 1

    // Shared pictures and templates.
    std::vector<std::string> BadgeSprites;
    std::vector<std::string> LeagueNames;  // by league
    std::vector<std::string> LeagueSprites;
    std::vector<engine::Color> LeagueColors;
    std::string SquareColliderTemplate;
    std::string DefaultButtonSprite;
    std::string PressedButtonSprite;
    std::string DisabledButtonSprite;
    std::string TwoButtonSprite;
    std::string BlueButtonSprite;
    std::string BluePressedButtonSprite;
    std::string PotionSprite;
    std::string CrownSprite;
    std::string GemSprite;
    std::string CardSprite;
    std::string EventSprite;
    std::string GemTextSprite;  // inline text pictures
    std::string CrownTextSprite;
    std::string PotionTextSprite;
};

// Reads the catalogue files and rejects content the game cannot run on: a missing or duplicate record,
// a wrong type, an unknown name, an impossible value. The message names the file and the entry, e.g.
// "units.json: entry 4 (UnitId 3): field 'Radius' must be a positive number". Never throws.
class CatalogueLoader {
public:
    static constexpr std::int32_t TIER_COUNT = BATTLE_PASS_TIER_COUNT;
    static constexpr std::int32_t DUNGEON_LEVEL_COUNT = 10;
    static constexpr std::int32_t LEAGUE_COUNT = 5;
    static constexpr std::int32_t BATTLE_PASS_STEP_COUNT = BATTLE_PASS_REWARD_COUNT;
    // The level threshold of each battle-pass step, kept with the player's claims; a reward's Level must
    // match its step.
    static constexpr const auto& BATTLE_PASS_LEVELS = game::BATTLE_PASS_LEVELS;

    // The files, in the order they are read (episodes and the dungeon name unit ids, so units come first).
    static const std::vector<std::string>& FileNames();

    // Reads every file of FileNames() from the directory. On failure `out` is left untouched.
    static bool LoadDirectory(const std::filesystem::path& catalogueDir, Catalogue& out, std::string& error);
    // The same from texts by file name; a name absent from the map is a missing file.
    static bool LoadTexts(const std::map<std::string, std::string>& texts, Catalogue& out,
                          std::string& error);
};

}  // namespace game
