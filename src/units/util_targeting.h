#pragma once

#include <cstdint>
#include <vector>

#include "engine/life.h"
#include "engine/math.h"

namespace game {

class Character;

// Targeting over a side's live list. Missing and dead entries are always skipped; distances are
// compared squared.
namespace Util {

using CharacterList = std::vector<engine::Handle<Character>>;

// The nearest within radius; among equal distances the later entry wins.
Character* GetClosestCharacterInRadius(engine::Vec2 position, const CharacterList& characters, float radius);
// The nearest within a squared distance of 3000 whose id is not listed; ties as above.
Character* GetClosestCharacterInRadiusNotIncluding(engine::Vec2 position, const CharacterList& characters,
                                                   const std::vector<std::int64_t>& characterIds);
// Every entry within radius, in list order.
std::vector<Character*> GetClosestCharactersInRadius(engine::Vec2 position, const CharacterList& characters,
                                                     float radius);
// The lowest health fraction among entries not claimed by a healer, full health included; the radius is
// compared with the squared distance as it is. Earlier entries win ties.
Character* GetLowestHpCharacter(engine::Vec2 position, const CharacterList& characters, float radius);
// As GetLowestHpCharacter, claimed entries included, but only units below full health.
Character* GetLowestHpCharacterBelowMaxHP(engine::Vec2 position, const CharacterList& characters,
                                          float radius);

}  // namespace Util
}  // namespace game
