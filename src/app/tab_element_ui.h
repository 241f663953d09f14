#pragma once

#include "engine/component.h"
#include "engine/life.h"
#include "engine/tween.h"

namespace engine {
class GameObject;
class UiButton;
class UiRect;
}  // namespace engine

namespace game {

// One tab of the menu's tab bar: its button, its locked and unlocked looks and its tutorial hand.
class TabElementUI : public engine::Component {
public:
    // The hand's anchored height at rest and at the top of its bounce, and one leg of the bounce.
    static constexpr float HAND_LOW_Y = 4.0f;
    static constexpr float HAND_HIGH_Y = 54.0f;
    static constexpr double HAND_BOUNCE_DURATION = 0.6;

    int Index = 0;
    engine::UiButton* Button = nullptr;
    engine::GameObject* LockedLook = nullptr;
    engine::GameObject* UnlockedLook = nullptr;
    engine::UiRect* TutorialHand = nullptr;

    bool IsLocked() const { return isLocked; }
    bool IsTutorialEnabled() const { return isTutorialEnabled; }

    void Awake() override;
    void SetLocked(bool locked);
    // Shows the hand bouncing until HideTutorialHand.
    void ShowTutorialHand();
    void HideTutorialHand();

private:
    bool isLocked = false;
    bool isTutorialEnabled = false;
    engine::TweenHandle handBounce_;
};

}  // namespace game
