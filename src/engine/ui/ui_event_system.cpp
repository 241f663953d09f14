#include "engine/ui/ui_event_system.h"

#include <optional>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_pointer_handler.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

bool IsRaycastTarget(const GameObject& o) {
    for (const UiImage* image : o.GetComponents<UiImage>()) {
        if (image->Enabled() && image->RaycastTarget) return true;
    }
    for (const UiText* text : o.GetComponents<UiText>()) {
        if (text->Enabled() && text->RaycastTarget) return true;
    }
    return false;
}

bool LetsPressesThrough(const GameObject& o) {
    for (const CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (g->Enabled() && !g->BlocksRaycasts) return true;
    }
    return false;
}

bool IsScrollViewport(const GameObject& o) {
    const auto* view = o.GetComponent<UiScrollView>();
    return view && view->Enabled();
}

// A canvas root is its whole canvas; other elements need a UiRect to be hit.
std::optional<Rect> RectOf(const GameObject& o) {
    if (const auto* canvas = o.GetComponent<UiCanvas>()) return canvas->RootRect();
    if (const auto* rect = o.GetComponent<UiRect>()) return rect->WorldRect();
    return std::nullopt;
}

// Topmost hit in the subtree: children draw above their parent and later siblings above earlier ones,
// so walk them back to front before the object itself.
// With `viewportsCatch` (the wheel), a scroll view's viewport is a target of its own, so the wheel
// works between a list's items.
GameObject* HitTest(GameObject& o, Vec2 p, const std::optional<Rect>& clip, bool viewportsCatch) {
    if (!o.ActiveSelf() || o.IsDestroyed() || LetsPressesThrough(o)) return nullptr;
    const std::optional<Rect> rect = RectOf(o);
    std::optional<Rect> childClip = clip;
    if (const auto* view = o.GetComponent<UiScrollView>(); view && view->Enabled() && rect) {
        childClip = clip ? Intersect(*clip, *rect) : *rect;
    }
    const auto& children = o.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->GetComponent<UiCanvas>()) continue;  // a nested canvas is hit-tested as its own
        if (GameObject* hit = HitTest(**it, p, childClip, viewportsCatch)) return hit;
    }
    if (!rect || !(IsRaycastTarget(o) || (viewportsCatch && IsScrollViewport(o)))) return nullptr;
    if (clip && !clip->Contains(p)) return nullptr;
    return rect->Contains(p) ? &o : nullptr;
}

// The nearest enabled handler on `hit` or its ancestors; with `dragging`, only one that drags.
Component* NearestHandler(GameObject* hit, bool dragging) {
    for (GameObject* o = hit; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            auto* handler = dynamic_cast<UiPointerHandler*>(c.get());
            if (handler && (!dragging || handler->HandlesDrag())) return c.get();
        }
    }
    return nullptr;
}

UiPointerHandler* AsHandler(Component* c) {
    return c && !c->IsDestroyed() ? dynamic_cast<UiPointerHandler*>(c) : nullptr;
}

GameObject* TopmostUnder(Engine& engine, Vec2 canvasPoint, bool viewportsCatch) {
    const auto canvases = UiCanvas::All(engine);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject& root = (*it)->Object();
        // A nested canvas still obeys the groups above it.
        if (root.Parent() && !GroupsBlockRaycasts(*root.Parent())) continue;
        if (GameObject* hit = HitTest(root, canvasPoint, std::nullopt, viewportsCatch)) return hit;
    }
    return nullptr;
}

}  // namespace

GameObject* UiEventSystem::Raycast(Engine& engine, Vec2 canvasPoint) {
    return TopmostUnder(engine, canvasPoint, false);
}

GameObject* UiEventSystem::Pressed() const {
    Component* c = press_.Get();
    return c ? &c->Object() : nullptr;
}

UiInputField* UiEventSystem::Focused() const {
    UiInputField* field = focused_.Get();
    return field && field->IsFocused() ? field : nullptr;
}

void UiEventSystem::PointerDown(Vec2 p) {
    if (down_) PointerUp(lastPoint_);  // the front end lost a release; finish the old press first
    GameObject* hit = Raycast(*engine_, p);
    Component* press = NearestHandler(hit, false);
    press_ = press;
    drag_ = NearestHandler(hit, true);
    pressPoint_ = lastPoint_ = p;
    down_ = true;
    dragging_ = false;
    ReleaseFocusUnless(press);
    if (UiPointerHandler* handler = AsHandler(press)) handler->HandlePointerDown(p);
}

void UiEventSystem::PointerMove(Vec2 p) {
    if (!down_) return;
    Vec2 delta = p - lastPoint_;
    lastPoint_ = p;
    if (!dragging_) {
        if (!drag_ || Vec2::Distance(p, pressPoint_) <= DRAG_THRESHOLD) return;
        dragging_ = true;
        delta = p - pressPoint_;  // the content catches up with the finger
        if (press_.Get() != drag_.Get()) {
            Component* press = press_.Get();
            press_.Reset();
            if (UiPointerHandler* handler = AsHandler(press)) handler->HandlePointerUp(p);
        }
    }
    if (UiPointerHandler* handler = AsHandler(drag_.Get())) handler->HandleDrag(p, delta);
}

void UiEventSystem::PointerUp(Vec2 p) {
    if (!down_) return;
    // Clear the state first: a handler may start another press.
    Component* press = press_.Get();
    const bool dragged = dragging_;
    press_.Reset();
    drag_.Reset();
    down_ = dragging_ = false;
    lastPoint_ = p;
    UiPointerHandler* handler = AsHandler(press);
    if (!handler) return;
    Handle<Component> alive(press);
    handler->HandlePointerUp(p);
    if (dragged || !alive || NearestHandler(Raycast(*engine_, p), false) != press) return;
    handler->HandleClick(p);
    if (auto* field = dynamic_cast<UiInputField*>(press); field && field->IsFocused()) focused_ = field;
}

void UiEventSystem::Scroll(Vec2 p, Vec2 wheel) {
    if (wheel == Vec2{}) return;
    for (GameObject* o = TopmostUnder(*engine_, p, true); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (auto* handler = dynamic_cast<UiPointerHandler*>(c.get());
                handler && handler->HandlesScroll()) {
                handler->HandleScroll(p, wheel);
                return;
            }
        }
    }
}

void UiEventSystem::ReleaseFocusUnless(const Component* keep) {
    UiInputField* field = Focused();
    focused_.Reset();
    if (!field) return;
    if (field == keep) {
        focused_ = field;
        return;
    }
    field->EndEdit();
}

void UiEventSystem::TypeText(std::string_view utf8) {
    if (UiInputField* field = Focused()) field->TypeText(utf8);
}

void UiEventSystem::Backspace() {
    if (UiInputField* field = Focused()) field->Backspace();
}

void UiEventSystem::Submit() {
    UiInputField* field = Focused();
    focused_.Reset();
    if (field) field->EndEdit();
}

}  // namespace engine
