#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/ui_pointer_handler.h"

namespace engine {

// An on/off switch (settings, filters). A click flips it.
class UiToggle : public Component, public UiPointerHandler {
public:
    bool Interactable = true;
    Event<bool> OnValueChanged;

    bool IsOn() const { return on_; }
    // Raises OnValueChanged when the value changes, unless `notify` is false (restoring saved state).
    void SetIsOn(bool on, bool notify = true);
    bool CanBePressed() const { return CanInteract(*this, Interactable); }
    // A click for tests and the bot: flips the toggle; false when it cannot be pressed.
    bool Press();

    void HandlePointerDown(Vec2) override {}
    void HandlePointerUp(Vec2) override {}
    void HandleClick(Vec2) override { Press(); }

private:
    bool on_ = false;
};

}  // namespace engine
