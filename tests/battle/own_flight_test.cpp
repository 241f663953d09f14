// The physics world moves bodies without a fixture (the shots) itself instead of leaving each to Box2D
// as an island of its own. It must move them exactly as Box2D does: the same seeded battle is fought with
// the world's own flight and with Box2D's, and every body's pose and velocity must agree to the bit on
// every frame, at the slowest and the fastest game speed.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>
#include <vector>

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
constexpr int GRUNT = 6;
constexpr int SLINGER = 9;
constexpr int SPEARMAN = 10;
constexpr int GUNNER = 11;
constexpr int BOMBER = 13;

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Trace {
    std::vector<std::uint32_t> poses;  // every body's x, y, angle and velocity, frame after frame
    int flyingFrames = 0;              // body-frames of a shapeless body on the move
};

class OwnFlightTest : public battle_test::ContentBattleTest, public ::testing::WithParamInterface<float> {
protected:
    Trace Fight(bool ownFlight) {
        Trace trace;
        engine::Random::InitState(11);
        StartRun(game::GameType::Default);
        if (OnField() == nullptr) return trace;
        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*engine);
        world.SetOwnFlight(ownFlight);
        Game().EconomyController->SetGameSpeed(GetParam());
        const int enemies[] = {GRUNT, SLINGER, SPEARMAN, GUNNER, BOMBER, SLINGER, GUNNER, GRUNT};
        for (int i = 0; i < 8; ++i) PlaceEnemy(enemies[i], ArenaPoint(0.1f + 0.1f * i, i % 2 ? 0.72f : 0.8f));
        for (int kind : {WARRIOR, ARCHER, BLADE, WIZARD, HEALER})
            Game().SpawnController->SpawnCharacter(true, kind, 2);

        const int frames = static_cast<int>(15.0f * 60.0f / GetParam());
        for (int f = 0; f < frames; ++f) {
            engine->Step();
            for (const b2Body* body = world.Native().GetBodyList(); body; body = body->GetNext()) {
                const b2Vec2 p = body->GetPosition();
                const b2Vec2 v = body->GetLinearVelocity();
                for (float value : {p.x, p.y, body->GetAngle(), v.x, v.y, body->GetAngularVelocity()})
                    trace.poses.push_back(Bits(value));
                if (body->GetFixtureList() == nullptr && body->IsEnabled() && (v.x != 0.0f || v.y != 0.0f))
                    ++trace.flyingFrames;
            }
        }
        return trace;
    }
};

TEST_P(OwnFlightTest, ShotsFlyToTheBitAsBox2DWouldFlyThem) {
    const Trace own = Fight(true);
    TearDown();
    SetUp();
    const Trace box2d = Fight(false);
    ASSERT_GT(own.flyingFrames, 1000) << "shots flew";
    EXPECT_EQ(own.flyingFrames, box2d.flyingFrames);
    ASSERT_EQ(own.poses.size(), box2d.poses.size());
    std::size_t first = own.poses.size();
    for (std::size_t i = 0; i < own.poses.size(); ++i) {
        if (own.poses[i] != box2d.poses[i]) {
            first = i;
            break;
        }
    }
    EXPECT_EQ(first, own.poses.size()) << "the first value that differs, of " << own.poses.size();
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, OwnFlightTest, ::testing::Values(1.0f, 6.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Speed" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
