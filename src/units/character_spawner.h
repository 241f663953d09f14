#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/life.h"

namespace game {

class Character;

// What a unit and its shots ask of the battle's spawner; the spawn controller implements it.
class CharacterSpawner {
public:
    virtual ~CharacterSpawner() = default;
    // The live list of the other side: for a home unit the level's units, for an away unit the home ones.
    virtual const std::vector<engine::Handle<Character>>& GetOppositeCharacters(bool isHome) const = 0;
    // Takes the unit off its side's list and back to the pool, or destroys it when the level made it.
    virtual void DespawnCharacter(Character* character) = 0;
    virtual engine::GameObject* SpawnProjectile(const engine::Prefab& projectileTemplate) = 0;
    virtual void DespawnProjectile(engine::GameObject* projectile) = 0;
    // The spawner's life, so a shot that outlives it can hold it in a handle.
    virtual engine::LifeId GetLifeId() const = 0;
};

}  // namespace game
