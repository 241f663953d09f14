/*
 * Walks from an object up through its parents and combines the enabled CanvasGroups found on the
 * way: alphas multiply, while the two yes/no questions share one walk that ends at the first group
 * that refuses.
 */
#include "engine/ui/canvas_group.h"

#include "engine/game_object.h"

namespace engine {
namespace {

template <class Predicate>
bool AllGroups(const GameObject& object, Predicate ok) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->Enabled() && !ok(*g)) return false;
        }
    }
    return true;
}

}  // namespace

float EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // Clamping each factor, not the product, keeps a group at 2 from undoing a parent at
            // 0.5.
            if (g->Enabled()) alpha *= Clamp01(g->Alpha);
        }
    }
    return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.Interactable; });
}

bool GroupsBlockRaycasts(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.BlocksRaycasts; });
}

}  // namespace engine
