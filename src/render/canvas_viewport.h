#pragma once

#include "engine/math.h"
#include "engine/ui/ui_rect.h"
#include "render/affine.h"

namespace render {

// A rectangle in window pixels: origin top-left, y down.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Where a canvas of a given reference size lands in the window: scaled uniformly to fit, centred, with
// bars on the two sides that are left over. Canvas units have y up, pixels y down.
class CanvasViewport {
public:
    static CanvasViewport Fit(engine::Vec2 referenceSize, engine::Vec2 windowPixels);

    float Scale() const { return scale_; }  // pixels per canvas unit
    engine::Vec2 ReferenceSize() const { return reference_; }
    engine::Vec2 WindowSize() const { return window_; }
    // The canvas's own area in the window.
    PixelRect Area() const;

    engine::Vec2 CanvasToPixel(engine::Vec2 canvas) const;
    engine::Vec2 PixelToCanvas(engine::Vec2 pixel) const;
    Affine ToPixels() const;
    // The pixel rectangle covering `canvasRect`.
    PixelRect ToPixels(const engine::Rect& canvasRect) const;

private:
    engine::Vec2 reference_{1.0f, 1.0f};
    engine::Vec2 window_{1.0f, 1.0f};
    engine::Vec2 origin_{};  // pixel position of the canvas's bottom-left corner
    float scale_ = 1.0f;
};

}  // namespace render
