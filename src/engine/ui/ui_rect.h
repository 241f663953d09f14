#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// An axis-aligned rectangle in canvas units: origin bottom-left, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Half-open, so a point on the edge between two neighbours belongs to exactly one of them.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles; empty (zero size) when they do not overlap.
Rect Intersect(const Rect& a, const Rect& b);

// Where a UI element sits inside its parent's rectangle. Anchors are fractions of the parent rectangle;
// equal anchors pin the pivot to a point, different ones stretch the element with the parent.
// AnchoredPosition moves the pivot away from the anchors, SizeDelta adds to the anchored size.
// The parent is the nearest ancestor with a UiRect or a UiCanvas. The object's scale and rotation are
// a visual effect only (drawn about the pivot); layout and hit tests use the unscaled rectangle.
class UiRect : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition{};
    Vec2 SizeDelta{100.0f, 100.0f};

    Rect WorldRect() const;
    Rect ParentRect() const;
    Vec2 Size() const { return WorldRect().Size(); }
    // Sets SizeDelta so the element ends up `size` large with the current anchors and parent.
    void SetSize(Vec2 size);
    // Anchors to the parent's corners: the element fills the parent minus `inset` on every side.
    void StretchToParent(float inset = 0.0f);
};

}  // namespace engine
