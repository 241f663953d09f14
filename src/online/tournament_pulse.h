#pragma once

#include "engine/game_object.h"
#include "engine/tween.h"

namespace game {

// The short pulse a tournament panel plays when it opens: to 1.02 and back, 0.12 s each way, in real
// time, killed with the panel.
engine::TweenHandle PlayPanelPulse(engine::GameObject* panel);

}  // namespace game
