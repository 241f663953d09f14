/*
 * Checks how the melee kinds strike, shield, stun, pay and break, both by direct calls and through
 * their state machines, in an empty level with a real physics world. The unit helper gives the
 * units equal statistics and 100 health and lists them with the spawner, where searches find them.
 * Values from the economy have to be set before a unit is built, since the unit takes them over
 * then. Timers move with engine frames, contacts with physics steps, and blows mostly come from
 * calling the animation or weapon callbacks by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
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
#include "units/axe_character.h"
#include "units/blade_character.h"
#include "units/brick_character.h"
#include "units/melee_attack_state.h"
#include "units/melee_character.h"
#include "units/melee_controllers.h"
#include "units/movement_states.h"
#include "units/shared_states.h"
#include "units/tank_character.h"
#include "units/test_spawner.h"
#include "units/unarmed_character.h"

namespace {

using engine::Vec2;
using game::BigNumber;
using game::Character;
using game::MovableCharacter;

constexpr float DT = engine::Time::FIXED_DELTA_TIME;
// Percentages pass through single precision on their way, so losses are compared loosely.
constexpr double LOSS_TOLERANCE = 1e-6;

// Home units fighting the enemies of an empty level, in the real physics world. Units have no catalogue
// record, so the economy only feeds what the kinds read from it themselves.
class MeleeUnitsTest : public ::testing::Test {
protected:
    // The reset comes first, so the economy and the level are built on fresh statics, and the
    // fixed seed makes the rolls repeat.
    void SetUp() override {
        test::ResetGameStatics();
        game::TankCharacter::TankHitDamage.Clear();
        engine::Random::InitState(5);
        const units_test::EmptyLevel level = units_test::EmptyLevel::Create(engine);
        economy = level.economy;
        spawner = level.spawner;
    }
    void TearDown() override {
        game::TankCharacter::TankHitDamage.Clear();
        test::ResetGameStatics();
    }

    // Builds a unit of kind T and lists it with the spawner on its side. The extras run before the
    // unit component is added, so child objects such as axes or trigger areas already exist when
    // the unit is initialised. Health is written after initialisation.
    template <class T>
    T* Unit(bool isHome, Vec2 at, const std::function<void(engine::GameObject&)>& extras = {}) {
        engine::GameObject* object = engine.CreateObject("unit");
        object->SetPosition(at);
        object->AddComponentWith<engine::Rigidbody2D>([](engine::Rigidbody2D& b) {
            // Without damping a velocity set by a test lasts, and with fixed rotation contacts do
            // not spin the body.
            b.LinearDamping = 0.0f;
            b.FixedRotation = true;
        });
        auto* shape = object->AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.Radius = 0.2f; });
        if (extras) extras(*object);
        auto* unit = object->AddComponentWith<T>([&](T& m) {
            m.CollisionShape = shape;
            m.EconomyController = economy;
            m.SpawnController = spawner;
            m.AttackPower = 10;
            m.MoveSpeed = 2.0;
            m.AttackDistance = 1.0f;
            // Out of reach of any roll, so every blow is plain.
            m.CriticalChance = -1.0f;
            m.KnockbackChance = -1.0f;
        });
        unit->InitializeCharacter(isHome, false);
        unit->MaxHealth = unit->Health = 100;
        if (isHome) {
            spawner->HomeCharacters.emplace_back(unit);
        } else {
            spawner->Enemies.emplace_back(unit);
        }
        return unit;
    }

    // Holds only for units that start with 100 health, as those from the unit helper do; the brick
    // below starts with 30 and is not measured this way.
    static double Lost(const Character& unit) { return 100.0 - unit.Health.ToDouble(); }

    // One fixed step by hand. Components update first, so a velocity they set already moves the
    // bodies in the world step that follows.
    void PhysicsStep() {
        engine.RunFixedUpdates();
        world.Step(DT);
    }

    engine::Engine engine;
    // Initialised from the engine, so it has to be declared after it.
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    game::EconomyController* economy = nullptr;
    units_test::TestSpawner* spawner = nullptr;
};

TEST_F(MeleeUnitsTest, WarriorSplashHitsEveryEnemyWithinOneUnitByItsShare) {
    struct Case {
        const char* name;
        double splash;
        bool enabled;
    };
    // A share of 0.01 still counts as switched off, so the bound itself is excluded.
    const Case cases[] = {{"at the threshold", 0.01, false}, {"half", 50.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        economy->WarriorSplashDamage = c.splash;
        auto* warrior = Unit<game::MeleeCharacter>(true, {0.0f, 0.0f});
        EXPECT_EQ(warrior->IsSplashDamageEnabled, c.enabled);
        auto* struck = Unit<MovableCharacter>(false, {0.5f, 0.0f});
        // At 0.9 from the warrior this one is in reach, though it stands a little over 1 from the
        // struck enemy.
        auto* neighbour = Unit<MovableCharacter>(false, {0.0f, -0.9f});
        // Only 0.7 from the struck enemy but 1.2 from the warrior; that it loses nothing shows
        // that the reach is measured from the warrior.
        auto* far = Unit<MovableCharacter>(false, {1.2f, 0.0f});
        warrior->OnWeaponSpinnerHit(struck);
        // Half of the attack power of 10. The struck enemy loses 15 in all and the neighbour 5.
        const double share = c.enabled ? 5.0 : 0.0;
        // The struck enemy takes the blow and, standing close, the splash share on top.
        EXPECT_NEAR(Lost(*struck), 10.0 + share, LOSS_TOLERANCE);
        EXPECT_NEAR(Lost(*neighbour), share, LOSS_TOLERANCE);
        EXPECT_NEAR(Lost(*far), 0.0, LOSS_TOLERANCE);
        // The next row's units stand on the same spots, so survivors of this one would be splashed
        // along with them.
        for (Character* unit : std::vector<Character*>{warrior, struck, neighbour, far}) {
            engine.DestroyImmediate(&unit->Object());
        }
        spawner->HomeCharacters.clear();
        spawner->Enemies.clear();
    }
}

TEST_F(MeleeUnitsTest, AnAwayWarriorNeverSplashesAndAFriendIsNotStruck) {
    economy->WarriorSplashDamage = 50.0;
    auto* warrior = Unit<game::MeleeCharacter>(false, {0.0f, 0.0f});
    // Switched on by hand, so that it is the side and not a missing setting that prevents the
    // splash. The struck unit stands within reach and would otherwise lose 15.
    warrior->IsSplashDamageEnabled = true;
    warrior->SplashDamagePercentage = 50.0;
    auto* struck = Unit<MovableCharacter>(true, {0.5f, 0.0f});
    auto* friendly = Unit<MovableCharacter>(false, {0.3f, 0.0f});
    warrior->OnWeaponSpinnerHit(struck);
    // The weapon callback is called for a unit of the same side and has to ignore it.
    warrior->OnWeaponSpinnerHit(friendly);
    EXPECT_NEAR(Lost(*struck), 10.0, LOSS_TOLERANCE);
    EXPECT_NEAR(Lost(*friendly), 0.0, LOSS_TOLERANCE);
}

TEST_F(MeleeUnitsTest, ShieldSoftensOneHitPerIntervalAndNeverRisesWithoutAnInterval) {
    economy->WarriorShieldPercentage = 40.0;
    // The interval is taken over when a unit is built: this first warrior keeps 0, although the
    // economy is changed before the second one is made.
    economy->WarriorShieldInterval = 0.0;
    auto* idle = Unit<game::MeleeCharacter>(true, {0.0f, 0.0f});
    economy->WarriorShieldInterval = 0.02;
    auto* shielded = Unit<game::MeleeCharacter>(true, {5.0f, 0.0f});
    auto* enemy = Unit<MovableCharacter>(false, {10.0f, 0.0f});
    engine.Step();  // the first frame lasts no time
    EXPECT_FALSE(shielded->IsShieldActive());
    // Longer than the interval of 0.02, so the shield is up afterwards. The warrior with no
    // interval stays without one.
    engine.Advance(0.03);
    EXPECT_FALSE(idle->IsShieldActive());
    ASSERT_TRUE(shielded->IsShieldActive());

    shielded->TakeDamage(enemy, 10);
    // The shield takes 40% off the hit, so 10 becomes 6.
    EXPECT_NEAR(Lost(*shielded), 6.0, LOSS_TOLERANCE);
    EXPECT_FALSE(shielded->IsShieldActive());
    // Absorbing a hit starts the full interval again.
    EXPECT_DOUBLE_EQ(shielded->ShieldTimer(), 0.02);
    // The next hit inside the interval lands in full.
    shielded->TakeDamage(enemy, 10);
    // The 6 from before plus an unsoftened 10.
    EXPECT_NEAR(Lost(*shielded), 16.0, LOSS_TOLERANCE);
    idle->TakeDamage(enemy, 10);
    EXPECT_NEAR(Lost(*idle), 10.0, LOSS_TOLERANCE);

    // A hit that defence already stops still takes the shield down.
    engine.Advance(0.03);
    ASSERT_TRUE(shielded->IsShieldActive());
    // Far more than the hit of 10, so the loss stays at 16 and only the state of the shield can
    // show that the hit counted.
    shielded->DefenseAbsolute = 50.0;
    shielded->TakeDamage(enemy, 10);
    EXPECT_NEAR(Lost(*shielded), 16.0, LOSS_TOLERANCE);
    EXPECT_FALSE(shielded->IsShieldActive());
}

TEST_F(MeleeUnitsTest, MeleeAttackStrikesOnTheHitBeatAndLetsALostTargetGo) {
    economy->WarriorSplashDamage = 50.0;
    auto* warrior = Unit<game::MeleeCharacter>(true, {0.0f, 0.0f});
    auto* controller = warrior->Object().AddComponent<game::MeleeStateController>();
    warrior->StateController = controller;
    controller->Activate();
    auto* target = Unit<MovableCharacter>(false, {0.5f, 0.0f});
    // Set by hand, because the attack state is entered directly and no search has run.
    warrior->TargetCharacter = target;
    controller->SetState<game::AttackState>();

    warrior->OnAttackAnimationHit();
    // The blow of 10 and the splash share of 5, as the target stands close to the warrior.
    EXPECT_NEAR(Lost(*target), 15.0, LOSS_TOLERANCE);
    // Within 1.15 times the reach the target is kept.
    target->Object().SetPosition({1.1f, 0.0f});
    // Distance is judged at the end of a pass of the clip. With a reach of 1 the limit is 1.15, so
    // a target at 1.1 is kept and one at 1.2 is let go.
    warrior->OnAttackAnimationCompleted();
    EXPECT_EQ(controller->StateSerialized, "AttackState");
    // Beyond it the unit goes idle, whose search at once sends it after the same target again.
    target->Object().SetPosition({1.2f, 0.0f});
    warrior->OnAttackAnimationCompleted();
    EXPECT_EQ(controller->StateSerialized, "MoveState");
    controller->SetState<game::AttackState>();
    // Too far for the idle search to find again, so this time the unit stays idle with its target
    // reference empty.
    target->Object().SetPosition({400.0f, 0.0f});
    warrior->OnAttackAnimationCompleted();
    EXPECT_EQ(controller->StateSerialized, "IdleState");
    EXPECT_FALSE(warrior->TargetCharacter);

    // Out of the attack state the beats no longer strike.
    controller->SetState<game::PauseState>();
    // The target is put back, so a missing target cannot be the reason why the beat does nothing.
    warrior->TargetCharacter = target;
    warrior->OnAttackAnimationHit();
    EXPECT_NEAR(Lost(*target), 15.0, LOSS_TOLERANCE);
}

TEST_F(MeleeUnitsTest, TankPaysItsPowerPerTouchingEnemyAndDealsNoDamage) {
    // The child area is a trigger of radius 1 on the home layer, added before the tank itself.
    // Enemies inside it count as touching.
    auto* tank = Unit<game::TankCharacter>(true, {0.0f, 0.0f}, [](engine::GameObject& object) {
        engine::GameObject* area = object.Owner().CreateObject("area", &object);
        area->SetLayer(engine::PhysicsLayer::HOME_UNITS);
        area->AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) {
            c.Radius = 1.0f;
            c.IsTrigger = true;
        });
    });
    auto* controller = tank->Object().AddComponent<game::TankStateController>();
    tank->StateController = controller;
    controller->Activate();
    std::vector<MovableCharacter*> enemies;
    // These stand about 0.92, 0.92 and 0.7 from the tank, inside the area; the one at 5 is there
    // to be left out.
    for (const float y : {0.6f, -0.6f, 0.0f}) enemies.push_back(Unit<MovableCharacter>(false, {0.7f, y}));
    Unit<MovableCharacter>(false, {5.0f, 0.0f});
    std::vector<double> paid;
    std::vector<double> reported;
    // Both subscriptions are declared after the vectors they write to, and so end before those are
    // destroyed.
    auto paySubscription =
        game::TankCharacter::TankHitDamage.Subscribe([&](BigNumber a) { paid.push_back(a.ToDouble()); });
    auto damageSubscription = Character::CharacterReceivedDamage.Subscribe(
        [&](Character*, Character*, BigNumber amount) { reported.push_back(amount.ToDouble()); });
    engine.Step();
    // Touching is noticed through the physics world, so the list fills only after a physics step.
    PhysicsStep();
    ASSERT_EQ(tank->CollidingCharacters.size(), 3u);

    // One enemy is the target, yet the blow pays for the whole list of touching ones.
    tank->TargetCharacter = enemies[2];
    controller->SetState<game::AttackState>();
    tank->OnAttackAnimationHit();
    EXPECT_EQ(paid, std::vector<double>(3, 10.0));
    // The enemies are still reported as hit, with an amount of 0, so listeners to damage hear of
    // the blow although no health is lost.
    EXPECT_EQ(reported, std::vector<double>(3, 0.0));
    for (MovableCharacter* enemy : enemies) EXPECT_NEAR(Lost(*enemy), 0.0, LOSS_TOLERANCE);

    // One leaves the area: it no longer pays.
    enemies[0]->Object().SetPosition({0.7f, 40.0f});
    // Leaving, too, is noticed only when the world steps; moving the object does not shorten the
    // list by itself.
    PhysicsStep();
    EXPECT_EQ(tank->CollidingCharacters.size(), 2u);
}

TEST_F(MeleeUnitsTest, TankMovesToAttackWithinReachOfItsCentreOnly) {
    auto* tank = Unit<game::TankCharacter>(true, {0.0f, 0.0f});
    auto* controller = tank->Object().AddComponent<game::TankStateController>();
    tank->StateController = controller;
    controller->Activate();
    auto* target = Unit<MovableCharacter>(false, {1.0f, 0.0f});
    tank->TargetCharacter = target;
    controller->SetState<game::MoveState>();
    // The state is updated directly, so no physics step shifts the units between the checks. At
    // exactly 1.0, the attack distance, the tank keeps moving, and 0.99 lets it attack. The
    // colliders' radii of 0.2 do not shorten the distance.
    controller->CurrentState()->FixedUpdate();
    EXPECT_EQ(controller->StateSerialized, "MoveState");
    target->Object().SetPosition({0.99f, 0.0f});
    controller->CurrentState()->FixedUpdate();
    EXPECT_EQ(controller->StateSerialized, "AttackState");
}

TEST_F(MeleeUnitsTest, BladeStunsOnceItsIntervalHasChargedAndKeepsTheChargeForAMobileEnemy) {
    economy->BladeStunInterval = 0.05;
    economy->BladeStunDuration = 0.5;
    economy->BladeSplashDamage = 20.0;
    auto* blade = Unit<game::BladeCharacter>(true, {0.0f, 0.0f});
    EXPECT_TRUE(blade->IsStunEnabled);
    EXPECT_TRUE(blade->IsSplashDamageEnabled);
    auto* enemy = Unit<MovableCharacter>(false, {0.5f, 0.0f});
    // A plain character and not a movable one, which makes it an enemy that cannot be stunned.
    auto* still = Unit<Character>(false, {-0.5f, 0.0f});
    engine.Step();

    blade->OnWeaponSpinnerHit(enemy);
    EXPECT_FALSE(enemy->IsStunned);
    // The blow of 10 plus a splash share of 20%, which is 2. The other enemy, 0.5 away on the far
    // side, takes the 2 alone.
    EXPECT_NEAR(Lost(*enemy), 12.0, LOSS_TOLERANCE);
    EXPECT_NEAR(Lost(*still), 2.0, LOSS_TOLERANCE);

    // Just past the interval of 0.05, so the charge is ready.
    engine.Advance(0.06);
    ASSERT_TRUE(blade->IsStunActivated);
    // An enemy that cannot move does not use up the charge.
    blade->OnWeaponSpinnerHit(still);
    EXPECT_TRUE(blade->IsStunActivated);
    blade->OnWeaponSpinnerHit(enemy);
    EXPECT_TRUE(enemy->IsStunned);
    EXPECT_DOUBLE_EQ(enemy->StunDuration(), 0.5);
    // The stun that landed has used up the charge, which must build up again before the next.
    EXPECT_FALSE(blade->IsStunActivated);
}

TEST_F(MeleeUnitsTest, BladeWithoutAnIntervalNeverStuns) {
    // An interval of 0.01 counts as none. The full second below is a hundred times as long, so a
    // running timer would long have charged.
    economy->BladeStunInterval = 0.01;
    auto* blade = Unit<game::BladeCharacter>(true, {0.0f, 0.0f});
    auto* enemy = Unit<MovableCharacter>(false, {0.5f, 0.0f});
    engine.Step();
    engine.Advance(1.0);
    EXPECT_FALSE(blade->IsStunEnabled);
    blade->OnWeaponSpinnerHit(enemy);
    EXPECT_FALSE(enemy->IsStunned);
}

// An axe on a child trigger of the unit; the axe layer follows the side.
std::function<void(engine::GameObject&)> WithAxe(bool isHome) {
    // The side is captured by value, because the returned function is called after this one has
    // ended.
    return [isHome](engine::GameObject& object) {
        engine::GameObject* axe = object.Owner().CreateObject("axe", &object);
        axe->SetLayer(isHome ? engine::PhysicsLayer::HOME_UNITS : engine::PhysicsLayer::AWAY_UNITS);
        // Centred 0.5 ahead with a radius of 0.3, the axe covers 0.2 to 0.8 in front of the unit.
        axe->SetLocalPosition({0.5f, 0.0f});
        axe->AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) {
            c.Radius = 0.3f;
            c.IsTrigger = true;
        });
        axe->AddComponent<game::AxeCollider>();
    };
}

TEST_F(MeleeUnitsTest, AxeFliesKinematicallyAndCutsTheEnemiesItsAxeMeets) {
    auto* axe = Unit<game::AxeCharacter>(true, {0.0f, 0.0f}, WithAxe(true));
    // The child was made while the unit was being built, so it can be fetched only now and is
    // attached by hand.
    axe->AxeCollider = axe->Object().GetComponentInChildren<game::AxeCollider>();
    ASSERT_NE(axe->AxeCollider, nullptr);
    EXPECT_EQ(axe->Rigidbody->GetBodyType(), engine::BodyType::Kinematic);
    // Initialisation already sets the unit flying at its move speed of 2. Only the length is
    // checked, as the direction is not fixed here.
    EXPECT_NEAR(axe->Rigidbody->Velocity().Length(), 2.0f, 1e-4f);

    auto* controller = axe->Object().AddComponent<game::AxeStateController>();
    axe->StateController = controller;
    controller->Activate();
    axe->OnLevelLoaded();
    ASSERT_EQ(controller->StateSerialized, "IdleState");

    // Replaces the starting direction, so the axe flies straight at the enemy placed on the x
    // axis.
    axe->Rigidbody->SetVelocity({2.0f, 0.0f});
    auto* enemy = Unit<MovableCharacter>(false, {1.5f, 0.0f});
    // A static body stays where it is, so the meeting depends on the flight alone. The axe's edge
    // at 0.8 has 0.5 to cover to the enemy's edge at 1.3, a quarter of a second at speed 2.
    enemy->Rigidbody->SetBodyType(engine::BodyType::Static);
    engine.Step();
    // Stops at the first step that costs the enemy health, so a single cut is measured; the limit
    // of 60 ends the loop if the two do not meet.
    for (int i = 0; i < 60 && Lost(*enemy) == 0.0; ++i) PhysicsStep();
    EXPECT_NEAR(Lost(*enemy), 10.0, LOSS_TOLERANCE);
    // The enemy's bump does not slow a kinematic body.
    EXPECT_NEAR(axe->Rigidbody->Velocity().x, 2.0f, 1e-3f);
}

TEST_F(MeleeUnitsTest, BladeCutsWithItsAxesOnlyWhileMoving) {
    auto* blade = Unit<game::BladeCharacter>(true, {0.0f, 0.0f}, WithAxe(true));
    blade->AxeColliders = blade->Object().GetComponentsInChildren<game::AxeCollider>();
    ASSERT_EQ(blade->AxeColliders.size(), 1u);
    auto* controller = blade->Object().AddComponent<game::BladeStateController>();
    blade->StateController = controller;
    controller->Activate();
    auto* enemy = Unit<MovableCharacter>(false, {0.5f, 0.0f});
    engine::Collider2D& enemyShape = *enemy->Object().GetComponent<engine::CircleCollider2D>();

    controller->SetState<game::PauseState>();
    // The contact is reported by hand, with no physics step, so the state of the machine is the
    // only thing that differs between the two calls.
    blade->AxeColliders[0]->OnTriggerEnter2D(enemyShape);
    EXPECT_NEAR(Lost(*enemy), 0.0, LOSS_TOLERANCE);

    // The idle search finds the enemy at once and moves on.
    controller->SetState<game::IdleState>();
    ASSERT_EQ(controller->StateSerialized, "MoveState");
    blade->AxeColliders[0]->OnTriggerEnter2D(enemyShape);
    EXPECT_NEAR(Lost(*enemy), 10.0, LOSS_TOLERANCE);
}

TEST_F(MeleeUnitsTest, UnarmedHitsByItsSpeedAndReportsAZeroHitAtRest) {
    auto* fist = Unit<game::UnarmedCharacter>(true, {0.0f, 0.0f});
    auto* enemy = Unit<MovableCharacter>(false, {0.5f, 0.0f});
    std::vector<double> reported;
    auto subscription = Character::CharacterReceivedDamage.Subscribe(
        [&](Character*, Character*, BigNumber amount) { reported.push_back(amount.ToDouble()); });
    // Clears whatever velocity initialisation gave the body, so the first blow is struck at rest.
    fist->Rigidbody->SetVelocity({});
    engine.Step();
    fist->OnWeaponSpinnerHit(enemy);
    fist->Rigidbody->SetVelocity({3.0f, 0.0f});
    // A frame runs between setting the velocity and striking, as it does before the blow at rest.
    engine.Step();
    fist->OnWeaponSpinnerHit(enemy);
    ASSERT_EQ(reported.size(), 2u);
    // A blow without speed still raises an event, with amount 0. The second is the attack power
    // times the speed, 10 × 3 = 30.
    EXPECT_DOUBLE_EQ(reported[0], 0.0);
    EXPECT_NEAR(reported[1], 30.0, 1e-3);
}

TEST_F(MeleeUnitsTest, BrickFlinchesFromItsRestScaleAndBreaksWithoutLeaving) {
    // Assembled by hand, because the brick has a box collider and a sprite child and gets neither
    // a body nor a place in the spawner's lists.
    engine::GameObject* object = engine.CreateObject("brick");
    auto* shape = object->AddComponent<engine::BoxCollider2D>();
    engine::GameObject* sprite = engine.CreateObject("sprite", object);
    // A rest scale other than 1 shows whether the flinch returns to the sprite's own scale or to a
    // fixed one.
    sprite->SetLocalScale(2.0f);
    auto* brick = object->AddComponentWith<game::BrickCharacter>([&](game::BrickCharacter& b) {
        b.SpriteRenderer = sprite;
        b.CollisionShape = shape;
    });
    brick->InitializeCharacter(false, false);
    // Enough for exactly three hits of 10.
    brick->MaxHealth = brick->Health = 30;
    auto* enemy = Unit<MovableCharacter>(true, {5.0f, 0.0f});
    int deaths = 0;
    // The event is static and carries deaths of any character, so only the brick's are counted.
    auto subscription = Character::CharacterDied.Subscribe([&](Character* c) { deaths += c == brick; });

    engine.Step();
    brick->TakeDamage(enemy, 10);
    engine.Advance(0.05);
    EXPECT_TRUE(brick->IsFlinching());
    EXPECT_NE(sprite->LocalScale().x, 2.0f);
    // A second hit mid-flinch starts over from the rest scale rather than from the squashed one.
    brick->TakeDamage(enemy, 10);
    engine.Advance(0.3);
    EXPECT_FALSE(brick->IsFlinching());
    EXPECT_NEAR(sprite->LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(sprite->LocalScale().y, 2.0f, 1e-5f);

    brick->TakeDamage(enemy, 10);
    // The third hit has already taken the last 10 health, so this call must not raise a second
    // death.
    brick->Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(brick->IsDead);
    EXPECT_FALSE(sprite->ActiveSelf());
    EXPECT_FALSE(shape->Enabled());
    // Two seconds on, the broken brick is still there, hidden and without collision, which is what
    // allows it to be spawned again below.
    engine.Advance(2.0);
    EXPECT_FALSE(object->IsDestroyed());

    // Undoes what breaking did: the dead flag, the hidden sprite and the disabled collider.
    brick->OnSpawn();
    EXPECT_FALSE(brick->IsDead);
    EXPECT_TRUE(sprite->ActiveSelf());
    EXPECT_TRUE(shape->Enabled());
}

// Gives a unit its state machine and starts it. The machine is attached and activated before the
// level-loaded call, which puts it into idle. The caller gets a borrowed pointer; the unit's
// object holds the component.
template <class Controller>
Controller* WithController(MovableCharacter* unit) {
    auto* controller = unit->Object().AddComponent<Controller>();
    unit->StateController = controller;
    controller->Activate();
    unit->OnLevelLoaded();
    return controller;
}

TEST_F(MeleeUnitsTest, EachControllerRegistersItsRolesAndStartsIdle) {
    struct Case {
        const char* name;
        // Kept as a function, so a row's unit is built only when its turn comes.
        std::function<game::StateController*()> build;
        bool move, attack, rotate;
    };
    // The units are all at home, with no enemy on the field. The idle search therefore finds
    // nobody and the machine is still in idle when it is checked.
    const Case cases[] = {
        {"warrior",
         [&] { return WithController<game::MeleeStateController>(Unit<game::MeleeCharacter>(true, {})); },
         true, true, true},
        {"tank",
         [&] { return WithController<game::TankStateController>(Unit<game::TankCharacter>(true, {})); }, true,
         true, false},
        {"blade",
         [&] { return WithController<game::BladeStateController>(Unit<game::BladeCharacter>(true, {})); },
         true, false, false},
        {"axe", [&] { return WithController<game::AxeStateController>(Unit<game::AxeCharacter>(true, {})); },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::StateController* controller = c.build();
        EXPECT_EQ(controller->StateSerialized, "IdleState");
        EXPECT_TRUE(controller->HasState<game::IdleState>());
        EXPECT_EQ(controller->HasState<game::MoveState>(), c.move);
        EXPECT_EQ(controller->HasState<game::AttackState>(), c.attack);
        // Only the warrior registers this state. The blade does without attack and rotate, and the
        // axe without move as well, while idle, pause and die are common to the four.
        EXPECT_EQ(controller->HasState<game::RotateState>(), c.rotate);
        EXPECT_TRUE(controller->HasState<game::PauseState>());
        EXPECT_TRUE(controller->HasState<game::DieState>());
    }
}

}  // namespace
