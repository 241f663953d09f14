#pragma once

#include <string_view>

#include "engine/life.h"
#include "engine/math.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class UiInputField;
class UiPointerHandler;

// Turns one pointer (mouse or finger) into UI events. A press goes to the nearest UiPointerHandler at
// or above the topmost raycast target under the pointer; it clicks when released over the same handler
// without a drag. Moving further than DRAG_THRESHOLD from the press point hands the pointer to the
// nearest dragging handler (scroll view, slider), which cancels the click. Also keeps the keyboard
// focus for input fields. The mouse wheel goes to the nearest scroll handler at or above what is under
// the pointer, where a scroll view's viewport counts as under it even between its items.
class UiEventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;  // canvas units

    explicit UiEventSystem(Engine& engine) : engine_(&engine) {}
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // The topmost raycast target (a UiImage or UiText with RaycastTarget) under `canvasPoint`, in draw
    // order: canvases by SortingOrder, and inside a canvas later siblings and children above earlier
    // ones. Inactive objects and subtrees of a CanvasGroup with BlocksRaycasts off are skipped;
    // transparency is not. Null when nothing is hit.
    static GameObject* Raycast(Engine& engine, Vec2 canvasPoint);

    void PointerDown(Vec2 canvasPoint);
    void PointerMove(Vec2 canvasPoint);
    void PointerUp(Vec2 canvasPoint);
    // `wheel` in notches, y above 0 away from the player.
    void Scroll(Vec2 canvasPoint, Vec2 wheel);

    // The element holding the press, and whether a drag has taken the pointer.
    GameObject* Pressed() const;
    bool Dragging() const { return dragging_; }

    // Keyboard text goes to the focused input field.
    UiInputField* Focused() const;
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();  // Return: ends the edit

private:
    void ReleaseFocusUnless(const Component* keep);

    Engine* engine_;
    Handle<Component> press_;
    Handle<Component> drag_;
    Handle<UiInputField> focused_;
    Vec2 pressPoint_{};
    Vec2 lastPoint_{};
    bool down_ = false;
    bool dragging_ = false;
};

}  // namespace engine
