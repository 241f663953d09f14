/*
 * Pointer events only record the state of a press, while Update measures the hold each frame and
 * raises the long press with the pointer still down. longPressTriggered then outlives the release,
 * so OnClick can tell the click ending a hold from a tap.
 */
#include "shell/button_long_press.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"

namespace game {

void ButtonLongPress::Awake() {
    if (Button == nullptr) Button = Object().GetComponent<engine::UiButton>();
    button_ = Button;
    if (engine::UiButton* button = button_.Get()) {
        downSub_ = button->OnPointerDown.Subscribe([this] { OnPointerDown(); });
        upSub_ = button->OnPointerUp.Subscribe([this] { OnPointerUp(); });
        clickSub_ = button->OnClick.Subscribe([this] { OnClick(); });
    }
}

void ButtonLongPress::OnPointerDown() {
    isPointerDown = true;
    // A release that brought no click leaves this set, and the next tap would be swallowed.
    longPressTriggered = false;
    pointerDownTimer = 0.0f;
    downAt_ = engine::Time::RealTime();
}

void ButtonLongPress::OnPointerUp() {
    // longPressTriggered stays set until the click that follows this release has been swallowed.
    isPointerDown = false;
    pointerDownTimer = 0.0f;
}

void ButtonLongPress::OnClick() {
    if (longPressTriggered) {
        longPressTriggered = false;
        return;
    }
    engine::Log::Debug("Short Press");
    ButtonShortPressed.Raise();
}

void ButtonLongPress::Cancel() {
    isPointerDown = false;
    longPressTriggered = false;
    pointerDownTimer = 0.0f;
}

void ButtonLongPress::Update() {
    if (!isPointerDown) return;
    engine::UiButton* button = button_.Get();
    if (button == nullptr || !button->CanBePressed()) {
        Cancel();
        return;
    }
    if (longPressTriggered) return;
    pointerDownTimer = static_cast<float>(engine::Time::RealTime() - downAt_);
    // The tolerance absorbs float rounding: 0.2999995 counts as a hold of 0.3.
    if (pointerDownTimer + 1e-6f >= requiredHoldTime) {
        // Set before raising, so handlers already see LongPressTriggered() as true and later
        // frames return early.
        longPressTriggered = true;
        engine::Log::Debug("Long Press");
        ButtonLongPressed.Raise();
    }
}

void ButtonLongPress::OnDisable() {
    Cancel();
}

}  // namespace game
