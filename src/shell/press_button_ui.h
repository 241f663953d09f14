#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"

namespace engine {
class UiButton;
class UiRect;
}  // namespace engine

namespace game {

// Sits next to a UiButton: while the button is held its content sinks by PressYValue, and after half a
// second of holding ButtonHoldDown repeats on every fourth frame (buy-many buttons). The content
// returns to its resting height on release and whenever the button cannot be pressed.
class PressButtonUI : public engine::Component {
public:
    static constexpr float PressYValue = -2.1f;
    static constexpr double HOLD_REPEAT_DELAY = 0.5;  // seconds held before repeating starts
    static constexpr int HOLD_REPEAT_FRAMES = 4;      // one repeat per this many frames

    // The button watched; when unset, the UiButton on the same object (found in Awake).
    engine::UiButton* Button = nullptr;
    // The element that sinks; when unset, the child named "Content", else the button's first child.
    engine::UiRect* Content = nullptr;

    // Fires while held, from HOLD_REPEAT_DELAY on, every HOLD_REPEAT_FRAMES frames. The first click
    // still arrives through the button's own OnClick.
    engine::Event<> ButtonHoldDown;

    bool IsButtonPressed() const { return isButtonPressed; }
    bool IsContentAtTop() const { return isContentAtTop; }
    double ButtonPressedTime() const { return buttonPressedTime; }
    float DefaultYValue() const { return defaultYValue; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

protected:
    // Whether the content should be down this frame; the tab button uses its own rule.
    virtual bool WantsContentDown() const;
    bool ButtonInteractable() const;
    void SetContentDown(bool down);
    virtual void OnPressed();
    virtual void OnReleased();

    float defaultYValue = 0.0f;
    bool isContentAtTop = true;
    bool isButtonPressed = false;
    double buttonPressedTime = 0.0;
    int triggerCounter = 0;

private:
    double pressedAt_ = 0.0;  // real time of the press
    engine::Handle<engine::UiButton> button_;
    engine::Handle<engine::UiRect> content_;
    engine::Subscription downSub_;
    engine::Subscription upSub_;
};

}  // namespace game
