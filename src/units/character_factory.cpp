/*
 * Keeps one template per unit id in a process-wide table, so registering an id again replaces its
 * template.
 */
#include "units/character_factory.h"

#include <unordered_map>
#include <utility>

namespace game {
namespace {

std::unordered_map<int, engine::Prefab>& Templates() {
    static std::unordered_map<int, engine::Prefab> templates;
    return templates;
}

}  // namespace

void CharacterFactory::Register(int unitId, engine::Prefab prefab) {
    Templates()[unitId] = std::move(prefab);
}

const engine::Prefab* CharacterFactory::Find(int unitId) {
    const auto it = Templates().find(unitId);
    // The pointer leads into the table, so it is good only until ResetStatics empties it.
    return it == Templates().end() ? nullptr : &it->second;
}

void CharacterFactory::ResetStatics() {
    Templates().clear();
}

}  // namespace game
