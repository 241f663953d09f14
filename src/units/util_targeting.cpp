/*
 * Picks units out of a list of handles by distance or by health fraction. Three of the public
 * functions pass a limit and a filter or starting value to the scans Closest and LowestHp;
 * GetClosestCharactersInRadius runs its own loop to gather every match. Each loop resolves its
 * handle through Living first, so the distance and health tests never see a missing or dead unit.
 * Results are plain pointers, null or an empty vector when nothing qualifies, and no state is kept
 * between calls.
 */
#include "units/util_targeting.h"

#include <algorithm>

#include "engine/game_object.h"
#include "units/character.h"

namespace game::Util {

namespace {

// Already a squared distance, so it reaches about 54.8 units; Closest uses it as it is, while
// GetClosestCharacterInRadius squares its radius before passing it on.
constexpr float NOT_INCLUDING_BOUND = 3000.0f;

float SquaredDistance(engine::Vec2 a, const Character& character) {
    const engine::Vec2 b = character.Object().Position();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

Character* Living(const engine::Handle<Character>& handle) {
    Character* character = handle.Get();
    return character != nullptr && !character->IsDead ? character : nullptr;
}

// `>=` keeps moving the bound on equal distances, so the later of two equally near entries wins.
template <class Skip>
Character* Closest(engine::Vec2 position, const CharacterList& characters, float bound, Skip skip) {
    // The bound starts as the outer limit and then shrinks to the best distance so far. With a
    // bound of 100, entries at squared distances 64, 80 and 64 select the first, pass over the
    // second and end on the third.
    Character* best = nullptr;
    for (const auto& handle : characters) {
        Character* character = Living(handle);
        if (character == nullptr || skip(*character)) continue;
        const float distance = SquaredDistance(position, *character);
        if (bound >= distance) {
            bound = distance;
            best = character;
        }
    }
    return best;
}

Character* LowestHp(engine::Vec2 position, const CharacterList& characters, float radius, bool skipHealing,
                    double start) {
    Character* best = nullptr;
    double bestFraction = start;
    for (const auto& handle : characters) {
        Character* character = Living(handle);
        if (character == nullptr || (skipHealing && character->IsHealing)) continue;
        if (SquaredDistance(position, *character) > radius) continue;
        // A zero maximum has no health fraction, so the entry is dropped before the division.
        if (character->MaxHealth.IsZero()) continue;
        const double fraction = (character->Health / character->MaxHealth).ToDouble();
        // The strict comparison makes start an exclusive ceiling: a unit at 100 of 100 passes
        // against 1.1 but not against 1.0.
        if (fraction < bestFraction) {
            bestFraction = fraction;
            best = character;
        }
    }
    return best;
}

}  // namespace

Character* GetClosestCharacterInRadius(engine::Vec2 position, const CharacterList& characters, float radius) {
    return Closest(position, characters, radius * radius, [](const Character&) { return false; });
}

Character* GetClosestCharacterInRadiusNotIncluding(engine::Vec2 position, const CharacterList& characters,
                                                   const std::vector<std::int64_t>& characterIds) {
    return Closest(position, characters, NOT_INCLUDING_BOUND, [&](const Character& character) {
        return std::find(characterIds.begin(), characterIds.end(), character.CharacterId) !=
               characterIds.end();
    });
}

std::vector<Character*> GetClosestCharactersInRadius(engine::Vec2 position, const CharacterList& characters,
                                                     float radius) {
    std::vector<Character*> found;
    for (const auto& handle : characters) {
        Character* character = Living(handle);
        if (character != nullptr && SquaredDistance(position, *character) <= radius * radius) {
            found.push_back(character);
        }
    }
    return found;
}

Character* GetLowestHpCharacter(engine::Vec2 position, const CharacterList& characters, float radius) {
    // Starting above 1 lets a unit at full health be chosen.
    return LowestHp(position, characters, radius, true, 1.1);
}

Character* GetLowestHpCharacterBelowMaxHP(engine::Vec2 position, const CharacterList& characters,
                                          float radius) {
    return LowestHp(position, characters, radius, false, 1.0);
}

}  // namespace game::Util
