/*
 * Turns simple shapes into triangles appended to a Mesh. Each shape first rejects input it cannot
 * draw, before adding a vertex, then notes where its own vertices begin and builds its indices
 * from there, so many shapes can share one batch. Soft edges come from a second ring of
 * transparent vertices, across which the renderer blends the colour. FillConvex and StrokeClosed
 * get their rings from the same corner offsets, while FillFan works out its own because its rim is
 * open.
 */
#include "render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {
namespace {

// Rounds to nearest, so 0.5 becomes 127.5 and then 128. The range is checked before the cast
// because converting an out-of-range value would not clamp.
std::uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

// Per-vertex offset directions pointing away from the inside, scaled so that the band keeps its width
// at corners (limited, so a sharp corner does not throw a spike).
std::vector<engine::Vec2> OutwardMiters(std::span<const engine::Vec2> poly) {
    const std::size_t n = poly.size();
    // A clockwise outline has a negative area; flipping the normals then keeps them pointing
    // outward for either winding.
    const float sign = SignedArea2(poly) >= 0.0f ? 1.0f : -1.0f;
    std::vector<engine::Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at i = 0.
        const engine::Vec2 prev = poly[(i + n - 1) % n];
        const engine::Vec2 cur = poly[i];
        const engine::Vec2 next = poly[(i + 1) % n];
        const engine::Vec2 e0 = (cur - prev).Normalized();
        const engine::Vec2 e1 = (next - cur).Normalized();
        // The right-hand normal points out of a counter-clockwise polygon.
        const engine::Vec2 n0 = engine::Vec2{e0.y, -e0.x} * sign;
        const engine::Vec2 n1 = engine::Vec2{e1.y, -e1.x} * sign;
        // The mean direction must be lengthened by 1 / cos of half the turn to keep both edges at
        // full distance. At a right angle cosHalf is about 0.707, giving a length of about 1.41.
        // The floor of 0.35 caps the length at about 2.86.
        engine::Vec2 m = (n0 + n1).Normalized();
        const float cosHalf = engine::Vec2::Dot(m, n1);
        // A unit vector has squared length 1, so a value under 0.5 means that the two normals
        // cancelled out. This has to be tested before the scaling.
        if (m.SqrLength() < 0.5f)
            m = n1;  // a fold back: use one side
        else
            m = m * (1.0f / std::max(cosHalf, 0.35f));
        out[i] = m;
    }
    return out;
}

// Needed because Mesh::Tame only limits large values: NaN fails both of its comparisons and would
// pass through into the vertices.
bool AllFinite(std::span<const engine::Vec2> points) {
    return std::all_of(points.begin(), points.end(),
                       [](engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

SDL_Color ToSdl(engine::Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

// Sums the cross product of each point with the next, wrapping at the end. The square (0,0),
// (1,0), (1,1), (0,1) gives 2, twice its area. An empty span gives 0, as the loop with its modulo
// never runs.
float SignedArea2(std::span<const engine::Vec2> p) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const engine::Vec2 a = p[i], b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

void FillConvex(Mesh& mesh, std::span<const engine::Vec2> poly, SDL_Color color, float feather) {
    // A polygon with almost no area is skipped too: it has no dependable winding from which to
    // tell outside from inside.
    if (poly.size() < 3 || color.a == 0 || !AllFinite(poly) || std::abs(SignedArea2(poly)) < 1e-4f) return;
    const int n = static_cast<int>(poly.size());
    const int first = static_cast<int>(mesh.vertices.size());
    if (feather <= 0.0f) {
        for (const engine::Vec2& p : poly) mesh.Add(p, color);
        // Fans out from the first vertex, which stays inside the shape only because it is convex.
        // Four points give (0,1,2) and (0,2,3).
        for (int i = 1; i + 1 < n; ++i) mesh.Triangle(first, first + i, first + i + 1);
        return;
    }
    // Inner ring half a feather inside the outline, outer ring half outside and transparent: the
    // shape keeps its size and the edge blends over `feather` pixels.
    const std::vector<engine::Vec2> miters = OutwardMiters(poly);
    SDL_Color clear = color;
    clear.a = 0;
    // The inner ring takes indices first to first + n - 1 and the outer ring the next n. The
    // triangles below count on this order.
    for (int i = 0; i < n; ++i) mesh.Add(poly[i] - miters[i] * (feather * 0.5f), color);
    for (int i = 0; i < n; ++i) mesh.Add(poly[i] + miters[i] * (feather * 0.5f), clear);
    for (int i = 1; i + 1 < n; ++i) mesh.Triangle(first, first + i, first + i + 1);
    // Each edge becomes a quad of two triangles between the rings, and the modulo joins the last
    // edge to the first point. With n = 4 and i = 3, j is 0 and the offsets are (3,0,4) and
    // (3,4,7).
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        mesh.Triangle(first + i, first + j, first + n + j);
        mesh.Triangle(first + i, first + n + j, first + n + i);
    }
}

// Unlike FillConvex, the solid part reaches the full rim and the feather lies wholly outside it.
// The last rim point is not joined to the first, so a full circle needs its starting point
// repeated at the end.
void FillFan(Mesh& mesh, engine::Vec2 center, std::span<const engine::Vec2> rim, SDL_Color color,
             float feather) {
    const engine::Vec2 c[1] = {center};
    if (rim.size() < 2 || color.a == 0 || !AllFinite(rim) || !AllFinite(c)) return;
    const int n = static_cast<int>(rim.size());
    const int hub = mesh.Add(center, color);
    for (const engine::Vec2& p : rim) mesh.Add(p, color);
    for (int i = 0; i + 1 < n; ++i) mesh.Triangle(hub, hub + 1 + i, hub + 2 + i);
    if (feather <= 0.0f) return;
    // Each rim point moves away from the hub along the mean of its edges' outward normals.
    auto outward = [&](int i) {
        const engine::Vec2 e =
            (rim[static_cast<std::size_t>(i + 1)] - rim[static_cast<std::size_t>(i)]).Normalized();
        engine::Vec2 nrm{e.y, -e.x};
        const engine::Vec2 mid =
            (rim[static_cast<std::size_t>(i)] + rim[static_cast<std::size_t>(i + 1)]) * 0.5f;
        // Turning the normal away from the hub lets the rim run in either direction.
        if (engine::Vec2::Dot(nrm, mid - center) < 0.0f) nrm = -nrm;
        return nrm;
    };
    SDL_Color clear = color;
    clear.a = 0;
    const int outer = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < n; ++i) {
        engine::Vec2 m{};
        // The two end points touch only one edge each, so they use that edge's normal alone. The
        // bounds also keep outward from reading past the rim.
        if (i > 0) m += outward(i - 1);
        if (i + 1 < n) m += outward(i);
        mesh.Add(rim[static_cast<std::size_t>(i)] + m.Normalized() * feather, clear);
    }
    // Stops one short of n without wrapping, which leaves the straight cuts unfeathered.
    for (int i = 0; i + 1 < n; ++i) {
        mesh.Triangle(hub + 1 + i, hub + 2 + i, outer + i + 1);
        mesh.Triangle(hub + 1 + i, outer + i + 1, outer + i);
    }
}

// Both rings carry the full colour, so the band has hard edges. A width of 10 puts 5 pixels on
// each side of the outline. The negated width test also rejects NaN.
void StrokeClosed(Mesh& mesh, std::span<const engine::Vec2> outline, float width, SDL_Color color) {
    if (outline.size() < 2 || color.a == 0 || !(width > 0.0f) || !AllFinite(outline)) return;
    const int n = static_cast<int>(outline.size());
    const std::vector<engine::Vec2> miters = OutwardMiters(outline);
    const int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < n; ++i) mesh.Add(outline[i] - miters[i] * (width * 0.5f), color);
    for (int i = 0; i < n; ++i) mesh.Add(outline[i] + miters[i] * (width * 0.5f), color);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        mesh.Triangle(first + i, first + j, first + n + j);
        mesh.Triangle(first + i, first + n + j, first + n + i);
    }
}

// Builds one quad whose ends are cut square at a and b. From (0,0) to (10,0) with width 2, side is
// (0,1) and the corners are (0,1), (10,1), (10,-1) and (0,-1).
void AddLine(Mesh& mesh, engine::Vec2 a, engine::Vec2 b, float width, SDL_Color color) {
    const engine::Vec2 ends[2] = {a, b};
    if (!AllFinite(ends) || color.a == 0 || !(width > 0.0f)) return;
    const engine::Vec2 dir = (b - a).Normalized();
    // Two equal points give no direction to widen across, so nothing is drawn.
    if (dir.SqrLength() == 0.0f) return;
    const engine::Vec2 side = engine::Vec2{-dir.y, dir.x} * (width * 0.5f);
    const int first = mesh.Add(a + side, color);
    mesh.Add(b + side, color);
    mesh.Add(b - side, color);
    mesh.Add(a - side, color);
    mesh.Triangle(first, first + 1, first + 2);
    mesh.Triangle(first, first + 2, first + 3);
}

}  // namespace render
