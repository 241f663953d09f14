#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

// Small builders for UI trees in tests: elements are placed by their bottom-left corner inside the
// parent's rectangle, so expected rectangles read directly from the numbers.
namespace uitest {

inline engine::GameObject* MakeCanvas(engine::Engine& engine, const std::string& name = "Canvas",
                                      int sortingOrder = 0) {
    engine::GameObject* o = engine.CreateObject(name);
    o->AddComponent<engine::UiCanvas>()->SortingOrder = sortingOrder;
    return o;
}

inline engine::UiRect* Place(engine::GameObject* o, engine::Rect r) {
    auto* rect = o->GetComponent<engine::UiRect>();
    if (!rect) rect = o->AddComponent<engine::UiRect>();
    rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0.0f, 0.0f};
    rect->AnchoredPosition = {r.x, r.y};
    rect->SizeDelta = {r.width, r.height};
    return rect;
}

// An object with a rectangle and an image that takes presses.
inline engine::GameObject* MakeBox(engine::Engine& engine, const std::string& name,
                                   engine::GameObject* parent, engine::Rect r) {
    engine::GameObject* o = engine.CreateObject(name, parent);
    Place(o, r);
    o->AddComponent<engine::UiImage>();
    return o;
}

inline engine::UiButton* MakeButton(engine::Engine& engine, const std::string& name,
                                    engine::GameObject* parent, engine::Rect r) {
    return MakeBox(engine, name, parent, r)->AddComponent<engine::UiButton>();
}

// Counts what a button raised, as "d" / "u" / "c" in order.
struct ButtonLog {
    std::string events;
    engine::SubscriptionBag subs;
    void Watch(engine::UiButton* b) {
        subs += b->OnPointerDown.Subscribe([this] { events += 'd'; });
        subs += b->OnPointerUp.Subscribe([this] { events += 'u'; });
        subs += b->OnClick.Subscribe([this] { events += 'c'; });
    }
};

}  // namespace uitest
