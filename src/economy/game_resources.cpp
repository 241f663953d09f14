/*
 * Swaps in a whole catalogue at once and answers lookups from it. Load fills a local catalogue,
 * and SetCatalogue replaces the held lists only after both index maps have been built without a
 * duplicate, so a failed load leaves the earlier data in use. Units and cards are found through
 * the maps, the other records by a linear scan. The record lookups pass a miss to ReportMissing,
 * which works from const methods because the set of reported keys is mutable. Returned pointers
 * lead into the held lists, so do not keep them across a later SetCatalogue.
 */
#include "economy/game_resources.h"

#include <utility>

#include <fmt/format.h>

#include "engine/log.h"

namespace game {
namespace {

// Lives as long as the program, so lookups that return a reference have something to refer to when
// nothing is found; a temporary would dangle.
const std::string EMPTY_NAME;

}  // namespace

bool GameResources::LoadCatalogue(const std::filesystem::path& contentDir, Catalogue& out,
                                  std::string& error) {
    return CatalogueLoader::LoadDirectory(contentDir / "catalogue", out, error);
}

bool GameResources::SetCatalogue(Catalogue catalogue, std::string& error) {
    std::unordered_map<std::int32_t, std::size_t> units;
    for (std::size_t i = 0; i < catalogue.UnitDatas.size(); ++i) {
        // emplace does not overwrite an existing key but reports false. With the ids 7, 9, 7 it
        // fails at i = 2 and the error names 7.
        if (!units.emplace(catalogue.UnitDatas[i].UnitId, i).second) {
            error = fmt::format("GameResources: duplicate UnitId {}", catalogue.UnitDatas[i].UnitId);
            return false;
        }
    }
    std::unordered_map<std::int32_t, std::size_t> cards;
    for (std::size_t i = 0; i < catalogue.CardDatas.size(); ++i) {
        if (!cards.emplace(static_cast<std::int32_t>(catalogue.CardDatas[i].Card), i).second) {
            error = fmt::format("GameResources: duplicate Card {}", ToString(catalogue.CardDatas[i].Card));
            return false;
        }
    }
    // The cast selects the assignment of the Catalogue base, so the component part and the private
    // members are left alone. The error texts above read from the parameter, so this move has to
    // come after them.
    static_cast<Catalogue&>(*this) = std::move(catalogue);
    unitIndex = std::move(units);
    cardIndex = std::move(cards);
    // The new catalogue may lack other keys than the old one, so every miss may be logged afresh.
    reportedMisses.clear();
    return true;
}

bool GameResources::Load(const std::filesystem::path& contentDir, std::string& error) {
    Catalogue catalogue;
    // The && stops at a failed read, so SetCatalogue never sees a partly read catalogue and the
    // loader's error text is kept.
    return LoadCatalogue(contentDir, catalogue, error) && SetCatalogue(std::move(catalogue), error);
}

void GameResources::ReportMissing(const std::string& what) const {
    // The text includes the kind of record, so unit 5 and card 5 count as two separate misses.
    if (reportedMisses.insert(what).second)
        engine::Log::Warning("GameResources: the catalogue has no {}", what);
}

const UnitData* GameResources::GetUnitData(int characterId) const {
    const auto it = unitIndex.find(characterId);
    // The lists are publicly inherited, so the position is checked again in case UnitDatas was
    // shortened without rebuilding the map.
    if (it == unitIndex.end() || it->second >= UnitDatas.size()) {
        ReportMissing(fmt::format("unit {}", characterId));
        return nullptr;
    }
    return &UnitDatas[it->second];
}

const std::string& GameResources::GetCharacterTemplate(int characterId) const {
    // An unknown id is already reported in this call, so the fallback below needs no log entry of
    // its own.
    const UnitData* unit = GetUnitData(characterId);
    return unit != nullptr ? unit->Template : EMPTY_NAME;
}

const CardData* GameResources::GetCardData(CardEnum cardEnum) const {
    const auto it = cardIndex.find(static_cast<std::int32_t>(cardEnum));
    if (it == cardIndex.end() || it->second >= CardDatas.size()) {
        ReportMissing(fmt::format("card {}", static_cast<std::int32_t>(cardEnum)));
        return nullptr;
    }
    return &CardDatas[it->second];
}

CardEnum GameResources::GetCardEnum(const std::string& cardKey) {
    // Parses the name without consulting the catalogue and reports nothing, so a key can give a
    // valid card for which GetCardData still finds no record.
    return ParseCardEnum(cardKey).value_or(CardEnum::None);
}

const EventData* GameResources::GetEventData(EventTypeEnum eventType) const {
    for (const EventData& data : EventDatas) {
        if (data.EventType == eventType) return &data;
    }
    ReportMissing(fmt::format("event {}", static_cast<std::int32_t>(eventType)));
    return nullptr;
}

const PotionUnitUpgradeData* GameResources::GetPotionUnitUpgradeData(PotionUpgrade upgrade) const {
    for (const PotionUnitUpgradeData& data : PotionUnitUpgradeDatas) {
        if (data.Upgrade == upgrade) return &data;
    }
    ReportMissing(fmt::format("potion upgrade {}", static_cast<std::int32_t>(upgrade)));
    return nullptr;
}

const DailyTaskData* GameResources::GetDailyTask(DailyTask task) const {
    for (const DailyTaskData& data : DailyTaskDatas) {
        if (data.Task == task) return &data;
    }
    ReportMissing(fmt::format("daily task {}", static_cast<std::int32_t>(task)));
    return nullptr;
}

const WorkshopUpgradeData* GameResources::GetWorkshopUpgradeData(const std::string& key) const {
    for (const WorkshopUpgradeData& data : WorkshopUpgradeDatas) {
        // The record holds an enum value, so its name is looked up for each comparison; the match
        // is exact, including case.
        if (key == ToString(data.WorkshopUpgrade)) return &data;
    }
    ReportMissing(fmt::format("workshop upgrade '{}'", key));
    return nullptr;
}

const WorkshopUpgradeGroupData* GameResources::GetWorkshopUpgradeGroupData(const std::string& key) const {
    for (const WorkshopUpgradeGroupData& data : WorkshopUpgradeGroups) {
        if (data.Title == key) return &data;
    }
    ReportMissing(fmt::format("workshop group '{}'", key));
    return nullptr;
}

const std::string& GameResources::GetSpriteAsset(SpriteAssetType spriteAssetType) const {
    // There is no default case: a value outside these three leaves the switch and reaches the
    // report below.
    switch (spriteAssetType) {
        case SpriteAssetType::Gem:
            return GemTextSprite;
        case SpriteAssetType::Crown:
            return CrownTextSprite;
        case SpriteAssetType::Potion:
            return PotionTextSprite;
    }
    ReportMissing(fmt::format("sprite asset {}", static_cast<std::int32_t>(spriteAssetType)));
    return EMPTY_NAME;
}

}  // namespace game
