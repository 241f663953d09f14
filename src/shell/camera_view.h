#pragma once

#include "engine/math.h"

namespace game {

// The corners of the battle camera's view in world units, read by whatever must stay inside it (axes,
// dungeon mobs). The camera controller lays them out and inherits them.
struct CameraView {
    engine::Vec2 BottomLeftWorldPosition{};
    engine::Vec2 BottomRightWorldPosition{};
    engine::Vec2 TopLeftWorldPosition{};
    engine::Vec2 TopRightWorldPosition{};
};

}  // namespace game
