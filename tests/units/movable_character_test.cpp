/*
 * Checks how a unit rolls, stops, is stunned, dies and returns to use, by building real units in a
 * small engine and reading their velocity, flags and state names. The fixture holds the engine,
 * its physics world and an economy object whose game speed feeds the speed rule. A test builds
 * units with the fixture's helper, which also launches them, then drives time by hand: whole
 * frames, the fixed hooks plus a world step, or the world step alone, depending on which rules
 * should act. Game time and some events are static, so statics are reset before and after a test.
 */
#include "units/movable_character.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/random.h"
#include "engine/time.h"
#include "support/game_statics.h"
#include "units/battle_events.h"
#include "units/movement_states.h"
#include "units/shared_states.h"
#include "units/state_controller.h"
#include "units/test_spawner.h"
#include "units/weapon_spinner.h"

namespace {

using engine::Vec2;
using game::MovableCharacter;
using game::WeaponSpinner;

constexpr float DT = engine::Time::FIXED_DELTA_TIME;

// Registers the shared states so that stun and pause have somewhere to go.
class TestStateController : public game::StateController {
public:
    // Rotate and attack states are left out, so no test steps a unit with this controller while it
    // has an enemy to close in on.
    void CreateStates() override {
        auto* character = Object().GetComponent<MovableCharacter>();
        AddState<game::IdleState>(character);
        AddState<game::PauseState>(character);
        AddState<game::MoveState>(character);
    }
};

// Balls built in the test, in a world without walls, stepped as the game's physics stepper does.
class MovableCharacterTest : public ::testing::Test {
protected:
    // The reset comes first so that the seed and the economy object start from fresh statics. The
    // fixed seed makes the random launch directions repeatable.
    void SetUp() override {
        test::ResetGameStatics();
        engine::Random::InitState(11);
        economy = engine.CreateObject("economy")->AddComponent<game::EconomyController>();
    }
    void TearDown() override { test::ResetGameStatics(); }

    // Adds body and collider, then weapons, then the character, which finds its body and spinners
    // itself, since nothing here assigns them. The unit comes back already launched in a random
    // direction at speed 2, so a test that needs a known velocity must set it afterwards.
    MovableCharacter* Unit(bool isHome, Vec2 at, bool withStates = false, int spinners = 1) {
        engine::GameObject* object = engine.CreateObject("unit");
        object->SetPosition(at);
        // No damping here, and no friction and full bounce on the collider, keep physics from
        // eating speed, so changes seen in a test come from the unit's own rules.
        object->AddComponentWith<engine::Rigidbody2D>([](engine::Rigidbody2D& b) {
            b.LinearDamping = 0.0f;
            b.FixedRotation = true;
        });
        auto* shape = object->AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) {
            c.Radius = 0.5f;
            c.Friction = 0.0f;
            c.Bounciness = 1.0f;
        });
        for (int i = 0; i < spinners; ++i) {
            engine::GameObject* weapon = engine.CreateObject("weapon", object);
            weapon->SetLayer(isHome ? engine::PhysicsLayer::HOME_UNITS : engine::PhysicsLayer::AWAY_UNITS);
            // With a radius of 0.3 the weapon covers 0.5 to 1.1 above the unit's centre, starting
            // where the body's own circle ends.
            weapon->SetLocalPosition({0.0f, 0.8f});
            weapon->AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) {
                c.Radius = 0.3f;
                c.IsTrigger = true;
            });
            weapon->AddComponent<WeaponSpinner>();
        }
        auto* unit = object->AddComponentWith<MovableCharacter>([&](MovableCharacter& m) {
            m.MoveSpeed = 2.0;
            m.AttackSpeed = 1.5;
            m.CollisionShape = shape;
            m.EconomyController = economy;
        });
        // The states need the unit when they are built, so the controller comes after it here.
        if (withStates) unit->StateController = object->AddComponent<TestStateController>();
        unit->InitializeCharacter(isHome, false);
        unit->MaxHealth = unit->Health = 100;
        return unit;
    }

    // One physics step of the game: the fixed hooks, then the world.
    void PhysicsStep() {
        // Hooks go first so that the world moves a unit with the velocity its hook has just
        // corrected.
        engine.RunFixedUpdates();
        world.Step(DT);
    }
    // One frame of 1/60 s with one physics step in it.
    void Frame() {
        // Game time moves on in the engine step, so the fixed hooks that follow already see the
        // new time.
        engine.Step();
        PhysicsStep();
    }

    engine::Engine engine;
    // Must stay below the engine: members are initialised in declaration order and this reference
    // is taken from it.
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    game::EconomyController* economy = nullptr;
};

TEST_F(MovableCharacterTest, LaunchGoesMostlyUpwardAtMoveSpeedWithoutTheGameSpeed) {
    // If launch applied the game speed, units would start at 2 x 3 = 6 instead of the expected 2.
    economy->GameSpeed = 3.0f;
    for (int i = 0; i < 200; ++i) {
        MovableCharacter* unit = Unit(i % 2 == 0, {0.0f, 0.0f});
        const Vec2 v = unit->Rigidbody->Velocity();
        ASSERT_NEAR(v.Length(), 2.0f, 1e-4f);
        // Before normalisation |x| >= 0.2 and y >= 0.2 with |(x, y)| <= sqrt(1.04).
        const Vec2 dir = v.Normalized();
        // The bound is 0.2 / 1.0198, about 0.196. There is no fabs on y, so a downward launch
        // fails, while x may go to either side.
        EXPECT_GE(dir.y, 0.2f / std::sqrt(1.04f) - 1e-4f);
        EXPECT_GE(std::fabs(dir.x), 0.2f / std::sqrt(1.04f) - 1e-4f);
        engine.DestroyImmediate(&unit->Object());
    }
}

TEST_F(MovableCharacterTest, EachPhysicsStepHoldsTheSpeedAtMoveSpeedTimesGameSpeed) {
    struct Case {
        const char* name;
        Vec2 velocity;
        float gameSpeed;
        Vec2 expected;
    };
    // The way is kept and the length becomes 2 times the game speed: (0.3, 0.4) has length 0.5 and
    // is multiplied by 4, -30 drops to -2, and 1 rises to 2 x 2.5 = 5.
    const Case cases[] = {
        {"too slow is sped up along its way", {0.3f, 0.4f}, 1.0f, {1.2f, 1.6f}},
        {"too fast is slowed", {-30.0f, 0.0f}, 1.0f, {-2.0f, 0.0f}},
        {"game speed multiplies", {0.0f, 1.0f}, 2.5f, {0.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        economy->GameSpeed = c.gameSpeed;
        MovableCharacter* unit = Unit(true, {0.0f, 0.0f});
        engine.Step();  // fixed hooks run from the frame after the unit was added
        unit->Rigidbody->SetVelocity(c.velocity);
        PhysicsStep();
        EXPECT_NEAR(unit->Rigidbody->Velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(unit->Rigidbody->Velocity().y, c.expected.y, 1e-4f);
        EXPECT_NEAR(unit->LastDirection().x, c.expected.Normalized().x, 1e-4f);
        // The expected 270 is 180 times the attack speed of 1.5. It is the same at game speed 2.5,
        // so game speed does not reach the spin.
        for (WeaponSpinner* spinner : unit->WeaponSpinners) EXPECT_FLOAT_EQ(spinner->AngularSpeed(), 270.0f);
        // The next case puts its unit on the same spot, where a leftover body would collide with
        // it.
        engine.DestroyImmediate(&unit->Object());
    }
}

TEST_F(MovableCharacterTest, AHitHoldsTheUnitStillForAFifthOfASecondThenItResumesAlongItsLastWay) {
    MovableCharacter* unit = Unit(true, {0.0f, 0.0f});
    engine.Step();
    // Gives the unit a known way, straight up, which the physics step records as the last
    // direction used after the hold.
    unit->Rigidbody->SetVelocity({0.0f, 2.0f});
    PhysicsStep();
    unit->OnWeaponSpinnerHit(nullptr);
    const double hitTime = engine::Time::GameTime();

    int stillFrames = 0;
    // At 1/60 s a frame, 10 frames make 0.167 s and 11 make 0.183 s, so the loop runs 11 times and
    // its last check still falls inside the hold of 0.2 s.
    while (engine::Time::GameTime() - hitTime < 0.18) {
        Frame();
        EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(unit->WeaponSpinners[0]->AngularSpeed(), 0.0f);
        ++stillFrames;
    }
    EXPECT_GE(stillFrames, 11);
    while (engine::Time::GameTime() - hitTime < 0.2) Frame();
    // The hold lasts 12 frames, a boundary that rounding can tip either way, so one more frame
    // puts the unit clearly past it.
    Frame();
    // No velocity of its own left: the last direction takes over at full speed.
    EXPECT_NEAR(unit->Rigidbody->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(unit->Rigidbody->Velocity().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(unit->WeaponSpinners[0]->AngularSpeed(), 270.0f);
}

TEST_F(MovableCharacterTest, APausedBattleHoldsUnitsStillUntilPlayResumes) {
    MovableCharacter* unit = Unit(true, {0.0f, 0.0f}, true);
    unit->StateController->Activate();
    unit->StateController->SetState<game::IdleState>();
    unit->OnStateChanged(game::GameState::Paused);
    EXPECT_EQ(unit->StateController->StateSerialized, "PauseState");
    Frame();
    // Unlike a stun, a paused battle also stops the rolling: the fixed hook ran in this frame and
    // left the speed at zero.
    EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 0.0f, 1e-6f);

    unit->OnStateChanged(game::GameState::Playing);
    EXPECT_EQ(unit->StateController->StateSerialized, "IdleState");
    Frame();
    EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 2.0f, 1e-4f);
}

TEST_F(MovableCharacterTest, StunsAddUpRestTheStateMachineAndEndInIdle) {
    MovableCharacter* unit = Unit(true, {0.0f, 0.0f}, true);
    unit->StateController->Activate();
    unit->StateController->SetState<game::IdleState>();
    engine.Step();

    unit->Stun(0.5);
    EXPECT_TRUE(unit->IsStunned);
    EXPECT_EQ(unit->StateController->StateSerialized, "PauseState");
    // A second stun only lengthens the first: entering the pause state again would swap the velocity
    // it keeps for the unit with whatever the body has now.
    unit->Rigidbody->SetVelocity({5.0f, 0.0f});
    unit->Stun(0.5);
    EXPECT_NEAR(unit->Rigidbody->Velocity().x, 5.0f, 1e-6f);
    EXPECT_DOUBLE_EQ(unit->StunDuration(), 1.0);

    // A stunned unit still rolls: its physics step does not ask.
    PhysicsStep();
    EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 2.0f, 1e-4f);

    // The two stuns make 1.0 s, so the unit is still stunned after 0.9 s and free after 1.1 s.
    engine.Advance(0.9);
    EXPECT_TRUE(unit->IsStunned);
    engine.Advance(0.2);
    EXPECT_FALSE(unit->IsStunned);
    EXPECT_DOUBLE_EQ(unit->StunDuration(), 0.0);
    EXPECT_EQ(unit->StateController->StateSerialized, "IdleState");
}

TEST_F(MovableCharacterTest, DisableStunKeepsAPausedBattlesPauseState) {
    MovableCharacter* unit = Unit(true, {0.0f, 0.0f}, true);
    unit->StateController->Activate();
    unit->Stun(5.0);
    unit->OnStateChanged(game::GameState::Paused);
    // A stun that runs out leads to idle, but here the battle is still paused, so the flag and
    // duration are cleared while the machine stays where it is.
    unit->DisableStun();
    EXPECT_FALSE(unit->IsStunned);
    EXPECT_DOUBLE_EQ(unit->StunDuration(), 0.0);
    EXPECT_EQ(unit->StateController->StateSerialized, "PauseState");
}

TEST_F(MovableCharacterTest, KnockbackPushesStraightAwayFromTheAttacker) {
    MovableCharacter* unit = Unit(true, {1.0f, 1.0f});
    unit->Rigidbody->Mass = 2.0f;
    PhysicsStep();  // the mass applies with the step
    unit->Rigidbody->SetVelocity({});
    // The attacker stands at an offset of (3, 4), length 5, so the way from it is (-0.6, -0.8),
    // scaled by the force of 10. The distance itself does not weaken the push.
    unit->Knockback(unit->Rigidbody->Position() + Vec2{3.0f, 4.0f}, 10.0f);
    // Impulse (-6, -8) on a mass of 2.
    EXPECT_NEAR(unit->Rigidbody->Velocity().x, -3.0f, 1e-4f);
    EXPECT_NEAR(unit->Rigidbody->Velocity().y, -4.0f, 1e-4f);

    unit->Rigidbody->SetVelocity({});
    // An attacker on the same spot gives no direction to push in. The unit must stay at rest, and
    // a NaN from dividing by zero would fail the check below.
    unit->Knockback(unit->Rigidbody->Position(), 10.0f);
    EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 0.0f, 1e-6f);
}

TEST_F(MovableCharacterTest, ADeadUnitStopsNoLongerCollidesAndIsRemovedOneSecondOfGameTimeLater) {
    auto* spawner = engine.CreateObject("spawner")->AddComponent<units_test::TestSpawner>();
    MovableCharacter* unit = Unit(false, {0.0f, 0.0f});
    unit->SpawnController = spawner;
    unit->CharacterTransform = engine.CreateObject("visual", &unit->Object());
    std::vector<game::Character*> deaths;
    engine::SubscriptionBag events;
    events += game::Character::CharacterDied.Subscribe([&](game::Character* c) { deaths.push_back(c); });
    engine.Step();
    // The raw pointer dangles once the unit is removed, so the handle is what tells whether it
    // still exists.
    const engine::Handle<MovableCharacter> handle(unit);

    unit->TakeDamage(nullptr, 1000);
    // The damage of 1000 against 100 health has already killed the unit. This second death must
    // not raise the event again.
    unit->Die();
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(unit->Rigidbody->GetBodyType(), engine::BodyType::Kinematic);
    EXPECT_FALSE(unit->CollisionShape->Enabled());
    EXPECT_FALSE(unit->CharacterTransform->ActiveSelf());
    PhysicsStep();
    EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 0.0f, 1e-6f);

    // A paused game stops game time and with it the removal.
    engine::Time::SetTimeScale(0.0f);
    engine.Advance(2.0);
    EXPECT_TRUE(handle);
    engine::Time::SetTimeScale(1.0f);
    // The 2 s spent at time scale 0 do not count, so 0.9 s is still short of the one second and
    // the next 0.2 s passes it.
    engine.Advance(0.9);
    EXPECT_TRUE(handle);
    engine.Advance(0.2);
    EXPECT_FALSE(handle);
}

TEST_F(MovableCharacterTest, AnimationBeatsAndTriggersAreRelayed) {
    MovableCharacter* unit = Unit(true, {0.0f, 0.0f});
    int hits = 0;
    int completions = 0;
    std::vector<engine::Collider2D*> entered;
    std::vector<engine::Collider2D*> exited;
    engine::SubscriptionBag events;
    events += unit->AttackAnimationHit.Subscribe([&] { ++hits; });
    events += unit->AttackAnimationCompleted.Subscribe([&] { ++completions; });
    events += unit->TriggerEnter.Subscribe([&](engine::Collider2D& c) { entered.push_back(&c); });
    events += unit->TriggerExit.Subscribe([&](engine::Collider2D& c) { exited.push_back(&c); });
    unit->OnAttackAnimationHit();
    unit->OnAttackAnimationHit();
    unit->OnAttackAnimationCompleted();
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(completions, 1);

    // An enemy body touched by the unit's weapon reaches the unit's relay.
    MovableCharacter* enemy = Unit(false, {0.0f, 1.2f}, false, 0);
    // With both launches cancelled the spacing holds: the enemy's body starts at 1.2 - 0.5 = 0.7,
    // inside the weapon's reach of 1.1 but clear of the unit's body, which ends at 0.5.
    unit->Rigidbody->SetVelocity({});
    enemy->Rigidbody->SetVelocity({});
    // Steps the world alone, because the fixed hooks would bring both units back to full speed.
    world.Step(DT);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.front(), enemy->CollisionShape);
    // Removing the enemy ends the overlap, and the next step reports it. The collider is gone by
    // then, so the check looks at the event's arrival and not at the pointer.
    engine.DestroyImmediate(&enemy->Object());
    world.Step(DT);
    EXPECT_FALSE(exited.empty());
}

TEST_F(MovableCharacterTest, PoolingHooksRestoreTheBodyAndDriveTheStateMachine) {
    MovableCharacter* unit = Unit(true, {0.0f, 0.0f}, true);
    unit->CharacterTransform = engine.CreateObject("visual", &unit->Object());
    unit->Die();
    // Any target would do; the unit itself serves to show that spawning clears the field.
    unit->TargetCharacter = unit;

    unit->OnSpawn();
    EXPECT_TRUE(unit->CharacterTransform->ActiveSelf());
    EXPECT_FALSE(unit->TargetCharacter);
    EXPECT_EQ(unit->Rigidbody->GetBodyType(), engine::BodyType::Dynamic);
    EXPECT_TRUE(unit->CollisionShape->Enabled());
    EXPECT_TRUE(unit->StateController->IsActive());

    unit->Stun(3.0);
    // Initialising again ends the stun and launches the unit anew, hence the speed of 2 below.
    unit->InitializeCharacter(true, true);
    EXPECT_FALSE(unit->IsStunned);
    EXPECT_NEAR(unit->Rigidbody->Velocity().Length(), 2.0f, 1e-4f);

    unit->OnDespawn();
    EXPECT_FALSE(unit->StateController->IsActive());
    // Wakes the machine again, since otherwise the check after the end of the round would pass on
    // a machine that was already inactive.
    unit->OnSpawn();
    unit->OnEndRound();
    EXPECT_FALSE(unit->StateController->IsActive());
}

TEST_F(MovableCharacterTest, ALoadedLevelWakesTheStateMachinesOfActiveHomeUnitsOnly) {
    // The other two units each differ from this one in what matters: one is on the away side, one
    // is inactive. The test activates no machine itself, so a state can come only from the event.
    MovableCharacter* home = Unit(true, {0.0f, 0.0f}, true);
    MovableCharacter* away = Unit(false, {5.0f, 0.0f}, true);
    MovableCharacter* parked = Unit(true, {9.0f, 0.0f}, true);
    parked->Object().SetActive(false);
    game::LevelEvents::LevelLoaded.Raise();
    EXPECT_EQ(home->StateController->StateSerialized, "IdleState");
    EXPECT_EQ(away->StateController->StateSerialized, "");
    EXPECT_EQ(parked->StateController->StateSerialized, "");
}

}  // namespace
