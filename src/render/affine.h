#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace render {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). UI elements compose one per scaled or rotated
// ancestor, so a popup that pulses carries its children with it.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map applied after `first`.
    Affine After(const Affine& first) const {
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    // How much lengths grow at most: picks circle segment counts and line widths.
    float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
    bool IsAxisAligned() const { return std::abs(b) < 1e-6f && std::abs(c) < 1e-6f; }

    static Affine Translate(engine::Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    // Scale, then counter-clockwise rotation, both about `pivot`.
    static Affine AboutPoint(engine::Vec2 pivot, engine::Vec2 scale, float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        Affine m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0.0f, 0.0f};
        const engine::Vec2 moved = m.Apply(pivot);
        m.tx = pivot.x - moved.x;
        m.ty = pivot.y - moved.y;
        return m;
    }
};

}  // namespace render
