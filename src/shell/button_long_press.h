#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"

namespace engine {
class UiButton;
}

namespace game {

// Tells a short tap from a hold on the UiButton it sits next to. A hold of requiredHoldTime fires
// ButtonLongPressed once, and the release that ends it is not also a tap.
class ButtonLongPress : public engine::Component {
public:
    float requiredHoldTime = 0.3f;
    // When unset, the UiButton on the same object (found in Awake).
    engine::UiButton* Button = nullptr;

    engine::Event<> ButtonShortPressed;
    engine::Event<> ButtonLongPressed;

    bool IsPointerDown() const { return isPointerDown; }
    bool LongPressTriggered() const { return longPressTriggered; }
    float PointerDownTimer() const { return pointerDownTimer; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnPointerDown();
    void OnPointerUp();
    void OnClick();
    void Cancel();

    float pointerDownTimer = 0.0f;
    bool isPointerDown = false;
    bool longPressTriggered = false;
    double downAt_ = 0.0;  // real time of the press
    engine::Handle<engine::UiButton> button_;
    engine::Subscription downSub_;
    engine::Subscription upSub_;
    engine::Subscription clickSub_;
};

}  // namespace game
