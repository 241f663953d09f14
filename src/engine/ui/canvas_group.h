#pragma once

#include "engine/component.h"

namespace engine {

class GameObject;

// Fades and locks a whole subtree at once: popups fade in as one, a panel stops taking presses while
// it animates. Groups multiply down the tree; a disabled group has no effect.
class CanvasGroup : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    // False lets presses pass through the subtree to whatever lies below it.
    bool BlocksRaycasts = true;
};

// Product of the alphas of every enabled CanvasGroup on `object` and its ancestors, each clamped to 0..1.
float EffectiveAlpha(const GameObject& object);
// False when an enabled CanvasGroup on `object` or an ancestor is not interactable.
bool GroupsAllowInteraction(const GameObject& object);
// False when an enabled CanvasGroup on `object` or an ancestor lets presses through.
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace engine
