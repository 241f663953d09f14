// The battle camera: fitting the playable area into the strip between the top bar and the bottom menu on
// phones and tablets, the area's reference points and edges, the walls that keep fast units in, the debug
// panel, re-fitting when a shape setting changes, the fall-backs for missing panels and unusable screens,
// and the zoom animation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_camera.h"
#include "battle/camera_controller.h"
#include "battle/zoom_over_time.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/world_draw_list.h"

namespace {

using engine::Vec2;
using game::CameraController;

// The area's fixed height of 8.5 world units. Its width is this times the aspect, so a square area
// is 8.5 wide too.
constexpr float AREA = CameraController::PLAY_AREA_HEIGHT;
// Every ordered comparison with it is false, so a range check written the wrong way round would
// let it through.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Where the free strip lies: the bottom menu covers [0, MenuTop] of the screen's height, the top bar
// [BarBottom, 1]; a negative value leaves that panel out.
struct Screen {
    // With the defaults the free strip runs from 0.2 to 0.9 of 1920 pixels, which is 1344 pixels
    // high.
    int Width = 1080;
    int Height = 1920;
    float MenuTop = 0.2f;
    float BarBottom = 0.9f;
};

// A canvas with the two panels spanning the screen's width and the battle camera with its walls, laid out
// by the first frame. Everything said in the log is kept.
class CameraLayout : public ::testing::Test {
protected:
    // The screen's size is static and would otherwise carry over into the next test.
    void TearDown() override { engine::Screen::Reset(); }

    // Brings up the whole layout in the order it depends on: screen size, canvas, panels, camera,
    // controller, walls, then one frame. A panel left out keeps its old pointer, so a caller that
    // rebuilds without one must null it first.
    void Build(const Screen& screen, const std::function<void(CameraController&)>& configure = {}) {
        this->screen = screen;
        engine::Screen::Reset(screen.Width, screen.Height);
        engine::GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::UiCanvas>();
        if (screen.MenuTop >= 0.0f) bottomMenu = Panel("BottomMenu", canvas, 0.0f, screen.MenuTop);
        if (screen.BarBottom >= 0.0f) topBar = Panel("TopBar", canvas, screen.BarBottom, 1.0f);

        engine::GameObject* cameraObject = engine.CreateObject("Main Camera");
        // The size is given before the controller exists, because ZoomChangeRatio is checked
        // against this starting size.
        camera = cameraObject->AddComponentWith<game::BattleCamera>(
            [](game::BattleCamera& c) { c.OrthographicSize = AUTHORED_SIZE; });
        // The panels are assigned before configure runs, so a test can still alter them ahead of
        // the first layout.
        controller = cameraObject->AddComponentWith<CameraController>([&](CameraController& c) {
            c.BottomMenuRectTransform = bottomMenu;
            c.TopBarRectTransform = topBar;
            if (configure) configure(c);
        });
        controller->CreateWalls();
        engine.Step();
    }

    // With a zero SizeDelta the rectangle fills its anchors exactly, so from and to are fractions
    // of the canvas height whatever the screen's size.
    engine::UiRect* Panel(const char* name, engine::GameObject* parent, float from, float to) {
        return engine.CreateObject(name, parent)->AddComponentWith<engine::UiRect>([&](engine::UiRect& r) {
            r.AnchorMin = {0.0f, from};
            r.AnchorMax = {1.0f, to};
            r.SizeDelta = {};
        });
    }

    // Where a world point shows on screen (0..1, origin bottom-left), worked out from what the camera
    // handed to the window and the screen's own shape.
    Vec2 OnScreen(Vec2 world) {
        const engine::WorldCamera& view = engine.Service<engine::WorldDrawList>().Camera;
        // Both sides are cast first, since integer division would turn 1080 / 1920 into 0.
        const float aspect = static_cast<float>(screen.Width) / static_cast<float>(screen.Height);
        // The camera's centre maps to 0.5, and a point half a ViewHeight above it maps to 1, the
        // top of the screen. Horizontally the view is ViewHeight times the aspect wide.
        return {0.5f + (world.x - view.Center.x) / (view.ViewHeight * aspect),
                0.5f + (world.y - view.Center.y) / view.ViewHeight};
    }

    // These four edges are read from three of the controller's corners and follow each new layout,
    // so a test that needs an earlier value must copy it.
    float Left() const { return controller->BottomLeftWorldPosition.x; }
    float Right() const { return controller->BottomRightWorldPosition.x; }
    float Bottom() const { return controller->BottomLeftWorldPosition.y; }
    float Top() const { return controller->TopLeftWorldPosition.y; }
    Vec2 Middle() const { return {(Left() + Right()) / 2.0f, (Bottom() + Top()) / 2.0f}; }

    // The area is 8.5 high and as wide as its shape says, with every number usable.
    void ExpectSaneArea(float aspect) {
        // All four corners are checked for finite numbers, because the edge helpers below never
        // read the top-right one.
        for (Vec2 corner : {controller->BottomLeftWorldPosition, controller->BottomRightWorldPosition,
                            controller->TopLeftWorldPosition, controller->TopRightWorldPosition}) {
            EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
        }
        EXPECT_NEAR(Top() - Bottom(), AREA, 1e-4f);
        EXPECT_NEAR(Right() - Left(), AREA * aspect, 1e-4f);
        EXPECT_TRUE(std::isfinite(camera->OrthographicSize) && camera->OrthographicSize > 0.0f);
        EXPECT_TRUE(std::isfinite(camera->Center().y));
    }

    static constexpr float AUTHORED_SIZE = 5.0f;

    // Declared before the engine, so it is made first and destroyed last and can keep messages
    // from the engine's whole life.
    engine::LogCapture log;
    engine::Engine engine;
    Screen screen;
    // These pointers are not owned. The engine destroys the objects, and the tests that rebuild
    // the layout replace the pointers.
    engine::UiRect* bottomMenu = nullptr;
    engine::UiRect* topBar = nullptr;
    game::BattleCamera* camera = nullptr;
    CameraController* controller = nullptr;
};

// ---- Fitting ----

TEST_F(CameraLayout, FitsTheAreaIntoTheFreeStripOnEveryScreenShape) {
    // On the tall phone the padded strip is 0.66 * 2340 = 1544 pixels high and 0.96 * 1080 = 1037
    // wide. A square area is limited by the width. One half as wide as high would need only 772
    // pixels across, so there the height limits.
    const struct Case {
        const char* name;
        Screen screen;
        float padding;
        float aspect;
        bool heightLimited;
    } cases[] = {
        // The strip is much taller than wide: the screen's width limits.
        {"tall phone", {1080, 2340, 0.22f, 0.92f}, 0.02f, 1.0f, false},
        // The same strip is wider than an area half as wide as high.
        {"tall phone, narrow area", {1080, 2340, 0.22f, 0.92f}, 0.02f, 0.5f, true},
        {"landscape tablet", {2048, 1536, 0.15f, 0.9f}, 0.02f, 1.0f, true},
        // A square strip for a square area counts as width-limited.
        {"square", {1000, 1000, 0.0f, 1.0f}, 0.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build makes objects of the same names, so those of the pass before go first. The walls
        // hang under an object of their own and are removed by its name.
        engine.DestroyImmediate(engine.Find("Canvas"));
        engine.DestroyImmediate(engine.Find("Main Camera"));
        engine.DestroyImmediate(engine.Find("PlayAreaWalls"));
        Build(c.screen, [&](CameraController& cc) {
            cc.PaddingViewport = c.padding;
            cc.PlayAreaAspectWH = c.aspect;
        });
        const engine::Rect rect = controller->PlayAreaViewportRect;
        // Padding is taken off at both ends: 0.92 - 0.22 - 2 * 0.02 gives 0.66 on the tall phone.
        const float stripHeight = c.screen.BarBottom - c.screen.MenuTop - 2.0f * c.padding;
        if (c.heightLimited) {
            EXPECT_NEAR(rect.height, stripHeight, 1e-5f);
            EXPECT_LT(rect.width, 1.0f - 2.0f * c.padding);
        } else {
            // Here the width fills the padded screen and the height follows from the shape.
            // Equality with the strip is allowed for the square case, where both limits meet.
            EXPECT_NEAR(rect.width, 1.0f - 2.0f * c.padding, 1e-5f);
            EXPECT_LE(rect.height, stripHeight + 1e-5f);
        }
        // The rectangle has the area's shape on screen, centred across it and within the strip.
        EXPECT_NEAR(rect.width * c.screen.Width / (rect.height * c.screen.Height), c.aspect, 1e-4f);
        EXPECT_NEAR(rect.x + rect.width / 2.0f, 0.5f, 1e-6f);
        // Equal padding above and below cancels out, so the centre is that of the unpadded strip:
        // (0.22 + 0.92) / 2 = 0.57 on the tall phone.
        EXPECT_NEAR(rect.y + rect.height / 2.0f, (c.screen.MenuTop + c.screen.BarBottom) / 2.0f, 1e-6f);

        // The rectangle shows 9.5 world units of height; the 8.5-high area sits inside it with half a unit
        // to spare at top and bottom, as the window draws it.
        EXPECT_NEAR(rect.height * camera->ViewHeight(), 9.5f, 1e-4f);
        EXPECT_NEAR(controller->ZoomChangeRatio, camera->OrthographicSize / AUTHORED_SIZE, 1e-6f);
        ExpectSaneArea(c.aspect);
        // Half a world unit as a share of the screen. The rectangle shows 9.5 units over its
        // height, so a height of 0.443 on the tall phone gives about 0.023.
        const float margin = rect.height * 0.5f / 9.5f;
        EXPECT_NEAR(OnScreen(controller->TopLeftWorldPosition).y, rect.y + rect.height - margin, 1e-5f);
        EXPECT_NEAR(OnScreen(controller->BottomLeftWorldPosition).y, rect.y + margin, 1e-5f);
        // Across, the rectangle shows 9.5 times the aspect while the area is 8.5 times the aspect
        // wide, so the corners lie inside with a little to spare.
        EXPECT_GE(OnScreen(controller->BottomLeftWorldPosition).x, rect.x);
        EXPECT_LE(OnScreen(controller->TopRightWorldPosition).x, rect.x + rect.width);
    }
}

TEST_F(CameraLayout, WiringBeforeTheFirstFrameFitsOnceAndLaterLayoutsRepeatIt) {
    // The game controller's wiring calls Init before the camera's own start: the zoom stays relative to
    // the size the scene gave the camera, and laying out again does not walk the camera away.
    engine::Screen::Reset(1080, 2340);
    // Laid out by hand and not through Build, because Build steps a frame and this test needs Init
    // to come before any frame.
    engine::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::UiCanvas>();
    screen = {1080, 2340, 0.3f, 0.95f};
    bottomMenu = Panel("BottomMenu", canvas, 0.0f, screen.MenuTop);
    topBar = Panel("TopBar", canvas, screen.BarBottom, 1.0f);
    controller =
        engine.CreateObject("Main Camera")->AddComponentWith<CameraController>([&](CameraController& c) {
            c.BottomMenuRectTransform = bottomMenu;
            c.TopBarRectTransform = topBar;
        });
    controller->Init(nullptr);
    camera = controller->Camera.Get();
    ASSERT_NE(camera, nullptr) << "a camera is added where the scene gave none";
    // Kept to be compared exactly later. A layout that started from the result of the one before
    // would drift, even if slightly.
    const Vec2 centre = camera->Center();
    const Vec2 bottomLeft = controller->BottomLeftWorldPosition;
    const float ratio = controller->ZoomChangeRatio;
    // The strip from 0.3 to 0.95 has its middle at 0.625 of the height, not 0.5.
    EXPECT_NE(centre.y, 0.0f) << "the strip is off the screen's middle, so the camera moves";
    // No size is set here, so the added camera's own default has to equal AUTHORED_SIZE for this
    // to hold.
    EXPECT_NEAR(ratio, camera->OrthographicSize / AUTHORED_SIZE, 1e-6f);

    engine.Step();  // the camera's own start lays out again
    // A further layout after the one in the frame. The ratio must still be taken from the starting
    // size, not from the size already zoomed.
    controller->Init(nullptr);
    EXPECT_EQ(camera->Center(), centre);
    EXPECT_EQ(controller->BottomLeftWorldPosition, bottomLeft);
    EXPECT_EQ(controller->ZoomChangeRatio, ratio);
    // What the window receives must match the camera itself, or the picture and the area's world
    // positions would part.
    const engine::WorldCamera& view = engine.Service<engine::WorldDrawList>().Camera;
    EXPECT_EQ(view.Center, camera->Center());
    EXPECT_EQ(view.ViewHeight, camera->ViewHeight());
}

// ---- Reference points and edges ----

TEST_F(CameraLayout, SpawnAndLevelPointsAndTheEdgesOfTheArea) {
    Build({1080, 1920, 0.25f, 0.93f});  // the area ends up away from the world's origin
    // With the area centred on the origin, a point that forgot to add the area's own position
    // would still look right.
    ASSERT_GT(std::fabs(Middle().y), 0.1f);
    const Vec2 spawn = controller->GetSpawnPosition();
    const Vec2 level = controller->GetLevelPosition();
    EXPECT_NEAR(spawn.y - Bottom(), 1.7f, 1e-5f);  // 0.2 of 8.5
    EXPECT_NEAR(Top() - level.y, 0.34f, 1e-5f);    // 0.04 of 8.5
    EXPECT_FLOAT_EQ(spawn.x, Middle().x);
    EXPECT_FLOAT_EQ(level.x, Middle().x);

    // The edges belong to the area, and 0.001 beyond one is already outside. A coordinate that is
    // not a number counts as outside, which a plain "less than left or greater than right" check
    // would miss.
    const struct {
        const char* name;
        float x, y;
        bool outside;
    } points[] = {
        {"on the right edge", Right(), Middle().y, false},
        {"0.001 right of it", Right() + 0.001f, Middle().y, true},
        {"on the left edge", Left(), Middle().y, false},
        {"0.001 left of it", Left() - 0.001f, Middle().y, true},
        {"top-right corner", Right(), Top(), false},
        {"0.001 above the top", Middle().x, Top() + 0.001f, true},
        {"bottom-left corner", Left(), Bottom(), false},
        {"0.001 below the bottom", Middle().x, Bottom() - 0.001f, true},
        {"the spawn point", spawn.x, spawn.y, false},
        {"not a number", NaN, Middle().y, true},
    };
    for (const auto& p : points) EXPECT_EQ(controller->IsOutsidePlayableArea(p.x, p.y), p.outside) << p.name;
}

// ---- Re-fitting ----

TEST_F(CameraLayout, ShapeSettingChangesRefitInTheSameFrameAndTinyOnesDoNot) {
    Build({1080, 1920, 0.2f, 0.9f}, [](CameraController& c) { c.PaddingViewport = 0.02f; });
    const float sizeBefore = camera->OrthographicSize;
    // Held across the change on purpose: the same wall object has to move, not be replaced by a
    // new one.
    engine::GameObject* topWall = controller->TopColliderTransform.Get();
    ASSERT_NE(topWall, nullptr);

    controller->PaddingViewport = 0.1f;
    engine.Step();
    // 1 - 2 * 0.1 = 0.8 of the width is 864 pixels. The strip still offers 0.5 * 1920 = 960, so
    // the width limits.
    EXPECT_NEAR(controller->PlayAreaViewportRect.width, 0.8f, 1e-5f) << "width-limited by the new margin";
    // A smaller rectangle must still show 9.5 units, so the camera has to take in more of the
    // world.
    EXPECT_GT(camera->OrthographicSize, sizeBefore);
    EXPECT_NEAR(controller->ZoomChangeRatio, camera->OrthographicSize / AUTHORED_SIZE, 1e-6f);
    EXPECT_EQ(engine.Service<engine::WorldDrawList>().Camera.ViewHeight, camera->ViewHeight());
    // The wall's centre lies half its thickness beyond the edge, which puts its inner face on the
    // edge itself.
    EXPECT_NEAR(topWall->Position().y, Top() + 1.5f, 1e-5f) << "the walls follow in that frame";
    EXPECT_EQ(controller->DebugPanel()->Position(), Middle());

    // Within the tolerance nothing is laid out again (the poked size would be put back if it were).
    camera->OrthographicSize = 1.0f;
    // Both settings now differ from the old ones by a few of the smallest float steps, so an exact
    // comparison would see a change and lay out again.
    controller->PaddingViewport = 0.1f * (1.0f + 2e-7f);
    controller->PlayAreaAspectWH = 1.0f + 1e-7f;
    engine.Step();
    EXPECT_EQ(camera->OrthographicSize, 1.0f);
    // A real change. The new layout has to replace the poked size of 1, which the height check
    // below would catch.
    controller->PlayAreaAspectWH = 0.9f;
    engine.Step();
    EXPECT_NEAR(controller->PlayAreaViewportRect.height * camera->ViewHeight(), 9.5f, 1e-4f);
    ExpectSaneArea(0.9f);
}

// ---- Fall-backs ----

TEST_F(CameraLayout, MissingPanelsFallBackToTheScreenEdgesWithTheirMessages) {
    // Compared word for word with the log, so a change to the controller's messages has to be made
    // here as well.
    const std::string noMenu = "BottomMenuRectTransform not assigned! Assuming bottom of screen.";
    const std::string noBar = "TopBarRectTransform is required but not assigned! Assuming top of screen.";
    const std::string noCanvas = "RectTransform must be a child of a Canvas.";
    const struct Case {
        const char* name;
        Screen screen;
        // Takes the menu out of the canvas while the controller still points to it, so the panel
        // is assigned but cannot be measured.
        bool menuOutsideCanvas;
        std::vector<std::string> said;
        float stripBottom, stripTop;
    } cases[] = {
        {"no bottom menu", {1080, 1920, -1.0f, 0.9f}, false, {noMenu}, 0.0f, 0.9f},
        {"no top bar", {1080, 1920, 0.2f, -1.0f}, false, {noBar}, 0.2f, 1.0f},
        {"neither", {1080, 1920, -1.0f, -1.0f}, false, {noMenu, noBar}, 0.0f, 1.0f},
        {"bottom menu outside any canvas", {1080, 1920, 0.2f, 0.9f}, true, {noCanvas}, 0.0f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.DestroyImmediate(engine.Find("Canvas"));
        engine.DestroyImmediate(engine.Find("Main Camera"));
        engine.DestroyImmediate(engine.Find("PlayAreaWalls"));
        // Build does not touch the pointer of a panel it leaves out, and the old panels have just
        // been destroyed. Without this the controller would be given a dangling pointer.
        bottomMenu = topBar = nullptr;
        // Cleared after the old objects are destroyed and before the new ones are built, so the
        // list holds this case's messages alone.
        log.Clear();
        Build(c.screen, [&](CameraController& cc) {
            // Runs inside Build after the panels are assigned and before the first layout, so the
            // controller never measures the menu in its proper place.
            if (c.menuOutsideCanvas) cc.BottomMenuRectTransform->Object().SetParent(nullptr);
        });
        std::vector<std::string> said;
        for (const auto& entry : log.Entries()) {
            if (entry.level >= engine::LogLevel::Warning) said.push_back(entry.text);
        }
        // Compares whole lists, so the order counts, and a message said twice fails as much as a
        // missing one.
        EXPECT_EQ(said, c.said);
        const engine::Rect rect = controller->PlayAreaViewportRect;
        // The missing panel's side of the strip falls back to the screen's edge: with no menu it
        // runs from 0 to 0.9 and is centred at 0.45.
        EXPECT_NEAR(rect.y + rect.height / 2.0f, (c.stripBottom + c.stripTop) / 2.0f, 1e-6f);
        ExpectSaneArea(1.0f);
    }
}

TEST_F(CameraLayout, UnusableSettingsAndScreensKeepASaneArea) {
    const std::string invalid = "Invalid playable area dimensions. Check UI references and padding.";
    const std::string zero = "Playable area viewport height is zero. Cannot set camera size.";
    // A padding of 0.5 leaves 1 - 2 * 0.5 = 0 of the width, and the crossed panels leave 0.3 - 0.8
    // - 0.04 = -0.54 of the height. The very thin strip is still positive, so it draws the second
    // message without the first.
    const struct Case {
        const char* name;
        Screen screen;
        float padding, aspect;
        std::vector<std::string> said;
        // True where no camera size can be worked out and the starting one stays. The unusable
        // screens are fitted as a portrait phone instead and do get a new size.
        bool sizeKept;
    } cases[] = {
        {"no padding", {1080, 1920}, NaN, 1.0f, {invalid, zero}, true},
        {"padding eats the width", {1080, 1920}, 0.5f, 1.0f, {invalid, zero}, true},
        {"panels cross", {1080, 1920, 0.8f, 0.3f}, 0.02f, 1.0f, {invalid, zero}, true},
        {"no aspect", {1080, 1920}, 0.02f, NaN, {invalid, zero}, true},
        {"negative aspect", {1080, 1920}, 0.02f, -1.0f, {invalid, zero}, true},
        {"a strip thinner than a pixel", {1080, 1920, 0.5f, 0.5009f}, 0.0f, 1.0f, {zero}, true},
        {"screen without width",
         {0, 1920},
         0.02f,
         1.0f,
         {"Screen render size 0x1920 is unusable; fitting the battle to a portrait phone."},
         false},
        {"screen without any size",
         {0, 0},
         0.02f,
         1.0f,
         {"Screen render size 0x0 is unusable; fitting the battle to a portrait phone."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel pointers need no clearing here, since each case has both panels and Build sets
        // them again.
        engine.DestroyImmediate(engine.Find("Canvas"));
        engine.DestroyImmediate(engine.Find("Main Camera"));
        engine.DestroyImmediate(engine.Find("PlayAreaWalls"));
        log.Clear();
        Build(c.screen, [&](CameraController& cc) {
            cc.PaddingViewport = c.padding;
            cc.PlayAreaAspectWH = c.aspect;
        });
        engine.RunFrames(3);  // a bad setting is reported once, not every frame
        std::vector<std::string> said;
        for (const auto& entry : log.Entries()) {
            if (entry.level >= engine::LogLevel::Warning) said.push_back(entry.text);
        }
        EXPECT_EQ(said, c.said);
        if (c.sizeKept) {
            EXPECT_EQ(camera->OrthographicSize, AUTHORED_SIZE);
        }
        // An aspect that is not a positive number falls back to 1, a square area.
        ExpectSaneArea(std::isfinite(c.aspect) && c.aspect > 0.0f ? c.aspect : 1.0f);
        // Puts the walls through some physics steps as well, so that boxes made from unusable
        // numbers would be met here and not during a battle.
        for (int i = 0; i < 3; ++i) engine::PhysicsWorld::Of(engine).Step(engine::Time::FIXED_DELTA_TIME);
    }
}

TEST_F(CameraLayout, ABadSettingDuringPlayLeavesTheArenaWhereItWas) {
    Build({1080, 1920, 0.2f, 0.9f});
    // Copies of the last good layout. During play a bad setting must leave this in place, unlike
    // at the start, where there is no earlier layout to keep.
    const Vec2 bottomLeft = controller->BottomLeftWorldPosition;
    const Vec2 topRight = controller->TopRightWorldPosition;
    const Vec2 wall = controller->LeftColliderTransform->Position();
    const float size = camera->OrthographicSize;
    // The second value follows the first with no good one between. A padding of 0.6 would leave 1
    // - 1.2 = -0.2 of the width.
    for (float padding : {NaN, 0.6f}) {
        controller->PaddingViewport = padding;
        engine.Step();
        EXPECT_EQ(controller->BottomLeftWorldPosition, bottomLeft) << padding;
        EXPECT_EQ(controller->TopRightWorldPosition, topRight) << padding;
        EXPECT_EQ(controller->LeftColliderTransform->Position(), wall) << padding;
        EXPECT_EQ(camera->OrthographicSize, size) << padding;
    }
}

// ---- Walls ----

TEST_F(CameraLayout, WallsAreStaticBoxesFramingTheArea) {
    Build({1080, 2340, 0.22f, 0.92f}, [](CameraController& c) {
        c.PlayAreaAspectWH = 0.8f;
        c.ColliderThickness = 2.0f;
    });
    // 8.5 * 0.8 = 6.8. An area that is not square shows up a wall whose width and height are
    // swapped.
    const float width = AREA * 0.8f;
    // A thickness of 2 puts each centre 1 unit outside its edge, so the inner face lies exactly on
    // it. The end walls are as long as the area is wide, the side walls as long as it is high.
    const struct {
        engine::GameObject* wall;
        Vec2 at, size;
    } walls[] = {
        {controller->TopColliderTransform.Get(), {Middle().x, Top() + 1.0f}, {width, 2.0f}},
        {controller->BottomColliderTransform.Get(), {Middle().x, Bottom() - 1.0f}, {width, 2.0f}},
        {controller->RightColliderTransform.Get(), {Right() + 1.0f, Middle().y}, {2.0f, AREA}},
        {controller->LeftColliderTransform.Get(), {Left() - 1.0f, Middle().y}, {2.0f, AREA}},
    };
    for (const auto& w : walls) {
        ASSERT_NE(w.wall, nullptr);
        SCOPED_TRACE(w.wall->Name());
        EXPECT_NEAR(w.wall->Position().x, w.at.x, 1e-5f);
        EXPECT_NEAR(w.wall->Position().y, w.at.y, 1e-5f);
        const auto* box = w.wall->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->Size.x, w.size.x, 1e-5f);
        EXPECT_NEAR(box->Size.y, w.size.y, 1e-5f);
        // A collider with no rigid body does not move when hit, so the balls cannot push a wall
        // outwards.
        EXPECT_EQ(box->AttachedRigidbody(), nullptr);
        EXPECT_EQ(w.wall->Layer(), engine::PhysicsLayer::WALLS);
    }
}

TEST_F(CameraLayout, FastForwardedBallsStayInsideTheWallsForTenMinutes) {
    Build({1080, 2340, 0.22f, 0.92f});
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    constexpr float RADIUS = 0.3f;
    // Fixed steps run in each frame, which is how the fast-forward is played here: the step keeps
    // its length and more of them are run.
    constexpr int GAME_SPEED = 6;
    std::vector<engine::Rigidbody2D*> balls;
    // Twenty balls in five columns and four rows. The last column starts at 0.8 + 4 * 1.7 = 7.6
    // and the last row at 0.8 + 3 * 2.1 = 7.1, both within 8.5. Neighbours are at least 1.7 apart,
    // so balls 0.6 across do not overlap at the start.
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* ball = engine.CreateObject("ball");
        // Both sides, so the balls knock each other about as well as off the walls.
        ball->SetLayer(i % 2 ? engine::PhysicsLayer::HOME_UNITS : engine::PhysicsLayer::AWAY_UNITS);
        ball->SetPosition({Left() + 0.8f + (i % 5) * 1.7f, Bottom() + 0.8f + (i / 5) * 2.1f});
        auto* body =
            ball->AddComponentWith<engine::Rigidbody2D>([](engine::Rigidbody2D& rb) { rb.Bullet = true; });
        // Full bounciness keeps the balls moving, so they go on meeting the walls for the whole
        // run.
        ball->AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) {
            c.Radius = RADIUS;
            c.Bounciness = 1.0f;
        });
        const float speed = 1.5f + (i % 6) * 0.9f;  // 1.5 to 6 units a second
        const float angle = 0.4f + i * 1.37f;
        // The direction has length 1, so the speed stays as computed whatever the angle.
        body->SetVelocity(Vec2{std::cos(angle), std::sin(angle)} * speed);
        balls.push_back(body);
    }

    Vec2 reach{};  // how close the balls came to the side and the end walls
    // Each frame covers GAME_SPEED fixed steps, so this number of frames comes to 600 simulated
    // seconds whatever the step's length.
    const int frames = static_cast<int>(std::lround(600.0 / (GAME_SPEED * engine::Time::FIXED_DELTA_TIME)));
    for (int frame = 0; frame < frames; ++frame) {
        engine.Step();
        for (int step = 0; step < GAME_SPEED; ++step) {
            engine.RunFixedUpdates();
            world.Step(engine::Time::FIXED_DELTA_TIME);
            for (engine::Rigidbody2D* ball : balls) {
                const Vec2 p = ball->Object().Position();
                // Checked after each physics step and not once a frame, so a ball that slips out
                // and comes back within a frame is still caught.
                ASSERT_FALSE(controller->IsOutsidePlayableArea(p.x, p.y)) << "frame " << frame;
                const Vec2 off{std::fabs(p.x - Middle().x), std::fabs(p.y - Middle().y)};
                // A ball touching a wall has its centre 4.25 - 0.3 = 3.95 from the middle. The
                // 0.02 on top allows for the slight overlap of a contact.
                ASSERT_LE(off.x, AREA / 2.0f - RADIUS + 0.02f) << "frame " << frame;
                ASSERT_LE(off.y, AREA / 2.0f - RADIUS + 0.02f) << "frame " << frame;
                reach = {std::max(reach.x, off.x), std::max(reach.y, off.y)};
            }
        }
    }
    // The balls must have come within 0.05 of touching, past 3.9, on both axes. Without this the
    // test would pass even if they never reached a wall.
    EXPECT_GT(reach.x, AREA / 2.0f - RADIUS - 0.05f);
    EXPECT_GT(reach.y, AREA / 2.0f - RADIUS - 0.05f);
}

// ---- Debug panel ----

TEST_F(CameraLayout, DebugPanelCoversTheAreaBehindEverythingWhileSwitchedOn) {
    // The area is 8.5 * 0.75 = 6.375 wide, so width and height cannot be mixed up unseen.
    Build({1080, 1920, 0.2f, 0.9f}, [](CameraController& c) { c.PlayAreaAspectWH = 0.75f; });
    engine::GameObject* panel = controller->DebugPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "DEBUG_PlayableArea");
    // Being a child of the camera, the panel is compared below by its world scale and position,
    // which take the parent into account.
    EXPECT_EQ(panel->Parent(), &camera->Object());
    const auto* look = panel->GetComponent<game::PlayableAreaPanel>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->SortingOrder, -1);
    EXPECT_EQ(look->Color, (engine::Color{0.9529412f, 0.9529412f, 0.9529412f, 1.0f}));
    // A plain texel scaled up to the area.
    EXPECT_EQ(look->Size, (Vec2{1.0f, 1.0f}));
    EXPECT_NEAR(panel->LossyScale().x, AREA * 0.75f, 1e-5f);
    EXPECT_NEAR(panel->LossyScale().y, AREA, 1e-5f);
    EXPECT_EQ(panel->Position(), Middle());

    controller->ShowPlayAreaDebug = false;
    engine.Step();
    // Switching off removes the object itself and does not just hide it, so the pointers taken
    // above must not be used again.
    EXPECT_EQ(controller->DebugPanel(), nullptr);
    EXPECT_EQ(engine.Find("DEBUG_PlayableArea"), nullptr);

    // Back on, with a sprite: the sprite itself is stretched, sliced, to the area.
    controller->PlayableAreaSprite = "PlayAreaFrame";
    controller->ShowPlayAreaDebug = true;
    engine.Step();
    panel = controller->DebugPanel();
    ASSERT_NE(panel, nullptr);
    // Fetched again because the panel is a new object with a new component.
    look = panel->GetComponent<game::PlayableAreaPanel>();
    EXPECT_EQ(look->Sprite, "PlayAreaFrame");
    EXPECT_TRUE(look->Sliced);
    // Size times scale is what is seen, so the check holds however the two share the stretch.
    EXPECT_NEAR(look->Size.x * panel->LossyScale().x, AREA * 0.75f, 1e-5f);
    EXPECT_NEAR(look->Size.y * panel->LossyScale().y, AREA, 1e-5f);
}

// ---- Zoom animation ----

TEST(ZoomOverTime, ScaleGrowsAsAnExponentialAndRestartsEveryTenOverSpeedSeconds) {
    // The exponent is seconds times speed, wrapped at 10. At speed 1, 12 seconds leave 2 and give
    // exp(2); at speed 2, 5 seconds reach 10 and start again at exp(0) = 1.
    const struct {
        double seconds;
        float speed;
        double scale;
    } cases[] = {
        {0.0, 1.0f, 1.0},  {2.5, 1.0f, std::exp(2.5)},  {9.9, 1.0f, std::exp(9.9)},
        {10.0, 1.0f, 1.0}, {12.0, 1.0f, std::exp(2.0)}, {3.0, 2.0f, std::exp(6.0)},
        {5.0, 2.0f, 1.0},  {1.0, 0.5f, std::exp(0.5)},
    };
    for (const auto& c : cases) {
        // The tolerance grows with the value: at exp(9.9), about 19930, it allows 0.2, where a
        // fixed small one would fail on float rounding.
        EXPECT_NEAR(game::ZoomOverTime::ScaleAt(c.seconds, c.speed), c.scale, c.scale * 1e-5)
            << c.seconds << " s at speed " << c.speed;
    }

    // On a material, counted from when the scene (and so the component) came up.
    engine::Engine engine;
    // Lets game time pass first, so a component that counted from the engine's start and not from
    // its own would give a wrong scale.
    engine.RunFrames(30);
    auto material = std::make_shared<game::ShaderMaterial>();
    engine.CreateObject("Backdrop")->AddComponentWith<game::ZoomOverTime>([&](game::ZoomOverTime& z) {
        z.speedFactor = 2.0f;
        // Shared with the component, so the test reads the very value it writes.
        z.Material = material;
    });
    const double start = engine::Time::GameTime();
    engine.Step();
    EXPECT_NEAR(material->GetFloat("_Scale"), std::exp(2.0 * (engine::Time::GameTime() - start)), 1e-4);
    double previous = material->GetFloat("_Scale");
    bool restarted = false;
    // At speed 2 the scale restarts after 10 / 2 = 5 seconds. The small extra makes the loop take
    // one more step if the time lands exactly on 5, so the restart falls inside it.
    while (engine::Time::GameTime() - start < 5.0 + 1e-9) {
        engine.Step();
        const double now = material->GetFloat("_Scale");
        // The exponential only grows, so a fall marks the restart. The bounds of 9.5 and 0.5 in
        // the exponent put the frames on each side within a quarter of a second of it at speed 2.
        if (now < previous) {
            restarted = true;
            EXPECT_GT(previous, std::exp(9.5));
            EXPECT_LT(now, std::exp(0.5));
        }
        previous = now;
    }
    // The bounds above are checked only when a restart is seen, so a scale that never fell would
    // otherwise pass.
    EXPECT_TRUE(restarted);
}

}  // namespace
