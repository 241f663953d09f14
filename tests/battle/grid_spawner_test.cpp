/*
 * Tests drawing wall squares on a grid of 0.4-unit cells with the pointer. The helpers turn world
 * points into canvas points, queue one pointer event and step the engine once, so each call is one
 * frame of input. The spawner puts its squares under a shared parent object, and the tests read
 * them back from there as whole cell numbers in the order they were placed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "battle/battle_camera.h"
#include "battle/grid_spawner.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/screen.h"

namespace {

using game::GridSpawner;

// A 1080 x 1920 screen and canvas and a camera at the origin showing 10 units of height: 192 canvas
// units per world unit, the world origin at canvas (540, 960).
class GridSpawnerTest : public ::testing::Test {
protected:
    static constexpr float PER_UNIT = 192.0f;

    void SetUp() override {
        // The screen settings are static, so they are reset before and after each test to keep one
        // test's resolution out of the next.
        engine::Screen::Reset();
        engine::InstallInput(engine);
        camera = engine.CreateObject("Main Camera")->AddComponent<game::BattleCamera>();
        squares = engine.CreateObject("Squares");
        spawner = engine.CreateObject("GridSpawner")->AddComponentWith<GridSpawner>([&](GridSpawner& g) {
            g.Camera = camera;
            g.SquareParent = squares;
        });
        // Runs one frame before any pointer event is queued, so the tests start with the objects
        // already in the engine.
        engine.Step();
    }
    void TearDown() override { engine::Screen::Reset(); }

    // World (2, 0) becomes canvas (540 + 2 * 192, 960) = (924, 960).
    static engine::Vec2 Canvas(engine::Vec2 world) {
        return {540.0f + world.x * PER_UNIT, 960.0f + world.y * PER_UNIT};
    }
    void Press(engine::Vec2 world) {
        engine::Input::QueuePointer(engine::PointerEventKind::Down, Canvas(world));
        engine.Step();
    }
    void Move(engine::Vec2 world) {
        engine::Input::QueuePointer(engine::PointerEventKind::Move, Canvas(world));
        engine.Step();
    }
    void Release(engine::Vec2 world) {
        engine::Input::QueuePointer(engine::PointerEventKind::Up, Canvas(world));
        engine.Step();
    }

    // Placed squares as cells of 0.4.
    std::vector<std::pair<int, int>> Cells() const {
        // Positions are divided by the cell size and rounded, so small float errors do not matter:
        // a square at x = 0.8 is cell 2. The children keep their placement order, which the checks
        // on the last cell and on neighbours rely on.
        std::vector<std::pair<int, int>> cells;
        for (const engine::GameObject* square : squares->Children()) {
            const engine::Vec2 p = square->Position();
            cells.emplace_back(static_cast<int>(std::lround(p.x / 0.4f)),
                               static_cast<int>(std::lround(p.y / 0.4f)));
        }
        return cells;
    }

    engine::Engine engine;
    game::BattleCamera* camera = nullptr;
    engine::GameObject* squares = nullptr;
    GridSpawner* spawner = nullptr;
};

// Each axis is rounded on its own: 0.59 / 0.4 = 1.475 gives cell 1, at 0.4, while 0.61 / 0.4 =
// 1.525 gives cell 2, at 0.8. No case lies exactly between two cells.
TEST_F(GridSpawnerTest, SnapsToTheNearestCellCentre) {
    const struct {
        engine::Vec2 world;
        engine::Vec2 snapped;
    } cases[] = {
        {{0.05f, -0.1f}, {0.0f, 0.0f}},
        {{0.59f, 0.21f}, {0.4f, 0.4f}},
        {{0.61f, -0.62f}, {0.8f, -0.8f}},
        {{-1.3f, 2.1f}, {-1.2f, 2.0f}},
    };
    for (const auto& c : cases) {
        const engine::Vec2 s = spawner->Snap(Canvas(c.world));
        EXPECT_NEAR(s.x, c.snapped.x, 1e-5) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.snapped.y, 1e-5) << c.world.x << "," << c.world.y;
    }
}

TEST_F(GridSpawnerTest, PressingPlacesASquareAndAFastDragLeavesNoGaps) {
    Press({0.0f, 0.0f});
    ASSERT_EQ(Cells(), (std::vector<std::pair<int, int>>{{0, 0}}));
    const engine::GameObject* first = squares->Children().front();
    EXPECT_EQ(first->Name(), GridSpawner::SQUARE_NAME);
    EXPECT_EQ(first->Layer(), engine::PhysicsLayer::WALLS);
    ASSERT_NE(first->GetComponent<engine::BoxCollider2D>(), nullptr);
    EXPECT_FLOAT_EQ(first->GetComponent<engine::BoxCollider2D>()->Size.x, 0.4f);

    // Two units in one frame: every cell on the way.
    Move({2.0f, 0.0f});
    // x = 2.0 is cell 5, so a single move has to fill cells 1 to 5 after the pressed cell 0.
    EXPECT_EQ(Cells(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));

    // A steep slant across empty cells: consecutive squares touch, none is placed twice.
    Release({2.0f, 0.0f});
    // This stroke runs from cell (-5, 5) to cell (-1, -4): nine rows down over only four columns.
    Press({-2.0f, 2.0f});
    Move({-0.4f, -1.6f});
    const std::vector<std::pair<int, int>> cells = Cells();
    const std::set<std::pair<int, int>> distinct(cells.begin(), cells.end());
    EXPECT_EQ(distinct.size(), cells.size());
    EXPECT_EQ(cells.back(), std::make_pair(-1, -4));
    // Indices 0 to 5 are the first stroke and 6 is the press that starts the second. Starting at 7
    // compares only squares within the second stroke; the jump from (5, 0) to (-5, 5) is not a
    // gap.
    for (std::size_t i = 7; i < cells.size(); ++i) {
        EXPECT_LE(std::abs(cells[i].first - cells[i - 1].first), 1) << i;
        EXPECT_LE(std::abs(cells[i].second - cells[i - 1].second), 1) << i;
    }
    EXPECT_EQ(spawner->SquareCount(), cells.size());
}

TEST_F(GridSpawnerTest, GoingBackOverFilledCellsAndMovingAfterReleaseAddNothing) {
    Press({0.0f, 0.0f});
    Move({1.2f, 0.0f});
    // x = 1.2 is cell 3, so the stroke holds cells 0 to 3.
    ASSERT_EQ(spawner->SquareCount(), 4u);
    Move({0.0f, 0.0f});
    EXPECT_EQ(spawner->SquareCount(), 4u);
    Release({0.0f, 0.0f});
    EXPECT_FALSE(spawner->IsDragging());
    Move({0.0f, -2.0f});
    EXPECT_EQ(spawner->SquareCount(), 4u);
    // A new press elsewhere starts a new stroke without joining it to the old one.
    Press({0.0f, -2.0f});
    // y = -2.0 is row -5. Joining this press to the old stroke at (0, 0) would also fill rows -1
    // to -4 and give 9 squares instead of 5.
    EXPECT_EQ(Cells().back(), std::make_pair(0, -5));
    EXPECT_EQ(spawner->SquareCount(), 5u);
}

}  // namespace
