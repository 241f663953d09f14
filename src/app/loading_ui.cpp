/*
 * Moves a loading bar by a timed sequence that stops short of full, until the ready event ends the
 * sequence and fills the bar.
 */
#include "app/loading_ui.h"

#include "app/starter_scene_controller.h"
#include "engine/engine.h"
#include "engine/ui/ui_rect.h"

namespace game {

void LoadingUI::Awake() {
    gameReady_ = StarterSceneController::GameReady.Subscribe([this] {
        // Killed first, or a later tween step would pull the bar back below full.
        sequence_.Kill();
        SetFill(1.0f);
    });
}

void LoadingUI::Start() {
    SetFill(0.0f);
    auto& tweens = Object().Owner().Tweens();
    auto set = [this](float v) { SetFill(v); };
    sequence_ = tweens.Sequence();
    // Slows down on the way: 0.45 a second, then 0.025, then 0.01.
    sequence_.Append(tweens.FromTo<float>(0.0f, 0.9f, 2.0, set).SetEase(engine::Ease::Linear))
        .Append(tweens.FromTo<float>(0.9f, 0.95f, 2.0, set).SetEase(engine::Ease::Linear))
        .Append(tweens.FromTo<float>(0.95f, 0.99f, 4.0, set).SetEase(engine::Ease::Linear))
        .SetRealtime()
        .SetLink(this);
}

void LoadingUI::OnDestroy() {
    sequence_.Kill();
}

void LoadingUI::SetFill(float fill) {
    fill_ = fill;
    if (Bar) Bar->SizeDelta = {fill * BAR_WIDTH, BAR_HEIGHT};
}

}  // namespace game
