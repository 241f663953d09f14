#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui/canvas_group.h"

namespace engine {

// What the UiEventSystem calls on the element that took a press (the nearest handler at or above the
// hit object) and on the element being dragged. Implemented by UI components next to Component.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;

    virtual void HandlePointerDown(Vec2 point) = 0;
    // Pairs every HandlePointerDown: on release, or when a drag takes the pointer over.
    virtual void HandlePointerUp(Vec2 point) = 0;
    // Released over the same element without dragging.
    virtual void HandleClick(Vec2 point) = 0;
    virtual bool HandlesDrag() const { return false; }
    virtual void HandleDrag(Vec2 /*point*/, Vec2 /*delta*/) {}
    // The mouse wheel turned over the element: `wheel` in notches, y above 0 away from the player,
    // x above 0 to the right.
    virtual bool HandlesScroll() const { return false; }
    virtual void HandleScroll(Vec2 /*point*/, Vec2 /*wheel*/) {}
};

// The common rule for controls: alive, active in the hierarchy, enabled, interactable itself and
// inside no CanvasGroup that forbids interaction.
inline bool CanInteract(const Component& control, bool interactable) {
    return interactable && !control.IsDestroyed() && control.IsActiveAndEnabled() &&
           !control.Object().IsDestroyed() && GroupsAllowInteraction(control.Object());
}

}  // namespace engine
