/*
 * Runs one tower through its idle, rotate and attack states and checks when it finds, faces,
 * shoots and drops a target. SetUp builds the tower with a turret and a muzzle below it, lists it
 * with a TestSpawner and activates its machine; Enemy adds units to the opposite list, where the
 * tower looks for targets. The tests call updates, ticks and animation callbacks by hand instead
 * of running engine frames, so the turn of a single step can be measured. Shots are recorded by
 * RecordingProjectile through a global pointer to the fixture's own vector.
 */
#include <gtest/gtest.h>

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
#include "units/movement_states.h"
#include "units/projectile.h"
#include "units/ranged_controllers.h"
#include "units/test_spawner.h"
#include "units/tower_character.h"
#include "units/tower_states.h"
#include "units/turn_towards.h"

namespace {

using engine::Vec2;
using game::Character;
using game::MovableCharacter;
using game::TowerCharacter;

// Positions are copied when the shot is fired, so moving the target later does not change the
// record.
struct Shot {
    Vec2 from{};
    Vec2 target{};
};
// The prefab builds projectiles without knowing the fixture, so they find its log through this
// pointer. SetUp sets it and TearDown clears it; Shoot uses it unchecked, so firing is valid only
// in between.
std::vector<Shot>* g_shots = nullptr;

class RecordingProjectile : public game::Projectile {
public:
    void Shoot(Character* character, engine::GameObject* muzzle, engine::GameObject* target,
               game::BigNumber power) override {
        // The real launch runs first, so a recorded shot has also gone through the game's own
        // code.
        game::Projectile::Shoot(character, muzzle, target, power);
        g_shots->push_back({muzzle->Position(), target->Position()});
    }
};

// One away tower (reach 3, turret speed 0.5) against home units of an empty level; its machine runs and
// its turret starts facing up.
class TowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        g_shots = &shots;
        engine::Random::InitState(9);
        const units_test::EmptyLevel level = units_test::EmptyLevel::Create(engine);
        economy = level.economy;
        spawner = level.spawner;
        towerData.AttackDistance = 3.0f;
        towerData.MoveSpeed = 0.5f;
        towerData.CharacterType = game::CharacterType::Ranged;

        engine::GameObject* object = engine.CreateObject("tower");
        // The body starts out Dynamic, so finding it Static in the first test shows that the tower
        // changed it.
        object->AddComponentWith<engine::Rigidbody2D>(
            [](engine::Rigidbody2D& b) { b.SetBodyType(engine::BodyType::Dynamic); });
        engine::GameObject* turret = engine.CreateObject("turret", object);
        // Being a child of the turret, the muzzle swings with it, 0.4 ahead along the turret's up
        // axis.
        muzzle = engine.CreateObject("muzzle", turret);
        muzzle->SetLocalPosition({0.0f, 0.4f});
        tower = object->AddComponentWith<TowerCharacter>([&](TowerCharacter& t) {
            t.UnitData = &towerData;
            t.SpawnController = spawner;
            t.TurretTransform = turret;
            t.ProjectileSpawnTransform = muzzle;
            t.ProjectileTemplate = &recording;
            t.AttackPower = 7;
            t.AttackSpeed = 0.5;
            t.MoveSpeed = 0.5;
        });
        machine = object->AddComponent<game::TowerStateController>();
        tower->StateController = machine;
        // The first argument puts the tower on the away side, while Enemy passes true for the home
        // side. The spawner list each unit is added to has to agree, because targets are looked up
        // there.
        tower->InitializeCharacter(false, false);
        spawner->Enemies.emplace_back(tower);
        machine->Activate();
    }
    void TearDown() override {
        g_shots = nullptr;
        test::ResetGameStatics();
    }

    // Enemy is meant from the tower's view: the unit belongs to the home side. Health is set after
    // InitializeCharacter, so 100 holds whatever that call assigned.
    MovableCharacter* Enemy(Vec2 at) {
        engine::GameObject* object = engine.CreateObject("enemy");
        object->SetPosition(at);
        object->AddComponent<engine::Rigidbody2D>();
        auto* unit = object->AddComponentWith<MovableCharacter>(
            [&](MovableCharacter& u) { u.SpawnController = spawner; });
        unit->InitializeCharacter(true, false);
        unit->MaxHealth = unit->Health = 100;
        spawner->HomeCharacters.emplace_back(unit);
        return unit;
    }

    float TurretRotation() const { return tower->TurretTransform->Rotation(); }

    engine::Engine engine;
    // The tower keeps a pointer to this prefab, so it has to live as long as the fixture.
    engine::Prefab recording{"recording",
                             [](engine::GameObject& o) { o.AddComponent<RecordingProjectile>(); }};
    std::vector<Shot> shots;
    game::UnitData towerData;
    game::EconomyController* economy = nullptr;
    units_test::TestSpawner* spawner = nullptr;
    TowerCharacter* tower = nullptr;
    game::StateController* machine = nullptr;
    engine::GameObject* muzzle = nullptr;
};

TEST_F(TowerTest, TheTowerStaysWhereItStandsAndSearchesItsReachOnEntryAndEveryTick) {
    EXPECT_EQ(tower->Rigidbody->GetBodyType(), engine::BodyType::Static);
    // Half a unit past the reach of 3, so the search on entering idle finds nobody.
    auto* enemy = Enemy({0.0f, 3.5f});
    machine->SetState<game::IdleState>();
    // Nobody within reach: frames alone do not change its mind.
    for (int i = 0; i < 10; ++i) machine->Update();
    machine->FixedUpdate();
    EXPECT_EQ(machine->StateSerialized, "IdleState");
    EXPECT_FALSE(tower->TargetCharacter);

    enemy->Object().SetPosition({0.0f, 2.5f});
    // Calls the state directly instead of letting half a second pass; with the enemy at 2.5 this
    // one search is enough.
    machine->CurrentState()->Tick();
    EXPECT_EQ(machine->StateSerialized, "RotateState");
    EXPECT_EQ(tower->TargetCharacter.Get(), enemy);
}

TEST_F(TowerTest, TheTurretTurnsByTheKindsSpeedAndAttacksOnceItFaces) {
    struct Case {
        game::CharacterType type;
        float degreesPerStep;
    };
    // Melee-typed towers swing at 500 degrees a second; others at 300 × their move speed (0.5).
    const Case cases[] = {{game::CharacterType::Ranged, 3.0f}, {game::CharacterType::Melee, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        towerData.CharacterType = c.type;
        tower->TurretTransform->SetRotation(0.0f);
        auto* enemy = Enemy({-2.0f, 0.0f});
        // Entering idle searches at once, so the machine is already in RotateState when this call
        // returns.
        machine->SetState<game::IdleState>();
        ASSERT_EQ(machine->StateSerialized, "RotateState");
        machine->FixedUpdate();
        EXPECT_NEAR(TurretRotation(), c.degreesPerStep, 1e-3f);
        EXPECT_NEAR(tower->Object().Rotation(), 0.0f, 1e-6f) << "only the turret turns";
        int steps = 1;
        // The cap only ends the loop if the turret never faces its target. Coming within 5 degrees
        // of 90 takes 29 steps of 3 degrees or 9 steps of 10.
        while (machine->StateSerialized == "RotateState" && steps < 100) {
            machine->FixedUpdate();
            ++steps;
        }
        EXPECT_EQ(machine->StateSerialized, "AttackState");
        EXPECT_LE(game::AngleBetween(TurretRotation(), 90.0f), game::ROTATION_FINISHED_DEGREES + 1e-3f);
        // Taking the last step back must leave the turret out of tolerance, which proves it
        // attacked on the first step that was close enough: at 3 degrees a step, 87 is inside and
        // 84 is not.
        EXPECT_GT(game::AngleBetween(TurretRotation() - c.degreesPerStep, 90.0f),
                  game::ROTATION_FINISHED_DEGREES);
        engine.DestroyImmediate(&enemy->Object());
        // Emptied so that the second kind meets only its own enemy.
        spawner->HomeCharacters.clear();
    }
}

TEST_F(TowerTest, AttackFiresFromTheMuzzleAtTheTargetAndKeepsOnlyTargetsInExactReach) {
    auto* enemy = Enemy({0.0f, 2.0f});
    tower->TargetCharacter = enemy;
    machine->SetState<game::AttackState>();
    tower->OnAttackAnimationHit();
    // Asserted, not just expected, because the next lines read shots[0].
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].from, muzzle->Position());
    EXPECT_EQ(shots[0].target, enemy->Object().Position());

    // Just beyond reach: a tower does not follow it the way walking shooters do.
    enemy->Object().SetPosition({0.0f, 3.1f});
    // Reach is checked again when the animation completes: 3.1 is over 3, so the target is
    // dropped.
    tower->OnAttackAnimationCompleted();
    EXPECT_EQ(machine->StateSerialized, "IdleState");
    EXPECT_FALSE(tower->TargetCharacter);

    // Someone stays alive far away, so the death does not end the run.
    Enemy({50.0f, 50.0f});
    enemy->Object().SetPosition({0.0f, 2.0f});
    tower->TargetCharacter = enemy;
    machine->SetState<game::AttackState>();
    enemy->Die();
    tower->OnAttackAnimationHit();
    EXPECT_EQ(shots.size(), 1u) << "no shot at the dead";
    // This step notices the death. The survivor is about 70 away, so idle finds no new target and
    // the machine stays there.
    machine->FixedUpdate();
    EXPECT_EQ(machine->StateSerialized, "IdleState");
}

TEST_F(TowerTest, AttackTracksSlowlyAndGivesUpWhenTheTargetSlipsOutOfAim) {
    auto* enemy = Enemy({0.0f, 2.0f});
    tower->TargetCharacter = enemy;
    machine->SetState<game::AttackState>();
    // 40 degrees a second: a target 4 degrees off is followed, one 30 degrees off is lost.
    enemy->Object().SetPosition(Vec2{0.0f, 2.0f}.Rotated(4.0f));
    // One step covers 40 × 0.02 = 0.8 of the 4 degrees, and the target is still close enough to go
    // on attacking.
    machine->FixedUpdate();
    EXPECT_EQ(machine->StateSerialized, "AttackState");
    EXPECT_NEAR(TurretRotation(), 0.8f, 1e-3f);
    enemy->Object().SetPosition(Vec2{0.0f, 2.0f}.Rotated(30.0f));
    // The turret stands at 0.8, about 29 degrees short. Attack falls back to idle, whose search on
    // entry picks the same unit and moves on to rotate, all within this one call.
    machine->FixedUpdate();
    EXPECT_EQ(machine->StateSerialized, "RotateState") << "idle finds it again and turns to it";
}

}  // namespace
