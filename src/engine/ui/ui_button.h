#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/ui_pointer_handler.h"

namespace engine {

// A pressable element. Every OnPointerDown is followed by exactly one OnPointerUp (also when the
// button is disabled while held or a drag takes the pointer), so long-press logic can rely on it.
class UiButton : public Component, public UiPointerHandler {
public:
    bool Interactable = true;
    Event<> OnClick;
    Event<> OnPointerDown;
    Event<> OnPointerUp;

    // Held down right now: the renderer's pressed look.
    bool IsPressed() const { return pressed_; }
    bool CanBePressed() const { return CanInteract(*this, Interactable); }
    // A whole press (down, up, click) for tests and the autoplay bot; false when it cannot be pressed.
    bool Press();

    void OnDisable() override;

    void HandlePointerDown(Vec2 point) override;
    void HandlePointerUp(Vec2 point) override;
    void HandleClick(Vec2 point) override;

private:
    bool pressed_ = false;
};

}  // namespace engine
