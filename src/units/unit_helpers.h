#pragma once

#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

class Character;

// True when a uniform draw from [0, 100], both ends included, is at most randomChance: 100 always hits,
// 0 hits only on an exact 0 draw.
bool IsRandom(float randomChance);
// Local time in 100-nanosecond ticks plus a random 31-bit number: unique across launches too.
std::int64_t GetUniqueId();
// Sets the layer of root and of every descendant.
void SetLayerAllChildren(engine::GameObject* root, int layer);
// The radius of the unit's body from its catalogue kind; 0 for a unit without one.
float BodyRadius(const Character& character);

}  // namespace game
