/*
 * Fires projectiles of the six kinds in a small simulated world and checks damage, layers, bursts,
 * lifetimes and the return to the pool. A test builds a shooter and targets, takes a projectile
 * from the pool with Spawn, sets its flags and only then calls Shoot. Frame drives engine, fixed
 * updates and physics in that order, and RunFor and RunUntil repeat it against game time. Results
 * are read from unit health, from the projectile's own state and from the effects below the field
 * object. World and pool are shared within a test, so loops that place targets destroy them before
 * the next round.
 */
#include "units/projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/random.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/settings_popup_events.h"
#include "support/game_statics.h"
#include "units/battle_events.h"
#include "units/character.h"
#include "units/movable_character.h"
#include "units/projectile_bomb.h"
#include "units/projectile_effect.h"
#include "units/projectile_flame_thrower.h"
#include "units/projectile_rigidbody.h"
#include "units/projectile_scorpion.h"
#include "units/projectile_spear.h"
#include "units/projectile_templates.h"
#include "units/projectile_wizard.h"
#include "units/test_spawner.h"
#include "units/unit_battle.h"

namespace {

using engine::Vec2;
using game::Character;
using game::Projectile;
using game::ProjectileKind;

constexpr float DT = engine::Time::FIXED_DELTA_TIME;

// A shooter that hands its projectiles the charges of the ranged kinds.
class TestShooter : public game::MovableCharacter, public game::IProjectileShooter {
public:
    // In percent: 50 makes a time bomb deal half of the shot's power to the neighbours of the unit
    // hit.
    double AreaPercentage = 0.0;
    bool Wizard = false;
    bool PoisonCharged = false;
    bool StunCharged = false;
    // A fraction, unlike AreaPercentage: 0.1 arrives on the poisoned unit as 0.1.
    double PoisonFraction = 0.1;
    double StunSeconds = 2.0;

    double ProjectileAreaDamagePercentage() const override { return AreaPercentage; }
    bool IsWizardShooter() const override { return Wizard; }
    bool HasPoisonCharge() const override { return PoisonCharged; }
    double ShooterPoisonPercentage() const override { return PoisonFraction; }
    bool HasStunCharge() const override { return StunCharged; }
    double ShooterStunDuration() const override { return StunSeconds; }
    // Spending clears the flag that HasPoisonCharge reports, so a test can read PoisonCharged
    // afterwards to see whether the charge was used.
    void SpendPoisonCharge() override { PoisonCharged = false; }
    void SpendStunCharge() override { StunCharged = false; }
};

// Units and projectiles built in the test, in a world without walls, stepped as the game steps it. The
// pool hands every projectile itself as the place to go back to.
class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        // The event is static, so listeners from one test would otherwise still be called in the
        // next.
        game::SettingsPopupEvents::SettingsChanged.Clear();
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::InitState(5);
        spawner = engine.CreateObject("spawner")->AddComponent<units_test::TestSpawner>();
        field = engine.CreateObject("field");
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so engine and pool still exist
        // while the statics are reset.
        game::SettingsPopupEvents::SettingsChanged.Clear();
        test::ResetGameStatics();
    }

    // A still unit of radius 0.3: mobile units have a dynamic body, others a static one.
    Character* Unit(bool isHome, Vec2 at, bool mobile = true) {
        engine::GameObject* object = engine.CreateObject(isHome ? "home" : "away");
        object->SetPosition(at);
        object->AddComponentWith<engine::Rigidbody2D>([&](engine::Rigidbody2D& b) {
            b.FixedRotation = true;
            if (!mobile) b.SetBodyType(engine::BodyType::Static);
        });
        auto* shape = object->AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.Radius = 0.3f; });
        Character* unit = nullptr;
        if (mobile) {
            unit = object->AddComponentWith<game::MovableCharacter>(
                [&](game::MovableCharacter& m) { m.CollisionShape = shape; });
        } else {
            // The immobile variant is a plain Character, so callers may cast the result to
            // MovableCharacter only when mobile was true.
            unit = object->AddComponentWith<Character>([&](Character& c) { c.CollisionShape = shape; });
        }
        unit->InitializeCharacter(isHome, false);
        // Set after InitializeCharacter, so the tests start from 100 whatever initialization
        // leaves in these fields.
        unit->MaxHealth = unit->Health = 100;
        unit->SpawnController = spawner;
        // Only home units enter this list. A test whose projectile has to find targets through the
        // spawner must therefore use home units as targets.
        if (isHome) spawner->HomeCharacters.emplace_back(unit);
        return unit;
    }

    TestShooter* Shooter(bool isHome, Vec2 at) {
        engine::GameObject* object = engine.CreateObject("shooter");
        object->SetPosition(at);
        object->AddComponentWith<engine::Rigidbody2D>([](engine::Rigidbody2D& b) { b.FixedRotation = true; });
        auto* shape = object->AddComponentWith<engine::CircleCollider2D>(
            [](engine::CircleCollider2D& c) { c.Radius = 0.3f; });
        auto* shooter =
            object->AddComponentWith<TestShooter>([&](TestShooter& s) { s.CollisionShape = shape; });
        shooter->InitializeCharacter(isHome, false);
        shooter->MaxHealth = shooter->Health = 100;
        // The health checks rest on 10 power against 100 health: one full hit leaves 90, a half
        // hit 95, and a second hit on the same unit would show as 80.
        shooter->AttackPower = 10;
        // The two speeds are separate inputs. Tests change the one their kind flies by:
        // ProjectileSpeed for the sting, ProjectileSpeedRigidbody for the bomb.
        shooter->ProjectileSpeed = 5.0;
        shooter->ProjectileSpeedRigidbody = 5.0;
        // A radius of 2 takes in neighbours placed about 1 away. It leaves out one placed 3 away,
        // whose near edge is still at 3 - 0.3 = 2.7.
        shooter->AreaDamageRadius = 2.0;
        shooter->SpawnController = spawner;
        return shooter;
    }

    // A bare object with a position and no collider, used as a muzzle or as something to aim at
    // that cannot be hit.
    engine::GameObject* Point(Vec2 at) {
        engine::GameObject* object = engine.CreateObject("point");
        object->SetPosition(at);
        return object;
    }

    // A template of the kind; one prefab per kind, so the pool reuses them.
    const engine::Prefab& PrefabOf(ProjectileKind kind) {
        auto it = prefabs.find(kind);
        if (it == prefabs.end()) {
            game::ProjectileTemplateData data;
            // The name has to differ for each kind, because the pool's counts are asked for by
            // prefab name.
            data.Name = "Test" + std::to_string(static_cast<int>(kind));
            data.Kind = kind;
            data.Radius = 0.1f;
            // A sting covers 20 units, which takes 4 s at the default speed of 5, so the 3 s of
            // the other kinds would cut it short.
            data.Lifetime = kind == ProjectileKind::Scorpion ? 6.0f : 3.0f;
            data.HasTrail = true;
            data.HasExplosion = true;
            it = prefabs.emplace(kind, game::ProjectileTemplates::MakePrefab(data)).first;
        }
        // References into a std::map stay valid when other kinds are added later, so callers may
        // hold on to the result.
        return it->second;
    }

    // Makes the projectile a child of the field, where Bursts looks for effects. The result is
    // null when the pool gives nothing or the object has no component of the requested type. The
    // caller still has to call Shoot.
    template <class Kind = Projectile>
    Kind* Spawn(ProjectileKind kind) {
        engine::GameObject* object = pool.Get(PrefabOf(kind), field);
        return object ? object->GetComponent<Kind>() : nullptr;
    }

    // One frame with one physics step in it.
    void Frame() {
        // Exactly one physics step runs per frame, whatever the frame's length or the game speed.
        // The test that compares game speeds therefore runs a loop of its own.
        engine.Step();
        engine.RunFixedUpdates();
        world.Step(DT);
    }
    // Stops at the first frame that reaches the end time, so it can overshoot by up to one frame.
    void RunFor(double seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) Frame();
    }
    // The condition is tested before each frame and once more after the deadline. One that already
    // holds costs no frame, and one that comes true in the last frame still counts.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

    // The bursts on the field right now.
    std::vector<game::ProjectileEffect*> Bursts() const {
        std::vector<game::ProjectileEffect*> bursts;
        for (engine::GameObject* child : field->Children()) {
            auto* effect = child->GetComponent<game::ProjectileEffect>();
            // An effect that has gone back to the pool may still hang below the field, so only
            // active ones count as bursts.
            if (effect && child->ActiveSelf()) bursts.push_back(effect);
        }
        return bursts;
    }

    static double HealthOf(const Character* unit) { return unit->Health.ToDouble(); }

    engine::Engine engine;
    // Members are built in the order they are declared, so the engine must stand above this
    // reference and above the pool.
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    units_test::TestSpawner* spawner = nullptr;
    engine::GameObject* field = nullptr;
    std::map<ProjectileKind, engine::Prefab> prefabs;
    // The hook names the pool inside the pool's own initializer, which works because it only runs
    // once objects are made. Pooled effects carry no Projectile and are passed over.
    engine::ObjectPool pool{engine, [this](engine::GameObject& o) {
                                if (auto* p = o.GetComponent<Projectile>()) p->Pool = &pool;
                            }};
};

// Pooling and lifetime.

TEST_F(ProjectileTest, AReusedProjectileStartsItsNextShotWithoutTheLastShotsState) {
    TestShooter* shooter = Shooter(false, {0.0f, -5.0f});
    Character* target = Unit(true, {0.0f, 0.0f});
    auto* first = Spawn(ProjectileKind::Rigidbody);
    // Both values are set between Spawn and Shoot, to leave something behind that the next shot
    // must not inherit.
    first->RicochetCount = 5;
    first->IsStunActivated = true;
    first->Shoot(shooter, Point({0.0f, -4.0f}), &target->Object(), shooter->AttackPower);
    // The shot hits, finds no second target (its ricochets end) and goes back to the pool.
    ASSERT_TRUE(RunUntil([&] { return first->IsDespawned(); }, 2.0));
    EXPECT_DOUBLE_EQ(HealthOf(target), 90.0);

    auto* second = Spawn(ProjectileKind::Rigidbody);
    // The checks below mean something only for the same object; a newly built one would pass them
    // anyway.
    ASSERT_EQ(second, first);
    EXPECT_FALSE(second->IsDespawned());
    EXPECT_EQ(second->RicochetCount, 0);
    EXPECT_FALSE(second->IsStunActivated);
    EXPECT_TRUE(second->HitCharacterIds().empty());
}

// With the first shot at 0 s, its timeout would fall at 3.0 s. It is taken back at about 0.5 s and
// fired again at once, so at 3.05 s the second shot must still fly, and its own end comes at about
// 3.5 s.
TEST_F(ProjectileTest, ATimeoutOfAnEarlierShotNeverEndsTheNextShotOfTheSameObject) {
    TestShooter* shooter = Shooter(false, {0.0f, -5.0f});
    auto* projectile = Spawn(ProjectileKind::Rigidbody);
    const double firstShot = engine::Time::GameTime();
    // Fired sideways along x, away from the other units, so that only the timeout can end it.
    projectile->Shoot(shooter, Point({0.0f, -4.0f}), Vec2{1.0f, 0.0f}, shooter->AttackPower);
    RunFor(0.5);
    // Taken back in flight, the way the spawner clears a level.
    pool.Release(&projectile->Object());
    EXPECT_TRUE(projectile->IsDespawned());

    // Reused at once and fired away from everyone: only its own 3 s may end it.
    ASSERT_EQ(Spawn(ProjectileKind::Rigidbody), projectile);
    const double secondShot = engine::Time::GameTime();
    projectile->Shoot(shooter, Point({0.0f, -4.0f}), Vec2{-1.0f, 0.0f}, shooter->AttackPower);
    // Just past the moment the first shot would have timed out.
    RunFor(firstShot + 3.05 - engine::Time::GameTime());
    EXPECT_FALSE(projectile->IsDespawned());
    EXPECT_TRUE(projectile->IsTimeoutRunning());
    ASSERT_TRUE(RunUntil([&] { return projectile->IsDespawned(); }, 1.0));
    // The small allowance absorbs rounding in the summed frame times.
    EXPECT_GE(engine::Time::GameTime(), secondShot + 3.0 - 1e-9);
    // A count of one shows that the object went back once and that no second one was ever built.
    EXPECT_EQ(pool.InactiveCount(PrefabOf(ProjectileKind::Rigidbody).name), 1u);
}

// The game speed comes from the battle's economy; physics is stepped as the game's stepper steps it,
// frame time × game speed in fixed steps.
class SpeedBattle : public game::UnitBattle {
public:
    explicit SpeedBattle(game::EconomyController* economy) : economy(economy) {}
    game::CharacterSpawner* Spawner() const override { return nullptr; }
    game::EconomyController* Economy() const override { return economy; }
    const game::CameraView* Camera() const override { return nullptr; }

private:
    // Borrowed, not owned: the component belongs to an engine object and must outlive the battle.
    game::EconomyController* economy;
};

TEST_F(ProjectileTest, AnAwayUnitsRigidbodyShotTimesOutAfterTheSameFlightAtGameSpeedsOneAndSix) {
    auto* economy = engine.CreateObject("economy")->AddComponent<game::EconomyController>();
    SpeedBattle battle(economy);
    game::UnitBattle::Current = &battle;
    // An away shooter's rigid-body shots get no game-speed factor, so only the timeout decides how far
    // they fly; a timeout in unscaled time would let them fly six times as far at speed 6.
    TestShooter* shooter = Shooter(false, {0.0f, -5.0f});
    float flights[2] = {};
    double gameSeconds[2] = {};
    const float speeds[2] = {1.0f, 6.0f};
    for (int i = 0; i < 2; ++i) {
        // Set before the shot is spawned and fired, so the whole flight runs at one speed.
        economy->GameSpeed = speeds[i];
        auto* shot = Spawn(ProjectileKind::Rigidbody);
        shot->Shoot(shooter, Point({0.0f, -4.0f}), Vec2{1.0f, 0.0f}, shooter->AttackPower);
        const double launched = engine::Time::GameTime();
        const float start = shot->Object().Position().x;
        float reached = start;
        double unsimulated = 0.0;
        // The frame limit turns a shot that never ends into a failed assertion below instead of an
        // endless loop.
        for (int frame = 0; frame < 1000 && !shot->IsDespawned(); ++frame) {
            // Read before the step, while the shot is known to be live. The movement of the last
            // frame is therefore missing, which the tolerances below allow for.
            reached = shot->Object().Position().x;
            engine.Step();
            // Time too short for a whole step is carried over to the next frame. If a frame adds
            // 2.5 steps' worth, the first runs 2 and keeps half a step, and the second runs 3.
            for (unsimulated += engine::Time::DeltaTime() * speeds[i]; unsimulated >= DT; unsimulated -= DT) {
                engine.RunFixedUpdates();
                world.Step(DT);
            }
        }
        ASSERT_TRUE(shot->IsDespawned()) << "speed " << speeds[i];
        flights[i] = reached - start;
        gameSeconds[i] = engine::Time::GameTime() - launched;
    }
    // 3 s at 5 m/s, give or take a physics step; at speed 6 give or take a frame, 0.1 s of flight.
    EXPECT_NEAR(flights[0], 15.0f, 0.15f);
    EXPECT_NEAR(flights[1], flights[0], 0.55f);
    // GameTime is not scaled by the game speed here: at speed 6 the 3 s timeout is over after
    // about 0.5 s of it, in which the shot still covers its 15 units.
    EXPECT_NEAR(gameSeconds[1], gameSeconds[0] / 6.0, 0.02);
    // The battle is a local object, so the static pointer must be cleared before it goes out of
    // scope.
    game::UnitBattle::Current = nullptr;
}

// Each event is tried on a rigid-body shot and on a flame, so both ways of moving have to react to
// it.
TEST_F(ProjectileTest, LevelCompletionAndRunFailureReturnLiveProjectilesOnly) {
    for (const bool runFailed : {false, true}) {
        SCOPED_TRACE(runFailed ? "run failed" : "level completed");
        TestShooter* shooter = Shooter(true, {0.0f, -5.0f});
        auto* flying = Spawn(ProjectileKind::Rigidbody);
        flying->Shoot(shooter, Point({0.0f, -4.0f}), Vec2{1.0f, 0.0f}, shooter->AttackPower);
        auto* flame = Spawn(ProjectileKind::FlameThrower);
        flame->Shoot(shooter, Point({0.0f, -4.0f}), Point({0.0f, 4.0f}), shooter->AttackPower);
        Frame();
        std::size_t released = pool.ActiveCount();
        // Exactly two active objects means that no burst or other pooled object blurs the counts
        // below.
        ASSERT_EQ(released, 2u);

        if (runFailed)
            game::SpawnEvents::RunFailed.Raise();
        else
            game::LevelEvents::LevelCompleted.Raise();
        EXPECT_TRUE(flying->IsDespawned());
        EXPECT_TRUE(flame->IsDespawned());
        EXPECT_EQ(pool.ActiveCount(), 0u);
        // Nothing is waiting to end them a second time.
        EXPECT_FALSE(flying->IsTimeoutRunning());
        // Four seconds outlast the 3 s lifetime, so a timeout left running would have fired by
        // then.
        RunFor(4.0);
        EXPECT_EQ(pool.ActiveCount(), 0u);
    }
}

// Layers and draw order.

TEST_F(ProjectileTest, EveryKindDrawsAndCollidesOnItsShootersSide) {
    struct Case {
        ProjectileKind kind;
        // False for the flame, which does its damage through a search and not through a trigger of
        // its own; its layer is not checked.
        bool setsLayer;
    };
    const Case cases[] = {
        {ProjectileKind::Rigidbody, true},     {ProjectileKind::Wizard, true},
        {ProjectileKind::Bomb, true},          {ProjectileKind::Spear, true},
        {ProjectileKind::FlameThrower, false}, {ProjectileKind::Scorpion, true},
    };
    TestShooter* home = Shooter(true, {-3.0f, -5.0f});
    TestShooter* away = Shooter(false, {3.0f, -5.0f});
    for (const Case& c : cases) {
        for (TestShooter* shooter : {home, away}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(c.kind) << (shooter->IsHome ? " home" : " away"));
            Projectile* p = Spawn(c.kind);
            // No frame runs before the checks, so layer and draw order must already be right when
            // Shoot returns.
            p->Shoot(shooter, &shooter->Object(), Point({0.0f, 10.0f}), shooter->AttackPower);
            ASSERT_FALSE(p->SpriteRenderers.empty());
            for (const game::ProjectileSprite& sprite : p->SpriteRenderers)
                EXPECT_EQ(sprite.SortingOrder, shooter->IsHome ? 400 : 300);
            if (c.setsLayer) {
                const int layer = shooter->IsHome ? engine::PhysicsLayer::HOME_PROJECTILES
                                                  : engine::PhysicsLayer::AWAY_PROJECTILES;
                EXPECT_EQ(p->Object().Layer(), layer);
                for (engine::GameObject* child : p->Object().Children()) EXPECT_EQ(child->Layer(), layer);
            }
            // Released so that the away shooter gets the object the home shooter has just used.
            // Values left over from the other side would then show up.
            pool.Release(&p->Object());
        }
    }
}

// The rigidbody kind.

TEST_F(ProjectileTest, ARicochetingShotHitsEachUnitOnceAndEndsWhenNoUnhitEnemyIsLeft) {
    TestShooter* shooter = Shooter(false, {0.0f, -5.0f});
    // The second ricochet, from B to C, flies back through A.
    Character* a = Unit(true, {0.0f, 0.0f});
    Character* b = Unit(true, {1.5f, 0.0f});
    // C lies about 2.5 from A and B only 1.5, so going to the nearest unhit unit gives the order
    // A, B, C.
    Character* c = Unit(true, {-2.5f, 0.1f});
    auto* projectile = Spawn(ProjectileKind::Rigidbody);
    // Five allowed ricochets are more than the two needed, so the shot must end for want of
    // targets, not because the count ran out.
    projectile->RicochetCount = 5;
    projectile->Shoot(shooter, Point({0.0f, -4.0f}), &a->Object(), shooter->AttackPower);

    // The path is about 4 + 1.5 + 4 = 9.5 units, or 1.9 s at speed 5, well inside the 3 s
    // lifetime.
    ASSERT_TRUE(RunUntil([&] { return projectile->IsDespawned(); }, 3.0));
    for (Character* unit : {a, b, c}) EXPECT_DOUBLE_EQ(HealthOf(unit), 90.0);
    // It ended on C rather than flying on until its timeout.
    EXPECT_LT(engine::Time::GameTime(), 2.5);
    EXPECT_EQ(projectile->RicochetCount, 0);
}

TEST_F(ProjectileTest, AnAwayShotTouchingAnotherAwayUnitVanishesWithoutDamage) {
    TestShooter* shooter = Shooter(false, {0.0f, -5.0f});
    // Stands on the straight line from the muzzle at y -4 to the enemy at y 0, so the shot has to
    // meet it first.
    Character* friendInTheWay = Unit(false, {0.0f, -2.0f});
    Character* enemy = Unit(true, {0.0f, 0.0f});
    auto* projectile = Spawn(ProjectileKind::Rigidbody);
    projectile->Shoot(shooter, Point({0.0f, -4.0f}), &enemy->Object(), shooter->AttackPower);

    ASSERT_TRUE(RunUntil([&] { return projectile->IsDespawned(); }, 2.0));
    // The extra second would reveal damage that arrives only after the shot is gone.
    RunFor(1.0);
    EXPECT_DOUBLE_EQ(HealthOf(friendInTheWay), 100.0);
    EXPECT_DOUBLE_EQ(HealthOf(enemy), 100.0);
}

TEST_F(ProjectileTest, ExplosionsGiveTheirEffectTheStartSpeedOfTheirRadiusAndHurtTheEnemiesAround) {
    struct Case {
        const char* name;
        ProjectileKind kind;
        bool isAreaDamage;
        float startSpeed;
        // Health left: the unit hit, an enemy 1 away from it, an enemy 3 away, a friend of the shooter 1
        // away.
        double hit, near, far, friendly;
    };
    // Power 10, time bomb 50 %: the unit hit takes the shot, its neighbours half of it. A wizard burst
    // hurts everyone in it with the full power, the unit hit included, once.
    const Case cases[] = {
        {"time bomb", ProjectileKind::Rigidbody, true, 26.0f, 90.0, 95.0, 100.0, 100.0},
        {"wizard", ProjectileKind::Wizard, false, 20.67f, 90.0, 90.0, 100.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestShooter* shooter = Shooter(true, {0.0f, -5.0f});
        // Set for both cases, but only the time bomb scales by it: 10 × 50 % = 5 leaves its
        // neighbour at 95, while the wizard's neighbour drops to 90.
        shooter->AreaPercentage = 50.0;
        Character* hit = Unit(false, {0.0f, 0.0f});
        Character* near = Unit(false, {1.0f, 0.4f});
        Character* far = Unit(false, {3.0f, 0.0f});
        Character* friendly = Unit(true, {-1.0f, 0.4f});
        Projectile* projectile = Spawn(c.kind);
        // Overrides whatever the spawned kind starts with, and has to happen before Shoot.
        projectile->IsAreaDamage = c.isAreaDamage;
        projectile->Shoot(shooter, Point({0.0f, -4.0f}), &hit->Object(), shooter->AttackPower);

        // The loop stops as soon as a burst is there, so the health checks below also demand that
        // the damage falls no later than the effect.
        ASSERT_TRUE(RunUntil([&] { return !Bursts().empty(); }, 2.0));
        ASSERT_EQ(Bursts().size(), 1u);
        const game::ProjectileEffect* effect = Bursts()[0];
        EXPECT_NEAR(effect->StartSpeed, c.startSpeed, 0.01f);
        EXPECT_TRUE(effect->IsPlaying());
        EXPECT_DOUBLE_EQ(HealthOf(hit), c.hit);
        EXPECT_DOUBLE_EQ(HealthOf(near), c.near);
        EXPECT_DOUBLE_EQ(HealthOf(far), c.far);
        EXPECT_DOUBLE_EQ(HealthOf(friendly), c.friendly);
        // A time-bomb shot stays a second for its burst; a plain orb goes at once. Either way the burst
        // plays out and goes back to the pool too.
        EXPECT_EQ(projectile->IsDespawned(), !c.isAreaDamage);
        ASSERT_TRUE(RunUntil([&] { return projectile->IsDespawned(); }, 1.1));
        ASSERT_TRUE(RunUntil([&] { return Bursts().empty(); }, 1.1));
        EXPECT_EQ(pool.ActiveCount(), 0u);
        // Units of the first case would otherwise stand in the second case's blast and in its line
        // of fire. The frame afterwards gives the engine a turn to finish the removal.
        for (Character* unit : {hit, near, far, friendly}) engine.Destroy(&unit->Object());
        engine.Destroy(&shooter->Object());
        Frame();
    }
}

TEST_F(ProjectileTest, WithEffectsOffExplosionsShowNothingButStillHurtAndTrailsFollowTheSetting) {
    auto* user = engine.CreateObject("user")->AddComponent<game::UserController>();
    user->SetFXEnabled(false);
    TestShooter* shooter = Shooter(true, {0.0f, -5.0f});
    Character* hit = Unit(false, {0.0f, 0.0f});
    auto* projectile = Spawn(ProjectileKind::Wizard);
    // The projectile gets its settings source by hand, and raising the event makes it read the new
    // value.
    projectile->UserController = user;
    game::SettingsPopupEvents::SettingsChanged.Raise();
    ASSERT_TRUE(projectile->TrailRenderer.has_value());
    EXPECT_FALSE(projectile->TrailRenderer->Enabled);

    projectile->Shoot(shooter, Point({0.0f, -4.0f}), &hit->Object(), shooter->AttackPower);
    ASSERT_TRUE(RunUntil([&] { return projectile->IsDespawned(); }, 2.0));
    EXPECT_DOUBLE_EQ(HealthOf(hit), 90.0);
    EXPECT_TRUE(Bursts().empty());
    // No burst may be left active here, not even an unseen one: with effects off, none is to stay
    // out of the pool.
    EXPECT_EQ(pool.ActiveCount(), 0u);

    user->SetFXEnabled(true);
    game::SettingsPopupEvents::SettingsChanged.Raise();
    // By now the projectile is back in the pool, so it has to go on listening for setting changes
    // while it is idle.
    EXPECT_TRUE(projectile->TrailRenderer->Enabled);
}

// The wizard kind.

TEST_F(ProjectileTest, AHomeWizardsBurstHandsOutItsStunAndPoisonOnceAndSpendsTheCharges) {
    TestShooter* wizard = Shooter(true, {0.0f, -5.0f});
    wizard->Wizard = true;
    wizard->PoisonCharged = true;
    wizard->StunCharged = true;
    // The cast is valid because Unit builds a MovableCharacter unless told otherwise.
    auto* target = static_cast<game::MovableCharacter*>(Unit(false, {0.0f, 0.0f}));
    // Immobile and about 1.04 from the target, so it lies inside the burst radius of 2.
    Character* wall = Unit(false, {1.0f, 0.3f}, false);

    auto* charged = Spawn<game::ProjectileWizard>(ProjectileKind::Wizard);
    // The stun needs this flag on the orb besides the shooter's charge, so the test sets both.
    charged->IsStunActivated = true;
    charged->Shoot(wizard, Point({0.0f, -4.0f}), &target->Object(), wizard->AttackPower);
    // Checked before any frame runs, so the tint has to be applied by Shoot itself.
    EXPECT_EQ(charged->SpriteRenderers[0].Color, Character::POISON_COLOR);
    ASSERT_TRUE(RunUntil([&] { return charged->IsDespawned(); }, 2.0));

    EXPECT_TRUE(target->IsStunned);
    EXPECT_DOUBLE_EQ(target->StunDuration(), 2.0);
    EXPECT_TRUE(target->IsPoisoned());
    EXPECT_DOUBLE_EQ(target->PoisonPercentage(), 0.1);
    // Units that cannot move are hurt and poisoned but not stunned.
    EXPECT_TRUE(wall->IsPoisoned());
    EXPECT_DOUBLE_EQ(HealthOf(wall), 90.0);
    EXPECT_FALSE(wizard->PoisonCharged);
    EXPECT_FALSE(wizard->StunCharged);

    // The next orb of the same object carries neither charge nor tint.
    Character* other = Unit(false, {-2.0f, 0.0f});
    auto* plain = Spawn<game::ProjectileWizard>(ProjectileKind::Wizard);
    // It must be the same object, or leftover charges and tint could not show.
    ASSERT_EQ(plain, charged);
    plain->Shoot(wizard, Point({-2.0f, -4.0f}), &other->Object(), wizard->AttackPower);
    EXPECT_NE(plain->SpriteRenderers[0].Color, Character::POISON_COLOR);
    ASSERT_TRUE(RunUntil([&] { return plain->IsDespawned(); }, 2.0));
    EXPECT_FALSE(static_cast<game::MovableCharacter*>(other)->IsStunned);
    EXPECT_FALSE(other->IsPoisoned());
}

// Charges and stun flag are the same as in the home wizard's test, so the shooter's side alone
// accounts for the missing effects. The plain damage of 10 still lands.
TEST_F(ProjectileTest, AnAwayWizardsBurstNeverStunsOrPoisons) {
    TestShooter* wizard = Shooter(false, {0.0f, -5.0f});
    wizard->Wizard = true;
    wizard->PoisonCharged = true;
    wizard->StunCharged = true;
    auto* target = static_cast<game::MovableCharacter*>(Unit(true, {0.0f, 0.0f}));
    auto* orb = Spawn(ProjectileKind::Wizard);
    orb->IsStunActivated = true;
    orb->Shoot(wizard, Point({0.0f, -4.0f}), &target->Object(), wizard->AttackPower);
    ASSERT_TRUE(RunUntil([&] { return orb->IsDespawned(); }, 2.0));
    EXPECT_DOUBLE_EQ(HealthOf(target), 90.0);
    EXPECT_FALSE(target->IsStunned);
    EXPECT_FALSE(target->IsPoisoned());
}

// The bomb kind.

TEST_F(ProjectileTest, ABombBlowsUpAfterItsFuseOnlyWhenItIsAnAreaShot) {
    for (const bool isAreaDamage : {true, false}) {
        SCOPED_TRACE(isAreaDamage ? "area shot" : "plain shot");
        TestShooter* shooter = Shooter(true, {0.0f, -5.0f});
        // At 0.5 the bomb moves at most 1.5 units in 3 s, from y -4 to y -2.5. That keeps the near
        // unit inside the radius of 2 and the far one at y 3 well outside it.
        shooter->ProjectileSpeedRigidbody = 0.5;
        Character* nearBy = Unit(false, {0.5f, -3.0f});
        Character* farAway = Unit(false, {0.0f, 3.0f});
        auto* bomb = Spawn(ProjectileKind::Bomb);
        EXPECT_TRUE(bomb->IsAreaDamage);
        // Bombs come from the pool as area shots, so the plain round has to switch the flag off
        // before firing.
        bomb->IsAreaDamage = isAreaDamage;
        const double shot = engine::Time::GameTime();
        bomb->Shoot(shooter, Point({0.0f, -4.0f}), Vec2{0.0f, 1.0f}, shooter->AttackPower);

        // The two waits end at 2.9 s and 3.1 s, one on each side of the 3 s fuse, which is the
        // lifetime PrefabOf gives the bomb.
        RunFor(2.9);
        // Touching does nothing; only the fuse does.
        EXPECT_DOUBLE_EQ(HealthOf(nearBy), 100.0);
        RunFor(0.2);
        EXPECT_DOUBLE_EQ(HealthOf(nearBy), isAreaDamage ? 90.0 : 100.0);
        EXPECT_DOUBLE_EQ(HealthOf(farAway), 100.0);
        EXPECT_FALSE(bomb->IsDespawned());
        ASSERT_TRUE(RunUntil([&] { return bomb->IsDespawned(); }, 3.0));
        // The object outlives its fuse by 2 s in both rounds: 3 + 2 = 5.
        EXPECT_NEAR(engine::Time::GameTime() - shot, 5.0, 0.05);
        for (Character* unit : {nearBy, farAway}) engine.Destroy(&unit->Object());
        engine.Destroy(&shooter->Object());
        Frame();
    }
}

// The spear kind.

TEST_F(ProjectileTest, ASpearPiercesEveryEnemyOnceAndASpearLaidDownAlongADirectionIsRemoved) {
    TestShooter* shooter = Shooter(true, {0.0f, -5.0f});
    // Lies on the way to the aimed-at unit, so the spear has to pass through it to reach the
    // second.
    Character* first = Unit(false, {0.0f, -2.0f});
    Character* second = Unit(false, {0.0f, 0.0f});
    auto* spear = Spawn(ProjectileKind::Spear);
    spear->Shoot(shooter, Point({0.0f, -4.0f}), &second->Object(), shooter->AttackPower);
    // In 1.5 s at speed 5 the spear covers about 7.5 units, from y -4 to about 3.5, well past both
    // units.
    RunFor(1.5);
    EXPECT_DOUBLE_EQ(HealthOf(first), 90.0);
    EXPECT_DOUBLE_EQ(HealthOf(second), 90.0);
    EXPECT_FALSE(spear->IsDespawned());
    EXPECT_GT(spear->Object().Position().y, 1.0f);

    auto* still = Spawn(ProjectileKind::Spear);
    const double laid = engine::Time::GameTime();
    // Uses the overload that takes a direction, where the spear is removed after about 0.5 s
    // instead of its 3 s lifetime.
    still->Shoot(shooter, Point({5.0f, 0.0f}), Vec2{1.0f, 0.0f}, shooter->AttackPower);
    ASSERT_TRUE(RunUntil([&] { return still->IsDespawned(); }, 2.0));
    EXPECT_NEAR(engine::Time::GameTime() - laid, 0.5, 0.05);
}

// The position-stepped kinds.

TEST_F(ProjectileTest, AFlameBurnsOnlyTheEnemySidesUnitLayerAtItsLandingPoint) {
    for (const bool isHome : {true, false}) {
        SCOPED_TRACE(isHome ? "home shooter" : "away shooter");
        TestShooter* shooter = Shooter(isHome, {0.0f, -5.0f});
        Character* enemy = Unit(!isHome, {0.0f, 0.0f});
        // Always an away unit, so in the second round it stands on the shooter's own side. At 0.8
        // from the landing point it is well within 2, so distance is not what spares it.
        Character* mob = Unit(false, {0.8f, 0.0f});
        mob->SetDungeonEnemy(true);
        Character* friendly = Unit(isHome, {-0.8f, 0.0f});
        auto* flame = Spawn<game::ProjectileFlameThrower>(ProjectileKind::FlameThrower);
        flame->Shoot(shooter, Point({0.0f, -2.0f}), &enemy->Object(), shooter->AttackPower);

        ASSERT_TRUE(RunUntil([&] { return flame->IsHit(); }, 1.0));
        // Each mask has a single bit set: 1 << 7 = 128 for a home shooter and 1 << 9 = 512 for an
        // away one.
        EXPECT_EQ(flame->LayerMask(), isHome ? 128 : 512);
        EXPECT_DOUBLE_EQ(HealthOf(enemy), 90.0);
        EXPECT_DOUBLE_EQ(HealthOf(friendly), 100.0);
        // A dungeon mob keeps its own layer and is never burnt, by either side.
        EXPECT_DOUBLE_EQ(HealthOf(mob), 100.0);
        // Looping ends at the hit while the object stays for up to about a second more, which
        // leaves time for the particles already out.
        EXPECT_FALSE(flame->FlameParticleSystem->Loop);
        EXPECT_FALSE(flame->IsDespawned());
        ASSERT_TRUE(RunUntil([&] { return flame->IsDespawned(); }, 1.1));
        for (Character* unit : {enemy, mob, friendly}) engine.Destroy(&unit->Object());
        engine.Destroy(&shooter->Object());
        Frame();
    }
}

TEST_F(ProjectileTest, AStingFliesTwentyUnitsFromItsOwnStartAndHurtsEveryoneOnItsPathOnce) {
    TestShooter* shooter = Shooter(true, {0.0f, -5.0f});
    // At speed 10 the 20 units take 2 s, inside the 3 s allowed below.
    shooter->ProjectileSpeed = 10.0;
    Character* first = Unit(false, {6.0f, 0.0f});
    Character* second = Unit(false, {12.0f, 0.0f});
    // Its near edge is at 24 - 0.3 = 23.7, beyond the 23.1 that a sting of radius 0.1 reaches when
    // it stops at 23.
    Character* beyond = Unit(false, {24.0f, 0.0f});
    auto* sting = Spawn<game::ProjectileScorpion>(ProjectileKind::Scorpion);
    // The aim point is only 1 unit from the start and sets the direction alone; the end is 3 + 20
    // = 23 along x.
    sting->Shoot(shooter, Point({3.0f, 0.0f}), Point({4.0f, 0.0f}), shooter->AttackPower);

    ASSERT_TRUE(RunUntil([&] { return sting->IsHit(); }, 3.0));
    // The tight tolerance demands a stop exactly at the end of the path: at speed 10, flying on
    // for just 0.01 s would add 0.1.
    EXPECT_NEAR(sting->Object().Position().x, 23.0f, 1e-4f);
    EXPECT_NEAR(sting->Object().Position().y, 0.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(HealthOf(first), 90.0);
    EXPECT_DOUBLE_EQ(HealthOf(second), 90.0);
    EXPECT_DOUBLE_EQ(HealthOf(beyond), 100.0);
    ASSERT_TRUE(RunUntil([&] { return sting->IsDespawned(); }, 1.1));
}

}  // namespace
