/*
 * Plays the opening pulse of a panel as one scale tween, whose handle lets the caller stop it
 * early.
 */
#include "online/tournament_pulse.h"

#include "engine/ui/ui_tweens.h"
#include "shell/popup.h"

namespace game {

engine::TweenHandle PlayPanelPulse(engine::GameObject* panel) {
    if (!panel) return {};
    // Starts from full size even if an earlier pulse was cut short.
    panel->SetLocalScale(1.0f);
    return engine::ScaleTo(panel, Popup::PULSE_SCALE, Popup::PULSE_DURATION)
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetRealtime()
        .SetLink(panel);
}

}  // namespace game
