#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>

#include "economy/catalogue_loader.h"
#include "engine/component.h"

namespace game {

// The app-wide holder of the game data catalogue: the lists of Catalogue and lookups by exact key.
// The game never asks for a key the catalogue lacks; if it does, the lookup returns nullptr (or an empty
// name) and logs the key once, so a content mistake shows up without ending the game.
class GameResources : public engine::Component, public Catalogue {
public:
    using SpriteAssetType = game::SpriteAssetType;
    static constexpr std::int32_t TOTAL_UNIT = game::TOTAL_UNIT;

    // Reads contentDir/catalogue. On failure `error` names the file and the entry and `out` is untouched;
    // the caller decides what to do (the game does not start on broken content).
    static bool LoadCatalogue(const std::filesystem::path& contentDir, Catalogue& out, std::string& error);

    // Takes the lists and builds the lookup maps. A duplicate UnitId or Card is refused and the previous
    // catalogue stays. Change the lists only through here, so the maps stay in step.
    bool SetCatalogue(Catalogue catalogue, std::string& error);
    // LoadCatalogue, then SetCatalogue.
    bool Load(const std::filesystem::path& contentDir, std::string& error);

    const UnitData* GetUnitData(int characterId) const;
    const std::string& GetCharacterTemplate(int characterId) const;
    const CardData* GetCardData(CardEnum cardEnum) const;
    // The card whose name equals the key; None (-1) for "None" and for any other key.
    static CardEnum GetCardEnum(const std::string& cardKey);
    // The first record of that kind.
    const EventData* GetEventData(EventTypeEnum eventType) const;
    const PotionUnitUpgradeData* GetPotionUnitUpgradeData(PotionUpgrade upgrade) const;
    const DailyTaskData* GetDailyTask(DailyTask task) const;
    // By the WorkshopUpgrade name, e.g. "CriticalChance".
    const WorkshopUpgradeData* GetWorkshopUpgradeData(const std::string& key) const;
    // By the group's Title.
    const WorkshopUpgradeGroupData* GetWorkshopUpgradeGroupData(const std::string& key) const;
    // The inline text picture of gem, crown or potion.
    const std::string& GetSpriteAsset(SpriteAssetType spriteAssetType) const;

private:
    void ReportMissing(const std::string& what) const;

    std::unordered_map<std::int32_t, std::size_t> unitIndex;  // UnitId -> position in UnitDatas
    std::unordered_map<std::int32_t, std::size_t> cardIndex;  // CardEnum value -> position in CardDatas
    mutable std::set<std::string> reportedMisses;
};

}  // namespace game
