#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "engine/ui/ui_pointer_handler.h"

namespace engine {

class GameObject;
struct Rect;

// A window onto a larger Content element (lists, shops). The view's own UiRect is the viewport; the
// content moves by its UiRect's AnchoredPosition and never beyond its edges. The viewport also clips
// presses on the content (the renderer clips drawing to it).
// NormalizedPosition: x 0 shows the content's left edge, 1 its right edge; y 0 shows the content's
// bottom, 1 its top. An axis whose content fits in the viewport reads x 0 / y 1.
// The mouse wheel scrolls it too: turned away from the player it goes back towards the start.
class UiScrollView : public Component, public UiPointerHandler {
public:
    Handle<GameObject> Content;  // weak: a list rebuilt by the game may replace it
    bool Vertical = true;
    bool Horizontal = false;
    float WheelStep = 120.0f;  // canvas units per notch of the wheel
    Event<Vec2> OnValueChanged;

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // Moves the content by `delta` canvas units on the enabled axes, as a drag does.
    void ScrollBy(Vec2 delta);
    // Moves the content for `wheel` notches (y above 0: away from the player, towards the top). A view
    // that only scrolls sideways takes the wheel's up and down as left and right.
    void ScrollByWheel(Vec2 wheel);
    // Scrolls the least distance that shows all of `child` (a descendant of Content); the top or left
    // of a child larger than the viewport. False when it is not in the content.
    bool ScrollTo(GameObject* child);

    void HandlePointerDown(Vec2) override {}
    void HandlePointerUp(Vec2) override {}
    void HandleClick(Vec2) override {}
    bool HandlesDrag() const override { return true; }
    void HandleDrag(Vec2, Vec2 delta) override { ScrollBy(delta); }
    bool HandlesScroll() const override { return true; }
    void HandleScroll(Vec2, Vec2 wheel) override { ScrollByWheel(wheel); }

private:
    // Moves the content so that its rectangle's bottom-left corner lands at `wanted`, kept in range.
    void MoveContentTo(Vec2 wanted);
    bool Geometry(Rect& view, Rect& content) const;
};

}  // namespace engine
