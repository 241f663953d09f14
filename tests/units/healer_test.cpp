/*
 * Checks how healers choose, claim, heal and release patients, and how the team heal charges and
 * is spent. The fixture's unit helper lists each unit with the spawner, where a healer's search
 * looks for patients, and the healer helper starts the state machine in idle, which claims someone
 * at once. Patients therefore have to be built before the healer. From there the tests call the
 * machine's fixed update, its state's tick or the animation callback by hand, and let engine
 * frames run only to charge the team heal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/random.h"
#include "engine/time.h"
#include "support/game_statics.h"
#include "units/heal_state.h"
#include "units/healer_character.h"
#include "units/movement_states.h"
#include "units/ranged_controllers.h"
#include "units/state_controller.h"
#include "units/test_spawner.h"

namespace {

using engine::Vec2;
using game::Character;
using game::HealerCharacter;
using game::MovableCharacter;

// A power of two is exact in binary, so adding up frames brings no rounding: eight of them are
// exactly 0.125 seconds.
constexpr double FRAME = 1.0 / 64.0;
constexpr float STEP = engine::Time::FIXED_DELTA_TIME;

// A function, because the engine member needs its configuration at construction, before SetUp
// runs.
engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.fixedFrame = FRAME;
    return config;
}

// Healers and their patients on the home side of an empty level. Patients start with 100 health.
class HealerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine::Random::InitState(3);
        const units_test::EmptyLevel level = units_test::EmptyLevel::Create(engine);
        economy = level.economy;
        spawner = level.spawner;
        // Takes the level's own components through a first frame before a test adds units.
        engine.Tick(FRAME);
    }
    void TearDown() override { test::ResetGameStatics(); }

    // Builds a unit of kind T and lists it with the spawner on its side. The fields are filled
    // while the component is being added, and so before initialisation; configure runs last among
    // them and can override the defaults. Health follows initialisation, against a maximum of 100.
    template <class T>
    T* Unit(bool isHome, Vec2 at, double health, const std::function<void(T&)>& configure = {}) {
        engine::GameObject* object = engine.CreateObject("unit");
        object->SetPosition(at);
        // Body and collider come before the unit, which is handed a pointer to the collider.
        object->AddComponent<engine::Rigidbody2D>();
        auto* shape = object->AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.Radius = 0.2f; });
        auto* unit = object->AddComponentWith<T>([&](T& u) {
            u.CollisionShape = shape;
            u.EconomyController = economy;
            u.SpawnController = spawner;
            u.AttackPower = 10;
            u.AttackSpeed = 2.0;
            u.AttackDistance = 1.0f;
            // Gives the unit an effect whose play count the tests can read.
            u.HealParticleSystem = game::CharacterDeathEffect{};
            if (configure) configure(u);
        });
        unit->InitializeCharacter(isHome, false);
        unit->MaxHealth = 100;
        unit->Health = health;
        if (isHome) {
            spawner->HomeCharacters.emplace_back(unit);
        } else {
            spawner->Enemies.emplace_back(unit);
        }
        return unit;
    }

    // A home healer with its machine running, idle: it claims its patient at once.
    HealerCharacter* Healer(Vec2 at = {}) {
        auto* healer = Unit<HealerCharacter>(true, at, 100.0);
        auto* controller = healer->Object().AddComponent<game::HealerStateController>();
        healer->StateController = controller;
        // Entering idle already searches and can move straight on to healing, so the machine must
        // be attached and active before its first state is set.
        controller->Activate();
        controller->SetState<game::IdleState>();
        return healer;
    }

    // Only for healers with a machine attached; one built by the plain unit helper has none, and
    // the dereference would fail.
    static game::StateController& Machine(HealerCharacter& healer) { return *healer.StateController; }
    static double HealthOf(const Character& unit) { return unit.Health.ToDouble(); }

    // Calls the machine's fixed update directly, so neither the physics world nor other units
    // advance. A span of t seconds takes t / STEP calls.
    void PhysicsSteps(HealerCharacter& healer, int steps) {
        for (int i = 0; i < steps; ++i) Machine(healer).FixedUpdate();
    }

    engine::Engine engine{Config()};
    game::EconomyController* economy = nullptr;
    units_test::TestSpawner* spawner = nullptr;
};

TEST_F(HealerTest, TwoHealersNeverClaimOneUnitAndAFullUnitIsTakenWhenAllAreFull) {
    auto* hurt = Unit<MovableCharacter>(true, {1.0f, 0.0f}, 50.0);
    auto* full = Unit<MovableCharacter>(true, {2.0f, 0.0f}, 100.0);
    HealerCharacter* first = Healer();
    // The first healer's claim is the IsHealing flag on the hurt unit. The second has to pass that
    // unit over although nobody else is hurt.
    HealerCharacter* second = Healer();
    EXPECT_EQ(first->TargetCharacter.Get(), hurt);
    // Everyone else is full: the earliest full unit in the list.
    EXPECT_EQ(second->TargetCharacter.Get(), full);
    EXPECT_TRUE(hurt->IsHealing);
    EXPECT_TRUE(full->IsHealing);
    // Healing works from afar: both go straight to healing.
    EXPECT_EQ(Machine(*first).StateSerialized, "AttackState");
    EXPECT_EQ(Machine(*second).StateSerialized, "AttackState");
}

TEST_F(HealerTest, HealsAtAttackPowerTimesAttackSpeedPerSecondUpToFullHealth) {
    auto* patient = Unit<MovableCharacter>(true, {30.0f, 0.0f}, 50.0);
    HealerCharacter* healer = Healer();
    ASSERT_EQ(healer->TargetCharacter.Get(), patient);
    // 10 × 2 per second over half a second, from 30 units away.
    PhysicsSteps(*healer, static_cast<int>(std::lround(0.5 / STEP)));
    // 10 × 2 is 20 a second, so half a second adds 10 to the 50.
    EXPECT_NEAR(HealthOf(*patient), 60.0, 1e-6);
    EXPECT_EQ(patient->HealParticleSystem->PlayCount, 1) << "one play while it runs";
    // The missing 40 take two more seconds; the steps beyond that must not lift health above its
    // maximum.
    PhysicsSteps(*healer, 200);
    EXPECT_DOUBLE_EQ(HealthOf(*patient), 100.0);
}

TEST_F(HealerTest, LeavesATargetThatWasFullOnEntryOnlyWhenSomeoneIsHurt) {
    auto* a = Unit<MovableCharacter>(true, {1.0f, 0.0f}, 100.0);
    auto* b = Unit<MovableCharacter>(true, {2.0f, 0.0f}, 100.0);
    HealerCharacter* healer = Healer();
    ASSERT_EQ(healer->TargetCharacter.Get(), a);
    // With nobody hurt the healer stays on the full unit it claimed, instead of swapping between
    // full ones step by step.
    PhysicsSteps(*healer, 10);
    EXPECT_EQ(healer->TargetCharacter.Get(), a);
    EXPECT_EQ(Machine(*healer).StateSerialized, "AttackState");

    b->Health = 40;
    PhysicsSteps(*healer, 1);
    EXPECT_EQ(healer->TargetCharacter.Get(), b);
    EXPECT_TRUE(b->IsHealing);
    // The claim moves together with the target. A flag left on the old unit would keep other
    // healers away from it.
    EXPECT_FALSE(a->IsHealing);
    EXPECT_EQ(Machine(*healer).StateSerialized, "MoveState");
    // The step went on with the new patient.
    EXPECT_GT(HealthOf(*b), 40.0);
}

TEST_F(HealerTest, LetsGoOfAHealedOrDeadPatientAndItsDeathFreesItsPatient) {
    struct Case {
        const char* name;
        // Applied once the healer holds its claim, so a row tests letting go and not choosing.
        std::function<void(MovableCharacter&)> change;
        bool keeps;
    };
    const Case cases[] = {
        {"still hurt", [](MovableCharacter&) {}, true},
        {"healed", [](MovableCharacter& p) { p.Health = p.MaxHealth; }, false},
        {"dead", [](MovableCharacter& p) { p.Die(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This unit comes first in the list and is also the more hurt of the two, so it is claimed
        // first; the other waits as the next choice.
        auto* patient = Unit<MovableCharacter>(true, {1.0f, 0.0f}, 50.0);
        auto* next = Unit<MovableCharacter>(true, {2.0f, 0.0f}, 80.0);
        HealerCharacter* healer = Healer();
        ASSERT_EQ(healer->TargetCharacter.Get(), patient);
        c.change(*patient);
        // The end of a pass of the clip; a dead one is let go by the next physics step already.
        healer->OnAttackAnimationCompleted();
        PhysicsSteps(*healer, 1);
        EXPECT_EQ(healer->TargetCharacter.Get() == patient, c.keeps);
        EXPECT_EQ(patient->IsHealing, c.keeps);
        if (!c.keeps) {
            EXPECT_EQ(healer->TargetCharacter.Get(), next) << "idle claims the next at once";
        }
        engine.DestroyImmediate(&healer->Object());
        // Rows share one engine and one spawner, so the units and their list entries go before the
        // next row, whose healer might otherwise find leftovers.
        engine.DestroyImmediate(&patient->Object());
        engine.DestroyImmediate(&next->Object());
        spawner->HomeCharacters.clear();
    }
    auto* patient = Unit<MovableCharacter>(true, {1.0f, 0.0f}, 50.0);
    HealerCharacter* healer = Healer();
    ASSERT_TRUE(patient->IsHealing);
    healer->Die();
    // If the claim outlived the healer, the patient would stay marked as taken and others would
    // pass it over.
    EXPECT_FALSE(patient->IsHealing);
}

TEST_F(HealerTest, TeamHealChargeHealsEveryLivingUnitOfTheSideOnce) {
    struct Case {
        double interval;
        bool enabled;
    };
    // The threshold is 0.01 in single precision, a hair below 0.01 itself.
    const Case cases[] = {{0.005, false}, {0.01, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // Both values are set before the healer is built, because it takes them over at that
        // point. The power is given in percent and kept as a fraction, 25 becoming 0.25.
        economy->HealerTeamHealInterval = c.interval;
        economy->HealerTeamHealPower = 25.0;
        auto* healer = Unit<HealerCharacter>(true, {}, 100.0);
        EXPECT_EQ(healer->IsTeamHealEnabled, c.enabled);
        EXPECT_DOUBLE_EQ(healer->TeamHealPower, 0.25);
        engine.DestroyImmediate(&healer->Object());
        spawner->HomeCharacters.clear();
    }

    economy->HealerTeamHealInterval = 0.125;
    auto* low = Unit<MovableCharacter>(true, {1.0f, 0.0f}, 50.0);
    auto* high = Unit<MovableCharacter>(true, {2.0f, 0.0f}, 90.0);
    auto* dead = Unit<MovableCharacter>(true, {3.0f, 0.0f}, 10.0);
    // Calling Die directly leaves the 10 health standing, so a heal wrongly given to the dead
    // would show up as 35.
    dead->Die();
    HealerCharacter* healer = Healer();
    ASSERT_EQ(Machine(*healer).StateSerialized, "AttackState");
    game::State* heal = Machine(*healer).GetState<game::AttackState>();
    heal->Tick();
    EXPECT_DOUBLE_EQ(HealthOf(*high), 90.0) << "no charge yet";
    // Ten frames of 1/64 second come to about 0.156, past the interval of 0.125.
    for (int i = 0; i < 10; ++i) engine.Tick(FRAME);
    ASSERT_TRUE(healer->IsTeamHealActivated);
    heal->Tick();
    EXPECT_FALSE(healer->IsTeamHealActivated);
    // A quarter of the maximum of 100 is 25: 50 rises to 75, while 90 would reach 115 and stops at
    // 100.
    EXPECT_DOUBLE_EQ(HealthOf(*low), 75.0);
    EXPECT_DOUBLE_EQ(HealthOf(*high), 100.0);
    EXPECT_DOUBLE_EQ(HealthOf(*dead), 10.0) << "the dead gain nothing";
    EXPECT_EQ(high->HealParticleSystem->PlayCount, 1);
    // The tick before has used up the charge and no engine frame has run since, so this one finds
    // nothing to spend.
    heal->Tick();
    EXPECT_DOUBLE_EQ(HealthOf(*low), 75.0) << "spent until the next interval";
}

}  // namespace
