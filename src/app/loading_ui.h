#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/tween.h"

namespace engine {
class UiRect;
}

namespace game {

// The starter scene's loading bar: creeps towards 99 % over 8 s and jumps to full only when start-up
// hands over (GameReady).
class LoadingUI : public engine::Component {
public:
    static constexpr float BAR_HEIGHT = 38.42f;
    static constexpr float BAR_WIDTH = 365.09f;

    engine::UiRect* Bar = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float Fill() const { return fill_; }

private:
    void SetFill(float fill);

    float fill_ = 0.0f;
    engine::TweenHandle sequence_;
    engine::Subscription gameReady_;
};

}  // namespace game
