/*
 * Turns the indicator with an endless tween whose one handle is shared by Show and Hide, so a
 * LoadingSpin runs a single turn at a time.
 */
#include "online/loading_spin.h"

#include "engine/engine.h"

namespace game {

void LoadingSpin::Show(engine::GameObject* indicator) {
    if (!indicator) return;
    indicator->SetActive(true);
    // A repeated Show drops the running tween first; otherwise two would write the same rotation.
    spin_.Kill();
    engine::Handle<engine::GameObject> turned(indicator);
    spin_ = indicator->Owner()
                .Tweens()
                .FromTo<float>(0.0f, -360.0f, LOADING_SPIN_DURATION,
                               [turned](float degrees) {
                                   if (turned) turned->SetLocalRotation(degrees);
                               })
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetRealtime()
                .SetLink(indicator);
}

void LoadingSpin::Hide(engine::GameObject* indicator) {
    // Stopped before the rotation is reset, so no later step tilts the indicator again.
    spin_.Kill();
    if (indicator) {
        indicator->SetLocalRotation(0.0f);
        indicator->SetActive(false);
    }
}

}  // namespace game
