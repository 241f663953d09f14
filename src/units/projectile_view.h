#pragma once

namespace engine {
class GameObject;
class WorldDrawList;
}  // namespace engine

namespace game {

// Adds every flying projectile under `root` (sprite, trail, flame) and every playing burst to the draw
// list, above the units. Only reads them.
void DrawProjectiles(const engine::GameObject& root, engine::WorldDrawList& list);

}  // namespace game
