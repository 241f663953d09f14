/*
 * Exercises ranged units on an empty level and checks when they fire, how each shot is aimed and
 * which one-off charges it carries. Units fire a recording projectile whose launches end up in the
 * fixture's shot list. Shots come about in three ways: from the unit's own timer as frames run,
 * from direct calls to Shoot, and from attack-animation hits passed by hand to an attack state.
 * Many tests set the attack speed to 0 so that the timer stays silent and the other two can be
 * counted. A small derived fixture at the end swaps in real projectiles, for behaviour the
 * recorder cannot show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/random.h"
#include "engine/time.h"
#include "support/game_statics.h"
#include "units/minigun_attack_state.h"
#include "units/minigun_character.h"
#include "units/movement_states.h"
#include "units/projectile.h"
#include "units/projectile_bomb.h"
#include "units/projectile_scorpion.h"
#include "units/projectile_templates.h"
#include "units/range_character.h"
#include "units/ranged_attack_state.h"
#include "units/ranged_controllers.h"
#include "units/spearman_attack_state.h"
#include "units/spearman_character.h"
#include "units/test_spawner.h"
#include "units/wizard_attack_state.h"
#include "units/wizard_character.h"

namespace {

using engine::Vec2;
using game::Character;
using game::MovableCharacter;

// A frame length that sums exactly in binary, so timer intervals come out exact.
constexpr double FRAME = 1.0 / 64.0;

// What a shot was launched with: when, how it was aimed and which charges it carried.
struct Shot {
    double time = 0.0;
    // Tells the two launch overloads apart: true means target is filled in and direction left
    // zero, false the reverse.
    bool aimed = false;
    Vec2 from{};
    Vec2 direction{};
    Vec2 target{};
    bool isAreaDamage = false;
    int ricochetCount = 0;
    bool isStunActivated = false;
};

// The recorder is created inside a prefab callback and has no route to the fixture, so it writes
// through this pointer. SetUp points it at the running test's list and TearDown clears it, so no
// recording projectile may launch outside that span.
std::vector<Shot>* g_shots = nullptr;

// Records every launch instead of flying.
class RecordingProjectile : public game::Projectile {
public:
    // The base launch runs first, so Record sees the charges as they stand once the launch is
    // done.
    void Shoot(Character* character, engine::GameObject* muzzle, engine::GameObject* target,
               game::BigNumber power) override {
        game::Projectile::Shoot(character, muzzle, target, power);
        Record(true, muzzle->Position(), {}, target->Position());
    }
    void Shoot(Character* character, engine::GameObject* muzzle, Vec2 direction,
               game::BigNumber power) override {
        game::Projectile::Shoot(character, muzzle, direction, power);
        Record(false, muzzle->Position(), direction, {});
    }

private:
    void Record(bool aimed, Vec2 from, Vec2 direction, Vec2 target) {
        // Positional initialisation: the values must stay in the order of Shot's fields, and
        // swapping direction and target would still compile.
        g_shots->push_back({engine::Time::GameTime(), aimed, from, direction, target, IsAreaDamage,
                            RicochetCount, IsStunActivated});
    }
};

engine::EngineConfig Config() {
    engine::EngineConfig config;
    // Physics steps are as long as the frames the tests pass to Tick, so both advance by the same
    // exact binary fraction.
    config.fixedFrame = FRAME;
    return config;
}

// Shooters and their enemies on an empty level, firing recording projectiles. Units carry no catalogue
// record unless a test gives them one, so their statistics are the ones set here.
class RangedUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        g_shots = &shots;
        engine::Random::InitState(11);
        const units_test::EmptyLevel level = units_test::EmptyLevel::Create(engine);
        economy = level.economy;
        spawner = level.spawner;
        unitData.RotateSpeed = 1.0f;
        unitData.Radius = 0.2f;
        unitData.CharacterType = game::CharacterType::Ranged;
        // The first frame runs at time 0 with no length; later ones are FRAME long.
        engine.Tick(FRAME);
    }
    void TearDown() override {
        // Cleared while the shot list still exists, since members are destroyed after TearDown.
        g_shots = nullptr;
        test::ResetGameStatics();
    }

    // Builds a unit in the order its parts depend on each other: body and collider first, then the
    // unit with its fields set, then InitializeCharacter. The configure callback runs after the
    // defaults and so overrides them, but before the unit is attached, so it cannot use the unit's
    // object. Home units join HomeCharacters and others Enemies; a test that destroys a unit
    // clears the list itself.
    template <class T>
    T* Unit(bool isHome, Vec2 at, const std::function<void(T&)>& configure = {}) {
        engine::GameObject* object = engine.CreateObject("unit");
        object->SetPosition(at);
        object->AddComponentWith<engine::Rigidbody2D>([](engine::Rigidbody2D& b) { b.LinearDamping = 0.0f; });
        auto* shape = object->AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.Radius = 0.2f; });
        auto* unit = object->AddComponentWith<T>([&](T& u) {
            u.CollisionShape = shape;
            u.EconomyController = economy;
            u.SpawnController = spawner;
            u.AttackPower = 10;
            u.AttackSpeed = 1.0;
            u.AttackDistance = 3.0f;
            // Below any percentage, so these rolls fail unless a test raises the chance to 100.
            u.CriticalChance = -1.0f;
            u.KnockbackChance = -1.0f;
            u.RicochetChance = -1.0f;
            u.MultishotChance = -1.0f;
            // A plain MovableCharacter has no ProjectileTemplate; the compile-time check lets the
            // same helper build both shooters and targets.
            if constexpr (requires { u.ProjectileTemplate; }) u.ProjectileTemplate = &recording;
            if (configure) configure(u);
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

    // A machine of the kind on the unit, active and in its attack state at the target.
    template <class Controller>
    game::StateController* Attacking(MovableCharacter& unit, Character* target) {
        // The order matters: the unit gets its machine and its record before Activate, and its
        // target before the attack state is entered, so that the state has all three from the
        // start. AttackState is requested by its base type; the controller supplies its own kind,
        // which some tests cast back to.
        game::StateController* controller = unit.Object().AddComponent<Controller>();
        unit.StateController = controller;
        unit.UnitData = &unitData;
        controller->Activate();
        unit.TargetCharacter = target;
        controller->SetState<game::AttackState>();
        return controller;
    }

    void Frames(double seconds) {
        // Rounds to whole frames: 0.3 s is 19.2 frames and runs 19, 0.2 s is 12.8 and runs 13.
        // Waits in the tests leave room for this.
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) engine.Tick(FRAME);
    }

    std::vector<double> ShotTimes() const {
        std::vector<double> times;
        for (const Shot& shot : shots) times.push_back(shot.time);
        return times;
    }

    engine::Engine engine{Config()};
    engine::Prefab recording{"recording",
                             [](engine::GameObject& o) { o.AddComponent<RecordingProjectile>(); }};
    std::vector<Shot> shots;
    game::UnitData unitData;
    game::EconomyController* economy = nullptr;
    units_test::TestSpawner* spawner = nullptr;
};

TEST_F(RangedUnitsTest, TimedShotsFollowAttackSpeedTimesGameSpeedAndTheWizardCastsTwiceAsOften) {
    struct Case {
        const char* name;
        bool wizard;
        float gameSpeed;
        double interval;
    };
    // The attack speed already carries the game speed (2 at speed 1 becomes 4 at speed 2), and the timer
    // runs at the game speed once more.
    const Case cases[] = {{"archer at speed 1", false, 1.0f, 0.5},
                          {"archer at speed 2", false, 2.0f, 0.125},
                          {"wizard at speed 1", true, 1.0f, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shots.clear();
        economy->GameSpeed = c.gameSpeed;
        const auto configure = [&](game::RangeCharacter& u) { u.AttackSpeed = 2.0 * c.gameSpeed; };
        game::RangeCharacter* unit = c.wizard
                                         ? static_cast<game::RangeCharacter*>(Unit<game::WizardCharacter>(
                                               false, {}, [&](game::WizardCharacter& u) { configure(u); }))
                                         : Unit<game::RangeCharacter>(false, {}, configure);
        const double start = engine::Time::GameTime();
        Frames(1.0);
        const std::vector<double> times = ShotTimes();
        // Shots in one second are 1 / interval: 2 for the archer at speed 1, 8 at speed 2 (attack
        // speed 4 times game speed 2) and 4 for the wizard.
        ASSERT_EQ(times.size(), static_cast<std::size_t>(std::lround(1.0 / c.interval)));
        // The first shot waits a full interval; the timer does not fire at the start.
        EXPECT_NEAR(times.front() - start, c.interval, 1e-9);
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.interval, 1e-9);
        // Timed shots fly the way the unit's weapon points; here there is none, so the unit's up axis.
        EXPECT_FALSE(shots.front().aimed);
        EXPECT_NEAR(shots.front().direction.y, 1.0f, 1e-6f);
        // Left alive, this unit would keep firing into the list that the next case counts.
        engine.DestroyImmediate(&unit->Object());
        spawner->Enemies.clear();
    }
}

TEST_F(RangedUnitsTest, APausedDeadOrNonAttackingArcherFiresNoTimedShot) {
    auto* paused = Unit<game::RangeCharacter>(false, {});
    paused->OnStateChanged(game::GameState::Paused);
    auto* dead = Unit<game::RangeCharacter>(false, {});
    dead->Die();
    auto* idle = Unit<game::RangeCharacter>(false, {}, [](game::RangeCharacter& u) { u.AttackSpeed = 0.0; });
    // An attack speed of 0 gives a cooldown of 0, which has to mean no shots and not a shot every
    // frame.
    EXPECT_EQ(idle->Cooldown(), 0.0f);
    // Long enough for three shots at the default attack speed of 1, so an empty list is down to
    // the pause, the death and the zero speed.
    Frames(3.0);
    EXPECT_TRUE(shots.empty());
}

TEST_F(RangedUnitsTest, TimeBombChargesOnlyAboveTheThresholdAndArmsOneShot) {
    struct Case {
        double interval;
        bool enabled;
    };
    // An interval of 0.1 counts as off; 0.125 is on, and exactly 8 frames long.
    const Case cases[] = {{0.1, false}, {0.125, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        shots.clear();
        economy->ArcherTimeBombInterval = c.interval;
        economy->ArcherTimeBombDamagePercentage = 40.0;
        // No timed shots, so nothing spends the charge before the two explicit calls below.
        auto* archer =
            Unit<game::RangeCharacter>(true, {}, [](game::RangeCharacter& u) { u.AttackSpeed = 0.0; });
        EXPECT_EQ(archer->IsTimeBombEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(archer->ProjectileAreaDamagePercentage(), 40.0);
        engine.Tick(FRAME);
        // Two intervals of 0.125 s pass, yet the charge does not pile up: the first of the two
        // shots takes it and the second goes out plain.
        Frames(0.25);
        EXPECT_EQ(archer->IsTimeBombActivated, c.enabled);
        archer->Shoot();
        archer->Shoot();
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0].isAreaDamage, c.enabled);
        EXPECT_FALSE(shots[1].isAreaDamage);
        EXPECT_FALSE(archer->IsTimeBombActivated);
        engine.DestroyImmediate(&archer->Object());
        spawner->HomeCharacters.clear();
    }
    // An away archer never loads the potion's time bomb.
    auto* away = Unit<game::RangeCharacter>(false, {});
    // The interval is still 0.125 from the last case, so the side alone decides.
    EXPECT_FALSE(away->IsTimeBombEnabled());
}

TEST_F(RangedUnitsTest, RicochetRollGivesTheWholeNumberOfRicochets) {
    auto* archer = Unit<game::RangeCharacter>(false, {}, [](game::RangeCharacter& u) {
        u.RicochetChance = 100.0f;
        // Truncated to 2, not rounded to 3.
        u.RicochetCount = 2.7;
    });
    archer->Shoot();
    // Keeps the default chance of -1, so the count of 2.7 does not come into play.
    auto* unlucky =
        Unit<game::RangeCharacter>(false, {}, [](game::RangeCharacter& u) { u.RicochetCount = 2.7; });
    unlucky->Shoot();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].ricochetCount, 2);
    EXPECT_EQ(shots[1].ricochetCount, 0);
}

TEST_F(RangedUnitsTest, HomeArcherMultishotFiresTruncatedCountOfExtrasATenthApart) {
    struct Case {
        double count;
        std::vector<double> extrasAt;
    };
    // The count is cut to a whole number, so 0.9 gives no extra even though the roll succeeds.
    const Case cases[] = {{0.9, {}}, {3.0, {0.1, 0.2, 0.3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        shots.clear();
        auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
        auto* archer = Unit<game::RangeCharacter>(true, {}, [&](game::RangeCharacter& u) {
            u.AttackSpeed = 0.0;
            u.MultishotChance = 100.0f;
            u.MultishotCount = c.count;
            u.RicochetChance = 100.0f;
            u.RicochetCount = 2.0;
        });
        archer->TargetCharacter = enemy;
        engine.Tick(FRAME);
        const double start = engine::Time::GameTime();
        archer->Shoot();
        // 32 frames, well past the third extra at 0.3 s, so a fourth at 0.4 s would be counted
        // too.
        Frames(0.5);
        ASSERT_EQ(shots.size(), 1 + c.extrasAt.size());
        // 0.1 s is 6.4 frames, so the first extra leaves on frame 7, at 0.109 s. The delays count
        // from the main shot: the second leaves on frame 13, at 0.203 s, whereas restarting the
        // delay at each extra would reach frame 14, 0.219 s, and miss the one-frame tolerance of
        // 0.0156 s.
        for (std::size_t i = 0; i < c.extrasAt.size(); ++i) {
            // Timers end in the first frame at or after their time.
            EXPECT_NEAR(shots[i + 1].time - start, c.extrasAt[i], FRAME);
            EXPECT_EQ(shots[i + 1].ricochetCount, 0) << "extras carry no charge of their own";
        }
        EXPECT_EQ(shots[0].ricochetCount, 2);
        engine.DestroyImmediate(&archer->Object());
        engine.DestroyImmediate(&enemy->Object());
        spawner->HomeCharacters.clear();
        spawner->Enemies.clear();
    }
}

TEST_F(RangedUnitsTest, ArcherExtrasAreSkippedWithoutTargetAndCalledOffByDeathOrThePool) {
    const auto multishot = [](game::RangeCharacter& u) {
        u.AttackSpeed = 0.0;
        u.MultishotChance = 100.0f;
        u.MultishotCount = 3.0;
    };
    auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    // Has no target, so its main shot goes out and its extras do not.
    auto* untargeted = Unit<game::RangeCharacter>(true, {}, multishot);
    auto* pooled = Unit<game::RangeCharacter>(true, {}, multishot);
    auto* dying = Unit<game::RangeCharacter>(true, {}, multishot);
    pooled->TargetCharacter = enemy;
    dying->TargetCharacter = enemy;
    engine.Tick(FRAME);
    for (auto* archer : {untargeted, pooled, dying}) archer->Shoot();
    EXPECT_EQ(pooled->PendingExtraShots(), 3u);
    // Returning to the pool empties the queue at once; for the dying archer the test waits past
    // the extras' times instead.
    pooled->OnDespawn();
    EXPECT_EQ(pooled->PendingExtraShots(), 0u);
    dying->Die();
    Frames(0.5);
    EXPECT_EQ(shots.size(), 3u) << "only the three main shots";
}

TEST_F(RangedUnitsTest, RangedAttackStateShootsAtTheTargetAndReplacesADeadOne) {
    auto* first = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    // Beyond the attack distance of 3.0 but inside 1.15 × 3.0 = 3.45, so it is found only by the
    // widened search.
    auto* second = Unit<MovableCharacter>(false, {0.0f, 3.3f});
    auto* archer = Unit<game::RangeCharacter>(true, {}, [](game::RangeCharacter& u) { u.AttackSpeed = 0.0; });
    game::StateController* controller = Attacking<game::RangedStateController>(*archer, first);
    // Takes the place of the beat of an attack clip, which this unit does not have.
    archer->OnAttackAnimationHit();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].aimed);
    EXPECT_EQ(shots[0].target, first->Object().Position());

    // A dead target is replaced by the nearest enemy within 1.15 × reach (3.45 here) before the shot.
    first->Die();
    archer->OnAttackAnimationHit();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].target, second->Object().Position());
    EXPECT_EQ(archer->TargetCharacter.Get(), second);

    second->Die();
    archer->OnAttackAnimationHit();
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(controller->StateSerialized, "IdleState");
}

TEST_F(RangedUnitsTest, RangedAttackStateExtrasFollowTheTargetAndStopWithTheMachine) {
    auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    auto* archer = Unit<game::RangeCharacter>(true, {}, [](game::RangeCharacter& u) {
        u.AttackSpeed = 0.0;
        u.MultishotChance = 100.0f;
        u.MultishotCount = 2.0;
    });
    game::StateController* controller = Attacking<game::RangedStateController>(*archer, enemy);
    engine.Tick(FRAME);
    archer->OnAttackAnimationHit();
    enemy->Object().SetPosition({1.0f, 2.0f});
    Frames(0.3);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[2].target, (Vec2{1.0f, 2.0f})) << "aimed where the target is at that moment";

    archer->OnAttackAnimationHit();
    auto* state = static_cast<game::RangedAttackState*>(controller->GetState<game::AttackState>());
    EXPECT_EQ(state->PendingExtraShots(), 2u);
    // Both extras are still queued here, so the final count is the earlier 3 plus one main shot.
    controller->Deactivate();
    Frames(0.3);
    EXPECT_EQ(shots.size(), 4u);
}

TEST_F(RangedUnitsTest, RangedAttackStateGivesUpWhenItsAimIsOffAndRetargetsOnCompletion) {
    auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    auto* archer = Unit<game::RangeCharacter>(true, {}, [](game::RangeCharacter& u) { u.AttackSpeed = 0.0; });
    game::StateController* controller = Attacking<game::RangedStateController>(*archer, enemy);
    // Facing the target straight above.
    controller->FixedUpdate();
    EXPECT_EQ(controller->StateSerialized, "AttackState");
    // The target 90 degrees to the right: the aim is off, and idle at once goes after it again.
    enemy->Object().SetPosition({2.0f, 0.0f});
    // No frame runs in between, so the archer still faces up when the state checks its aim. This
    // one physics step passes through idle and ends in the move state.
    controller->FixedUpdate();
    EXPECT_EQ(controller->StateSerialized, "MoveState");

    // The target leaves 1.15 × reach, and the idle search too: the end of the pass lets it go.
    controller->SetState<game::AttackState>();
    enemy->Object().SetPosition({400.0f, 0.0f});
    // The end of an attack pass is where the target is weighed again: at 400 units it is far
    // outside 3.45, so it is dropped rather than chased.
    archer->OnAttackAnimationCompleted();
    EXPECT_EQ(controller->StateSerialized, "IdleState");
    EXPECT_FALSE(archer->TargetCharacter);
}

TEST_F(RangedUnitsTest, EveryRangedAttackStateLetsADeadTargetGoInItsPhysicsStep) {
    // Without the clip's beats (timed shooters carry none) nothing else would end the attack.
    struct Case {
        const char* name;
        std::function<game::StateController*(Character*)> attack;
    };
    const Case cases[] = {
        {"archer",
         [&](Character* t) {
             return Attacking<game::RangedStateController>(*Unit<game::RangeCharacter>(true, {}), t);
         }},
        {"minigun",
         [&](Character* t) {
             return Attacking<game::MinigunStateController>(*Unit<game::MinigunCharacter>(true, {}), t);
         }},
        {"spearman",
         [&](Character* t) {
             return Attacking<game::SpearmanStateController>(*Unit<game::SpearmanCharacter>(true, {}), t);
         }},
        {"wizard",
         [&](Character* t) {
             return Attacking<game::WizardStateController>(*Unit<game::WizardCharacter>(true, {}), t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = Unit<MovableCharacter>(false, {0.0f, 2.0f});
        game::StateController* controller = c.attack(target);
        // The control step: with the target alive the attack has to hold, so the later change is
        // down to the death.
        controller->FixedUpdate();
        EXPECT_EQ(controller->StateSerialized, "AttackState");
        // Earlier cases' targets are dead as well, so no living enemy remains to switch to.
        target->Die();
        controller->FixedUpdate();
        EXPECT_EQ(controller->StateSerialized, "IdleState");
    }
}

TEST_F(RangedUnitsTest, MinigunFiresFromItsMuzzlesInTurnAlongEachMuzzle) {
    auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    // The muzzles hang under the gunner's object, which a component only has once it is attached; its
    // attack state takes them when the attack starts.
    auto* gunner = Unit<game::MinigunCharacter>(false, {});
    std::vector<engine::GameObject*> muzzles;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* muzzle = engine.CreateObject("muzzle", &gunner->Object());
        muzzle->SetLocalPosition({0.1f * static_cast<float>(i), 0.2f});
        // Turned by 0, 10 and 20 degrees as well as shifted, so a shot from the wrong muzzle shows
        // up in both position and direction.
        muzzle->SetLocalRotation(10.0f * static_cast<float>(i));
        muzzles.push_back(muzzle);
    }
    gunner->ProjectileSpawnTransforms = muzzles;
    game::StateController* controller = Attacking<game::MinigunStateController>(*gunner, enemy);
    // No frame runs in this test, so the four shots come from the hits alone; the fourth wraps
    // round to the first muzzle.
    for (int i = 0; i < 4; ++i) gunner->OnAttackAnimationHit();
    ASSERT_EQ(shots.size(), 4u);
    const int order[] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::GameObject& muzzle = *muzzles[static_cast<std::size_t>(order[i])];
        EXPECT_FALSE(shots[static_cast<std::size_t>(i)].aimed);
        EXPECT_EQ(shots[static_cast<std::size_t>(i)].from, muzzle.Position());
        const Vec2 up = game::UpAxisOf(muzzle);
        EXPECT_NEAR(shots[static_cast<std::size_t>(i)].direction.x, up.x, 1e-6f);
        EXPECT_NEAR(shots[static_cast<std::size_t>(i)].direction.y, up.y, 1e-6f);
    }
    // A dead target gets no shot; the end of the pass looks for another and finds none.
    enemy->Die();
    gunner->OnAttackAnimationHit();
    EXPECT_EQ(shots.size(), 4u);
    gunner->OnAttackAnimationCompleted();
    EXPECT_EQ(controller->StateSerialized, "IdleState");
}

TEST_F(RangedUnitsTest, MinigunTimeBombAndHitSoundBelongToTheHomeSide) {
    // The archers' interval drives the gunners' time bomb too.
    economy->ArcherTimeBombInterval = 0.125;
    unitData.HitAudios = {"gun_1", "gun_2"};
    auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    auto* home = Unit<game::MinigunCharacter>(true, {});
    auto* away = Unit<game::MinigunCharacter>(false, {});
    game::StateController* homeMachine = Attacking<game::MinigunStateController>(*home, enemy);
    Attacking<game::MinigunStateController>(*away, enemy);
    engine.Tick(FRAME);
    Frames(0.25);
    EXPECT_TRUE(home->IsTimeBombActivated);
    EXPECT_FALSE(away->IsTimeBombEnabled());
    // The first home hit spends the bomb and the second goes without; the away gunner has none,
    // although it shares the same economy.
    home->OnAttackAnimationHit();
    home->OnAttackAnimationHit();
    away->OnAttackAnimationHit();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shots[0].isAreaDamage);
    EXPECT_FALSE(shots[1].isAreaDamage);
    EXPECT_FALSE(shots[2].isAreaDamage);
    auto* state = static_cast<game::MinigunAttackState*>(homeMachine->GetState<game::AttackState>());
    EXPECT_TRUE(state->LastHitAudio() == "gun_1" || state->LastHitAudio() == "gun_2");
}

TEST_F(RangedUnitsTest, WizardHandsItsStunToOneShotAndCastsExtrasOnBothSides) {
    economy->WizardStunInterval = 0.125;
    economy->WizardStunDuration = 0.7;
    // On the edge of the rule: 0.01 is off, while the power is still stored as a fraction, 3.0 /
    // 100 = 0.03.
    economy->WizardPoisonInterval = 0.01;
    economy->WizardPoisonPower = 3.0;
    const auto multishot = [](game::WizardCharacter& u) {
        u.AttackSpeed = 0.0;
        u.MultishotChance = 100.0f;
        u.MultishotCount = 1.0;
    };
    auto* home = Unit<game::WizardCharacter>(true, {}, multishot);
    auto* away = Unit<game::WizardCharacter>(false, {}, multishot);
    EXPECT_TRUE(home->IsStunEnabled);
    EXPECT_DOUBLE_EQ(home->StunDuration, 0.7);
    EXPECT_FALSE(home->IsPoisonEnabled) << "an interval of exactly 0.01 is off";
    EXPECT_DOUBLE_EQ(home->PoisonPercentage, 0.03);
    EXPECT_FALSE(away->IsStunEnabled);
    engine.Tick(FRAME);
    Frames(0.25);
    ASSERT_TRUE(home->HasStunCharge());
    home->Shoot();
    EXPECT_FALSE(home->IsStunActivated);
    away->Shoot();
    // 13 frames, enough for the single extra of each wizard. The launch order is then home main,
    // away main and the two extras, so the stun may appear in shots[0] alone.
    Frames(0.2);
    ASSERT_EQ(shots.size(), 4u) << "a main shot and one extra each, no target needed";
    EXPECT_TRUE(shots[0].isStunActivated);
    EXPECT_FALSE(shots[1].isStunActivated);
    EXPECT_FALSE(shots[2].isStunActivated);
    EXPECT_FALSE(shots[3].isStunActivated);
}

TEST_F(RangedUnitsTest, WizardStateExtrasOutliveTheMachineWhileTheSpearmansStop) {
    auto* enemy = Unit<MovableCharacter>(false, {0.0f, 2.0f});
    const auto multishot = [](auto& u) {
        u.AttackSpeed = 0.0;
        u.MultishotChance = 100.0f;
        u.MultishotCount = 2.0;
        u.RicochetChance = 100.0f;
        u.RicochetCount = 3.0;
    };
    auto* wizard = Unit<game::WizardCharacter>(false, {}, multishot);
    auto* spearman = Unit<game::SpearmanCharacter>(true, {}, multishot);
    game::StateController* wizardMachine = Attacking<game::WizardStateController>(*wizard, enemy);
    game::StateController* spearMachine = Attacking<game::SpearmanStateController>(*spearman, enemy);
    engine.Tick(FRAME);
    wizard->OnAttackAnimationHit();
    spearman->OnAttackAnimationHit();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].ricochetCount, 3);
    EXPECT_EQ(shots[1].ricochetCount, 0) << "spears never ricochet";
    EXPECT_TRUE(shots[1].aimed);
    // Both machines stop before another frame runs, with their extras still waiting. The wizard's
    // two go out all the same and the spearman's two are dropped: 2 main shots + 2 = 4.
    wizardMachine->Deactivate();
    spearMachine->Deactivate();
    Frames(0.3);
    EXPECT_EQ(shots.size(), 4u) << "the wizard's two extras only";
}

// Real projectiles of the kinds whose launch the shooters adapt.
class RangedShotKindsTest : public RangedUnitsTest {
protected:
    // Makes a prefab from code instead of the data file, with just a name and a kind; the other
    // fields keep their defaults. The kind's number in the name keeps the two prefabs apart.
    engine::Prefab Kind(game::ProjectileKind kind) {
        game::ProjectileTemplateData data;
        data.Name = "kind" + std::to_string(static_cast<int>(kind));
        data.Kind = kind;
        return game::ProjectileTemplates::MakePrefab(data);
    }
};

TEST_F(RangedShotKindsTest, AnAwayBombersBombsStillExplodeAndTimedStingsFly) {
    // The shooters hold the address of these prefabs, so both must outlive the shots.
    const engine::Prefab bomb = Kind(game::ProjectileKind::Bomb);
    const engine::Prefab sting = Kind(game::ProjectileKind::Scorpion);
    auto* bomber =
        Unit<game::RangeCharacter>(false, {}, [&](game::RangeCharacter& u) { u.ProjectileTemplate = &bomb; });
    auto* stinger = Unit<game::RangeCharacter>(
        false, {}, [&](game::RangeCharacter& u) { u.ProjectileTemplate = &sting; });
    bomber->Shoot();
    stinger->Shoot();
    std::vector<game::ProjectileBomb*> bombs;
    std::vector<game::ProjectileScorpion*> stings;
    // Real projectiles do not report to the shot list, so they are looked for in the scene. Each
    // kind must turn up exactly once.
    for (engine::GameObject* root : engine.RootObjects()) {
        if (auto* b = root->GetComponentInChildren<game::ProjectileBomb>()) bombs.push_back(b);
        if (auto* s = root->GetComponentInChildren<game::ProjectileScorpion>()) stings.push_back(s);
    }
    ASSERT_EQ(bombs.size(), 1u);
    ASSERT_EQ(stings.size(), 1u);
    // Without a time-bomb charge a plain shot is made plain, but a bomb is a bomb.
    EXPECT_TRUE(bombs[0]->IsAreaDamage);
    // A sting launched along a direction would lie where it was spawned.
    EXPECT_TRUE(stings[0]->IsShoot());
}

}  // namespace
