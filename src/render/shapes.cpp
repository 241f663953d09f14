/*
 * Builds convex outlines as plain point lists and cuts them down for partly filled images. The
 * outline functions do not repeat the first point at the end. LinearFill turns its fill edge into
 * a half-plane for ClipConvex, while RadialRim finds its two ends with RayExit and orders the
 * corners between them by ClockAngle. The cuts rely on the shape being convex, and no state is
 * kept between calls.
 */
#include "render/shapes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "render/mesh.h"

namespace render {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr int MIN_SEGMENTS = 12;
constexpr int MAX_SEGMENTS = 160;
constexpr float EDGE_PIXELS = 3.0f;

}  // namespace

int CircleSegments(float pixelRadius) {
    // The negated test also catches NaN, which must not reach the cast to int below.
    if (!(pixelRadius > 0.0f)) return MIN_SEGMENTS;
    // Circumference over edge length: a radius of 20 pixels gives 125.7 / 3 = 41.9, so 42
    // segments.
    const float wanted = 2.0f * PI * pixelRadius / EDGE_PIXELS;
    return std::clamp(static_cast<int>(std::ceil(wanted)), MIN_SEGMENTS, MAX_SEGMENTS);
}

Polygon RectOutline(const engine::Rect& r) {
    return {{r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}};
}

Polygon EllipseOutline(engine::Vec2 c, engine::Vec2 radii, int segments) {
    segments = std::max(segments, 3);
    Polygon out;
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + radii.x * std::cos(t), c.y + radii.y * std::sin(t)});
    }
    return out;
}

Polygon RoundedRectOutline(const engine::Rect& r, float radius, int segmentsPerCorner) {
    // A 100 by 20 rectangle asking for radius 30 gets 10, which turns its short ends into half
    // circles.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius <= 0.0f || segmentsPerCorner < 1) return RectOutline(r);
    const engine::Vec2 centers[4] = {{r.x + r.width - radius, r.y + radius},
                                     {r.x + r.width - radius, r.y + r.height - radius},
                                     {r.x + radius, r.y + r.height - radius},
                                     {r.x + radius, r.y + radius}};
    Polygon out;
    out.reserve(static_cast<std::size_t>(4 * (segmentsPerCorner + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 (bottom right) sweeps from straight down to straight right, and so on around.
        const float start = -0.5f * PI + 0.5f * PI * static_cast<float>(corner);
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float t = start + 0.5f * PI * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
            const engine::Vec2 p{centers[corner].x + radius * std::cos(t),
                                 centers[corner].y + radius * std::sin(t)};
            // Where two corners meet on a pill's straight-less side the points coincide; keep one.
            if (!out.empty() && engine::Vec2::Distance(out.back(), p) < 1e-4f) continue;
            out.push_back(p);
        }
    }
    // The loop compares neighbours only, so the pair that closes the outline is checked here.
    if (out.size() > 1 && engine::Vec2::Distance(out.front(), out.back()) < 1e-4f) out.pop_back();
    return out;
}

Polygon ClipConvex(std::span<const engine::Vec2> poly, engine::Vec2 point, engine::Vec2 normal) {
    Polygon out;
    const std::size_t n = poly.size();
    if (n == 0) return out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2 a = poly[i], b = poly[(i + 1) % n];
        const float da = engine::Vec2::Dot(a - point, normal);
        const float db = engine::Vec2::Dot(b - point, normal);
        if (da >= 0.0f) out.push_back(a);
        // The signs differ here, so da - db is not zero. With da = 3 and db = -1 the cut lies 3/4
        // of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

Polygon LinearFill(const Polygon& shape, const engine::Rect& rect, engine::FillMethod method, float amount) {
    if (!(amount >= 0.0f)) amount = 0.0f;  // NaN shows nothing
    amount = std::min(amount, 1.0f);
    if (method == engine::FillMethod::None || amount >= 1.0f) return shape;
    if (amount <= 0.0f) return {};
    if (method == engine::FillMethod::Horizontal) {
        // The normal points left, so what lies left of the fill edge stays: x 10, width 200 and
        // amount 0.25 put that edge at 60.
        return ClipConvex(shape, {rect.x + rect.width * amount, 0.0f}, {-1.0f, 0.0f});
    }
    if (method == engine::FillMethod::Vertical) {
        return ClipConvex(shape, {0.0f, rect.y + rect.height * amount}, {0.0f, -1.0f});
    }
    return shape;
}

namespace {

// Clockwise from straight up, 0..2pi.
float ClockAngle(engine::Vec2 d) {
    // Passing x before y measures clockwise from the y axis: (1, 0) gives pi/2, while (-1, 0)
    // gives -pi/2 and is raised to 3pi/2.
    const float a = std::atan2(d.x, d.y);
    return a < 0.0f ? a + 2.0f * PI : a;
}

// Where the ray from `c` at clock angle `angle` leaves the convex polygon.
std::optional<engine::Vec2> RayExit(const Polygon& poly, engine::Vec2 c, float angle) {
    const engine::Vec2 u{std::sin(angle), std::cos(angle)};
    std::optional<engine::Vec2> best;
    float bestT = -1.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const engine::Vec2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        // Solves c + u * t = a + e * s by cross products; a denominator near zero means ray and
        // edge are parallel.
        const float denom = u.x * e.y - u.y * e.x;
        if (std::abs(denom) < 1e-9f) continue;
        const engine::Vec2 w = a - c;
        const float t = (w.x * e.y - w.y * e.x) / denom;
        const float s = (w.x * u.y - w.y * u.x) / denom;
        // The slack on s keeps a ray through a corner from slipping between the two edges that
        // meet there.
        if (s < -1e-5f || s > 1.0f + 1e-5f || t <= 0.0f) continue;
        if (t > bestT) {
            bestT = t;
            best = c + u * t;
        }
    }
    return best;
}

}  // namespace

Polygon RadialRim(const Polygon& shape, engine::Vec2 center, float amount) {
    if (!(amount > 0.0f) || shape.size() < 3) return {};
    const float sweep = 2.0f * PI * std::min(amount, 1.0f);
    const auto first = RayExit(shape, center, 0.0f);
    // A full turn stops just short of straight up, so the rim's two ends stay separate points.
    const auto last = RayExit(shape, center, sweep >= 2.0f * PI ? 2.0f * PI - 1e-4f : sweep);
    if (!first || !last) return {};
    std::vector<std::pair<float, engine::Vec2>> between;
    for (const engine::Vec2& p : shape) {
        const float a = ClockAngle(p - center);
        if (a > 1e-5f && a < sweep - 1e-5f) between.emplace_back(a, p);
    }
    // The outline runs counter-clockwise but the rim clockwise from the top, hence the sort. A
    // quarter of a square seen from its middle gives top middle, top right corner, right middle.
    std::sort(between.begin(), between.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Polygon rim;
    rim.reserve(between.size() + 2);
    rim.push_back(*first);
    for (const auto& [angle, p] : between) rim.push_back(p);
    rim.push_back(*last);
    return rim;
}

float Area(std::span<const engine::Vec2> polygon) {
    return std::abs(SignedArea2(polygon)) * 0.5f;
}

}  // namespace render
