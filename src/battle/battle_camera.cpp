#include "battle/battle_camera.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen.h"
// A header-only service the game fills and the window reads; it carries no link to the renderer.
#include "engine/world_draw_list.h"

namespace game {

bool BattleCamera::ScreenIsUsable() {
    const engine::ScreenSettings& screen = engine::Screen::Settings();
    return screen.renderWidth > 0 && screen.renderHeight > 0;
}

float BattleCamera::Aspect() {
    if (!ScreenIsUsable()) return FALLBACK_ASPECT;
    const engine::ScreenSettings& screen = engine::Screen::Settings();
    return static_cast<float>(screen.renderWidth) / static_cast<float>(screen.renderHeight);
}

engine::Vec2 BattleCamera::Center() const {
    return Object().Position();
}

engine::Vec2 BattleCamera::ViewportToWorldPoint(engine::Vec2 viewport) const {
    const float halfHeight = OrthographicSize;
    const float halfWidth = halfHeight * Aspect();
    const engine::Vec2 centre = Center();
    return {centre.x + (viewport.x - 0.5f) * 2.0f * halfWidth,
            centre.y + (viewport.y - 0.5f) * 2.0f * halfHeight};
}

engine::Vec2 BattleCamera::WorldToViewportPoint(engine::Vec2 world) const {
    const float height = ViewHeight();
    const float width = height * Aspect();
    // A collapsed view maps everything to the middle of the screen rather than to infinity.
    if (!(std::fabs(height) > 0.0f)) return {0.5f, 0.5f};
    const engine::Vec2 centre = Center();
    return {0.5f + (world.x - centre.x) / width, 0.5f + (world.y - centre.y) / height};
}

void BattleCamera::Publish() {
    engine::WorldDrawList& list = Object().Owner().Service<engine::WorldDrawList>();
    list.Camera.Center = Center();
    list.Camera.ViewHeight = ViewHeight();
}

void BattleCamera::LateUpdate() {
    Publish();
}

}  // namespace game
