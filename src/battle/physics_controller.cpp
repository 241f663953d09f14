#include "battle/physics_controller.h"

#include <cmath>

#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/time.h"

namespace game {
namespace {

// Frame times are floats: without slack, 50 frames worth exactly one step each could leave one short.
constexpr double STEP_SLACK = 1e-6;

}  // namespace

void PhysicsController::Awake() {
    gameSpeedChanged = EconomyController::GameSpeedChanged.Subscribe([this](float speed) {
        // A speed that is not a number would stall the stepping for good.
        if (std::isfinite(speed) && speed >= 0.0f) gameSpeed = speed;
    });
}

void PhysicsController::OnDestroy() {
    gameSpeedChanged.Unsubscribe();
}

void PhysicsController::Update() {
    engine::Engine& engine = Object().Owner();
    const double step = engine::Time::FIXED_DELTA_TIME;
    timer += static_cast<double>(engine::Time::DeltaTime()) * static_cast<double>(gameSpeed);
    while (timer >= step - STEP_SLACK) {
        timer -= step;
        engine.RunFixedUpdates();
        engine::PhysicsWorld::Of(engine).Step(engine::Time::FIXED_DELTA_TIME);
    }
}

}  // namespace game
