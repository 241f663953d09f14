/*
 * Maps between canvas units and window pixels, with Fit deriving one scale and one origin that the
 * conversions in both directions share.
 */
#include "render/canvas_viewport.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

// Degenerate sizes (a minimised window, a canvas of zero size) still give a usable, invertible map.
float AtLeastOne(float v) {
    return std::isfinite(v) && v >= 1.0f ? v : 1.0f;
}

}  // namespace

CanvasViewport CanvasViewport::Fit(engine::Vec2 referenceSize, engine::Vec2 windowPixels) {
    CanvasViewport v;
    v.reference_ = {AtLeastOne(referenceSize.x), AtLeastOne(referenceSize.y)};
    v.window_ = {AtLeastOne(windowPixels.x), AtLeastOne(windowPixels.y)};
    // The smaller ratio keeps the whole canvas visible. A 100x200 canvas in a 400x400 window gets
    // min(4, 2) = 2 and covers 200x400 pixels, with its bottom-left corner at pixel (100, 400).
    v.scale_ = std::min(v.window_.x / v.reference_.x, v.window_.y / v.reference_.y);
    const engine::Vec2 used = v.reference_ * v.scale_;
    v.origin_ = {(v.window_.x - used.x) * 0.5f, (v.window_.y + used.y) * 0.5f};
    return v;
}

PixelRect CanvasViewport::Area() const {
    return ToPixels(engine::Rect{0.0f, 0.0f, reference_.x, reference_.y});
}

engine::Vec2 CanvasViewport::CanvasToPixel(engine::Vec2 canvas) const {
    return {origin_.x + canvas.x * scale_, origin_.y - canvas.y * scale_};
}

engine::Vec2 CanvasViewport::PixelToCanvas(engine::Vec2 pixel) const {
    return {(pixel.x - origin_.x) / scale_, (origin_.y - pixel.y) / scale_};
}

Affine CanvasViewport::ToPixels() const {
    return {scale_, 0.0f, 0.0f, -scale_, origin_.x, origin_.y};
}

PixelRect CanvasViewport::ToPixels(const engine::Rect& r) const {
    // The y axis flips, so the rectangle's top edge, y + height in canvas units, gives the pixel
    // rectangle's origin.
    const engine::Vec2 topLeft = CanvasToPixel({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * scale_, r.height * scale_};
}

}  // namespace render
