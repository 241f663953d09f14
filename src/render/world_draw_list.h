#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace engine {
class Engine;
}

namespace render {

// What part of the world the window shows: the camera's centre and how many world units fit from the
// bottom to the top of the view. Width follows the view's aspect.
struct WorldCamera {
    engine::Vec2 Center{};
    float ViewHeight = 20.0f;
};

struct WorldCircle {
    engine::Vec2 Center{};
    float Radius = 0.5f;
    engine::Color Color{};
    float Outline = 0.0f;  // ring width in world units; 0 fills the disc
};
struct WorldLine {
    engine::Vec2 From{};
    engine::Vec2 To{};
    float Width = 0.1f;
    engine::Color Color{};
};
// Convex, in either winding.
struct WorldPolygon {
    std::vector<engine::Vec2> Points;
    engine::Color Color{};
};
// One line of text centred on its position; Size is the glyph height in world units.
struct WorldText {
    engine::Vec2 Position{};
    std::string Text;
    float Size = 0.5f;
    engine::Color Color{};
    bool Bold = false;
};

// The world-space picture of a frame, drawn beneath every canvas in the phone-shaped area the canvases
// use. The game owns it, as an engine service (`engine.Service<render::WorldDrawList>()`): it clears
// and refills it each frame; the renderer only reads it, in the order the primitives were added, and
// draws nothing while it is empty. Headless runs fill it the same way and nobody draws it.
class WorldDrawList {
public:
    using Primitive = std::variant<WorldCircle, WorldLine, WorldPolygon, WorldText>;

    WorldDrawList() = default;
    explicit WorldDrawList(engine::Engine&) {}

    WorldCamera Camera;

    void Clear() { items_.clear(); }
    bool Empty() const { return items_.empty(); }
    const std::vector<Primitive>& Primitives() const { return items_; }

    void AddCircle(engine::Vec2 center, float radius, engine::Color color, float outline = 0.0f) {
        items_.emplace_back(WorldCircle{center, radius, color, outline});
    }
    void AddLine(engine::Vec2 from, engine::Vec2 to, float width, engine::Color color) {
        items_.emplace_back(WorldLine{from, to, width, color});
    }
    void AddPolygon(std::vector<engine::Vec2> points, engine::Color color) {
        items_.emplace_back(WorldPolygon{std::move(points), color});
    }
    void AddText(engine::Vec2 position, std::string text, float size, engine::Color color,
                 bool bold = false) {
        items_.emplace_back(WorldText{position, std::move(text), size, color, bold});
    }

private:
    std::vector<Primitive> items_;
};

}  // namespace render
