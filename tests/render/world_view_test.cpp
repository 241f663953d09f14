/*
 * Checks how world coordinates become pixels and back, and how the list of world shapes behaves as
 * an engine service. WorldView::For combines a camera (centre and view height) with a pixel area,
 * and the view it returns converts points both ways. The draw list is tested apart from the view,
 * without any rendering.
 */
#include "render/world_view.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/world_draw_list.h"

namespace {

TEST(WorldView, FitsTheViewHeightIntoTheAreaWithYUp) {
    const render::PixelRect area{100, 0, 540, 960};
    const auto view = render::WorldView::For({{5, -2}, 20}, area);
    // The height alone sets the scale: 960 pixels / 20 units = 48.
    EXPECT_FLOAT_EQ(view.PixelsPerUnit(), 48.0f);
    const engine::Vec2 centre = view.ToPixel({5, -2});
    // The camera's position lands in the middle of the area, offset included: 100 + 540 / 2 = 370.
    EXPECT_FLOAT_EQ(centre.x, 370.0f);
    EXPECT_FLOAT_EQ(centre.y, 480.0f);
    const engine::Vec2 top = view.ToPixel({5, 8});  // half the view height above the camera
    // World y grows upwards and pixel y downwards: 10 units above the camera is 480 - 10 * 48 = 0.
    EXPECT_FLOAT_EQ(top.y, 0.0f);
    const engine::Vec2 right = view.ToPixel({6, -2});
    EXPECT_FLOAT_EQ(right.x, 418.0f);
    const engine::Vec2 back = view.ToWorld(view.ToPixel({-3.5f, 7.25f}));
    EXPECT_NEAR(back.x, -3.5f, 1e-4f);
    EXPECT_NEAR(back.y, 7.25f, 1e-4f);
}

TEST(WorldView, ABrokenCameraStillMapsFinitely) {
    // Dividing by these heights would give infinite, negative, NaN or zero scales; the view falls
    // back to one pixel per unit instead.
    for (float height : {0.0f, -5.0f, std::nanf(""), INFINITY}) {
        const auto view = render::WorldView::For({{0, 0}, height}, {0, 0, 540, 960});
        EXPECT_FLOAT_EQ(view.PixelsPerUnit(), 1.0f) << height;
    }
}

TEST(WorldDrawList, IsAnEngineServiceTheGameFillsAndClears) {
    engine::Engine engine;
    // FindService only looks, while Service below creates the list on first use, so this check has
    // to come first.
    EXPECT_EQ(engine.FindService<engine::WorldDrawList>(), nullptr);  // nothing to draw by default
    auto& list = engine.Service<engine::WorldDrawList>();
    list.AddCircle({0, 0}, 1, {1, 0, 0, 1});
    list.AddLine({0, 0}, {1, 1}, 0.1f, {});
    list.AddPolygon({{0, 0}, {1, 0}, {0, 1}}, {});
    list.AddText({0, 2}, "12", 0.5f, {});
    ASSERT_EQ(list.Primitives().size(), 4u);
    // Primitives keep the order in which they were added, whatever their kind.
    EXPECT_TRUE(std::holds_alternative<engine::WorldCircle>(list.Primitives()[0]));
    EXPECT_TRUE(std::holds_alternative<engine::WorldText>(list.Primitives()[3]));
    EXPECT_EQ(engine.FindService<engine::WorldDrawList>(), &list);
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

}  // namespace
