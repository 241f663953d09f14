/*
 * Walks the object tree of each canvas and turns images, controls and glyphs into triangles
 * collected in one batch mesh, while text goes through the text painter. A Node carries transform,
 * tint, rectangle and clip down the recursion by value, so a change made for one object reaches
 * its subtree but not its siblings. The batch is sent to SDL when the clip changes, when text has
 * to be drawn over it, and at the end of the frame, which keeps the screen order equal to the
 * drawing order. DrawCanvas must set unitsToPixels_ before any element is drawn, because text
 * layout and the input field read it. Canvas y grows upwards, so a negative offset moves things
 * down.
 */
#include "render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "render/canvas_viewport.h"
#include "render/sprite_art.h"

namespace render {
namespace {

// About half a step of an 8-bit channel: 0.002 * 255 = 0.51. Anything at or below it is skipped.
constexpr float INVISIBLE = 0.002f;
constexpr float CARET_BLINK_SECONDS = 0.5f;

// Covers just the groups on this object; DrawObject multiplies the result into the alpha inherited
// from above. Two enabled groups at 0.5 give 0.25, and clamping keeps a value above 1 from undoing
// a parent's fade.
float GroupAlpha(const engine::GameObject& object) {
    float alpha = 1.0f;
    for (const engine::CanvasGroup* g : object.GetComponents<engine::CanvasGroup>()) {
        if (g->Enabled()) alpha *= engine::Clamp01(g->Alpha);
    }
    return alpha;
}

// The pixel rectangle holding a transformed canvas rectangle, for clipping.
SDL_Rect PixelBounds(const engine::Rect& r, const Affine& toPixels) {
    // All four corners are mapped because under rotation any of them can become the outermost one.
    const engine::Vec2 corners[4] = {toPixels.Apply(r.Min()), toPixels.Apply(r.Max()),
                                     toPixels.Apply({r.x, r.y + r.height}),
                                     toPixels.Apply({r.x + r.width, r.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Rounding goes outwards so that partly covered edge pixels stay inside the clip: x from 10.2
    // to 20.1 gives left 10 and width 11.
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    return {left, top, std::max(0, static_cast<int>(std::ceil(x1)) - left),
            std::max(0, static_cast<int>(std::ceil(y1)) - top)};
}

// Rectangles that do not overlap give zero width and height, which DrawObject takes as the sign to
// skip the children.
SDL_Rect IntersectPixels(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

// The search starts at the children, so a text on the object itself does not count; DrawInputField
// tests for that separately.
bool HasChildUiText(const engine::GameObject& object) {
    for (const engine::GameObject* child : object.Children()) {
        if (child->GetComponentInChildren<engine::UiText>(false)) return true;
    }
    return false;
}

}  // namespace

// A 100 x 50 element gets a radius of 11; with a shorter side of 200 the 22 percent would be 44,
// so the cap of 36 applies.
float CornerRadius(const engine::Rect& rect) {
    return std::min(std::min(rect.width, rect.height) * 0.22f, 36.0f);
}

// Compares size alone, not position. On a 1920 x 1080 canvas the rectangle must be at least 1728 x
// 972.
bool IsBackdrop(const engine::Rect& rect, engine::Vec2 canvasSize) {
    return rect.width >= canvasSize.x * 0.9f && rect.height >= canvasSize.y * 0.9f;
}

// The explicit Flush is needed because SetClip returns early when no clip is set, which would
// leave the last shapes in the batch. Dropping the clip afterwards keeps it from leaking into
// whatever is drawn next on this renderer.
void UiRenderer::Draw(engine::Engine& engine, engine::Vec2 windowPixels) {
    for (engine::UiCanvas* canvas : engine::UiCanvas::All(engine)) DrawCanvas(*canvas, windowPixels);
    Flush();
    SetClip(std::nullopt);
}

// The inherited alpha starts at the parent, not at the canvas object, because DrawObject
// multiplies in the canvas object's own groups; starting at the object would count them twice.
void UiRenderer::DrawCanvas(engine::UiCanvas& canvas, engine::Vec2 windowPixels) {
    const CanvasViewport viewport = CanvasViewport::Fit(canvas.ReferenceSize, windowPixels);
    unitsToPixels_ = viewport.Scale();
    Node node;
    node.toPixels = viewport.ToPixels();
    node.rect = canvas.RootRect();
    node.canvasSize = viewport.ReferenceSize();
    // A nested canvas is its own tree but still fades with the groups above it.
    if (const engine::GameObject* parent = canvas.Object().Parent())
        node.tint.alpha = engine::EffectiveAlpha(*parent);
    DrawObject(canvas.Object(), node, true);
}

// Draws the object, then its children over it, then the scroll indicator on top. An early return
// drops the whole subtree, so an inactive or fully faded parent hides everything below it.
void UiRenderer::DrawObject(engine::GameObject& object, Node node, bool isRoot) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    node.tint.alpha *= GroupAlpha(object);
    if (node.tint.alpha <= INVISIBLE) return;

    // Elements need a rectangle to draw in; an object without one only groups its children.
    const auto* rect = isRoot ? nullptr : object.GetComponent<engine::UiRect>();
    // Without a rectangle of its own the object keeps the parent's, which then also serves as the
    // centre for its scale and rotation.
    if (rect) node.rect = rect->WorldRect();
    if (!isRoot) {
        // Scale and rotation are a visual effect about the pivot; children go along with them.
        const engine::Vec2 scale = object.LocalScale();
        const float rotation = object.LocalRotation();
        if (scale != engine::Vec2{1.0f, 1.0f} || rotation != 0.0f) {
            // The pivot is a fraction of the rectangle: 0.5 on one that starts at x = 100 and is
            // 200 wide gives x = 200.
            const engine::Vec2 pivot = rect ? node.rect.Min() + engine::Vec2{node.rect.width * rect->Pivot.x,
                                                                             node.rect.height * rect->Pivot.y}
                                            : node.rect.Center();
            // The local effect is applied first, in canvas units, and the inherited mapping after
            // it, so nested scales multiply.
            node.toPixels = node.toPixels.After(Affine::AboutPoint(pivot, scale, rotation));
        }
    }
    // A determinant near zero means the element has collapsed to a line or a point, as with a
    // scale of 0 on one axis, so neither it nor its children cover any area.
    if (std::abs(node.toPixels.a * node.toPixels.d - node.toPixels.b * node.toPixels.c) < 1e-8f) return;

    const auto* button = object.GetComponent<engine::UiButton>();
    const bool isButton = button && button->Enabled();
    if (isButton) {
        // Only the button's own switch greys it: a popup that locks its panel while it animates
        // should not flash grey.
        if (!button->Interactable) node.tint.disabled = true;
        // The tint and the sink go into node, which the children copy, so a label moves together
        // with the button's face. A disabled button shows no press. A backdrop takes the pressed
        // tint but stays put, since sinking would uncover a strip along its upper edge.
        if (button->IsPressed() && !node.tint.disabled) {
            node.tint.pressed = true;
            if (!IsBackdrop(node.rect, node.canvasSize)) {
                node.toPixels = node.toPixels.After(Affine::Translate({0.0f, -PRESS_SINK}));
            }
        }
    }

    if (rect || isRoot) DrawElement(object, node, isButton);

    // The clip goes into a copy: the scroll view's own images and its indicator keep the outer
    // clip, and just the children are cut to the viewport.
    Node childNode = node;
    if (const auto* view = object.GetComponent<engine::UiScrollView>(); view && view->Enabled()) {
        const SDL_Rect bounds = PixelBounds(node.rect, node.toPixels);
        // Nested views intersect, so an inner list cannot draw outside the outer one. For a
        // rotated view the clip is the upright box around it.
        childNode.clip = node.clip ? IntersectPixels(*node.clip, bounds) : bounds;
        if (childNode.clip->w <= 0 || childNode.clip->h <= 0) return;  // a closed viewport shows nothing
    }
    for (engine::GameObject* child : object.Children()) {
        if (child->GetComponent<engine::UiCanvas>()) continue;  // drawn as a canvas of its own
        DrawObject(*child, childNode, false);
    }
    // Runs after the children so that the content cannot cover the bar.
    if (const auto* view = object.GetComponent<engine::UiScrollView>(); view && view->Enabled()) {
        DrawScrollIndicator(*view, node);
    }
}

void UiRenderer::DrawElement(const engine::GameObject& object, const Node& node, bool isButton) {
    for (const engine::UiImage* image : object.GetComponents<engine::UiImage>()) {
        if (image->Enabled()) DrawImage(*image, node, isButton);
    }
    if (const auto* slider = object.GetComponent<engine::UiSlider>(); slider && slider->Enabled()) {
        // The disabled tint is set on a copy, so texts on the same object, drawn below with node,
        // are not greyed by it.
        Node look = node;
        if (!slider->Interactable) look.tint.disabled = true;
        // The built-in look is for a bare slider; one with children is pictured by those children
        // instead. The toggle below follows the same rule.
        if (object.Children().empty()) DrawSlider(*slider, look);
    }
    if (const auto* toggle = object.GetComponent<engine::UiToggle>(); toggle && toggle->Enabled()) {
        Node look = node;
        if (!toggle->Interactable) look.tint.disabled = true;
        if (object.Children().empty()) DrawToggle(*toggle, look);
    }
    if (const auto* field = object.GetComponent<engine::UiInputField>(); field && field->Enabled()) {
        DrawInputField(*field, object, node);
    }
    for (const engine::UiText* text : object.GetComponents<engine::UiText>()) {
        if (text->Enabled()) DrawText(*text, node);
    }
}

// `shape` and `offset` are in canvas units and are mapped together, while `feather` is in pixels.
// The clip must be set before vertices are added: a change of clip flushes the batch, and shapes
// added earlier would be cut by the wrong rectangle.
void UiRenderer::FillShape(const Polygon& shape, const Node& node, engine::Color color, float feather,
                           engine::Vec2 offset) {
    const SDL_Color sdl = ToSdl(node.tint.Apply(color));
    if (sdl.a == 0) return;
    SetClip(node.clip);
    Polygon px;
    px.reserve(shape.size());
    for (const engine::Vec2& p : shape) px.push_back(node.toPixels.Apply(p + offset));
    FillConvex(batch_, px, sdl, feather);
}

void UiRenderer::Circle(engine::Vec2 center, float radius, const Node& node, engine::Color color) {
    // The segment count follows the radius in pixels, so a circle that is scaled up gets more
    // segments instead of visible corners.
    const int segments = CircleSegments(radius * node.toPixels.MaxScale());
    FillShape(EllipseOutline(center, {radius, radius}, segments), node, color, 1.0f);
}

// Builds an outline in canvas units, lays a shadow under it for a solid button, and then fills it
// whole or in part.
void UiRenderer::DrawImage(const engine::UiImage& image, const Node& node, bool isButton) {
    const engine::Rect& r = node.rect;
    if (image.Color.a * node.tint.alpha <= INVISIBLE || r.width <= 0.0f || r.height <= 0.0f) return;
    // A sprite with a known glyph bypasses shape, shadow and fill amount. Of the image's colour
    // just the alpha is used; the rest comes from the glyph and the tint.
    if (const auto glyph = GlyphForSprite(image.Sprite)) {
        Tint tint = node.tint;
        tint.alpha *= image.Color.a;
        SetClip(node.clip);
        DrawGlyph(batch_, *glyph, r, node.toPixels, tint);
        return;
    }
    const float scale = node.toPixels.MaxScale();
    const bool backdrop = IsBackdrop(r, node.canvasSize);
    Polygon shape;
    bool curved = true;
    switch (image.Shape) {
        case engine::ImageShape::Circle: {
            // A rectangle that is not square gives an ellipse, with segments chosen for its longer
            // radius.
            const engine::Vec2 radii{r.width * 0.5f, r.height * 0.5f};
            shape = EllipseOutline(r.Center(), radii, CircleSegments(std::max(radii.x, radii.y) * scale));
            break;
        }
        case engine::ImageShape::RoundedRectangle:
            shape = RoundedRectOutline(r, CornerRadius(r), 8);
            break;
        case engine::ImageShape::Rectangle:
            // Buttons read as buttons: rounded, unless they are a full-screen backdrop.
            if (isButton && !backdrop) {
                shape = RoundedRectOutline(r, CornerRadius(r), 8);
            } else {
                shape = RectOutline(r);
                // Upright edges can stay hard; once the rectangle is rotated they need the
                // one-pixel feather against stair steps.
                curved = !node.toPixels.IsAxisAligned();
            }
            break;
    }
    const float feather = curved ? 1.0f : 0.0f;
    // Faint or partly filled faces get no shadow, since it would show through them or stick out
    // where the face is missing.
    if (isButton && !backdrop && image.Color.a >= 0.5f && image.FillMethod == engine::FillMethod::None) {
        // A soft shadow under the face; it shortens when the button sinks.
        const float drop = node.tint.pressed ? SHADOW_DROP - PRESS_SINK : SHADOW_DROP;
        engine::Color shadow = palette::SHADOW;
        shadow.a *= image.Color.a;
        Tint shadowTint = node.tint;
        // The shadow fades with the groups but keeps its colour when the button is pressed or
        // disabled.
        shadowTint.pressed = shadowTint.disabled = false;
        const SDL_Color sdl = ToSdl(shadowTint.Apply(shadow));
        SetClip(node.clip);
        Polygon px;
        for (const engine::Vec2& p : shape) px.push_back(node.toPixels.Apply(p + engine::Vec2{0.0f, -drop}));
        // The blur grows with the drop on screen: 9 units at half a pixel per unit give 4.5
        // pixels, and it is never under 2.
        FillConvex(batch_, px, sdl, std::max(2.0f, drop * scale));
    }
    // A sector larger than half a turn is not convex, so it is filled as a fan around the centre
    // instead of through FillConvex.
    if (image.FillMethod == engine::FillMethod::Radial360 && image.FillAmount < 1.0f) {
        const Polygon rim = RadialRim(shape, r.Center(), image.FillAmount);
        const SDL_Color sdl = ToSdl(node.tint.Apply(image.Color));
        SetClip(node.clip);
        Polygon px;
        px.reserve(rim.size());
        for (const engine::Vec2& p : rim) px.push_back(node.toPixels.Apply(p));
        FillFan(batch_, node.toPixels.Apply(r.Center()), px, sdl, feather);
        return;
    }
    FillShape(LinearFill(shape, r, image.FillMethod, image.FillAmount), node, image.Color, feather);
}

void UiRenderer::DrawText(const engine::UiText& text, const Node& node) {
    if (text.Color.a * node.tint.alpha <= INVISIBLE) return;
    // Laid out at the canvas scale, without the element's own; that is added through toPixels when
    // drawing, so an animated scale does not ask for a new layout in each frame.
    const TextLayout& layout = text_.Layout(text, node.rect, unitsToPixels_);
    if (layout.lines.empty()) return;
    SetClip(node.clip);
    text_.Draw(layout, node.rect, text.Alignment, unitsToPixels_, node.toPixels, node.tint.ForText(), batch_,
               text.InlineSprite);
}

void UiRenderer::DrawSlider(const engine::UiSlider& slider, const Node& node) {
    const engine::Rect& r = node.rect;
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // The knob's radius. A 200 x 40 slider gets a radius of 18 and a track 12 high.
    const float knob = std::min(r.height * 0.45f, r.width * 0.25f);
    const float trackHeight = std::max(r.height * 0.3f, 2.0f);
    const engine::Rect track{r.x, r.Center().y - trackHeight * 0.5f, r.width, trackHeight};
    FillShape(RoundedRectOutline(track, trackHeight * 0.5f, 8), node, palette::TRACK, 1.0f);
    const float t = engine::Clamp01(slider.NormalizedValue());
    // The knob's centre stays one radius away from both ends so that it never sticks out: with the
    // 200-wide slider it runs from 18 to 182, and sits at 100 for 0.5.
    const float knobX = r.x + knob + (r.width - 2.0f * knob) * t;
    const engine::Rect filled{r.x, track.y, knobX - r.x, trackHeight};
    if (filled.width > 0.0f)
        FillShape(RoundedRectOutline(filled, trackHeight * 0.5f, 8), node, palette::ACCENT, 1.0f);
    Circle({knobX, r.Center().y - 3.0f}, knob, node, palette::SHADOW);
    Circle({knobX, r.Center().y}, knob, node, palette::KNOB);
}

void UiRenderer::DrawToggle(const engine::UiToggle& toggle, const Node& node) {
    const engine::Rect& r = node.rect;
    // The pill is 1.8 times as wide as it is high, so the height is limited by the width too: 90 x
    // 60 gives a pill of 90 x 50.
    const float h = std::min(r.height, r.width / 1.8f);
    if (h <= 0.0f) return;
    const engine::Rect pill{r.Center().x - h * 0.9f, r.Center().y - h * 0.5f, h * 1.8f, h};
    FillShape(RoundedRectOutline(pill, h * 0.5f, 10), node, toggle.IsOn() ? palette::ACCENT : palette::TRACK,
              1.0f);
    // With a height of 50 the radius is 20 and the centre lies 25 from the pill's end, which
    // leaves a rim of 5.
    const float knob = h * 0.4f;
    const float x = toggle.IsOn() ? pill.x + pill.width - h * 0.5f : pill.x + h * 0.5f;
    Circle({x, pill.Center().y}, knob, node, palette::KNOB);
}

void UiRenderer::DrawScrollIndicator(const engine::UiScrollView& view, const Node& node) {
    const engine::GameObject* content = view.Content.Get();
    const auto* contentRect = content ? content->GetComponent<engine::UiRect>() : nullptr;
    if (!contentRect || !content->ActiveSelf()) return;
    const engine::Rect& r = node.rect;
    const engine::Rect c = contentRect->WorldRect();
    const engine::Vec2 at = view.NormalizedPosition();
    // The thumb is as long, in its track, as the part of the content that shows, and sits where it
    // shows: at the top of the track when the list is at its start.
    auto thumb = [](float track, float viewSize, float contentSize, float towardsEnd) {
        // A track of 388 for a view of 400 over content of 1600 gives a thumb of 97. The lower
        // bound is cut to the track, because std::clamp needs a lower bound no greater than its
        // upper one.
        const float length =
            std::clamp(track * viewSize / contentSize, std::min(SCROLL_THUMB_MIN, track), track);
        return std::pair{(track - length) * engine::Clamp01(towardsEnd), length};
    };
    // The half unit of slack keeps rounding in the layout from showing a bar for content that
    // fits. The test also ensures that thumb divides by a positive content size.
    if (view.Vertical && c.height > r.height + 0.5f && r.height > 0.0f) {
        const float track = r.height - 2.0f * SCROLL_BAR_INSET;
        if (track <= 0.0f) return;
        // A vertical position of 1 is the top of the content, so it is turned round into a
        // distance from the top.
        const auto [fromTop, length] = thumb(track, r.height, c.height, 1.0f - at.y);
        const engine::Rect bar{r.x + r.width - SCROLL_BAR_INSET - SCROLL_BAR_WIDTH,
                               r.y + r.height - SCROLL_BAR_INSET - fromTop - length, SCROLL_BAR_WIDTH,
                               length};
        FillShape(RoundedRectOutline(bar, SCROLL_BAR_WIDTH * 0.5f, 4), node, palette::SCROLL_THUMB, 1.0f);
    }
    if (view.Horizontal && c.width > r.width + 0.5f && r.width > 0.0f) {
        const float track = r.width - 2.0f * SCROLL_BAR_INSET;
        if (track <= 0.0f) return;
        const auto [fromLeft, length] = thumb(track, r.width, c.width, at.x);
        const engine::Rect bar{r.x + SCROLL_BAR_INSET + fromLeft, r.y + SCROLL_BAR_INSET, length,
                               SCROLL_BAR_WIDTH};
        FillShape(RoundedRectOutline(bar, SCROLL_BAR_WIDTH * 0.5f, 4), node, palette::SCROLL_THUMB, 1.0f);
    }
}

void UiRenderer::DrawInputField(const engine::UiInputField& field, const engine::GameObject& object,
                                const Node& node) {
    const engine::Rect& r = node.rect;
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Node look = node;
    if (!field.Interactable) look.tint.disabled = true;
    const float pad = std::min(r.height * 0.25f, 24.0f);
    float caretX = r.x + pad;
    // The field shows its own text unless the game gave it a label.
    if (!HasChildUiText(object) && !object.GetComponent<engine::UiText>()) {
        // A temporary text serves to lay out the typed characters. Rich text is off so that typed
        // markup shows as it was entered.
        engine::UiText label;
        label.Text = field.Text();
        label.FontSize = r.height * 0.5f;
        label.Color = palette::TEXT;
        label.RichText = false;
        label.Alignment = engine::TextAlignment::Left;
        const engine::Rect inner{r.x + pad, r.y, std::max(0.0f, r.width - 2.0f * pad), r.height};
        const TextLayout& layout = text_.Layout(label, inner, unitsToPixels_);
        if (!layout.lines.empty()) {
            SetClip(look.clip);
            text_.Draw(layout, inner, label.Alignment, unitsToPixels_, look.toPixels, look.tint.ForText(),
                       batch_);
            // Line widths are in pixels and the caret is placed in canvas units: 120 pixels at 0.5
            // pixels per unit move it by 240.
            caretX += layout.lines.back().width / unitsToPixels_;
        }
    }
    if (!field.IsFocused()) return;
    Polygon frame = RoundedRectOutline(r, CornerRadius(r), 8);
    Polygon px;
    for (const engine::Vec2& p : frame) px.push_back(look.toPixels.Apply(p));
    SetClip(look.clip);
    // The stroke is drawn in pixels: 4 units wide, but at least 1.5 pixels so that it survives in
    // a small window.
    StrokeClosed(batch_, px, std::max(1.5f, 4.0f * unitsToPixels_), ToSdl(look.tint.Apply(palette::ACCENT)));
    const bool caretOn = std::fmod(engine::Time::RealTime(), 2.0 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    if (caretOn) {
        const float caretHalf = r.height * 0.3f;
        // The caret stops at the right padding when the text is longer than the field.
        const engine::Rect caret{std::min(caretX + 2.0f, r.x + r.width - pad), r.Center().y - caretHalf, 4.0f,
                                 2.0f * caretHalf};
        FillShape(RectOutline(caret), look, palette::ACCENT, 0.0f);
    }
}

void UiRenderer::SetClip(const std::optional<SDL_Rect>& clip) {
    // SDL_Rect has no comparison of its own, hence the test field by field. Equal clips return
    // early, which lets neighbouring elements share one draw call.
    const bool same =
        clip.has_value() == clip_.has_value() &&
        (!clip || (clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w && clip->h == clip_->h));
    if (same) return;
    // The waiting triangles belong to the old clip, so they must go out before it is replaced.
    Flush();
    clip_ = clip;
    SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
}

// Drawn without a texture, so the colours come from the vertices alone. Clearing the batch keeps
// the same triangles from being drawn twice.
void UiRenderer::Flush() {
    if (batch_.Empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                       batch_.indices.data(), static_cast<int>(batch_.indices.size()));
    batch_.Clear();
}

}  // namespace render
