/*
 * Checks with worked numbers how window pixels and canvas units turn into each other. A viewport
 * fits a canvas of a given reference size into the window at one scale, and the affine it yields
 * has to agree with its point conversions. PointerToCanvas must give results on the same scheme,
 * but takes the reference size from the engine's canvases. Pixels count y downwards and canvas
 * units upwards, so converting between them flips y.
 */
#include "render/canvas_viewport.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui_canvas.h"
#include "render/affine.h"
#include "render/renderer.h"

namespace {

using engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(CanvasViewport, FitsUniformlyAndCentresWithBars) {
    struct Case {
        const char* name;
        Vec2 window;
        float scale;
        render::PixelRect area;
    };
    // The scale is the smaller of the two window-to-canvas ratios, and the slack on the other axis
    // is halved. For 1920x960 the ratios are about 1.78 and 0.5, so the area is 540 wide and
    // starts at (1920 - 540) / 2 = 690. Counting 0x0 as 1x1 keeps the scale above zero, so
    // converting back stays defined.
    const Case cases[] = {
        {"portrait at half size", {540, 960}, 0.5f, {0, 0, 540, 960}},
        {"landscape: bars left and right", {1920, 960}, 0.5f, {690, 0, 540, 960}},
        {"tall: bars above and below", {540, 1460}, 0.5f, {0, 250, 540, 960}},
        {"huge", {4320, 7680}, 4.0f, {0, 0, 4320, 7680}},
        {"tiny", {9, 16}, 1.0f / 120.0f, {0, 0, 9, 16}},
        {"minimised window counts as one pixel",
         {0, 0},
         1.0f / 1920.0f,
         {0.5f - 1080.0f / 3840.0f, 0, 1080.0f / 1920.0f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto v = render::CanvasViewport::Fit({1080, 1920}, c.window);
        EXPECT_NEAR(v.Scale(), c.scale, 1e-6f);
        const render::PixelRect a = v.Area();
        EXPECT_NEAR(a.x, c.area.x, 1e-3f);
        EXPECT_NEAR(a.y, c.area.y, 1e-3f);
        EXPECT_NEAR(a.width, c.area.width, 1e-3f);
        EXPECT_NEAR(a.height, c.area.height, 1e-3f);
    }
}

TEST(CanvasViewport, ConvertsBetweenPixelsAndCanvasUnitsWithYUp) {
    const auto v = render::CanvasViewport::Fit({1080, 1920}, {1920, 960});
    // The canvas's bottom-left corner is the bottom-left of its area; its top-right the area's top-right.
    ExpectNear(v.CanvasToPixel({0, 0}), {690, 960});
    ExpectNear(v.CanvasToPixel({1080, 1920}), {1230, 0});
    ExpectNear(v.PixelToCanvas({960, 480}), {540, 960});
    // A bar is outside the canvas: negative units, not clamped, so a drag may leave the canvas.
    ExpectNear(v.PixelToCanvas({0, 960}), {-1380, 0});
    // Canvas (3, 7) becomes pixel (691.5, 956.5) and must come back unchanged; the affine has to
    // give that same pixel.
    for (const Vec2 p : {Vec2{3, 7}, Vec2{1079, 1}, Vec2{540.5f, 1919.5f}}) {
        ExpectNear(v.PixelToCanvas(v.CanvasToPixel(p)), p);
        ExpectNear(v.ToPixels().Apply(p), v.CanvasToPixel(p));
    }
    // The rectangle spans canvas y 200 to 600, so its upper edge, not its origin, decides the
    // pixel y.
    const render::PixelRect r = v.ToPixels(engine::Rect{100, 200, 300, 400});
    EXPECT_NEAR(r.x, 690 + 50, 1e-3f);
    EXPECT_NEAR(r.y, 960 - 300, 1e-3f);  // the rectangle's top edge, y down
    EXPECT_NEAR(r.width, 150, 1e-3f);
    EXPECT_NEAR(r.height, 200, 1e-3f);
}

TEST(Affine, ScalesAboutThePivotAndComposesInOrder) {
    const auto pulse = render::Affine::AboutPoint({100, 50}, {2, 2}, 0);
    ExpectNear(pulse.Apply({100, 50}), {100, 50});
    ExpectNear(pulse.Apply({110, 50}), {120, 50});
    const auto turn = render::Affine::AboutPoint({0, 0}, {1, 1}, 90);
    ExpectNear(turn.Apply({1, 0}), {0, 1});
    // Translate after turning differs from turning after translating.
    const auto move = render::Affine::Translate({10, 0});
    // After applies its argument first: (1, 0) turns to (0, 1) and then moves to (10, 1). Swapped,
    // it moves to (11, 0) and then turns to (0, 11).
    ExpectNear(move.After(turn).Apply({1, 0}), {10, 1});
    ExpectNear(turn.After(move).Apply({1, 0}), {0, 11});
    EXPECT_NEAR(pulse.MaxScale(), 2.0f, 1e-6f);
}

TEST(PointerToCanvas, UsesTheTopmostCanvasReferenceSize) {
    engine::Engine engine;
    const Vec2 window{540, 960};
    ExpectNear(render::PointerToCanvas(engine, {270, 480}, window), {540, 960});  // no canvas: the default

    auto* low = engine.CreateObject("Low")->AddComponent<engine::UiCanvas>();
    low->SortingOrder = 5;
    auto* high = engine.CreateObject("High")->AddComponent<engine::UiCanvas>();
    high->ReferenceSize = {540, 960};
    high->SortingOrder = 10;
    ExpectNear(render::PointerToCanvas(engine, {270, 240}, window), {270, 720});
    high->SortingOrder = 0;  // now the low one is on top
    // The order is looked up at each call. The low canvas fits at 0.5, so pixel y 240 is 1920 -
    // 480 = 1440, where the high one gave 960 - 240 = 720.
    ExpectNear(render::PointerToCanvas(engine, {270, 240}, window), {540, 1440});
}

}  // namespace
