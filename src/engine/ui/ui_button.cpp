#include "engine/ui/ui_button.h"

namespace engine {

bool UiButton::Press() {
    if (!CanBePressed()) return false;
    // Handlers may disable or destroy the button between the steps; each step checks again.
    Handle<UiButton> self(this);
    HandlePointerDown({});
    if (!self) return true;
    HandlePointerUp({});
    if (!self) return true;
    HandleClick({});
    return true;
}

void UiButton::OnDisable() {
    if (!pressed_) return;
    pressed_ = false;
    OnPointerUp.Raise();
}

void UiButton::HandlePointerDown(Vec2) {
    if (pressed_ || !CanBePressed()) return;
    pressed_ = true;
    OnPointerDown.Raise();
}

void UiButton::HandlePointerUp(Vec2) {
    if (!pressed_) return;
    pressed_ = false;
    OnPointerUp.Raise();
}

void UiButton::HandleClick(Vec2) {
    if (CanBePressed()) OnClick.Raise();
}

}  // namespace engine
