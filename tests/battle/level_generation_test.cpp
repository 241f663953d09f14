/*
 * Checks how enemies get into a level: first the bare sums (the capacity of an area, its placement
 * grid, the wanted count, the split over areas), then levels built inside a battle, then the
 * shipped layouts with the shipped catalogue. A build takes one path: the run kind is written to a
 * static, the layout is instantiated as a prefab, and the enemies are already in Characters when
 * Instantiate returns. The episode, boss level or wave and the unit templates therefore have to be
 * set before a build. The spawner and factory statics are shared, so the fixtures reset them
 * around each test.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/dungeon_mob_spawner.h"
#include "battle/level_generation.h"
#include "battle_fixture.h"
#include "economy/game_resources.h"
#include "engine/log.h"
#include "units/character.h"
#include "units/character_factory.h"

namespace {

using battle_test::BattleTest;
using game::Character;
using game::GameType;
using game::SpawnArea;
namespace gen = game::level_generation;

game::UnitData Kind(int id, float radius = 0.25f) {
    game::UnitData data;
    data.UnitId = id;
    data.Name = "Kind" + std::to_string(id);
    data.CharacterType = game::CharacterType::Melee;
    data.Radius = radius;
    data.BaseHealth = 10.0f;
    data.BasePower = 1.0f;
    data.BaseAttackSpeed = 1.0f;
    return data;
}

// A bare character per kind, so generation works whatever unit classes exist.
void RegisterStandIns(const std::vector<game::UnitData>& kinds) {
    // The factory is keyed by unit id, so a kind that isn't registered would have no template to
    // build from. The lambda captures nothing and adds just a Character, without any unit class of
    // its own.
    for (const game::UnitData& kind : kinds) {
        game::CharacterFactory::Register(kind.UnitId,
                                         {"StandIn" + std::to_string(kind.UnitId),
                                          [](engine::GameObject& o) { o.AddComponent<Character>(); }});
    }
}

TEST(LevelGenerationSums, CapacityAndPlacementGridOfAnArea) {
    struct Case {
        engine::Vec2 size;
        int capacity;
        std::size_t gridPoints;
    };
    // Capacity and grid points are two separate limits. A 3.0 by 3.0 area counts 36 places but has
    // only 4 by 4 grid points, and a 0.4 by 0.4 area counts one place without offering any point.
    const Case cases[] = {
        {{3.0f, 3.0f}, 36, 16},                         // the grid is coarser than the capacity
        {{3.9f, 2.4f}, 40, 15},  {{0.4f, 0.4f}, 1, 0},  // too small for one grid cell
        {{7.45f, 0.7f}, 15, 10}, {{0.7f, 0.7f}, 1, 1},
    };
    for (const Case& c : cases) {
        const SpawnArea area{{1.0f, -2.0f}, c.size};
        EXPECT_EQ(gen::MaxSpawnCount(area), c.capacity) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(gen::PlacementGrid(area).size(), c.gridPoints) << c.size.x << "x" << c.size.y;
    }
    // Capacities add up area by area, 36 + 40 = 76, and an empty list gives 0 rather than some
    // minimum.
    EXPECT_EQ(gen::TotalSpawnCapacity({{{}, {3.0f, 3.0f}}, {{}, {3.9f, 2.4f}}}), 76);
    EXPECT_EQ(gen::TotalSpawnCapacity({}), 0);
}

TEST(LevelGenerationSums, GridPointsRunFromTheTopLeftCornerRowByRow) {
    // The area spans x from -0.5 to 2.5 and y from -3.5 to -0.5. y points up, so the top row has
    // the highest y and later rows go down.
    const std::vector<engine::Vec2> points = gen::PlacementGrid({{1.0f, -2.0f}, {3.0f, 3.0f}});
    ASSERT_EQ(points.size(), 16u);
    // 0.325 in from the top-left corner (-0.5, -0.5), then 0.75 apart.
    EXPECT_NEAR(points[0].x, -0.175f, 1e-5);
    EXPECT_NEAR(points[0].y, -0.825f, 1e-5);
    EXPECT_NEAR(points[1].x, 0.575f, 1e-5);
    EXPECT_NEAR(points[1].y, -0.825f, 1e-5);
    EXPECT_NEAR(points[4].x, -0.175f, 1e-5) << "row 1 starts at the left again";
    EXPECT_NEAR(points[4].y, -1.575f, 1e-5);
    // Index 15 is row 3, column 3 of the four by four grid: x is -0.175 + 3 * 0.75 = 2.075 and y
    // is -0.825 - 3 * 0.75 = -3.075.
    EXPECT_NEAR(points[15].x, 2.075f, 1e-5);
    EXPECT_NEAR(points[15].y, -3.075f, 1e-5);
}

TEST(LevelGenerationSums, WantedCountFollowsTheLevelOrTheTournamentWave) {
    struct Case {
        GameType type;
        int levelNo;
        int wave;
        int capacity;
        int wanted;
    };
    // The count is the capacity times level / 30 or, in a tournament, times (wave mod 30) / 30.
    // Level 15 with 40 places gives 20; wave 45 acts like 15 and gives half of 300 = 150. Waves 30
    // and 60 come out at 0, so only the minimum of four is left. The capacity caps that minimum
    // too: 3 places give 3 and none give 0.
    const Case cases[] = {
        {GameType::Default, 15, 0, 40, 20},      {GameType::Default, 1, 0, 40, 4},  // never fewer than four
        {GameType::Default, 30, 0, 40, 40},  // the whole capacity at the last level
        {GameType::Default, 1, 0, 3, 3},     // ... unless the capacity is smaller
        {GameType::Default, 7, 0, 30, 7},    // 7/30 of 30 is exactly 7, not 6.99
        {GameType::Default, 12, 0, 0, 0},        {GameType::EventBoss, 20, 0, 60, 40},
        {GameType::Tournament, 30, 1, 300, 10},  // the wave counts, not the level
        {GameType::Tournament, 1, 31, 300, 10},  // wave 31 is wave 1 again
        {GameType::Tournament, 1, 30, 300, 4},   {GameType::Tournament, 1, 60, 300, 4},
        {GameType::Tournament, 1, 45, 300, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gen::WantedCount(c.type, c.levelNo, c.wave, c.capacity), c.wanted)
            << "level " << c.levelNo << " wave " << c.wave << " capacity " << c.capacity;
    }
}

TEST(LevelGenerationSums, SharesAreProportionalAndNeverExceedAnArea) {
    const SpawnArea thirtySix{{}, {3.0f, 3.0f}};
    const SpawnArea four{{}, {0.9f, 0.9f}};       // 2 x 2
    const SpawnArea none{{}, {0.3f, 0.3f}};       // no place at all
    const SpawnArea tenPlaces{{}, {2.4f, 0.9f}};  // 5 x 2
    // The shares below are worked out from these capacities, so a changed capacity rule stops the
    // test here instead of showing up as wrong shares.
    ASSERT_EQ(gen::MaxSpawnCount(tenPlaces), 10);
    ASSERT_EQ(gen::MaxSpawnCount(four), 4);
    ASSERT_EQ(gen::MaxSpawnCount(none), 0);
    struct Case {
        std::vector<SpawnArea> areas;
        int wanted;
        std::vector<int> shares;
    };
    // With 36 and 4 places and 20 wanted, the shares are 20 * 36 / 40 = 18 and 20 * 4 / 40 = 2.
    // Three equal areas are due 3.33 of 10 each; the fractions aren't lost but end up in the last
    // share, so the sum stays 10. An area without places keeps its entry with 0, because shares
    // and areas are matched by index.
    const Case cases[] = {
        {{tenPlaces, tenPlaces}, 10, {5, 5}},  // equal areas get equal shares
        {{tenPlaces, tenPlaces, tenPlaces}, 10, {3, 3, 4}},
        {{thirtySix, four}, 20, {18, 2}},
        {{four, none, thirtySix}, 40, {4, 0, 36}},
        {{four, thirtySix}, 100, {4, 36}},  // never more than the capacity
        {{}, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gen::DistributeShares(c.areas, c.wanted), c.shares) << "wanted " << c.wanted;
    }
}

// Levels built inside a battle, with a small catalogue of episode lists.
class LevelGenerationTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        game::DungeonMobSpawner::ResetStatics();
        game::CharacterFactory::ResetStatics();
        game::Catalogue catalogue;
        catalogue.UnitDatas = {Kind(0), Kind(6), Kind(7), Kind(8), Kind(9), Kind(51)};
        // The three lists share no kind, so the kinds found in a level tell which list was read.
        // Kind 51 is in the catalogue but in none of the lists, so it can only come from a
        // hand-placed entry.
        catalogue.EpisodeDatas.resize(3);
        catalogue.EpisodeDatas[0].Enemies = {Kind(6)};
        catalogue.EpisodeDatas[1].Enemies = {Kind(7), Kind(8)};
        catalogue.EpisodeDatas[2].Enemies = {Kind(9)};
        RegisterStandIns(catalogue.UnitDatas);
        std::string error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(catalogue, error))
            << error;
    }
    // The base teardown goes first, so whatever it takes down still finds the statics in place.
    void TearDown() override {
        BattleTest::TearDown();
        game::DungeonMobSpawner::ResetStatics();
        game::CharacterFactory::ResetStatics();
    }

    // A layout called `name` with the areas and hand-placed enemies, built as the run kind sees it.
    game::Level* Build(GameType type, const std::string& name, std::vector<SpawnArea> areas,
                       std::vector<game::PlacedEnemy> enemies = {}) {
        // The run kind has to be set before Instantiate, because the enemies are generated during
        // that call. The level's number comes from the digits at the end of the name, so a caller
        // picks the difficulty with a name such as Level15.
        game::GameController::GameType = type;
        game::LevelLayoutData layout;
        layout.Name = name;
        layout.SpawnAreas = std::move(areas);
        layout.Enemies = std::move(enemies);
        // The prefab is made on the spot and not registered under a path. The returned level
        // belongs to the instantiated object, so callers don't delete it.
        engine::GameObject* object = engine->Instantiate(game::LevelLayouts::MakeLayout(std::move(layout)));
        return object->GetComponent<game::Level>();
    }

    // A multiset keeps how often a kind occurs. A character without unit data counts as -1, an id
    // the catalogue here doesn't use, so it shows up as a wrong kind instead of crashing the test.
    static std::multiset<int> KindsOf(const game::Level& level) {
        std::multiset<int> kinds;
        for (const auto& c : level.Characters) kinds.insert(c->UnitData ? c->UnitData->UnitId : -1);
        return kinds;
    }
};

TEST_F(LevelGenerationTest, ASmallAreaTakesOnlyAsManyEnemiesAsItsGridHasPoints) {
    const SpawnArea area{{0.0f, -2.0f}, {3.0f, 3.0f}};
    // The area has 36 places and 16 grid points. Level 30 wants 36 and level 15 wants 18, both cut
    // to 16; level 10 wants 10 / 30 of 36 = 12 and gets them; level 1 wants 1.2, which is raised
    // to four.
    for (auto [levelNo, placed] :
         {std::pair{30, 16}, std::pair{15, 16}, std::pair{10, 12}, std::pair{1, 4}}) {
        game::Level* level = Build(GameType::Default, "Level" + std::to_string(levelNo), {area});
        ASSERT_EQ(level->No, levelNo);
        EXPECT_EQ(level->CalculateTotalSpawnCapacity(), 36);
        ASSERT_EQ(level->Characters.size(), static_cast<std::size_t>(placed)) << "level " << levelNo;

        // Distinct grid points, in the level's coordinates, facing down the field, children of the level.
        const std::vector<engine::Vec2> grid = gen::PlacementGrid(area);
        // If two enemies stood on the same point, this set would end up smaller than the character
        // list.
        std::set<std::pair<float, float>> used;
        for (const auto& handle : level->Characters) {
            const engine::GameObject& enemy = handle->Object();
            EXPECT_EQ(enemy.Parent(), &level->Object());
            EXPECT_FLOAT_EQ(enemy.LocalRotation(), 180.0f);
            EXPECT_FALSE(handle->FromPool);
            const engine::Vec2 p = enemy.LocalPosition();
            // The area and the enemies' local positions both use the level's coordinates, so they
            // compare without conversion.
            EXPECT_TRUE(std::find(grid.begin(), grid.end(), p) != grid.end()) << p.x << "," << p.y;
            used.insert({p.x, p.y});
        }
        EXPECT_EQ(used.size(), level->Characters.size());
    }
}

TEST_F(LevelGenerationTest, KindsComeFromTheEpisodeListOfTheRunKind) {
    const std::vector<SpawnArea> area{{{0.0f, -2.0f}, {3.0f, 3.0f}}};
    struct Case {
        GameType type;
        int episode, bossLevel, wave;
        std::set<int> kinds;
    };
    // Episodes count from 1: episode 1 reads list 0, episode 2 list 1, and episode 4 is back at
    // list 0. Boss level and wave aren't shifted by one: boss level 2 reads list 2 (kind 9) and
    // wave 4 reads list 4 mod 3 = 1 (kinds 7 and 8).
    const Case cases[] = {
        {GameType::Default, 1, 0, 0, {6}},   {GameType::Default, 2, 0, 0, {7, 8}},
        {GameType::Default, 4, 0, 0, {6}},  // the lists repeat
        {GameType::EventBoss, 1, 2, 0, {9}}, {GameType::Tournament, 1, 0, 4, {7, 8}},
    };
    for (const Case& c : cases) {
        // Each case sets the three counters before it builds, so no value left by the case before
        // can pick the list.
        User().SetCurrentEpisode(c.episode);
        User().SetEventBossLevel(c.bossLevel);
        User().SetTournamentWave(c.wave);
        game::Level* level = Build(c.type, "Level30", area);
        const std::multiset<int> kinds = KindsOf(*level);
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()), c.kinds) << game::ToString(c.type);
    }
    // Two kinds drawn uniformly over 16 places: both turn up.
    User().SetCurrentEpisode(2);
    EXPECT_EQ(std::set<int>({7, 8}), [&] {
        std::set<int> seen;
        // Five builds of 16 enemies pool 80 draws, which makes a kind missing by chance
        // practically impossible. The inner loop keeps the temporary multiset from KindsOf alive
        // while it runs.
        for (int i = 0; i < 5; ++i)
            for (int kind : KindsOf(*Build(GameType::Default, "Level30", area))) seen.insert(kind);
        return seen;
    }());
}

TEST_F(LevelGenerationTest, TournamentWavesCycleThroughTheDifficulty) {
    const std::vector<SpawnArea> areas{{{0.0f, -2.0f}, {7.45f, 2.95f}}};  // 90 places, 40 grid points
    std::map<int, std::size_t> counts;
    // Wave 1 wants 90 / 30 = 3, raised to four, and wave 31 is the same step of the cycle. Wave 15
    // wants 45 and is cut by the grid. Wave 30 is 30 mod 30 = 0 and falls back to four.
    for (int wave : {1, 31, 15, 30}) {
        User().SetTournamentWave(wave);
        counts[wave] = Build(GameType::Tournament, "TournamentLevel1", areas)->Characters.size();
    }
    EXPECT_EQ(counts[1], 4u);
    EXPECT_EQ(counts[31], counts[1]);
    EXPECT_EQ(counts[15], 40u) << "45 wanted, the grid holds 40";
    EXPECT_EQ(counts[30], 4u);
}

TEST_F(LevelGenerationTest, HandPlacedEnemiesComeFirstAndADungeonGeneratesNothing) {
    const std::vector<SpawnArea> area{{{0.0f, -2.0f}, {3.0f, 3.0f}}};
    // Level 1 generates the minimum of four here, so the hand-placed unit makes five. As no
    // episode list holds kind 51, finding it at index 0 shows that the layout's own enemies are
    // added before the generated ones.
    game::Level* level = Build(GameType::Default, "Level1", area, {{51, {2.0f, -4.0f}, 180.0f}});
    ASSERT_EQ(level->Characters.size(), 5u);
    EXPECT_EQ(level->Characters[0]->UnitData->UnitId, 51);

    // The capture starts after the first build, so the message can only come from the dungeon
    // build.
    engine::LogCapture log;
    EXPECT_TRUE(Build(GameType::EventDungeon, "DungeonLevel1", area)->Characters.empty());
    EXPECT_TRUE(log.Contains("no enemy kinds")) << "a dungeon layout with areas is a content mistake";
}

TEST_F(LevelGenerationTest, EnemiesStartTheirLifeWhenTheLevelStartsAndItPaysTheirHealth) {
    game::LevelLayoutData layout;
    layout.Name = "Level3";
    // Level 3 wants 3 / 30 of 36 places = 3.6, which is raised to four.
    layout.SpawnAreas = {{{0.0f, -2.0f}, {3.0f, 3.0f}}};
    // Registered before the run starts and under the path the run looks it up by, since this test
    // doesn't build the level itself.
    game::LevelLayouts::Register("Levels/Level3", game::LevelLayouts::MakeLayout(layout));
    StartRun(GameType::Default);
    // Reach level 3 through the flow so the layout is placed by the level controller.
    ClearLevel();
    // The run begins at level 1, so the second clear is the one that leads to level 3.
    ClearLevel();
    game::Level* level = OnField();
    ASSERT_EQ(OnFieldName(), "Level3");
    ASSERT_EQ(level->Characters.size(), 4u);
    // Summed from the enemies themselves, so the expected cash follows whatever health the level
    // gave them.
    game::BigNumber health;
    for (const auto& enemy : level->Characters) {
        EXPECT_TRUE(enemy->IsInitialized());
        EXPECT_FALSE(enemy->IsHome);
        EXPECT_FALSE(enemy->FromPool);
        health += enemy->MaxHealth;
    }
    // With a sum of 0 the cash would be the bonus alone, and the check below would say nothing
    // about health.
    EXPECT_GT(health, game::BigNumber(0.0));
    const game::EconomyController& economy = *Game().EconomyController;
    // The kill multiplier applies to the total health, while the bonus is added once per level and
    // not per enemy.
    EXPECT_EQ(level->CalculatedCash, health * game::BigNumber(economy.CashKillMultiplier) +
                                         game::BigNumber(economy.CashLevelBonusMultiplier));
}

TEST_F(LevelGenerationTest, ALevelReportsItselfClearedOnceWhenEveryEnemyIsDead) {
    game::LevelLayoutData layout;
    layout.Name = "Level1";
    layout.SpawnAreas = {{{0.0f, -2.0f}, {3.0f, 3.0f}}};
    game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout(layout));
    int cleared = 0;
    // The callback writes to cleared by reference; watch is declared after it and so is destroyed
    // before it.
    auto watch = game::Level::LevelCompleted.Subscribe([&] { ++cleared; });
    StartRun(GameType::Default);
    game::Level* level = OnField();
    ASSERT_EQ(level->Characters.size(), 4u);
    // Leaves the last enemy alive: with four of them, i runs from 0 to 2. Comparing i + 1 with the
    // size avoids size - 1, which would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < level->Characters.size(); ++i) level->Characters[i]->Die();
    // Several frames give a level that reports too early the time to do so.
    engine->RunFrames(3);
    EXPECT_EQ(cleared, 0) << "one enemy is still alive";
    level->Characters.back()->Die();
    // A single step has to be enough for the level to notice the last death and report it.
    engine->Step();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(levelCompleted, 1) << "the level controller took it and moved on";
    EXPECT_EQ(World().WorldModel.Level, 2);
}

TEST_F(LevelGenerationTest, ALayoutWithoutEnemiesCountsAsCleared) {
    game::LevelLayoutData layout;
    layout.Name = "Level1";
    game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout(layout));
    StartRun(GameType::Default);
    engine->Step();
    // Nobody dies here, so completion must not depend on a death; otherwise an empty level would
    // hold up the run for good. Further completions within the same step are allowed.
    EXPECT_GE(levelCompleted, 1);
}

// The shipped layouts against the shipped catalogue, with stand-in units for every kind.
class ShippedLayoutsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        game::DungeonMobSpawner::ResetStatics();
        game::CharacterFactory::ResetStatics();
        const std::filesystem::path content = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data";
        std::string error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->Load(content, error)) << error;
        RegisterStandIns(game::ControllerManager::Instance->GameResources->UnitDatas);
        // The 39 are 30 levels, 7 boss levels, one dungeon and one tournament layout. A refused
        // file isn't counted, so a broken one fails here as well.
        ASSERT_EQ(game::LevelLayouts::LoadDirectory(content / "levels"), 39);
    }
    void TearDown() override {
        BattleTest::TearDown();
        game::DungeonMobSpawner::ResetStatics();
        game::CharacterFactory::ResetStatics();
    }

    game::Level* Build(GameType type, const std::string& path) {
        game::GameController::GameType = type;
        const engine::Prefab* layout = game::LevelLayouts::Find(path);
        // A path that isn't registered gives null, so callers assert on the result before they
        // read the level.
        if (!layout) return nullptr;
        return engine->Instantiate(*layout)->GetComponent<game::Level>();
    }
};

// In the level's coordinates: the level sits 0.34 below the top edge of the 8.5 x 8.5 arena, the army
// lines up 1.7 above its bottom edge.
constexpr float ARENA_HALF = game::CameraController::PLAY_AREA_HEIGHT / 2.0f;
constexpr float ARENA_TOP =
    (1.0f - game::CameraController::LEVEL_HEIGHT_FRACTION) * game::CameraController::PLAY_AREA_HEIGHT;
// The army's line is 8.5 - 1.7 = 6.8 below the top edge, at 0.34 - 6.8 = -6.46.
constexpr float ARMY_LINE = ARENA_TOP - (1.0f - game::CameraController::SPAWN_HEIGHT_FRACTION) *
                                            game::CameraController::PLAY_AREA_HEIGHT;

// Tests the whole body by adding the radius to the centre. A unit of radius 0.25 may stand at x
// from -4.0 to 4.0 and at y from -5.21 to 0.09, the lower limit being one unit clear of the army's
// line. The checks don't stop at the first failure, so one run lists each misplaced enemy of a
// layout.
void ExpectInArenaAboveTheArmy(const game::Level& level, const std::string& what) {
    for (const auto& handle : level.Characters) {
        const Character& enemy = *handle;
        const float r = enemy.UnitData ? enemy.UnitData->Radius : 0.0f;
        const engine::Vec2 p = enemy.Object().LocalPosition();
        EXPECT_LE(std::abs(p.x) + r, ARENA_HALF) << what << " at " << p.x << "," << p.y;
        EXPECT_LE(p.y + r, ARENA_TOP) << what << " at " << p.x << "," << p.y;
        EXPECT_GE(p.y - r, ARMY_LINE + 1.0f) << what << " crowds the army at " << p.x << "," << p.y;
    }
}

TEST_F(ShippedLayoutsTest, EveryLayoutGivesAFightInsideTheArena) {
    struct Run {
        GameType type;
        int episode, bossLevel, wave;
    };
    // The boss run goes through the ordinary Levels paths too. Episode and boss level choose the
    // enemy list, and with it the radii that the arena check uses.
    const Run runs[] = {
        {GameType::Default, 1, 0, 0}, {GameType::Default, 7, 0, 0}, {GameType::EventBoss, 1, 3, 0}};
    // Holds the largest fight of levels 1 to 5 in episode 1. It has to be filled before levels 26
    // and up compare with it, so n must run upwards.
    std::size_t previous = 0;
    for (const Run& run : runs) {
        User().SetCurrentEpisode(run.episode);
        User().SetEventBossLevel(run.bossLevel);
        for (int n = 1; n <= game::LevelController::EPISODE_LEVELS; ++n) {
            const std::string path = fmt::format("Levels/Level{}", n);
            game::Level* level = Build(run.type, path);
            ASSERT_NE(level, nullptr) << path;
            EXPECT_GE(level->Characters.size(), 4u) << path;
            ExpectInArenaAboveTheArmy(*level, path);
            if (run.type == GameType::Default && run.episode == 1) {
                // Over the episode the fights grow; the last five are all bigger than the first five.
                if (n <= 5) previous = std::max(previous, level->Characters.size());
                if (n > 25) {
                    EXPECT_GT(level->Characters.size(), previous) << path;
                }
            }
        }
    }
    // Waves 0 and 30 are the low end of the cycle, where the minimum of four applies, 29 is its
    // top, and 45 is in the second round and acts like 15.
    for (int wave : {0, 1, 17, 29, 30, 45}) {
        User().SetTournamentWave(wave);
        game::Level* level = Build(GameType::Tournament, "TournamentLevel/Level1");
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->Characters.size(), 4u) << "wave " << wave;
        ExpectInArenaAboveTheArmy(*level, fmt::format("tournament wave {}", wave));
    }
}

TEST_F(ShippedLayoutsTest, EachBossLevelHoldsItsOwnBossOnce) {
    // One string per boss level with the unit ids in order. Equal strings collapse in the set, so
    // seven entries mean that no two fights have the same line-up.
    std::set<std::string> shapes;
    for (int n = 1; n <= game::LevelController::BOSS_LEVELS; ++n) {
        const std::string path = fmt::format("BossLevel/Level{}", n);
        game::Level* level = Build(GameType::EventBoss, path);
        ASSERT_NE(level, nullptr) << path;
        EXPECT_EQ(level->No, n);
        std::multiset<int> bosses;
        std::string shape;
        for (const auto& enemy : level->Characters) {
            const int id = enemy->UnitData->UnitId;
            // Boss level n owns id 19 + n, so level 1 has 20 and level 7 has 26. Collecting the
            // whole range in a multiset catches a second copy as well as another level's boss.
            if (id >= 20 && id <= 26) bosses.insert(id);
            // The space keeps the ids apart; without it 1 and 12 would read the same as 11 and 2.
            shape += std::to_string(id) + " ";
        }
        EXPECT_EQ(bosses, std::multiset<int>{19 + n}) << path;
        ExpectInArenaAboveTheArmy(*level, path);
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), 7u) << "every boss fight is set up differently";
}

TEST_F(ShippedLayoutsTest, TheDungeonLayoutIsEmptyWithItsSpawnPointInTheMiddle) {
    game::Level* level = Build(GameType::EventDungeon, "DungeonLevel/Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->SpawnAreas.empty());
    EXPECT_TRUE(level->Characters.empty());
    ASSERT_NE(level->SpawnTransform.Get(), nullptr);
    const engine::Vec2 point = level->SpawnTransform->LocalPosition();
    // Dungeon enemies appear 3.5 around it, so it keeps 3.5 from every edge.
    EXPECT_LE(std::abs(point.x) + 3.5f, ARENA_HALF);
    // Together the limits allow x from -0.75 to 0.75 and y from -4.66 to -3.16, around the arena's
    // middle at y = -3.91.
    EXPECT_LE(point.y + 3.5f, ARENA_TOP);
    EXPECT_GE(point.y - 3.5f, ARENA_TOP - game::CameraController::PLAY_AREA_HEIGHT);
}

}  // namespace
