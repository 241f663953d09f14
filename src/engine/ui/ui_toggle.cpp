/*
 * Stores an on/off state and raises OnValueChanged only when that state really changes.
 */
#include "engine/ui/ui_toggle.h"

namespace engine {

void UiToggle::SetIsOn(bool on, bool notify) {
    if (on_ == on) return;
    on_ = on;
    if (notify) OnValueChanged.Raise(on_);
}

bool UiToggle::Press() {
    if (!CanBePressed()) return false;
    SetIsOn(!on_);
    return true;
}

}  // namespace engine
