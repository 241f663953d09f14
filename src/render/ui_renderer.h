#pragma once

#include <SDL.h>

#include <optional>

#include "engine/math.h"
#include "engine/ui/ui_rect.h"
#include "render/affine.h"
#include "render/mesh.h"
#include "render/palette.h"
#include "render/shapes.h"
#include "render/text_painter.h"

namespace engine {
class Engine;
class GameObject;
class UiCanvas;
class UiImage;
class UiInputField;
class UiScrollView;
class UiSlider;
class UiText;
class UiToggle;
}  // namespace engine

namespace render {

// Draws the UI trees of an engine: every active canvas in draw order, each laid out on its reference
// size and fitted to the window. Reads element properties only; never changes them.
class UiRenderer {
public:
    // How far a held button sinks, and how far its shadow falls, in canvas units.
    static constexpr float PRESS_SINK = 4.0f;
    static constexpr float SHADOW_DROP = 9.0f;
    // The scroll indicator: a thin bar inside the viewport's right (bottom) edge, in canvas units.
    static constexpr float SCROLL_BAR_WIDTH = 8.0f;
    static constexpr float SCROLL_BAR_INSET = 6.0f;
    static constexpr float SCROLL_THUMB_MIN = 48.0f;

    UiRenderer(SDL_Renderer* renderer, TextPainter& text) : renderer_(renderer), text_(text) {}

    void Draw(engine::Engine& engine, engine::Vec2 windowPixels);

private:
    struct Node {
        Affine toPixels;      // canvas units to window pixels, with the visual scale of the ancestors
        Tint tint;            // alpha of the groups, pressed and disabled looks
        engine::Rect rect{};  // the element's layout rectangle (the parent's for objects without one)
        engine::Vec2 canvasSize{};
        std::optional<SDL_Rect> clip;
    };

    void DrawCanvas(engine::UiCanvas& canvas, engine::Vec2 windowPixels);
    void DrawObject(engine::GameObject& object, Node node, bool isRoot);
    // The object's own images, controls and texts, in that order.
    void DrawElement(const engine::GameObject& object, const Node& node, bool isButton);
    void DrawImage(const engine::UiImage& image, const Node& node, bool isButton);
    void DrawText(const engine::UiText& text, const Node& node);
    void DrawSlider(const engine::UiSlider& slider, const Node& node);
    void DrawToggle(const engine::UiToggle& toggle, const Node& node);
    void DrawScrollIndicator(const engine::UiScrollView& view, const Node& node);
    void DrawInputField(const engine::UiInputField& field, const engine::GameObject& object,
                        const Node& node);
    void FillShape(const Polygon& shape, const Node& node, engine::Color color, float featherPixels,
                   engine::Vec2 offset = {});
    void Circle(engine::Vec2 center, float radius, const Node& node, engine::Color color);
    void SetClip(const std::optional<SDL_Rect>& clip);
    void Flush();

    SDL_Renderer* renderer_;
    TextPainter& text_;
    Mesh batch_;
    float unitsToPixels_ = 1.0f;
    std::optional<SDL_Rect> clip_;
};

// Corner radius of a rounded element of this size: soft corners that never swallow a small control.
float CornerRadius(const engine::Rect& rect);
// True when a rectangle covers most of its canvas: a backdrop, drawn plain even when it is a button.
bool IsBackdrop(const engine::Rect& rect, engine::Vec2 canvasSize);

}  // namespace render
