// The physics world's own trigger pass against Box2D's judgement of the same pairs, on every step of a
// seeded battle: every unit kind's weapons, the axe and the sting moved by the game, arrows, bombs, spears
// and spells, walls and a tower, at the slowest and the fastest game speed.
#include <gtest/gtest.h>

#include "battle/content_battle_fixture.h"
#include "economy/economy_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"

namespace {

constexpr int WARRIOR = 0;
constexpr int ARCHER = 1;
constexpr int BLADE = 2;
constexpr int WIZARD = 3;
constexpr int HEALER = 4;
constexpr int GOLD_TANK = 5;
constexpr int GRUNT = 6;
constexpr int BRUTE = 7;
constexpr int AXEMAN = 8;
constexpr int SLINGER = 9;
constexpr int SPEARMAN = 10;
constexpr int GUNNER = 11;
constexpr int HEXER = 12;
constexpr int BOMBER = 13;
constexpr int STINGER = 15;
constexpr int TOWER = 16;
constexpr int BRICK_WALL = 51;

class TriggerPassTest : public battle_test::ContentBattleTest, public ::testing::WithParamInterface<float> {};

TEST_P(TriggerPassTest, FindsExactlyTheOverlapsBox2DFindsOnEveryStepOfABattle) {
    engine::Random::InitState(11);
    StartRun(game::GameType::Default);
    ASSERT_NE(OnField(), nullptr);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*engine);
    world.SetSensorCheck(true);
    Game().EconomyController->SetGameSpeed(GetParam());

    for (float u : {0.25f, 0.75f}) PlaceEnemy(BRICK_WALL, ArenaPoint(u, 0.5f));
    PlaceEnemy(TOWER, ArenaPoint(0.5f, 0.9f));
    const int enemies[] = {GRUNT, BRUTE, AXEMAN, SLINGER, SPEARMAN, GUNNER, HEXER, BOMBER, STINGER, AXEMAN};
    for (int i = 0; i < 10; ++i) PlaceEnemy(enemies[i], ArenaPoint(0.08f + 0.09f * i, i % 2 ? 0.72f : 0.8f));
    game::SpawnController& spawner = *Game().SpawnController;
    for (int kind : {WARRIOR, ARCHER, BLADE, WIZARD, HEALER, GOLD_TANK})
        spawner.SpawnCharacter(true, kind, 2);

    // Twenty seconds of game time: the armies meet, clash, shoot and die.
    const int frames = static_cast<int>(20.0f * 60.0f / GetParam());
    for (int f = 0; f < frames && !HasFailure(); ++f) {
        engine->Step();
        const engine::PhysicsWorld::SensorCheck& check = world.SensorCheckResult();
        ASSERT_EQ(check.MismatchedSteps, 0u) << check.FirstMismatch;
    }
    const engine::PhysicsWorld::SensorCheck& check = world.SensorCheckResult();
    EXPECT_GT(check.Steps, 900u);
    // Not a quiet field: weapons touched enemies and one another, shots hit, for many steps.
    EXPECT_GT(check.Overlaps, 20 * check.Steps / 10);
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, TriggerPassTest, ::testing::Values(1.0f, 6.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Speed" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
