#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/math.h"

namespace game {

class BattleCamera;

// Creative drawing tool: pressing and dragging the pointer over the field fills the cells under it with
// square obstacles on a grid of squareSize, one per cell, without gaps when the pointer moves fast.
class GridSpawner : public engine::Component {
public:
    static constexpr const char* SQUARE_NAME = "SquareObstacle";
    // Below this squared distance the pointer has not moved.
    static constexpr float MIN_MOVE_SQUARED = 1e-10f;

    // World units of one cell.
    float squareSize = 0.4f;
    // What a square is built from; empty builds a plain static wall square (MakeSquareObstacle).
    engine::Prefab SquareTemplate;
    // The camera the pointer looks through; without one the tool does nothing.
    engine::Handle<BattleCamera> Camera;
    // Squares are placed under it; none puts them at the scene's root.
    engine::Handle<engine::GameObject> SquareParent;
    // The canvas the pointer positions are given in.
    engine::Vec2 CanvasReferenceSize{1080.0f, 1920.0f};

    void Update() override;

    // A static square of `size` on the walls layer: units bounce off it.
    static engine::Prefab MakeSquareObstacle(float size);

    // The world point under a canvas point and back, through the camera.
    engine::Vec2 CanvasToWorld(engine::Vec2 canvasPoint) const;
    engine::Vec2 WorldToCanvas(engine::Vec2 world) const;
    // The centre of the cell holding the world point under the canvas point (halves round to even).
    engine::Vec2 Snap(engine::Vec2 canvasPoint) const;

    // Places a square at a snapped position unless its cell already has one. Returns whether it did.
    bool PlaceSquare(engine::Vec2 snappedPosition);
    std::size_t SquareCount() const { return filled.size(); }
    bool IsDragging() const { return isDragging; }

private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    Cell CellOf(engine::Vec2 snappedPosition) const;
    void DragTo(engine::Vec2 canvasPoint);

    std::set<Cell> filled;
    bool isDragging = false;
    engine::Vec2 lastPosition{};
};

}  // namespace game
