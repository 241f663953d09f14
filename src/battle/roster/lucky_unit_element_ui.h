#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// One slot of the unlock roulette: a unit kind's picture inside an outline that lights as the spin
// passes over it. The slots holding the offered kinds are selected and stay lit at the end.
class LuckyUnitElementUI : public engine::Component {
public:
    // Seconds of one leg of the opening flash and how many legs it plays (back and forth).
    static constexpr double FLASH_DURATION = 0.4;
    static constexpr int FLASH_LOOPS = 6;
    // Seconds a passing light takes to fade out.
    static constexpr double LIGHT_FADE_DURATION = 0.8;
    // The pulse of a selected slot at the end of the spin.
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr double PULSE_DURATION = 0.2;
    static constexpr int PULSE_LOOPS = 4;

    static constexpr engine::Color FLASH_COLOR{183.0f / 255.0f, 1.0f, 54.0f / 255.0f, 1.0f};
    static constexpr engine::Color FLASH_COLOR_CLEAR{183.0f / 255.0f, 1.0f, 54.0f / 255.0f, 0.0f};

    engine::UiImage* UnitImage = nullptr;
    engine::UiImage* OutlineImage = nullptr;
    // Optional: the kind's name over the picture.
    engine::UiText* NameText = nullptr;
    // The kind shown; -1 until assigned.
    int UnitId = -1;
    bool IsSelected = false;

    void OnDestroy() override;

    // Shows the kind and clears the outline and the scale.
    void Init(int unitId, bool isSelected);
    // The opening: the outline flashes back and forth.
    void StartFlash();
    // The spin passes: a passing light fades out, a final one stays.
    void Light(bool stayLit);
    void Pulse();
    void StopAnimations();

    bool IsLit() const;

private:
    engine::Color _flashColor = FLASH_COLOR;
    engine::TweenHandle flash;
    engine::TweenHandle fade;
    engine::TweenHandle pulse;
};

}  // namespace game
