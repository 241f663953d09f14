/*
 * Turns pointer positions and fractions into a value within the range. A press or drag passes
 * through SetFromPoint, SetNormalizedValue and SetValue, and the last alone stores value_ and
 * raises OnValueChanged. Setting a value from code skips the CanBePressed check that pointer input
 * must pass.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_rect.h"

namespace engine {

void UiSlider::SetValue(float value) {
    if (std::isnan(value)) return;
    // A reversed range still clamps instead of tripping std::clamp's precondition.
    const float lo = std::min(MinValue, MaxValue);
    const float hi = std::max(MinValue, MaxValue);
    value = std::clamp(value, lo, hi);
    if (WholeNumbers) {
        float whole = std::round(value);
        // Rounding can leave the range: with 0.5 to 2.7, the value 2.7 rounds to 3 and is brought
        // back to 2.
        if (whole > hi) whole = std::floor(hi);
        if (whole < lo) whole = std::ceil(lo);
        if (whole >= lo && whole <= hi) value = whole;  // a range holding no whole number keeps the value
    }
    if (value == value_) return;
    value_ = value;
    OnValueChanged.Raise(value_);
}

float UiSlider::NormalizedValue() const {
    const float span = MaxValue - MinValue;
    // A reversed range works too, since both differences change sign: from 10 down to 0, the value
    // 10 gives 0.
    return span == 0.0f ? 0.0f : Clamp01((value_ - MinValue) / span);
}

void UiSlider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(Lerp(MinValue, MaxValue, Clamp01(t)));
}

void UiSlider::SetFromPoint(Vec2 point) {
    if (!CanBePressed()) return;
    const auto* rect = Object().GetComponent<UiRect>();
    if (!rect) return;
    const Rect r = rect->WorldRect();
    if (r.width <= 0.0f) return;
    SetNormalizedValue((point.x - r.x) / r.width);
}

}  // namespace engine
