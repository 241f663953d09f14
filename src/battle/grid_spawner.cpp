/*
 * Turns a pointer drag into wall squares laid on a world-space grid. Update reads the pointer in
 * canvas units, Snap carries it through the camera into the world and rounds it to a cell centre,
 * and DragTo walks from the last centre to the new one, offering PlaceSquare a point at each step.
 * The filled set keeps a cell from getting a second square, and lastPosition holds a snapped world
 * point, set by the press before a drag can start from it.
 */
#include "battle/grid_spawner.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/screen.h"

namespace game {
namespace {

// The render resolution the camera fills and the canvas fitted into it with bars on two sides.
struct CanvasFit {
    float width;
    float height;
    float scale;
    engine::Vec2 origin;
};

// The smaller ratio keeps the whole canvas visible and the origin centres it: a 1080x2400 render
// with a 1080x1920 canvas gives scale 1 and origin (0, 240). With no usable screen the canvas size
// stands in for the render size, so the scale is 1 and there are no bars.
CanvasFit FitCanvas(engine::Vec2 referenceSize) {
    const auto& screen = engine::Screen::Settings();
    float width = static_cast<float>(screen.renderWidth);
    float height = static_cast<float>(screen.renderHeight);
    if (!BattleCamera::ScreenIsUsable()) {
        width = referenceSize.x;
        height = referenceSize.y;
    }
    const float scale = std::min(width / referenceSize.x, height / referenceSize.y);
    return {width,
            height,
            scale,
            {(width - referenceSize.x * scale) * 0.5f, (height - referenceSize.y * scale) * 0.5f}};
}

}  // namespace

engine::Prefab GridSpawner::MakeSquareObstacle(float size) {
    return {SQUARE_NAME, [size](engine::GameObject& object) {
                object.SetLayer(engine::PhysicsLayer::WALLS);
                object.AddComponentWith<engine::BoxCollider2D>([size](engine::BoxCollider2D& box) {
                    box.Size = {size, size};
                    box.Friction = 0.0f;
                    box.Bounciness = 0.0f;
                });
            }};
}

engine::Vec2 GridSpawner::CanvasToWorld(engine::Vec2 canvasPoint) const {
    const BattleCamera* camera = Camera.Get();
    if (!camera) return {};
    const CanvasFit fit = FitCanvas(CanvasReferenceSize);
    if (!(fit.scale > 0.0f)) return {};
    const engine::Vec2 pixel = fit.origin + canvasPoint * fit.scale;
    return camera->ViewportToWorldPoint({pixel.x / fit.width, pixel.y / fit.height});
}

engine::Vec2 GridSpawner::WorldToCanvas(engine::Vec2 world) const {
    const BattleCamera* camera = Camera.Get();
    if (!camera) return {};
    const CanvasFit fit = FitCanvas(CanvasReferenceSize);
    if (!(fit.scale > 0.0f)) return {};
    const engine::Vec2 viewport = camera->WorldToViewportPoint(world);
    return {(viewport.x * fit.width - fit.origin.x) / fit.scale,
            (viewport.y * fit.height - fit.origin.y) / fit.scale};
}

// With cells of 0.4, a world x of 0.7 is 1.75 cells, which rounds to 2 and comes back as 0.8.
engine::Vec2 GridSpawner::Snap(engine::Vec2 canvasPoint) const {
    const engine::Vec2 world = CanvasToWorld(canvasPoint);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return {std::nearbyint(world.x / squareSize) * squareSize,
            std::nearbyint(world.y / squareSize) * squareSize};
}

GridSpawner::Cell GridSpawner::CellOf(engine::Vec2 snappedPosition) const {
    // Whole cell numbers make two slightly different float results for one centre count as the
    // same cell.
    return {std::llround(snappedPosition.x / squareSize), std::llround(snappedPosition.y / squareSize)};
}

bool GridSpawner::PlaceSquare(engine::Vec2 snappedPosition) {
    // Rounding a non-finite value to an integer has no defined result, so such positions are
    // refused before CellOf sees them.
    if (!(squareSize > 0.0f) || !std::isfinite(snappedPosition.x) || !std::isfinite(snappedPosition.y))
        return false;
    if (!filled.insert(CellOf(snappedPosition)).second) return false;
    const engine::Prefab square = SquareTemplate.build ? SquareTemplate : MakeSquareObstacle(squareSize);
    engine::GameObject* object = Object().Owner().Instantiate(square, SquareParent.Get());
    object->SetPosition(snappedPosition);
    object->SetRotation(0.0f);
    return true;
}

void GridSpawner::DragTo(engine::Vec2 canvasPoint) {
    const engine::Vec2 current = Snap(canvasPoint);
    const engine::Vec2 delta = current - lastPosition;
    const float squared = delta.x * delta.x + delta.y * delta.y;
    if (squared < MIN_MOVE_SQUARED) return;
    // Enough steps that no cell on the way is skipped.
    const int steps = static_cast<int>(std::ceil(std::sqrt(squared) / squareSize));
    // A delta of (1.2, 0.4) with cells of 0.4 is about 3.16 cells long, giving 4 steps and 5
    // sample points; PlaceSquare refuses the cells met twice.
    for (int i = 0; i <= steps; ++i) {
        const float t = steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
        // The samples are world points while Snap takes canvas points, hence the trip through
        // WorldToCanvas.
        PlaceSquare(Snap(WorldToCanvas(lastPosition + delta * t)));
    }
    lastPosition = current;
}

void GridSpawner::Update() {
    if (!Camera.Get() || !(squareSize > 0.0f)) return;
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    if (engine::Input::PointerDown()) {
        isDragging = true;
        lastPosition = Snap(pointer);
        PlaceSquare(lastPosition);
    }
    // Read after the press and before the drag: a press and release within one frame still leaves
    // one square, and the release frame draws no further segment.
    if (engine::Input::PointerUp()) isDragging = false;
    if (isDragging) DragTo(pointer);
}

}  // namespace game
