/*
 * Turns a button's pointer events into a pressed flag, which Update then reads each frame to move
 * the content, time the hold and raise the repeat event. Awake has to run first: it resolves the
 * button and content, records the resting height and subscribes.
 */
#include "shell/press_button_ui.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"

namespace game {

void PressButtonUI::Awake() {
    if (Button == nullptr) Button = Object().GetComponent<engine::UiButton>();
    if (Content == nullptr) {
        engine::GameObject* content = Object().Find("Content");
        if (content == nullptr && !Object().Children().empty()) content = Object().Children().front();
        if (content != nullptr) Content = content->GetComponent<engine::UiRect>();
    }
    button_ = Button;
    content_ = Content;
    // The resting height is taken once, and both positions are computed from it, so repeated
    // presses cannot make the content drift.
    if (engine::UiRect* rect = content_.Get()) defaultYValue = rect->AnchoredPosition.y;
    if (engine::UiButton* button = button_.Get()) {
        downSub_ = button->OnPointerDown.Subscribe([this] {
            if (ButtonInteractable()) OnPressed();
        });
        upSub_ = button->OnPointerUp.Subscribe([this] { OnReleased(); });
    }
}

bool PressButtonUI::ButtonInteractable() const {
    engine::UiButton* button = button_.Get();
    return button != nullptr && button->CanBePressed();
}

void PressButtonUI::OnPressed() {
    isButtonPressed = true;
    pressedAt_ = engine::Time::RealTime();
    buttonPressedTime = 0.0;
    triggerCounter = 0;
}

void PressButtonUI::OnReleased() {
    isButtonPressed = false;
    buttonPressedTime = 0.0;
    triggerCounter = 0;
}

bool PressButtonUI::WantsContentDown() const {
    return isButtonPressed && ButtonInteractable();
}

void PressButtonUI::SetContentDown(bool down) {
    // Already in the wanted position, so the height is written only when the state changes, not on
    // each frame.
    if (isContentAtTop == !down) return;
    isContentAtTop = !down;
    if (engine::UiRect* rect = content_.Get())
        rect->AnchoredPosition.y = down ? defaultYValue + PressYValue : defaultYValue;
}

void PressButtonUI::Update() {
    // A hold ends when the button stops being pressable (a tutorial lock, a popup on top).
    if (isButtonPressed && !ButtonInteractable()) OnReleased();
    SetContentDown(WantsContentDown());
    if (!isButtonPressed) return;
    buttonPressedTime = engine::Time::RealTime() - pressedAt_;
    if (buttonPressedTime + 1e-9 < HOLD_REPEAT_DELAY) return;
    // The counter is tested before it grows: values 0, 4 and 8 raise the event, so the first
    // repeat comes on the very frame the delay is reached.
    if (triggerCounter++ % HOLD_REPEAT_FRAMES == 0) ButtonHoldDown.Raise();
}

void PressButtonUI::OnDisable() {
    // Releasing here keeps a button disabled in mid-hold from coming back pressed, with its
    // content still sunk.
    OnReleased();
    SetContentDown(false);
}

}  // namespace game
