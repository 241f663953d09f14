/*
 * Scrolls by shifting the content's AnchoredPosition while the viewport stays put. Dragging, the
 * wheel, ScrollTo and SetNormalizedPosition each work out where the content's bottom-left corner
 * should go and pass it to MoveContentTo, which alone clamps, moves and raises OnValueChanged.
 * Both rectangles are measured anew through Geometry each time, so a resized or replaced Content
 * is picked up by the next call.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// Where the content's left (bottom) edge may be: between "far end shown" and "near end shown". Content
// that fits is pinned to the viewport's left or top, where lists start.
float ClampAxis(float wanted, float viewMin, float viewSize, float contentSize, bool pinToMax) {
    // How far the content can travel. A viewport at 100, 200 wide, with content 500 wide gives
    // 300, so the left edge may lie from -200 to 100.
    const float range = contentSize - viewSize;
    // With pinToMax the far edges line up: content 150 high in a viewport from 0 to 200 has range
    // -50, so its bottom goes to 50 and its top to 200.
    if (range <= 0.0f) return pinToMax ? viewMin - range : viewMin;
    return std::clamp(wanted, viewMin - range, viewMin);
}

}  // namespace

bool UiScrollView::Geometry(Rect& view, Rect& content) const {
    const auto* viewRect = Object().GetComponent<UiRect>();
    GameObject* contentObject = Content.Get();
    const auto* contentRect = contentObject ? contentObject->GetComponent<UiRect>() : nullptr;
    if (!viewRect || !contentRect) return false;
    view = viewRect->WorldRect();
    content = contentRect->WorldRect();
    return true;
}

Vec2 UiScrollView::NormalizedPosition() const {
    Rect view, content;
    // The same reading as for content that fits: at the left and at the top.
    if (!Geometry(view, content)) return {0.0f, 1.0f};
    const float rangeX = content.width - view.width;
    const float rangeY = content.height - view.height;
    // The range test also prevents a division by zero when both sizes are equal.
    return {rangeX > 0.0f ? Clamp01((view.x - content.x) / rangeX) : 0.0f,
            rangeY > 0.0f ? Clamp01((view.y - content.y) / rangeY) : 1.0f};
}

void UiScrollView::SetNormalizedPosition(Vec2 position) {
    Rect view, content;
    if (!Geometry(view, content) || std::isnan(position.x) || std::isnan(position.y)) return;
    const Vec2 n{Clamp01(position.x), Clamp01(position.y)};
    // Starting from the current corner leaves a disabled axis where it is.
    Vec2 wanted = content.Min();
    if (Horizontal) wanted.x = view.x - n.x * (content.width - view.width);
    if (Vertical) wanted.y = view.y - n.y * (content.height - view.height);
    MoveContentTo(wanted);
}

void UiScrollView::ScrollBy(Vec2 delta) {
    Rect view, content;
    if (!Geometry(view, content) || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    MoveContentTo(content.Min() + Vec2{Horizontal ? delta.x : 0.0f, Vertical ? delta.y : 0.0f});
}

void UiScrollView::ScrollByWheel(Vec2 wheel) {
    if (!std::isfinite(wheel.x) || !std::isfinite(wheel.y)) return;
    // One notch away from the player (y 1) becomes x -1, which ScrollBy receives as +WheelStep:
    // the content moves right, back towards its left edge.
    if (Horizontal && !Vertical && std::abs(wheel.y) > std::abs(wheel.x)) wheel = {-wheel.y, 0.0f};
    // Content moves against the wheel: turning it away from the player brings the top back into view.
    ScrollBy({-wheel.x * WheelStep, -wheel.y * WheelStep});
}

bool UiScrollView::ScrollTo(GameObject* child) {
    GameObject* contentObject = Content.Get();
    bool inside = false;
    // The walk starts at the child itself, so Content is accepted as its own target. With no
    // Content set, no object matches and the call fails.
    for (GameObject* o = child; o && !inside; o = o->Parent()) inside = o == contentObject;
    const auto* childRect = child ? child->GetComponent<UiRect>() : nullptr;
    Rect view, content;
    if (!inside || !childRect || !Geometry(view, content)) {
        Log::Warning("ScrollTo: '{}' is not an element of the scroll view '{}'",
                     child ? child->Name() : "null", Object().Name());
        return false;
    }
    const Rect c = childRect->WorldRect();
    Vec2 shift{};
    if (Horizontal) {
        // The left edge wins when the child is wider than the viewport, as both edges cannot be
        // shown.
        if (c.x < view.x || c.width > view.width) {
            shift.x = view.x - c.x;
        } else if (c.x + c.width > view.x + view.width) {
            shift.x = view.x + view.width - (c.x + c.width);
        }
    }
    if (Vertical) {
        const float top = c.y + c.height, viewTop = view.y + view.height;
        // Vertically the top edge has priority. With a viewport from 0 to 200, a child from -50 to
        // 10 falls to the second branch and shifts up by 50.
        if (top > viewTop || c.height > view.height) {
            shift.y = viewTop - top;
        } else if (c.y < view.y) {
            shift.y = view.y - c.y;
        }
    }
    MoveContentTo(content.Min() + shift);
    return true;
}

void UiScrollView::MoveContentTo(Vec2 wanted) {
    Rect view, content;
    if (!Geometry(view, content)) return;
    // Must be read before the content moves, as it is compared with the position afterwards.
    const Vec2 before = NormalizedPosition();
    Vec2 target = content.Min();
    if (Horizontal) target.x = ClampAxis(wanted.x, view.x, view.width, content.width, false);
    if (Vertical) target.y = ClampAxis(wanted.y, view.y, view.height, content.height, true);
    const Vec2 move = target - content.Min();
    if (move == Vec2{}) return;
    Content.Get()->GetComponent<UiRect>()->AnchoredPosition += move;
    // Pinning content that fits can move it without changing the normalized reading, and then no
    // event is raised.
    if (NormalizedPosition() != before) OnValueChanged.Raise(NormalizedPosition());
}

}  // namespace engine
