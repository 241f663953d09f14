/*
 * Tests the geometry behind drawn shapes, mostly by comparing polygon areas with closed formulas.
 * An outline is made first, may be cut by LinearFill or RadialRim, and is then turned into
 * vertices and indices by FillConvex or FillFan. The outlines use a y axis that points up, so the
 * top has the larger y and counter-clockwise outlines have positive signed area.
 */
#include "render/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/mesh.h"

namespace {

using engine::Vec2;
constexpr float PI = 3.14159265f;

// Adds up the triangles formed by the centre and each pair of neighbouring rim points. The rim is
// open, so no triangle joins the last point to the first. Taking abs makes the result independent
// of the sweep direction, and i + 1 < size keeps an empty rim from underflowing.
float FanArea(Vec2 center, const render::Polygon& rim) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        const Vec2 a = rim[i] - center, b = rim[i + 1] - center;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

TEST(Circle, SegmentsGrowWithTheRadiusWithinBounds) {
    int previous = 0;
    // The radii must stay in ascending order, because each count is compared with the one before.
    for (float r : {0.0f, 1.0f, 5.0f, 20.0f, 60.0f, 200.0f, 5000.0f}) {
        const int n = render::CircleSegments(r);
        EXPECT_GE(n, previous) << r;
        EXPECT_GE(n, 12);
        EXPECT_LE(n, 160);
        previous = n;
    }
    // A 60 px disc has edges of about three pixels: smooth to the eye.
    const int n = render::CircleSegments(60.0f);
    // The circumference is about 377, so this asks for at least 122 segments.
    EXPECT_LE(2.0f * PI * 60.0f / static_cast<float>(n), 3.1f);
    EXPECT_EQ(render::CircleSegments(std::nanf("")), 12);
}

TEST(Circle, FanTrianglesCoverTheDisc) {
    const render::Polygon outline = render::EllipseOutline({10, 20}, {50, 50}, 64);
    ASSERT_EQ(outline.size(), 64u);
    for (const Vec2 p : outline) EXPECT_NEAR(Vec2::Distance(p, {10, 20}), 50.0f, 1e-3f);
    EXPECT_GT(render::SignedArea2(outline), 0.0f);  // counter-clockwise
    // A polygon inscribed in the circle is slightly smaller: 64 corners give about 7841 against
    // 7854, well within the 0.5 % allowed.
    EXPECT_NEAR(render::Area(outline), PI * 2500.0f, PI * 2500.0f * 0.005f);

    render::Mesh mesh;
    render::FillConvex(mesh, outline, {255, 0, 0, 255});
    EXPECT_EQ(mesh.vertices.size(), 64u);
    // A convex polygon of n corners splits into n - 2 triangles, here 62.
    EXPECT_EQ(mesh.indices.size(), 3u * 62u);
    for (int index : mesh.indices) EXPECT_LT(index, 64);

    // A feathered edge adds an outer ring of transparent vertices and two triangles per edge.
    render::Mesh soft;
    render::FillConvex(soft, outline, {255, 0, 0, 255}, 1.0f);
    ASSERT_EQ(soft.vertices.size(), 128u);
    // The 62 inner triangles stay, and the 64 edges add two each for the feather.
    EXPECT_EQ(soft.indices.size(), 3u * (62u + 128u));
    EXPECT_EQ(soft.vertices[0].color.a, 255);
    EXPECT_EQ(soft.vertices[64].color.a, 0);
    // Inner ring half a pixel in, outer half a pixel out: the shape keeps its size.
    const Vec2 inner{soft.vertices[0].position.x, soft.vertices[0].position.y};
    const Vec2 outer{soft.vertices[64].position.x, soft.vertices[64].position.y};
    EXPECT_NEAR(Vec2::Distance(inner, {10, 20}), 49.5f, 0.05f);
    EXPECT_NEAR(Vec2::Distance(outer, {10, 20}), 50.5f, 0.05f);
}

TEST(Mesh, SkipsDegenerateAndNonFiniteShapes) {
    // The first six shapes go into this one mesh, so a single check shows that none of them left a
    // vertex behind.
    render::Mesh mesh;
    render::FillConvex(mesh, render::Polygon{{0, 0}, {1, 1}}, {255, 255, 255, 255});
    render::FillConvex(mesh, render::Polygon{{0, 0}, {1, 1}, {2, 2}}, {255, 255, 255, 255});  // no area
    render::FillConvex(mesh, render::Polygon{{0, 0}, {NAN, 1}, {2, 0}}, {255, 255, 255, 255});
    render::FillConvex(mesh, render::Polygon{{0, 0}, {0, 1}, {1, 0}}, {255, 255, 255, 0});  // transparent
    render::AddLine(mesh, {1, 1}, {1, 1}, 3.0f, {255, 255, 255, 255});
    render::AddLine(mesh, {1, 1}, {INFINITY, 1}, 3.0f, {255, 255, 255, 255});
    EXPECT_TRUE(mesh.Empty());
    // Coordinates far off screen are kept within what the rasteriser can handle.
    render::FillConvex(mesh, render::Polygon{{0, 0}, {1e12f, 0}, {0, 1e12f}}, {255, 255, 255, 255});
    for (const SDL_Vertex& v : mesh.vertices) EXPECT_LE(v.position.x, render::Mesh::LIMIT);
}

TEST(RoundedRect, RoundsCornersAndBecomesAPill) {
    const engine::Rect r{0, 0, 200, 100};
    const render::Polygon rounded = render::RoundedRectOutline(r, 20, 16);
    // The corner squares cover 4 * 400 and the quarter discs in them PI * 400, so rounding removes
    // about 343 and leaves about 19657. The tolerance allows for arcs made of straight pieces.
    EXPECT_NEAR(render::Area(rounded), 200 * 100 - (4 - PI) * 400, 15.0f);
    for (const Vec2 p : rounded) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 200 + 1e-3f);
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, 100 + 1e-3f);
    }
    // A radius beyond half the height makes the ends half circles, with no repeated points.
    const render::Polygon pill = render::RoundedRectOutline(r, 500, 16);
    // The radius is cut to 50, half the height. That leaves a 100x100 middle and two half discs of
    // radius 50, about 17854 in all.
    EXPECT_NEAR(render::Area(pill), 100 * 100 + PI * 2500, 30.0f);
    for (std::size_t i = 0; i < pill.size(); ++i) {
        // The modulo includes the closing edge. Neighbouring arcs meet at the same point on a
        // pill's ends, and that point may appear only once.
        EXPECT_GT(Vec2::Distance(pill[i], pill[(i + 1) % pill.size()]), 1e-3f);
    }
    EXPECT_EQ(render::RoundedRectOutline(r, 0, 8).size(), 4u);
}

TEST(Fill, StraightFillsGrowFromLeftAndBottom) {
    // The rectangle is given as x, y, width and height, so its full area is 5000.
    const engine::Rect r{10, 10, 100, 50};
    const render::Polygon shape = render::RectOutline(r);
    // Amounts are limited to 0..1, so 1.5 fills all 5000 and -1 nothing. NAN also fills nothing,
    // while FillMethod::None ignores its amount and keeps the whole shape.
    struct Case {
        engine::FillMethod method;
        float amount;
        float area;
    };
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0.25f, 1250}, {engine::FillMethod::Vertical, 0.6f, 3000},
        {engine::FillMethod::Horizontal, 1.5f, 5000},  {engine::FillMethod::Vertical, -1.0f, 0},
        {engine::FillMethod::Horizontal, NAN, 0},      {engine::FillMethod::None, 0.1f, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " " + std::to_string(c.amount));
        const render::Polygon part = render::LinearFill(shape, r, c.method, c.amount);
        EXPECT_NEAR(render::Area(part), c.area, 1e-2f);
    }
    // Area alone cannot tell which side was filled, so the edge is checked too. A quarter of the
    // width ends at 10 + 25 = 35, and below half the height also ends at 10 + 25 = 35.
    const render::Polygon left = render::LinearFill(shape, r, engine::FillMethod::Horizontal, 0.25f);
    for (const Vec2 p : left) EXPECT_LE(p.x, 35.0f + 1e-3f);
    const render::Polygon bottom = render::LinearFill(shape, r, engine::FillMethod::Vertical, 0.5f);
    for (const Vec2 p : bottom) EXPECT_LE(p.y, 35.0f + 1e-3f);
}

TEST(Fill, RadialSweepsClockwiseFromTheTop) {
    // Centred on the origin with half side 50, so a point lies on the edge exactly when the larger
    // of |x| and |y| is 50.
    const engine::Rect r{-50, -50, 100, 100};
    const render::Polygon square = render::RectOutline(r);
    for (float amount : {0.1f, 0.25f, 0.5f, 0.7f, 0.99f}) {
        SCOPED_TRACE(amount);
        const render::Polygon rim = render::RadialRim(square, {0, 0}, amount);
        ASSERT_GE(rim.size(), 2u);
        // Straight up first; every rim point on the square's edge.
        EXPECT_NEAR(rim.front().x, 0.0f, 1e-3f);
        EXPECT_NEAR(rim.front().y, 50.0f, 1e-3f);
        for (const Vec2 p : rim) EXPECT_NEAR(std::max(std::abs(p.x), std::abs(p.y)), 50.0f, 1e-2f);
        // Seen from the centre, equal angles do not give equal areas of a square; these do.
        const float expected = amount <= 0.125f  ? 0.5f * 50 * 50 * std::tan(amount * 2 * PI)
                               : amount == 0.25f ? 2500.0f
                               : amount == 0.5f  ? 5000.0f
                                                 : -1.0f;
        // Up to an eighth of a turn the sweep is one right triangle: 0.1 is 36 degrees, giving
        // 1250 * tan(36°), about 908. For 0.7 and 0.99 the -1 means that no area is compared, only
        // the rim points.
        if (expected >= 0.0f) {
            EXPECT_NEAR(FanArea({0, 0}, rim), expected, 1.0f);
        }
    }
    // A quarter ends straight right: the sweep runs clockwise.
    const render::Polygon quarter = render::RadialRim(square, {0, 0}, 0.25f);
    EXPECT_NEAR(quarter.back().x, 50.0f, 1e-3f);
    EXPECT_NEAR(quarter.back().y, 0.0f, 1e-3f);
    // Areas grow with the amount on a circle exactly as the amount.
    const render::Polygon disc = render::EllipseOutline({0, 0}, {40, 40}, 160);
    // On a circle a sector's area is proportional to its angle. The tolerance covers the cut
    // falling between two corners of the 160-sided outline.
    EXPECT_NEAR(FanArea({0, 0}, render::RadialRim(disc, {0, 0}, 0.7f)), 0.7f * render::Area(disc), 2.0f);
    // Nothing to sweep gives an empty rim, not a single point, and NAN counts as nothing.
    EXPECT_TRUE(render::RadialRim(square, {0, 0}, 0.0f).empty());
    EXPECT_TRUE(render::RadialRim(square, {0, 0}, NAN).empty());
    EXPECT_TRUE(render::RadialRim(square, {500, 500}, 0.5f).empty());  // centre outside
}

TEST(Fill, FanFeathersOnlyTheRim) {
    const render::Polygon rim = render::RadialRim(render::EllipseOutline({0, 0}, {40, 40}, 64), {0, 0}, 0.5f);
    render::Mesh mesh;
    render::FillFan(mesh, {0, 0}, rim, {255, 200, 0, 255}, 1.0f);
    const std::size_t n = rim.size();
    // The centre comes first, then n opaque rim vertices, then n transparent ones, which is why
    // the loop below starts at 1 + n.
    ASSERT_EQ(mesh.vertices.size(), 1 + 2 * n);
    // An open rim of n points has n - 1 edges, each with one fan triangle and two feather
    // triangles. The straight sides from the centre get no feather, so they stay sharp.
    EXPECT_EQ(mesh.indices.size(), 3 * ((n - 1) + 2 * (n - 1)));
    for (std::size_t i = 1 + n; i < mesh.vertices.size(); ++i) {
        const Vec2 p{mesh.vertices[i].position.x, mesh.vertices[i].position.y};
        EXPECT_EQ(mesh.vertices[i].color.a, 0);
        // The feather ends a full pixel outside the radius of 40, whereas FillConvex ends it half
        // a pixel out.
        EXPECT_NEAR(p.Length(), 41.0f, 0.1f);
    }
}

}  // namespace
