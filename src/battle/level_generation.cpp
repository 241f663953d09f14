#include "battle/level_generation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "shell/controller_manager.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace game::level_generation {
namespace {

// Waves per difficulty cycle of a tournament, and levels of an episode.
constexpr int DIFFICULTY_CYCLE = 30;

int PlacesAlong(float length) {
    // The small addition keeps lengths like 1.4 from losing a place to rounding.
    return std::max(0, static_cast<int>(std::floor((length + 0.1f) * PLACES_PER_UNIT + 0.001f)));
}

int GridCellsAlong(float length) {
    return std::max(0, static_cast<int>(std::floor((length + 0.1f) / GRID_STEP)));
}

}  // namespace

int MaxSpawnCount(const SpawnArea& area) {
    return PlacesAlong(area.Size.x) * PlacesAlong(area.Size.y);
}

int TotalSpawnCapacity(const std::vector<SpawnArea>& areas) {
    int total = 0;
    for (const SpawnArea& area : areas) total += MaxSpawnCount(area);
    return total;
}

int WantedCount(GameType gameType, int levelNo, int tournamentWave, int capacity) {
    // The ratio is a whole number over 30; multiplying first keeps the floor exact.
    const int step = gameType == GameType::Tournament
                         ? ((tournamentWave % DIFFICULTY_CYCLE) + DIFFICULTY_CYCLE) % DIFFICULTY_CYCLE
                         : std::max(levelNo, 0);
    const std::int64_t byRatio = static_cast<std::int64_t>(step) * std::max(capacity, 0) / DIFFICULTY_CYCLE;
    const std::int64_t wanted = std::max<std::int64_t>(byRatio, MIN_WANTED_COUNT);
    return static_cast<int>(std::min<std::int64_t>(wanted, std::max(capacity, 0)));
}

std::vector<int> DistributeShares(const std::vector<SpawnArea>& areas, int wanted) {
    std::vector<int> maxima;
    maxima.reserve(areas.size());
    for (const SpawnArea& area : areas) maxima.push_back(MaxSpawnCount(area));
    std::int64_t capacityLeft = 0;
    for (int max : maxima) capacityLeft += max;
    std::int64_t left = std::clamp<std::int64_t>(wanted, 0, capacityLeft);

    // Proportion of what is left over the capacity still to come, so equal areas get equal shares.
    std::vector<int> shares(areas.size(), 0);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (capacityLeft <= 0) break;
        const std::int64_t share = std::min<std::int64_t>(maxima[i], maxima[i] * left / capacityLeft);
        shares[i] = static_cast<int>(share);
        left -= share;
        capacityLeft -= maxima[i];
    }
    // Rounding leaves a few; they go round the areas with room. Ends: left never exceeds the room left.
    while (left > 0) {
        for (std::size_t i = 0; i < areas.size() && left > 0; ++i) {
            if (shares[i] >= maxima[i]) continue;
            ++shares[i];
            --left;
        }
    }
    return shares;
}

std::vector<engine::Vec2> PlacementGrid(const SpawnArea& area) {
    const int columns = GridCellsAlong(area.Size.x);
    const int rows = GridCellsAlong(area.Size.y);
    std::vector<engine::Vec2> points;
    if (columns <= 0 || rows <= 0) return points;
    points.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const float left = area.Center.x + (GRID_INSET - area.Size.x / 2.0f);
    const float top = area.Center.y + (area.Size.y / 2.0f - GRID_INSET);
    for (int k = 0; k < columns * rows; ++k) {
        const int row = k / columns;
        const int column = k % columns;
        points.push_back(
            {left + static_cast<float>(column) * GRID_STEP, top - static_cast<float>(row) * GRID_STEP});
    }
    return points;
}

Character* CreateEnemy(engine::GameObject& level, int unitId, const UnitData* unitData,
                       engine::Vec2 localPosition, float localRotation, const std::string& where) {
    const engine::Prefab* prefab = CharacterFactory::Find(unitId);
    if (!prefab) {
        engine::Log::Error("{}: unit {} has no template; no enemy placed", where, unitId);
        return nullptr;
    }
    engine::GameObject* object = level.Owner().Instantiate(*prefab, &level);
    Character* character = object ? object->GetComponent<Character>() : nullptr;
    if (!character) {
        engine::Log::Error("{}: the template of unit {} builds no character; no enemy placed", where, unitId);
        if (object) level.Owner().Destroy(object);
        return nullptr;
    }
    // The registry's record outlives every level; a caller's copy is the fallback for tools and tests.
    const GameResources* resources =
        ControllerManager::Instance ? ControllerManager::Instance->GameResources : nullptr;
    const UnitData* record = resources ? resources->GetUnitData(unitId) : nullptr;
    character->UnitData = record ? record : unitData;
    character->FromPool = false;
    object->SetLocalPosition(localPosition);
    object->SetLocalRotation(localRotation);
    return character;
}

}  // namespace game::level_generation
