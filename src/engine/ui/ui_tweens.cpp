/*
 * Builds tweens that animate UI properties and returns their handles, so the caller can chain
 * settings or put them in a sequence. Each function gives TweenOf a getter, a setter and an end
 * value. TweenOf finds the tween manager through the target's owning engine, wraps both accessors
 * in a liveness check and links the tween to the target. A null target logs a warning and yields
 * an empty handle.
 */
#include "engine/ui/ui_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// One overload for each kind of target, since TweenOf is used with both game objects and
// components.
TweenManager& ManagerOf(const GameObject& o) {
    return o.Owner().Tweens();
}
TweenManager& ManagerOf(const Component& c) {
    return c.Object().Owner().Tweens();
}

// The accessors go through a Handle: the manager only checks links of top-level tweens, so a tween
// appended to a sequence must itself notice that its target is gone.
template <class V, class T, class Get, class Set>
TweenHandle TweenOf(T* target, const char* what, V end, double duration, Get get, Set set) {
    // Must come first, because ManagerOf dereferences the target.
    if (!target) {
        Log::Warning("{}: no target", what);
        return {};
    }
    // The lambdas capture this handle, not the raw pointer, because they can run after the target
    // is gone. The getter then returns a default value and the setter does nothing.
    Handle<T> h(target);
    return ManagerOf(*target)
        .template To<V>([h, get]() -> V { return h ? get(*h.Get()) : V{}; },
                        [h, set](V v) {
                            if (T* t = h.Get()) set(*t, v);
                        },
                        end, duration)
        .SetLink(target);
}

}  // namespace

TweenHandle FadeTo(CanvasGroup* group, float alpha, double duration) {
    return TweenOf<float>(
        group, "FadeTo", alpha, duration, [](CanvasGroup& g) { return g.Alpha; },
        [](CanvasGroup& g, float a) { g.Alpha = a; });
}

TweenHandle FadeTo(UiImage* image, float alpha, double duration) {
    // Only the alpha channel is written, so the image's red, green and blue keep their values.
    return TweenOf<float>(
        image, "FadeTo", alpha, duration, [](UiImage& i) { return i.Color.a; },
        [](UiImage& i, float a) { i.Color.a = a; });
}

TweenHandle FadeTo(UiText* text, float alpha, double duration) {
    return TweenOf<float>(
        text, "FadeTo", alpha, duration, [](UiText& t) { return t.Color.a; },
        [](UiText& t, float a) { t.Color.a = a; });
}

// Animates the whole colour including alpha, so it writes the same field as FadeTo on that image.
TweenHandle ColorTo(UiImage* image, Color color, double duration) {
    return TweenOf<Color>(
        image, "ColorTo", color, duration, [](UiImage& i) { return i.Color; },
        [](UiImage& i, Color c) { i.Color = c; });
}

TweenHandle FillTo(UiImage* image, float fillAmount, double duration) {
    return TweenOf<float>(
        image, "FillTo", fillAmount, duration, [](UiImage& i) { return i.FillAmount; },
        [](UiImage& i, float f) { i.FillAmount = f; });
}

// Reads the laid-out size and writes through SetSize, so `size` is the final size in canvas units
// whatever the anchors are. Each step solves for SizeDelta against the parent's rectangle at that
// moment.
TweenHandle SizeTo(UiRect* rect, Vec2 size, double duration) {
    return TweenOf<Vec2>(
        rect, "SizeTo", size, duration, [](UiRect& r) { return r.Size(); },
        [](UiRect& r, Vec2 s) { r.SetSize(s); });
}

// Changes only the offset from the anchors, so the element still follows its parent while it
// moves.
TweenHandle AnchorPosTo(UiRect* rect, Vec2 anchoredPosition, double duration) {
    return TweenOf<Vec2>(
        rect, "AnchorPosTo", anchoredPosition, duration, [](UiRect& r) { return r.AnchoredPosition; },
        [](UiRect& r, Vec2 p) { r.AnchoredPosition = p; });
}

TweenHandle ScaleTo(GameObject* object, Vec2 scale, double duration) {
    return TweenOf<Vec2>(
        object, "ScaleTo", scale, duration, [](GameObject& o) { return o.LocalScale(); },
        [](GameObject& o, Vec2 s) { o.SetLocalScale(s); });
}

TweenHandle ScaleTo(GameObject* object, float scale, double duration) {
    return ScaleTo(object, Vec2{scale, scale}, duration);
}

// The end point is in world space; LocalMoveTo is the variant relative to the parent.
TweenHandle MoveTo(GameObject* object, Vec2 worldPosition, double duration) {
    return TweenOf<Vec2>(
        object, "MoveTo", worldPosition, duration, [](GameObject& o) { return o.Position(); },
        [](GameObject& o, Vec2 p) { o.SetPosition(p); });
}

TweenHandle LocalMoveTo(GameObject* object, Vec2 localPosition, double duration) {
    return TweenOf<Vec2>(
        object, "LocalMoveTo", localPosition, duration, [](GameObject& o) { return o.LocalPosition(); },
        [](GameObject& o, Vec2 p) { o.SetLocalPosition(p); });
}

TweenHandle PunchScale(GameObject* object, Vec2 punch, double duration, int vibrato, float elasticity) {
    // At least one swing, as zero would make the sine 0 throughout and the punch invisible.
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float back = Clamp01(elasticity);
    // The tween runs a progress value 0..1; the start scale is taken when it starts.
    auto start = std::make_shared<Vec2>();
    // Linear easing keeps t proportional to time, so the swings are evenly spaced. The getter and
    // setter share the start scale through the shared_ptr, because each lambda is copied into the
    // tween separately.
    return TweenOf<float>(
               object, "PunchScale", 1.0f, duration,
               [start](GameObject& o) {
                   *start = o.LocalScale();
                   // Progress starts at 0, whatever the object's scale is.
                   return 0.0f;
               },
               [start, punch, swings, back](GameObject& o, float t) {
                   // Each swing is half a sine wave, outward and backward in turn. With vibrato 2
                   // and elasticity 0.5, t = 0.25 gives a wave of 1 and adds 0.75 of the punch; t
                   // = 0.75 gives -1, halved to -0.5, and takes away 0.125 of it.
                   float wave = std::sin(t * swings * PI);
                   // Elasticity scales only the backward swings: at 0 the scale never passes
                   // behind its start.
                   if (wave < 0.0f) wave *= back;
                   // (1 - t) is exactly 0 at the end, so the scale lands exactly on the start.
                   o.SetLocalScale(*start + punch * (wave * (1.0f - t)));
               })
        .SetEase(Ease::Linear);
}

}  // namespace engine
