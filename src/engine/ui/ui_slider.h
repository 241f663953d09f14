#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/ui_pointer_handler.h"

namespace engine {

// A value picked along the element's width, left to right (volume, quantities). Pressing or dragging
// moves the value to the pointer.
class UiSlider : public Component, public UiPointerHandler {
public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    bool Interactable = true;
    Event<float> OnValueChanged;

    float Value() const { return value_; }
    // Clamps to the range (rounded with WholeNumbers) and raises OnValueChanged when the value changes.
    // A NaN is ignored.
    void SetValue(float value);
    // 0 at MinValue, 1 at MaxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    bool CanBePressed() const { return CanInteract(*this, Interactable); }

    void HandlePointerDown(Vec2 point) override { SetFromPoint(point); }
    void HandlePointerUp(Vec2) override {}
    void HandleClick(Vec2) override {}
    bool HandlesDrag() const override { return true; }
    void HandleDrag(Vec2 point, Vec2) override { SetFromPoint(point); }

private:
    void SetFromPoint(Vec2 point);
    float value_ = 0.0f;
};

}  // namespace engine
