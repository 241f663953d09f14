/*
 * Plays dungeon levels on a small made-up catalogue and checks when, where and how many enemies
 * DungeonMobSpawner releases. The fixture registers units, templates and a layout before StartRun,
 * then listens for spawned characters and loaded levels and notes the game time of each. The tests
 * advance the engine and compare these notes with the spawner's own counters, across a change of
 * speed, a pause, the end of a run and the move to the next level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/dungeon_mob_spawner.h"
#include "battle_fixture.h"
#include "economy/game_resources.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace {

using battle_test::BattleTest;
using game::Character;
using game::GameType;

// Releases can only fall on a frame, so the tests allow two frames of difference when they compare
// times.
constexpr float FRAME = 1.0f / 60.0f;
const engine::Vec2 SPAWN_POINT{1.0f, -3.0f};

game::UnitData Kind(int id) {
    game::UnitData data;
    data.UnitId = id;
    data.Name = "Kind" + std::to_string(id);
    data.CharacterType = game::CharacterType::Melee;
    data.Radius = 0.25f;
    data.BaseHealth = 10.0f;
    data.BasePower = 1.0f;
    data.BaseAttackSpeed = 1.0f;
    return data;
}

// A dungeon run whose level d releases 9 + d enemies of kinds 30 and 31.
class DungeonMobSpawnerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Static state outlives a test, so it is cleared here and again in TearDown. This has to
        // come before the Register calls below.
        game::DungeonMobSpawner::ResetStatics();
        game::CharacterFactory::ResetStatics();
        game::Catalogue catalogue;
        catalogue.UnitDatas = {Kind(0), Kind(30), Kind(31)};
        // Dungeon levels count from 0: level 0 has 9 enemies, level 1 has 10 and level 9 has 18.
        for (int d = 0; d < 10; ++d) {
            game::DungeonEventData level;
            level.Enemies = {Kind(30), Kind(31)};
            level.EnemyCount = 9 + d;
            level.StartHP = 10.0;
            catalogue.DungeonEventDatas.push_back(level);
        }
        for (const game::UnitData& kind : catalogue.UnitDatas) {
            game::CharacterFactory::Register(kind.UnitId,
                                             {"StandIn" + std::to_string(kind.UnitId),
                                              [](engine::GameObject& o) { o.AddComponent<Character>(); }});
        }
        std::string error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(catalogue, error))
            << error;

        game::LevelLayoutData layout;
        layout.Name = "DungeonLevel1";
        layout.SpawnPoint = SPAWN_POINT;
        game::LevelLayouts::Register("DungeonLevel/Level1", game::LevelLayouts::MakeLayout(layout));

        // Subscribed before any run starts, so the loading of the first level is not missed. The
        // home army raises the same event, hence the filter on IsHome.
        subs += Character::CharacterSpawned.Subscribe([this](Character* c) {
            if (!c->IsHome) releases.push_back({engine::Time::GameTime(), c});
        });
        subs += game::LevelController::LevelLoaded.Subscribe([this] { loadedAt = engine::Time::GameTime(); });
    }
    void TearDown() override {
        BattleTest::TearDown();
        game::DungeonMobSpawner::ResetStatics();
        game::CharacterFactory::ResetStatics();
    }

    // Dereferences Instance, so call it only after StartRun.
    game::DungeonMobSpawner& Spawner() { return *game::DungeonMobSpawner::Instance; }

    // The pointer does not own the enemy, so read it only while its level is still on the field.
    struct Release {
        double time;
        Character* enemy;
    };
    std::vector<Release> releases;
    // Negative until a level has loaded, which the first test checks before using it.
    double loadedAt = -1.0;
};

TEST_F(DungeonMobSpawnerTest, NineEnemiesComeOutOneEveryFiveSecondsOnACircleAroundTheSpawnPoint) {
    StartRun(GameType::EventDungeon);
    ASSERT_NE(game::DungeonMobSpawner::Instance, nullptr);
    ASSERT_GE(loadedAt, 0.0);
    const engine::Vec2 center = OnField()->SpawnTransform->Position();
    // With 5 s between releases the eighth comes at 40 s and the ninth at 45 s, so 44 s lies just
    // before the last and 46 s just after it.
    engine->Advance(44.0);
    EXPECT_EQ(releases.size(), 8u);
    EXPECT_FALSE(Spawner().IsAllEnemiesSpawned);
    engine->Advance(2.0);
    ASSERT_EQ(releases.size(), 9u);
    EXPECT_TRUE(Spawner().IsAllEnemiesSpawned);
    EXPECT_EQ(Spawner().EnemyIndex, 9);
    EXPECT_EQ(Game().EconomyController->Sources.GetDungeonEnemyIndex(), 9) << "the economy scales by it";

    // The first enemy also waits a full interval after the level has loaded.
    EXPECT_NEAR(releases[0].time - loadedAt, 5.0, 2 * FRAME);
    for (std::size_t i = 1; i < releases.size(); ++i) {
        EXPECT_NEAR(releases[i].time - releases[i - 1].time, 5.0, 2 * FRAME) << i;
    }
    for (std::size_t i = 0; i < releases.size(); ++i) {
        const Character& enemy = *releases[i].enemy;
        const engine::Vec2 offset = enemy.Object().Position() - center;
        // The direction is left open and only the distance from the spawn point is fixed.
        EXPECT_NEAR(std::hypot(offset.x, offset.y), 3.5f, 1e-4) << i;
        EXPECT_FLOAT_EQ(enemy.Object().Rotation(), 0.0f) << "upright";
        EXPECT_EQ(enemy.Object().Parent(), &OnField()->Object()) << "it vanishes with the level";
        EXPECT_FALSE(enemy.IsHome);
        EXPECT_FALSE(enemy.FromPool);
        EXPECT_TRUE(enemy.UnitData->UnitId == 30 || enemy.UnitData->UnitId == 31);
        EXPECT_EQ(OnField()->Characters[i].Get(), &enemy);
    }
    engine->Advance(10.0);
    EXPECT_EQ(releases.size(), 9u) << "nothing after the last";
}

TEST_F(DungeonMobSpawnerTest, DoubleSpeedHalvesTheIntervalAndPausingFreezesIt) {
    StartRun(GameType::EventDungeon);
    Game().EconomyController->SetGameSpeed(2.0f);
    // At double speed releases come at 2.5, 5 and 7.5 s, which leaves 1.5 s already counted
    // towards the fourth.
    engine->Advance(9.0);
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_NEAR(releases[1].time - releases[0].time, 2.5, 2 * FRAME);
    EXPECT_NEAR(releases[2].time - releases[1].time, 2.5, 2 * FRAME);

    Game().PauseGame(true);
    engine->Advance(20.0);
    EXPECT_EQ(releases.size(), 3u);
    Game().PauseGame(false);
    // 1.5 s from before the pause and 1.2 s now make 2.7 s, past the 2.5 s interval. Had the pause
    // reset the count, 1.2 s would not be enough.
    engine->Advance(1.2);
    EXPECT_EQ(releases.size(), 4u) << "the time before the pause still counts";

    Game().ChangeState(game::GameState::EndGame);
    engine->Advance(20.0);
    EXPECT_EQ(releases.size(), 4u) << "the run is over";
}

TEST_F(DungeonMobSpawnerTest, TheLevelIsClearedOnlyOnceAllAreOutAndDeadThenTheNextLevelReArms) {
    StartRun(GameType::EventDungeon);
    engine->Advance(21.0);
    ASSERT_EQ(releases.size(), 4u);
    // The field is now empty of enemies, yet the level must stay open because only four of nine
    // have been released.
    for (const Release& r : releases) r.enemy->Die();
    engine->Step();
    EXPECT_EQ(levelCompleted, 0) << "five are still to come";

    engine->Advance(25.0);
    ASSERT_EQ(releases.size(), 9u);
    for (std::size_t i = 4; i < releases.size(); ++i) releases[i].enemy->Die();
    engine->RunFrames(2);
    EXPECT_EQ(levelCompleted, 1);
    EXPECT_EQ(User().GetEventDungeonLevel(), 1);

    // Dungeon level 1 holds ten: one every 4.5 s, counted again from the first.
    EXPECT_FALSE(Spawner().IsAllEnemiesSpawned);
    // The counters start over with the new level, otherwise it would count as fully released at
    // once.
    EXPECT_EQ(Spawner().EnemyIndex, 0);
    ASSERT_NE(Spawner().Data(), nullptr);
    EXPECT_EQ(Spawner().Data()->EnemyCount, 10);
    EXPECT_FLOAT_EQ(Spawner().SpawnInterval(), 4.5f);
    releases.clear();
    // Ten releases 4.5 s apart end at 45 s.
    engine->Advance(45.5);
    EXPECT_EQ(releases.size(), 10u);
}

TEST_F(DungeonMobSpawnerTest, OtherRunKindsReleaseNothing) {
    StartRun(GameType::Default);
    ASSERT_NE(game::DungeonMobSpawner::Instance, nullptr);
    // Longer than the 45 s in which a dungeon level would have released everything.
    engine->Advance(50.0);
    EXPECT_TRUE(releases.empty());
    EXPECT_EQ(Spawner().Data(), nullptr);
}

}  // namespace
