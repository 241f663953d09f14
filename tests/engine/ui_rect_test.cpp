/*
 * Checks the layout arithmetic of UiRect, the edge rules of Rect and the listing of canvases.
 * Rectangles are compared in world units with y growing upwards, and the canvas, with its default
 * size of 1080 x 1920, is the root they derive from. The layout tests read WorldRect right after
 * changing fields, without stepping the engine, so they also rely on it being computed from the
 * current values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Rect;
using engine::UiCanvas;
using engine::UiRect;
using engine::Vec2;

// Compares field by field, so a failure names the wrong one, and with float tolerance, since
// anchors and pivots multiply fractions.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST(UiRect, WorldRectFollowsAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    };
    // The parent is (100, 200, 400 x 300).
    const std::vector<Case> cases = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 325, 100, 50}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {260, 305, 100, 50}},
        {"pinned top-right by its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {410, 450, 80, 40}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 380, 260}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 440, 400, 60}},
        {"stretched lower half, pivot ignored for size",
         {0, 0},
         {1, 0.5f},
         {0, 0},
         {5, 5},
         {0, 0},
         {105, 205, 400, 150}},
        {"negative size collapses to nothing",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-50, 10},
         {300, 345, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* canvas = uitest::MakeCanvas(engine);
        GameObject* parent = engine.CreateObject("Parent", canvas);
        uitest::Place(parent, {100, 200, 400, 300});
        auto* rect = engine.CreateObject("Child", parent)->AddComponent<UiRect>();
        rect->AnchorMin = c.anchorMin;
        rect->AnchorMax = c.anchorMax;
        rect->Pivot = c.pivot;
        rect->AnchoredPosition = c.position;
        rect->SizeDelta = c.sizeDelta;
        ExpectRect(rect->WorldRect(), c.expected);
    }
}

TEST(UiRect, StretchedChainFollowsTheCanvasAndSkipsObjectsWithoutRect) {
    Engine engine;
    GameObject* canvas = uitest::MakeCanvas(engine);
    auto* panel = engine.CreateObject("Panel", canvas)->AddComponent<UiRect>();
    panel->StretchToParent(40.0f);
    GameObject* plain = engine.CreateObject("Group", &panel->Object());  // no rect: transparent to layout
    // An offset that would show up in the bar's rectangle if the plain object took part in the
    // layout.
    plain->SetLocalPosition({500, 500});
    auto* bar = engine.CreateObject("Bar", plain)->AddComponent<UiRect>();
    bar->AnchorMin = {0, 0};
    bar->AnchorMax = {1, 0};
    bar->Pivot = {0.5f, 0};
    bar->SizeDelta = {0, 120};

    ExpectRect(panel->WorldRect(), {40, 40, 1000, 1840});
    ExpectRect(bar->WorldRect(), {40, 40, 1000, 120});

    // No Step follows: the bar's new width, 1920 - 2 * 40 = 1840, must be there at once.
    canvas->GetComponent<UiCanvas>()->ReferenceSize = {1920, 1080};
    ExpectRect(bar->WorldRect(), {40, 40, 1840, 120});

    // SetSize accounts for the stretch, so the size comes out as asked whatever the anchors.
    bar->SetSize({600, 80});
    EXPECT_EQ(bar->Size(), Vec2(600, 80));
    // The stretch already gives 1840, so the delta has to be -1240 to leave 600.
    EXPECT_FLOAT_EQ(bar->SizeDelta.x, 600 - 1840);
}

TEST(UiRect, ContainsIsHalfOpenSoNeighboursNeverShareAPoint) {
    const Rect left{0, 0, 100, 100};
    const Rect right{100, 0, 100, 100};
    const Vec2 edge{100, 50};
    // The left and bottom edges belong to a rectangle, the right and top edges do not. x 100 is
    // therefore only in the right one.
    EXPECT_FALSE(left.Contains(edge));
    EXPECT_TRUE(right.Contains(edge));
    EXPECT_TRUE(left.Contains({0, 0}));
    EXPECT_FALSE(left.Contains({50, 100}));
    // With no extent even its own corner is outside.
    EXPECT_FALSE((Rect{10, 10, 0, 0}).Contains({10, 10}));
    EXPECT_EQ(engine::Intersect(left, right).width, 0.0f);
    // x overlaps from 50 to 100 and y from 0 to 20.
    EXPECT_EQ(engine::Intersect({0, 0, 100, 100}, {50, -10, 100, 30}), (Rect{50, 0, 50, 20}));
}

TEST(UiCanvas, AllListsActiveCanvasesOfThatEngineBySortingOrderThenCreation) {
    Engine engine;
    // Hud and Popup share order 5, so creation decides between them; Back comes first although
    // created later than Hud.
    uitest::MakeCanvas(engine, "Hud", 5);
    uitest::MakeCanvas(engine, "Back", 0);
    uitest::MakeCanvas(engine, "Popup", 5);
    GameObject* hidden = uitest::MakeCanvas(engine, "Hidden", 1);
    hidden->SetActive(false);
    GameObject* dying = uitest::MakeCanvas(engine, "Dying", 2);
    // Not stepped yet: a canvas marked for destruction must drop out of the list at once.
    engine.Destroy(dying);

    std::vector<std::string> names;
    for (UiCanvas* c : UiCanvas::All(engine)) names.push_back(c->Object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Hud", "Popup"}));

    {
        // A second engine alive at the same time shows that the lists are kept apart.
        Engine other;
        uitest::MakeCanvas(other, "Other");
        EXPECT_EQ(UiCanvas::All(engine).size(), 3u);
        EXPECT_EQ(UiCanvas::All(other).size(), 1u);
    }
    // The frame carries out the destruction, and the count must not change a second time.
    engine.Step();
    EXPECT_EQ(UiCanvas::All(engine).size(), 3u);
}

}  // namespace
