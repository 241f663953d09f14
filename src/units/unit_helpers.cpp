/*
 * Gives unit code its chance rolls, ids, layer changes and body sizes, keeping no state of its
 * own.
 */
#include "units/unit_helpers.h"

#include <chrono>
#include <limits>
#include <ratio>

#include "economy/catalogue_records.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "units/character.h"

namespace game {

bool IsRandom(float randomChance) {
    return engine::Random::Range(0.0f, 100.0f) <= randomChance;
}

std::int64_t GetUniqueId() {
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
            engine::Clock::LocalNow().time_since_epoch())
            .count();
    // The random part reaches about 2.1 billion ticks, roughly 215 seconds, so ids made closer
    // together than that need not sort by creation time.
    return ticks + engine::Random::Range(0, std::numeric_limits<std::int32_t>::max());
}

void SetLayerAllChildren(engine::GameObject* root, int layer) {
    if (root == nullptr) return;
    root->SetLayer(layer);
    for (engine::GameObject* child : root->Children()) SetLayerAllChildren(child, layer);
}

float BodyRadius(const Character& character) {
    return character.UnitData != nullptr ? character.UnitData->Radius : 0.0f;
}

}  // namespace game
