#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace engine {

class Engine;

// What part of the world the window shows: the camera's centre and how many world units fit from the
// bottom to the top of the view. Width follows the view's aspect.
struct WorldCamera {
    Vec2 Center{};
    float ViewHeight = 20.0f;
};

struct WorldCircle {
    Vec2 Center{};
    float Radius = 0.5f;
    engine::Color Color{};
    float Outline = 0.0f;  // ring width in world units; 0 fills the disc
};
struct WorldLine {
    Vec2 From{};
    Vec2 To{};
    float Width = 0.1f;
    engine::Color Color{};
};
// A polygon's corners. Frames are rebuilt every step and nearly every polygon is a quad, so a few corners
// live inline; only a larger polygon takes heap storage.
class PolygonPoints {
public:
    static constexpr std::size_t INLINE_POINTS = 8;

    PolygonPoints() = default;
    PolygonPoints(std::initializer_list<Vec2> points) { Assign(points.begin(), points.size()); }
    PolygonPoints(const std::vector<Vec2>& points) { Assign(points.data(), points.size()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Vec2* data() const { return size_ <= INLINE_POINTS ? inline_.data() : heap_.data(); }
    const Vec2* begin() const { return data(); }
    const Vec2* end() const { return data() + size_; }
    const Vec2& operator[](std::size_t i) const { return data()[i]; }
    const Vec2& front() const { return data()[0]; }
    const Vec2& back() const { return data()[size_ - 1]; }

private:
    void Assign(const Vec2* points, std::size_t count) {
        size_ = count;
        if (count <= INLINE_POINTS) {
            std::copy(points, points + count, inline_.begin());
        } else {
            heap_.assign(points, points + count);
        }
    }

    std::array<Vec2, INLINE_POINTS> inline_{};
    std::size_t size_ = 0;
    std::vector<Vec2> heap_;
};

// Convex, in either winding.
struct WorldPolygon {
    PolygonPoints Points;
    engine::Color Color{};
};
// One line of text centred on its position; Size is the glyph height in world units.
struct WorldText {
    Vec2 Position{};
    std::string Text;
    float Size = 0.5f;
    engine::Color Color{};
    bool Bold = false;
};

// The world-space picture of a frame, drawn beneath every canvas in the phone-shaped area the canvases
// use. The game owns it, as an engine service (`engine.Service<engine::WorldDrawList>()`): it clears
// and refills it each frame; the renderer only reads it, in the order the primitives were added, and
// draws nothing while it is empty. Without a draw hook (Engine::Draw, headless runs) nobody reads it, and
// the game need not fill it.
class WorldDrawList {
public:
    using Primitive = std::variant<WorldCircle, WorldLine, WorldPolygon, WorldText>;

    WorldDrawList() = default;
    explicit WorldDrawList(Engine&) {}

    WorldCamera Camera;

    void Clear() { items_.clear(); }
    bool Empty() const { return items_.empty(); }
    const std::vector<Primitive>& Primitives() const { return items_; }

    void AddCircle(Vec2 center, float radius, Color color, float outline = 0.0f) {
        items_.emplace_back(WorldCircle{center, radius, color, outline});
    }
    void AddLine(Vec2 from, Vec2 to, float width, Color color) {
        items_.emplace_back(WorldLine{from, to, width, color});
    }
    void AddPolygon(std::initializer_list<Vec2> points, Color color) {
        items_.emplace_back(WorldPolygon{PolygonPoints(points), color});
    }
    void AddPolygon(const std::vector<Vec2>& points, Color color) {
        items_.emplace_back(WorldPolygon{PolygonPoints(points), color});
    }
    void AddText(Vec2 position, std::string text, float size, Color color, bool bold = false) {
        items_.emplace_back(WorldText{position, std::move(text), size, color, bold});
    }

private:
    std::vector<Primitive> items_;
};

}  // namespace engine
