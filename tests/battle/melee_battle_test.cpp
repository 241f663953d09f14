/*
 * Runs seeded fights in a headless-style loop: a fixture starts a run, places enemies, spawns home
 * units and steps the engine by hand. One helper plays a whole battle to its end and returns who
 * survived, when it ended and who died, so that two runs of the same seed can be compared field by
 * field. The other tests set up one or two units, change one thing and read the units' state
 * directly. Each test calls StartRun before it touches the field or the spawner, and stops if that
 * failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/content_battle_fixture.h"
#include "battle/roster/upgrade_button_ui.h"
#include "units/character.h"
#include "units/movable_character.h"
#include "units/state_controller.h"

namespace {

using engine::Vec2;

// Player and enemy ids of the shipped catalogue.
constexpr int WARRIOR = 0;
constexpr int BLADE = 2;
constexpr int GOLD_TANK = 5;
constexpr int GRUNT = 6;
constexpr int BRUTE = 7;
constexpr int AXEMAN = 8;
constexpr int OGRE = 17;
constexpr int BRICK_WALL = 51;

using battle_test::Death;

// Holds only plain values, so a result stays usable after the battle scene that produced it is
// torn down.
struct BattleOutcome {
    bool homeWon = false;
    int frames = 0;
    std::vector<Death> deaths;
};

// The home army spawned from the pool against enemies and walls placed in the level.
class MeleeBattleTest : public battle_test::ContentBattleTest {
protected:
    // Seeds the generator before StartRun, so random draws made while the run starts are
    // repeatable too. If the run fails to start, the default outcome comes back, and callers must
    // check HasFatalFailure first.
    BattleOutcome Fight(std::uint32_t seed) {
        BattleOutcome outcome;
        engine::Random::InitState(seed);
        StartRun(game::GameType::Default);
        if (HasFatalFailure() || OnField() == nullptr) return outcome;
        const auto at = [this](float u, float v) { return ArenaPoint(u, v); };
        // A wall line across the middle with gaps, and two ranks of enemies behind it.
        for (float u : {0.15f, 0.35f, 0.65f, 0.85f}) PlaceEnemy(BRICK_WALL, at(u, 0.55f));
        const int enemies[] = {GRUNT, BRUTE, AXEMAN, GRUNT, OGRE, BRUTE, GRUNT, AXEMAN};
        // Even indices stand in the back rank and odd ones in front: i = 0 lands at (0.12, 0.85),
        // i = 7 at (0.89, 0.78).
        for (int i = 0; i < 8; ++i) PlaceEnemy(enemies[i], at(0.12f + 0.11f * i, i % 2 ? 0.78f : 0.85f));

        engine::SubscriptionBag watch;
        int frame = 0;
        // The handler captures outcome and frame by reference, so the subscription must not
        // outlive this call.
        watch += game::Character::CharacterDied.Subscribe([&](game::Character* dead) {
            outcome.deaths.push_back({dead->UnitData ? dead->UnitData->UnitId : -1, dead->IsHome, frame});
        });
        game::SpawnController& spawner = *Game().SpawnController;
        spawner.SpawnCharacter(true, WARRIOR, 4);
        spawner.SpawnCharacter(true, BLADE, 3);
        spawner.SpawnCharacter(true, GOLD_TANK, 1);

        // Ten minutes of battle at most; a battle that long has stalled.
        constexpr int MAX_FRAMES = 60 * 600;
        // Copied by value after placement, so later changes to the field's own list do not alter
        // which units are counted.
        const std::vector<engine::Handle<game::Character>> enemySide = OnField()->Characters;
        // The break skips the increment, so a battle decided in the first step reports frame 0,
        // and only a stalled one reports 36000.
        for (; frame < MAX_FRAMES; ++frame) {
            engine->Step();
            if (Alive(spawner.HomeCharacters) == 0 || OnField() == nullptr || Alive(enemySide) == 0) break;
        }
        outcome.homeWon = Alive(spawner.HomeCharacters) > 0;
        outcome.frames = frame;
        return outcome;
    }
};

TEST_F(MeleeBattleTest, ABattleRunsUntilOneSideIsDeadAndASeedRepeatsIt) {
    const BattleOutcome first = Fight(11);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(first.frames, 60 * 600) << "the battle stalled";
    EXPECT_FALSE(first.deaths.empty());
    int homeDeaths = 0;
    for (const Death& d : first.deaths) homeDeaths += d.isHome ? 1 : 0;
    if (first.homeWon) {
        // Every enemy and wall fell, and units of both sides died on the way.
        EXPECT_EQ(static_cast<int>(first.deaths.size()) - homeDeaths, 12);
    } else {
        // The army is 4 + 3 + 1 = 8 units, so this number must follow the spawn counts in Fight.
        EXPECT_EQ(homeDeaths, 8);
    }

    // The same seed in a fresh battle: the same deaths in the same frames.
    TearDown();
    // Leaves a live fixture behind, which the framework's own TearDown expects after the test
    // body.
    SetUp();
    const BattleOutcome second = Fight(11);
    EXPECT_EQ(second.homeWon, first.homeWon);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.deaths, first.deaths);
}

}  // namespace

namespace {

TEST_F(MeleeBattleTest, AGameSpeedChangeKeepsHealthFractionsAndSpeedsUpAttacks) {
    StartRun(game::GameType::Default);
    ASSERT_FALSE(HasFatalFailure());
    game::Character* grunt = PlaceEnemy(GRUNT, ArenaPoint(0.5f, 0.8f));
    Game().SpawnController->SpawnCharacter(true, WARRIOR, 1);
    game::Character* warrior = Game().SpawnController->HomeCharacters.front().Get();
    ASSERT_NE(warrior, nullptr);
    // A wounded unit tells a kept fraction apart from a refill to full health.
    warrior->Health = warrior->MaxHealth * game::BigNumber(0.25);
    grunt->Health = grunt->MaxHealth * game::BigNumber(0.5);
    const double homeAttack = warrior->AttackSpeed;
    const double awayAttack = grunt->AttackSpeed;
    const game::BigNumber awayHealth = grunt->Health;

    Game().EconomyController->SetGameSpeed(2.0f);

    EXPECT_NEAR((warrior->Health / warrior->MaxHealth).ToDouble(), 0.25, 1e-9);
    EXPECT_EQ(grunt->Health, awayHealth) << "an enemy's health is set once, at its start";
    EXPECT_NEAR(warrior->AttackSpeed, 2.0 * homeAttack, 1e-9);
    EXPECT_NEAR(grunt->AttackSpeed, 2.0 * awayAttack, 1e-9);
}

}  // namespace

namespace {

TEST_F(MeleeBattleTest, AUnitBoughtDuringALevelStartsHuntingAtOnce) {
    StartRun(game::GameType::Default);
    ASSERT_FALSE(HasFatalFailure());
    PlaceEnemy(GRUNT, ArenaPoint(0.5f, 0.8f));
    // Lets the level run for a frame first, so the warrior joins a battle already under way.
    engine->Step();
    Game().SpawnController->SpawnCharacter(true, WARRIOR, 1);
    auto* warrior =
        dynamic_cast<game::MovableCharacter*>(Game().SpawnController->HomeCharacters.back().Get());
    ASSERT_NE(warrior, nullptr);
    // No step follows the spawn, so the state checked below must have been entered during the
    // spawn itself.
    ASSERT_NE(warrior->StateController, nullptr);
    // Idle finds the grunt on entry and goes after it.
    EXPECT_EQ(warrior->StateController->StateSerialized, "MoveState");
}

}  // namespace

namespace {

TEST_F(MeleeBattleTest, AnUpgradeBoughtOnTheArmyPageStrengthensTheLivingUnitsOfItsKind) {
    StartRun(game::GameType::Default);
    ASSERT_FALSE(HasFatalFailure());
    Game().SpawnController->SpawnCharacter(true, WARRIOR, 1);
    game::Character* warrior = Game().SpawnController->HomeCharacters.back().Get();
    const game::BigNumber before = warrior->AttackPower;
    // The level goes into the model before the event is raised, so a listener that reads the model
    // finds the new level.
    World().WorldModel.IncreaseUnitUpgradeLevel(WARRIOR, game::UpgradeType::Power, 1);
    game::UpgradeButtonUI::UpgradeButtonClicked.Raise(WARRIOR, game::UpgradeType::Power);
    EXPECT_GT(warrior->AttackPower, before);
}

}  // namespace
