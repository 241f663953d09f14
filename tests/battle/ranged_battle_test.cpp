/*
 * Fights a full mixed battle in the content scene and records its deaths, fired projectiles,
 * healing and length. The fight seeds the random generator, places the enemies, spawns the home
 * army and then steps the engine until a side is gone or the frame limit is reached. The test
 * checks that the battle ends, that the losing side died completely and that each expected
 * projectile appeared, then repeats the battle with the same seed and expects the same result.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/content_battle_fixture.h"
#include "units/character.h"
#include "units/movable_character.h"
#include "units/projectile.h"
#include "units/projectile_templates.h"
#include "units/ranged_unit_templates.h"
#include "units/state_controller.h"

namespace {

// Player and enemy ids of the shipped catalogue.
constexpr int WARRIOR = 0;
constexpr int ARCHER = 1;
constexpr int BLADE = 2;
constexpr int WIZARD = 3;
constexpr int HEALER = 4;
constexpr int SLINGER = 9;
constexpr int SPEARMAN = 10;
constexpr int GUNNER = 11;
constexpr int HEXER = 12;
constexpr int BOMBER = 13;
constexpr int FLAMER = 14;
constexpr int STINGER = 15;
constexpr int TOWER = 16;

using battle_test::Death;

struct BattleOutcome {
    bool homeWon = false;
    int frames = 0;
    std::vector<Death> deaths;
    // The projectile kinds that were fired, by template name.
    std::set<std::string> fired;
    // Counts unit-frames in which a living home unit's health rose, not the health regained; a
    // larger hit in the same frame hides a heal.
    int healed = 0;
};

// The five player kinds against enemies that between them fire every kind of projectile, in the battle
// scene with the shipped content.
class RangedBattleTest : public battle_test::ContentBattleTest {
protected:
    // The seed is set before the run starts, so random draws made during the setup repeat as well.
    BattleOutcome Fight(std::uint32_t seed) {
        BattleOutcome outcome;
        engine::Random::InitState(seed);
        StartRun(game::GameType::Default);
        // A fatal assertion in a helper returns only from that helper, so the failure has to be
        // checked here before the field is used.
        if (HasFatalFailure() || OnField() == nullptr) return outcome;
        const auto at = [this](float u, float v) { return ArenaPoint(u, v); };
        const int enemies[] = {SLINGER, SPEARMAN, GUNNER, HEXER, BOMBER, FLAMER, STINGER};
        // Seven enemies go from u = 0.12 to 0.12 + 0.125 * 6 = 0.87, alternating between two rows.
        for (int i = 0; i < 7; ++i) PlaceEnemy(enemies[i], at(0.12f + 0.125f * i, i % 2 ? 0.75f : 0.82f));
        PlaceEnemy(TOWER, at(0.5f, 0.9f));

        engine::SubscriptionBag watch;
        int frame = 0;
        // The handler reads `frame` by reference, so a death is stamped with the frame being
        // stepped. It subscribes before the army spawns and notes -1 for a unit without data.
        watch += game::Character::CharacterDied.Subscribe([&](game::Character* dead) {
            outcome.deaths.push_back({dead->UnitData ? dead->UnitData->UnitId : -1, dead->IsHome, frame});
        });
        game::SpawnController& spawner = *Game().SpawnController;
        spawner.SpawnCharacter(true, WARRIOR, 3);
        spawner.SpawnCharacter(true, ARCHER, 3);
        spawner.SpawnCharacter(true, BLADE, 2);
        spawner.SpawnCharacter(true, WIZARD, 2);
        spawner.SpawnCharacter(true, HEALER, 2);

        // Ten minutes of battle at most; a battle that long has stalled.
        constexpr int MAX_FRAMES = 60 * 600;
        // A copy, so the count of living enemies does not depend on the field still being there.
        const std::vector<engine::Handle<game::Character>> enemySide = OnField()->Characters;
        std::set<const engine::GameObject*> seen;
        for (; frame < MAX_FRAMES; ++frame) {
            // Rebuilt before each step, so that home[i] and before[i] describe the same unit even
            // if the spawner's list changes during the step.
            const std::vector<game::Character*> home = [&] {
                std::vector<game::Character*> units;
                for (const auto& unit : spawner.HomeCharacters) units.push_back(unit.Get());
                return units;
            }();
            std::vector<game::BigNumber> before;
            // An empty handle still gets an entry, which keeps the two lists aligned by index.
            for (game::Character* unit : home)
                before.push_back(unit ? unit->Health : game::BigNumber::Zero());
            engine->Step();
            for (std::size_t i = 0; i < home.size(); ++i) {
                if (home[i] != nullptr && !home[i]->IsDead && home[i]->Health > before[i]) ++outcome.healed;
            }
            // Sampled once after each step, so a projectile that is fired and despawned within a
            // single step goes unnoticed.
            for (game::Projectile* projectile : FlyingProjectiles()) {
                if (seen.insert(&projectile->Object()).second)
                    outcome.fired.insert(projectile->Object().Name());
            }
            // Leaving here skips the increment, so `frame` stays below MAX_FRAMES; only a battle
            // that runs out of frames reports the limit itself.
            if (Alive(spawner.HomeCharacters) == 0 || OnField() == nullptr || Alive(enemySide) == 0) break;
        }
        // Also true for a stalled battle with home units left, which is why the test checks the
        // frame count separately.
        outcome.homeWon = Alive(spawner.HomeCharacters) > 0;
        outcome.frames = frame;
        return outcome;
    }

    std::vector<game::Projectile*> FlyingProjectiles() const {
        std::vector<game::Projectile*> flying;
        for (engine::GameObject* root : engine->RootObjects()) {
            for (game::Projectile* projectile : root->GetComponentsInChildren<game::Projectile>()) {
                if (projectile->Shooter() != nullptr && !projectile->IsDespawned())
                    flying.push_back(projectile);
            }
        }
        return flying;
    }
};

TEST_F(RangedBattleTest, EveryKindFightsToTheEndAndASeedRepeatsTheBattle) {
    const BattleOutcome first = Fight(21);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(first.frames, 60 * 600) << "the battle stalled";
    int homeDeaths = 0;
    for (const Death& d : first.deaths) homeDeaths += d.isHome ? 1 : 0;
    if (first.homeWon) {
        // Seven enemies in the rows plus the tower.
        EXPECT_EQ(static_cast<int>(first.deaths.size()) - homeDeaths, 8);
    } else {
        // The spawned army: 3 + 3 + 2 + 2 + 2.
        EXPECT_EQ(homeDeaths, 12);
    }
    EXPECT_GT(first.healed, 0) << "the healers never healed anyone";
    for (const char* kind : {"Arrow", "WizardOrb", "Stone", "Spear", "Bullet", "HexOrb", "Bomb", "Flame",
                             "Sting", "TowerShell"}) {
        bool fired = false;
        // Matches part of the name, so an object's name may hold more text than the kind.
        for (const std::string& name : first.fired) fired = fired || name.find(kind) != std::string::npos;
        EXPECT_TRUE(fired) << kind << " was never fired";
    }

    // The same seed in a fresh battle: the same deaths in the same frames.
    TearDown();
    // GoogleTest sets the fixture up once per test, so the second battle needs its scene rebuilt
    // by hand.
    SetUp();
    const BattleOutcome second = Fight(21);
    EXPECT_EQ(second.homeWon, first.homeWon);
    EXPECT_EQ(second.frames, first.frames);
    // Vector equality compares the deaths in order, so two deaths swapped within one frame would
    // fail too.
    EXPECT_EQ(second.deaths, first.deaths);
}

}  // namespace
