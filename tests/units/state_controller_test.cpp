/*
 * Drives a StateController through engine frames and reads back, from one shared log, the order in
 * which its states were called. The fixture puts a TestController on a unit with a body and a
 * collider; its CreateStates registers three Recorder states that append to the controller's log,
 * beside the real PauseState and DieState. Tests switch states, let the engine advance, then
 * compare the whole log or count one entry. Frames and physics steps reach a state only after
 * Activate, so tests that expect them call it first. The TurnTowards tests check the turning
 * helpers on plain angles, and the last test turns the fixture's body.
 */
#include "units/state_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/game_statics.h"
#include "units/shared_states.h"
#include "units/state.h"
#include "units/turn_towards.h"

namespace {

using game::AttackState;
using game::Character;
using game::DieState;
using game::PauseState;
using game::State;
using game::StateController;

// Key types for the tests' own roles.
struct First {};
struct Second {};

// Writes every call it gets into a shared log; OnEnter runs inside Enter.
class Recorder : public State {
public:
    Recorder(StateController* controller, Character* character, std::string name,
             std::vector<std::string>* log)
        : State(controller, character), name(std::move(name)), log(log) {}
    // The two entries bracket the callback, so whatever a switch inside OnEnter logs lands between
    // them.
    void Enter() override {
        log->push_back(name + ".Enter");
        if (OnEnter) OnEnter();
        log->push_back(name + ".AfterEnter");
    }
    void Tick() override { log->push_back(name + ".Tick"); }
    void Exit() override { log->push_back(name + ".Exit"); }
    void Update() override { log->push_back(name + ".Update"); }
    void FixedUpdate() override { log->push_back(name + ".FixedUpdate"); }
    void ResetState() override { log->push_back(name + ".Reset"); }

    std::function<void()> OnEnter;

private:
    std::string name;
    // Not owned: points at the controller's log, so the entries of all recorders interleave in
    // call order.
    std::vector<std::string>* log;
};

class TestController : public StateController {
public:
    void CreateStates() override {
        Character* unit = nullptr;  // these states never look at the unit
        // One class goes in under three keys, so the key type and not the state's class tells them
        // apart.
        first = AddState<First, Recorder>(unit, "First", &log);
        second = AddState<Second, Recorder>(unit, "Second", &log);
        // AttackState is only the key here; the state built under it is a Recorder, so no attack
        // code runs.
        attack = AddState<AttackState, Recorder>(unit, "Attack", &log);
        AddState<PauseState>(unit);
        AddState<DieState>(unit);
    }
    std::vector<std::string> log;
    // Null until CreateStates has run; the tests read these after SetUp's second Step.
    Recorder* first = nullptr;
    Recorder* second = nullptr;
    Recorder* attack = nullptr;
};

class StateMachine : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine.Step();  // the first frame, at time 0
        unitObject = engine.CreateObject("unit");
        body = unitObject->AddComponent<engine::Rigidbody2D>();
        unitObject->AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.Radius = 0.25f; });
        controller = unitObject->AddComponent<TestController>();
        engine.Step();  // Start
    }
    void TearDown() override {
        // The tick test ends with the scale at 0, so it is put back to 1 for whatever runs next.
        engine::Time::SetTimeScale(1.0f);
        test::ResetGameStatics();
    }
    // Matches whole entries: "First.Enter" does not count "First.AfterEnter".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(controller->log.begin(), controller->log.end(), entry));
    }

    engine::Engine engine;
    engine::GameObject* unitObject = nullptr;
    engine::Rigidbody2D* body = nullptr;
    TestController* controller = nullptr;
};

TEST_F(StateMachine, SwitchExitsTheOldStateBeforeEnteringTheNew) {
    controller->SetState<First>();
    controller->SetState<AttackState>();
    // The log opens without an Exit, because no state was current at the first switch.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"First.Enter", "First.AfterEnter", "First.Exit",
                                                         "Attack.Enter", "Attack.AfterEnter"}));
    EXPECT_EQ(controller->CurrentState(), controller->attack);
    // The name comes from the key, without its namespace, although the object behind it is a
    // Recorder.
    EXPECT_EQ(controller->StateSerialized, "AttackState");
}

TEST_F(StateMachine, SwitchFromInsideEnterHappensAtOnceAndTheCallerGoesOn) {
    controller->first->OnEnter = [this] { controller->SetState<Second>(); };
    controller->SetState<First>();
    // First is exited before its own Enter has returned. Code that follows a switch inside Enter
    // therefore still runs, but for a state that is no longer current.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"First.Enter", "First.Exit", "Second.Enter",
                                                         "Second.AfterEnter", "First.AfterEnter"}));
    // The nested switch wins: the outer SetState does not put First back once its Enter returns.
    EXPECT_EQ(controller->CurrentState(), controller->second);
    EXPECT_EQ(controller->StateSerialized, "Second");
}

TEST_F(StateMachine, TicksEveryHalfSecondOfGameTime) {
    controller->Activate();
    controller->SetState<First>();
    // Ticks fall at 0.5, 1.0, 1.5 and 2.0; the extra millisecond keeps rounding from losing the
    // fourth.
    engine.Advance(2.0 + 1e-3);
    EXPECT_EQ(Count("First.Tick"), 4);

    // At double game speed the same real time holds twice the ticks; in a pause none.
    engine::Time::SetTimeScale(2.0f);
    engine.Advance(1.0);
    EXPECT_EQ(Count("First.Tick"), 8);
    engine::Time::SetTimeScale(0.0f);
    engine.Advance(1.0);
    EXPECT_EQ(Count("First.Tick"), 8);
}

TEST_F(StateMachine, LongFrameTicksOnceAndKeepsTheRest) {
    controller->Activate();
    controller->SetState<First>();
    // One frame of 1.2 seconds spans two intervals, yet gives one tick and takes off one interval:
    // 1.2 - 0.5 = 0.7 stays on the clock, already enough for the next tick.
    engine.Tick(1.2);
    EXPECT_EQ(Count("First.Tick"), 1);
    EXPECT_NEAR(controller->TimeElapsed(), 0.7f, 1e-5f);
}

TEST_F(StateMachine, WithoutAStateTicksStillCount) {
    controller->Activate();
    engine.Advance(0.3);
    controller->SetState<First>();
    // The 0.3 seconds without a state are kept, so 0.3 + 0.25 = 0.55 passes the half second. If
    // SetState restarted the clock, 0.25 would give no tick.
    engine.Advance(0.25);
    EXPECT_EQ(Count("First.Tick"), 1);
}

TEST_F(StateMachine, InactiveMachineOnlySwitches) {
    controller->SetState<First>();
    engine.Advance(1.0);
    engine.RunFixedUpdates();
    controller->SetState<Second>();
    // Comparing the whole log also proves that no Tick, Update or FixedUpdate got through during
    // that second.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"First.Enter", "First.AfterEnter", "First.Exit",
                                                         "Second.Enter", "Second.AfterEnter"}));
}

TEST_F(StateMachine, ActiveMachineStepsTheCurrentStateEveryFrameAndPhysicsStep) {
    controller->Activate();
    controller->SetState<First>();
    engine.RunFrames(3);
    engine.RunFixedUpdates();
    engine.RunFixedUpdates();
    EXPECT_EQ(Count("First.Update"), 3);
    EXPECT_EQ(Count("First.FixedUpdate"), 2);
    EXPECT_EQ(Count("Second.Update"), 0);
}

TEST_F(StateMachine, DeactivateResetsEveryStateAndKeepsTheCurrentOne) {
    controller->Activate();
    controller->SetState<First>();
    // Reset reaches states that were never entered, and it is no Exit: First stays current but
    // gets no more updates.
    controller->Deactivate();
    EXPECT_EQ(Count("First.Reset"), 1);
    EXPECT_EQ(Count("Second.Reset"), 1);
    EXPECT_EQ(Count("Attack.Reset"), 1);
    EXPECT_EQ(Count("First.Exit"), 0);
    EXPECT_EQ(controller->CurrentState(), controller->first);
    engine.Advance(1.0);
    EXPECT_EQ(Count("First.Update"), 0);
}

TEST_F(StateMachine, PauseHoldsTheBodyAndGivesItsMotionBack) {
    body->SetVelocity({3.0f, -1.0f});
    body->SetAngularVelocity(45.0f);
    controller->SetState<First>();
    // The machine is not activated here: entering alone stops the body, and leaving alone restores
    // its motion.
    controller->SetState<PauseState>();
    EXPECT_EQ(controller->StateSerialized, "PauseState");
    EXPECT_EQ(body->Velocity(), engine::Vec2{});
    EXPECT_EQ(body->AngularVelocity(), 0.0f);

    controller->SetState<First>();
    EXPECT_NEAR(body->Velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, -1.0f, 1e-5f);
    EXPECT_NEAR(body->AngularVelocity(), 45.0f, 1e-3f);
}

TEST_F(StateMachine, DieStateDespawnsASecondAfterEntryUntilReset) {
    controller->Activate();
    controller->SetState<DieState>();
    // The cast holds because CreateStates registered a real DieState under this key.
    auto* die = static_cast<DieState*>(controller->GetState<DieState>());
    engine.Advance(0.9);
    EXPECT_FALSE(die->IsDespawned());
    // 0.9 + 0.6 = 1.5 seconds since entry, past the one second that 0.9 had not reached.
    engine.Advance(0.6);
    EXPECT_TRUE(die->IsDespawned());
    controller->Deactivate();
    EXPECT_FALSE(die->IsDespawned());
}

TEST(TurnTowards, TurnsTheShortWayByAtMostTheLimit) {
    struct Case {
        float current;
        float wanted;
        float limit;
        float expected;
    };
    // From 170 to -170 the short way is 20 degrees upwards, so a limit of 5 gives 175. In the last
    // case the gap of 0.05 is wider than the limit of 0.01 and is still closed in one call.
    for (const Case c : {Case{0.0f, 90.0f, 10.0f, 10.0f}, Case{0.0f, -90.0f, 10.0f, -10.0f},
                         Case{170.0f, -170.0f, 5.0f, 175.0f},    // across ±180
                         Case{0.0f, 8.0f, 10.0f, 8.0f},          // close enough: reached exactly
                         Case{30.0f, 30.05f, 0.01f, 30.05f}}) {  // already agreeing
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.wanted << " by " << c.limit);
        EXPECT_NEAR(game::RotateTowards(c.current, c.wanted, c.limit), c.expected, 1e-4f);
    }
}

TEST(TurnTowards, UpAxisPointsAtTheTarget) {
    // Up is 0 and angles grow counter-clockwise, so left is 90 and right is -90. The third case
    // looks from (1, 1), so the direction is the difference (1, 0).
    EXPECT_NEAR(game::LookRotation({0, 0}, {0, 5}), 0.0f, 1e-4f);
    EXPECT_NEAR(game::LookRotation({0, 0}, {-5, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(game::LookRotation({1, 1}, {2, 1}), -90.0f, 1e-4f);
}

TEST(TurnTowards, FiveDegreesOffIsFinishedButNotMore) {
    EXPECT_TRUE(game::IsRotationFinished(10.0f, 15.0f));
    // Plain subtraction gives 355 degrees, the short way 5, and the bound of 5 itself still counts
    // as finished.
    EXPECT_TRUE(game::IsRotationFinished(-178.0f, 177.0f));
    EXPECT_FALSE(game::IsRotationFinished(10.0f, 15.1f));
}

TEST_F(StateMachine, BodyTurnsAtTheLimitPerPhysicsStep) {
    // A rotate speed of 2 turns 2 × 300 × 0.02 = 12 degrees a step.
    const float limit = 2.0f * 300.0f * engine::Time::FIXED_DELTA_TIME;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    const engine::Vec2 target = body->Position() + engine::Vec2{-3.0f, 0.0f};  // wanted rotation 90
    for (float expected : {12.0f, 24.0f, 36.0f}) {
        // Returns the wanted rotation, 90 on each pass; how far the body got is read from it after
        // the world has stepped.
        EXPECT_NEAR(game::TurnTowards(*body, target, limit), 90.0f, 1e-3f);
        world.Step(engine::Time::FIXED_DELTA_TIME);
        EXPECT_NEAR(body->Rotation(), expected, 1e-2f);
    }
}

}  // namespace
