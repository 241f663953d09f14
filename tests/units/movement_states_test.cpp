/*
 * Checks the steps a hunting unit takes from idle to move, rotate and attack, and its falls back
 * to idle. The fixture keeps one away unit as the hunter and a spawner whose list of home units is
 * where the hunter finds its enemies. Tests put the machine into a state, place targets, advance
 * it and read the name of the state it reached. Idle is advanced by engine frames, while move and
 * rotate are advanced by their fixed update followed by a world step.
 */
#include "units/movement_states.h"

#include <gtest/gtest.h>

#include "economy/catalogue_records.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"
#include "support/game_statics.h"
#include "units/movable_character.h"
#include "units/shared_states.h"
#include "units/state_controller.h"
#include "units/test_spawner.h"

namespace {

using engine::Vec2;
using game::MovableCharacter;

constexpr float DT = engine::Time::FIXED_DELTA_TIME;

// Stands in for a kind's attack: the tests only need to see the machine arrive there.
class NoAttack : public game::State {
public:
    using State::State;
    // With nothing in its hooks this state never asks for a change, so a machine that arrives here
    // stays.
    void Enter() override {}
    void Tick() override {}
    void Exit() override {}
};

class MeleeLikeController : public game::StateController {
public:
    void CreateStates() override {
        auto* character = Object().GetComponent<MovableCharacter>();
        AddState<game::IdleState>(character);
        AddState<game::MoveState>(character);
        AddState<game::RotateState>(character);
        // NoAttack is registered in the place of AttackState, so the rotate state can ask for an
        // attack without knowing the kind, and the state name still reads as AttackState.
        AddState<game::AttackState, NoAttack>(character);
        AddState<game::PauseState>(character);
    }
};

// An away unit hunting the home units a spawner keeps; the machine is stepped by hand so that the
// unit's own speed rule stays out of the way.
class MovementStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        record.Radius = 0.5f;
        record.RotateSpeed = 1.0f;  // 6 degrees per physics step
        // The spawner has to exist before the hunter, because the helper stores its pointer in the
        // unit.
        spawner = engine.CreateObject("spawner")->AddComponent<units_test::TestSpawner>();
        hunter = Unit(false, {0.0f, 0.0f});
        hunter->AttackDistance = 2.0f;
        hunter->MoveSpeed = 4.0;
        hunter->StateController = hunter->Object().AddComponent<MeleeLikeController>();
        hunter->StateController->Activate();
        // Cancels the launch from initialisation, so the velocities measured later come from the
        // states.
        hunter->Rigidbody->SetVelocity({});
    }
    void TearDown() override { test::ResetGameStatics(); }

    MovableCharacter* Unit(bool isHome, Vec2 at) {
        engine::GameObject* object = engine.CreateObject("unit");
        object->SetPosition(at);
        object->AddComponent<engine::Rigidbody2D>();
        auto* unit = object->AddComponentWith<MovableCharacter>([&](MovableCharacter& m) {
            m.UnitData = &record;
            m.SpawnController = spawner;
        });
        unit->InitializeCharacter(isHome, false);
        unit->MaxHealth = unit->Health = 10;
        // The list holds home units only, so the hunter never appears among its own enemies.
        if (isHome) spawner->HomeCharacters.emplace_back(unit);
        return unit;
    }

    std::string State() const { return hunter->StateController->StateSerialized; }
    void MachineStep() {
        // Needs a current state, so a test sets one first. The state goes before the world so that
        // the force it applies shows in the velocity after this same step.
        hunter->StateController->CurrentState()->FixedUpdate();
        world.Step(DT);
    }

    engine::Engine engine;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    game::UnitData record;
    units_test::TestSpawner* spawner = nullptr;
    MovableCharacter* hunter = nullptr;
};

TEST_F(MovementStatesTest, IdleGoesAfterTheNearestLivingEnemyWithinReach) {
    hunter->StateController->SetState<game::IdleState>();
    EXPECT_EQ(State(), "IdleState");

    // At 301 this enemy is beyond reach, and the dead one at 3 would be the nearest if the dead
    // counted. Idle must therefore pass over both.
    Unit(true, {301.0f, 0.0f});
    MovableCharacter* dead = Unit(true, {3.0f, 0.0f});
    dead->IsDead = true;
    engine.Step();
    engine.Step();
    EXPECT_EQ(State(), "IdleState");
    EXPECT_FALSE(hunter->TargetCharacter);

    // Both new enemies are within reach, and the one at 50 must win over the one at 80.
    MovableCharacter* nearer = Unit(true, {0.0f, 50.0f});
    Unit(true, {0.0f, -80.0f});
    engine.Step();
    EXPECT_EQ(State(), "MoveState");
    EXPECT_EQ(hunter->TargetCharacter.Get(), nearer);
}

TEST_F(MovementStatesTest, MoveTurnsToAttackOnlyWellWithinReach) {
    // The reach of 3 is 2.0 + 0.5 + 0.5, and the comparison is strict: a target at exactly 3.0
    // keeps the unit moving, one at 2.9 lets it rotate. For a dungeon enemy out of view, distance
    // alone is not enough.
    struct Case {
        const char* name;
        float distance;
        bool dungeonEnemy;
        const char* after;
    };
    // Reach is the attack distance plus both radii: 3.
    const Case cases[] = {
        {"far", 10.0f, false, "MoveState"},
        {"exactly at reach", 3.0f, false, "MoveState"},
        {"within reach", 2.9f, false, "RotateState"},
        {"dungeon mob out of view", 2.9f, true, "MoveState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hunter->IsDungeonEnemy = c.dungeonEnemy;
        // The previous case pushed the hunter, so it goes back to the origin, which makes the
        // target's x the distance.
        hunter->Object().SetPosition({0.0f, 0.0f});
        hunter->Rigidbody->SetVelocity({});
        MovableCharacter* target = Unit(true, {c.distance, 0.0f});
        target->Rigidbody->SetVelocity({});
        hunter->TargetCharacter = target;
        hunter->StateController->SetState<game::MoveState>();
        MachineStep();
        EXPECT_EQ(State(), c.after);
        // The push acts either way: a force of sqrt(4) towards the target for one step.
        EXPECT_NEAR(hunter->Rigidbody->Velocity().x, 2.0f * DT, 1e-4f);
        EXPECT_NEAR(hunter->Rigidbody->Velocity().y, 0.0f, 1e-4f);
        engine.DestroyImmediate(&target->Object());
        // Leaves the next case with its own target as the single entry in the list.
        spawner->HomeCharacters.clear();
    }
}

TEST_F(MovementStatesTest, MoveAndRotateFallBackToIdleWithoutALivingTarget) {
    for (const bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "rotate" : "move");
        // At 500 the target is far outside attack reach, so its death is what can end the move
        // state here.
        MovableCharacter* target = Unit(true, {0.0f, 500.0f});
        hunter->TargetCharacter = target;
        if (rotate) {
            hunter->StateController->SetState<game::RotateState>();
        } else {
            hunter->StateController->SetState<game::MoveState>();
        }
        // The target dies after the state was entered, so the running state itself has to notice
        // it.
        target->IsDead = true;
        MachineStep();
        EXPECT_EQ(State(), "IdleState");
        spawner->HomeCharacters.clear();
    }
}

TEST_F(MovementStatesTest, RotateTurnsAtTheKindsSpeedAndAttacksOnceFacingTheTarget) {
    // The up axis faces the target at a rotation of -90.
    MovableCharacter* target = Unit(true, {2.0f, 0.0f});
    target->Rigidbody->SetVelocity({});
    hunter->TargetCharacter = target;
    hunter->StateController->SetState<game::RotateState>();
    int steps = 0;
    // The cap keeps the test from hanging if the unit never comes to face its target.
    while (State() == "RotateState" && steps < 100) {
        MachineStep();
        ++steps;
    }
    EXPECT_EQ(State(), "AttackState");
    // 6 degrees a step: after 14 steps it is still 6 off; the 16th step sees the facing the 15th reached.
    EXPECT_EQ(steps, 16);
    // The target lies along +x, at 0 degrees, and the unit's front is its up axis, at 90 degrees,
    // so the rotation needed is 0 - 90 = -90.
    EXPECT_NEAR(static_cast<game::RotateState*>(hunter->StateController->GetState<game::RotateState>())
                    ->TargetRotation(),
                -90.0f, 1e-3f);
}

}  // namespace
