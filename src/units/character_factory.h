#pragma once

#include "engine/game_object.h"

namespace game {

// The templates battle units are built from, by unit id. Each template builds an object carrying a
// Character; the unit kinds register theirs, tests register small stand-ins. Templates are told apart by
// name in the object pool, so every kind needs its own name.
class CharacterFactory {
public:
    // Adds or replaces the template of the kind.
    static void Register(int unitId, engine::Prefab prefab);
    // Null when the kind has no template.
    static const engine::Prefab* Find(int unitId);
    static void ResetStatics();
};

}  // namespace game
