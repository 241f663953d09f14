/*
 * Computes UI rectangles on demand from anchors, pivot, offset and size. WorldRect asks
 * ParentRect, which asks the nearest laid-out ancestor for its WorldRect, so the recursion climbs
 * until it meets a canvas or runs out of parents. No result is stored, so a change to an ancestor
 * shows in the next call.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/ui_canvas.h"

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely share an edge count as not overlapping.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiRect::ParentRect() const {
    for (const GameObject* p = Object().Parent(); p; p = p->Parent()) {
        // The canvas is tested first, since it overrides a UiRect on the same object. Ancestors
        // with neither are skipped.
        if (const auto* canvas = p->GetComponent<UiCanvas>()) return canvas->RootRect();
        if (const auto* rect = p->GetComponent<UiRect>()) return rect->WorldRect();
    }
    // Outside any canvas: lay out against a default canvas so the numbers stay sensible.
    const Vec2 size = UiCanvas::DEFAULT_REFERENCE_SIZE;
    return {0.0f, 0.0f, size.x, size.y};
}

Rect UiRect::WorldRect() const {
    // A canvas is the root of its tree: its rectangle is the canvas itself, whatever its UiRect says.
    if (const auto* canvas = Object().GetComponent<UiCanvas>()) return canvas->RootRect();
    const Rect parent = ParentRect();
    // Example on x: parent at 0 and 400 wide, anchors 0.25 and 0.75, SizeDelta 20, pivot 0.5, no
    // offset. The span is 200, the size 220, the pivot lands at 200 and the left edge at 90.
    const Vec2 anchorMin = parent.Min() + Vec2{AnchorMin.x * parent.width, AnchorMin.y * parent.height};
    const Vec2 anchorMax = parent.Min() + Vec2{AnchorMax.x * parent.width, AnchorMax.y * parent.height};
    const Vec2 span = anchorMax - anchorMin;
    const Vec2 size{std::max(0.0f, span.x + SizeDelta.x), std::max(0.0f, span.y + SizeDelta.y)};
    const Vec2 pivotAt = anchorMin + Vec2{span.x * Pivot.x, span.y * Pivot.y} + AnchoredPosition;
    return {pivotAt.x - size.x * Pivot.x, pivotAt.y - size.y * Pivot.y, size.x, size.y};
}

void UiRect::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    // Solves WorldRect's size formula for SizeDelta: a width of 300 in a 400 wide parent with
    // anchors 0 and 1 gives -100.
    SizeDelta = {size.x - (AnchorMax.x - AnchorMin.x) * parent.width,
                 size.y - (AnchorMax.y - AnchorMin.y) * parent.height};
}

void UiRect::StretchToParent(float inset) {
    AnchorMin = {0.0f, 0.0f};
    AnchorMax = {1.0f, 1.0f};
    AnchoredPosition = {};
    SizeDelta = {-2.0f * inset, -2.0f * inset};
}

}  // namespace engine
