/*
 * Checks how a physics controller turns frame time, scaled by game speed, into whole fixed steps
 * of the physics world. A case raises a speed through a static event, ticks the engine for some
 * frames and compares the growth of the world's step count with the expected number. A recording
 * component on the same object notes that count at each fixed update, which exposes the order of
 * the two. The event outlives an engine, so the tests empty it around their work.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/physics_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace {

// Counts its physics steps and the world's step count it saw, to show the hook runs before the world.
class StepCounter : public engine::Component {
public:
    void FixedUpdate() override {
        worldStepsSeen.push_back(engine::PhysicsWorld::Of(Object().Owner()).StepCount());
    }
    std::vector<std::uint64_t> worldStepsSeen;
};

// Expected steps are frames * frameTime * gameSpeed at 50 steps per second: 60 frames of 1/60 s at
// 1.5 make 1.5 s, so 75.
struct StepCase {
    const char* name;
    float gameSpeed;
    int frames;
    double frameTime;
    std::uint64_t steps;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of
// dumping its bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsControllerTest : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override {
        // Emptied before the controller exists; clearing later would also drop the controller's
        // own subscription.
        game::EconomyController::GameSpeedChanged.Clear();
        engine = std::make_unique<engine::Engine>();
        engine::GameObject* object = engine->CreateObject("PhysicsController");
        physics = object->AddComponent<game::PhysicsController>();
        counter = object->AddComponent<StepCounter>();
        // The first frame runs at time 0.
        engine->Step();
    }
    void TearDown() override {
        engine.reset();
        game::EconomyController::GameSpeedChanged.Clear();
    }
    std::uint64_t WorldSteps() { return engine::PhysicsWorld::Of(*engine).StepCount(); }

    std::unique_ptr<engine::Engine> engine;
    game::PhysicsController* physics = nullptr;
    StepCounter* counter = nullptr;
};

TEST_P(PhysicsControllerTest, StepsAsOftenAsFrameTimeTimesGameSpeedHoldsFixedSteps) {
    const StepCase& c = GetParam();
    game::EconomyController::GameSpeedChanged.Raise(c.gameSpeed);
    EXPECT_EQ(physics->GameSpeed(), c.gameSpeed);
    // Taken after SetUp's first frame, so steps from that frame cannot count.
    const std::uint64_t before = WorldSteps();
    for (int n = 0; n < c.frames; ++n) engine->Tick(c.frameTime);

    EXPECT_EQ(WorldSteps() - before, c.steps);
    // The recorder is not reset after SetUp, so this equality also demands that the first frame
    // ran no fixed update.
    ASSERT_EQ(counter->worldStepsSeen.size(), c.steps);
    for (std::size_t i = 0; i < counter->worldStepsSeen.size(); ++i)
        EXPECT_EQ(counter->worldStepsSeen[i], before + i) << "fixed updates run before the world steps";
    // A remainder of a whole step or more would mean that a step was still owed.
    EXPECT_LT(physics->Timer(), engine::Time::FIXED_DELTA_TIME);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, PhysicsControllerTest,
    ::testing::Values(
        StepCase{"Normal", 1.0f, 60, 1.0 / 60.0, 50}, StepCase{"Advert", 1.5f, 60, 1.0 / 60.0, 75},
        StepCase{"Triple", 3.0f, 60, 1.0 / 60.0, 150}, StepCase{"FastForward", 6.0f, 60, 1.0 / 60.0, 300},
        // Time below a step is carried to the next frame: 0.03 + 0.03 holds three steps.
        StepCase{"CarriesTheRemainder", 1.0f, 2, 0.03, 3}, StepCase{"Stopped", 0.0f, 60, 1.0 / 60.0, 0},
        // No cap on steps per frame: one long frame runs all its steps.
        StepCase{"LongFrame", 6.0f, 1, 0.5, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsControllerSpeed, StartsAtNormalSpeedAndIgnoresASpeedThatIsNotANumber) {
    game::EconomyController::GameSpeedChanged.Clear();
    engine::Engine engine;
    auto* physics = engine.CreateObject("PhysicsController")->AddComponent<game::PhysicsController>();
    EXPECT_EQ(physics->GameSpeed(), 1.0f);
    // NaN never equals itself, so the comparison below would fail if it had been stored.
    game::EconomyController::GameSpeedChanged.Raise(std::numeric_limits<float>::quiet_NaN());
    game::EconomyController::GameSpeedChanged.Raise(-2.0f);
    EXPECT_EQ(physics->GameSpeed(), 1.0f);
    game::EconomyController::GameSpeedChanged.Clear();
}

}  // namespace
