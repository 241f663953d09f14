#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace render {

using Polygon = std::vector<engine::Vec2>;

// Segments for a circle of this radius in pixels: edges of about three pixels, so a circle looks
// round at any size while a tiny dot stays cheap.
int CircleSegments(float pixelRadius);

// Outlines in canvas or world units (y up), counter-clockwise, starting at the right.
Polygon RectOutline(const engine::Rect& rect);
Polygon EllipseOutline(engine::Vec2 center, engine::Vec2 radii, int segments);
// Corner radius is limited to half the shorter side, so a short rectangle becomes a pill.
Polygon RoundedRectOutline(const engine::Rect& rect, float radius, int segmentsPerCorner);

// The part of `polygon` where dot(p - point, normal) >= 0. Convex in, convex out.
Polygon ClipConvex(std::span<const engine::Vec2> polygon, engine::Vec2 point, engine::Vec2 normal);

// The visible part of a convex shape drawn in `rect` with a straight fill: Horizontal grows from the
// left, Vertical from the bottom. FillMethod::None or an amount of 1 keeps the whole shape; an amount of 0
// (or NaN) keeps nothing. Radial360 is not straight: see RadialRim.
Polygon LinearFill(const Polygon& shape, const engine::Rect& rect, engine::FillMethod method, float amount);

// A radial fill as seen from `center` (inside the convex shape): the shape's boundary from straight up,
// clockwise through `amount` of a turn. Drawn as a fan from the centre, so the filled part may be more
// than half the shape. Empty for an amount of 0 or a centre outside the shape.
Polygon RadialRim(const Polygon& shape, engine::Vec2 center, float amount);

float Area(std::span<const engine::Vec2> polygon);

}  // namespace render
