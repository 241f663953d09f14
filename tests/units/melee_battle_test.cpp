#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_content.h"
#include "battle/battle_fixture.h"
#include "battle/character_factory.h"
#include "economy/game_resources.h"
#include "units/character.h"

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

struct Death {
    int unitId;
    bool isHome;
    int frame;
    bool operator==(const Death&) const = default;
};

struct BattleOutcome {
    bool homeWon = false;
    int frames = 0;
    std::vector<Death> deaths;
};

// The real catalogue and unit templates in the real gameplay scene: the home army spawned from the pool,
// the enemies and walls placed in the level as a layout places them.
class MeleeBattleTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::string error;
        ASSERT_TRUE(game::GameContent::Load(BRASSMOOR_SOURCE_DIR "/data", error)) << error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(
            *game::GameContent::LoadedCatalogue(), error))
            << error;
        // An empty first level; the test places the enemies itself.
        game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout("Level1"));
    }

    game::Character* PlaceEnemy(int unitId, Vec2 at) {
        const engine::Prefab* prefab = game::CharacterFactory::Find(unitId);
        EXPECT_NE(prefab, nullptr) << "no template for unit " << unitId;
        if (prefab == nullptr) return nullptr;
        engine::GameObject* object = engine->Instantiate(*prefab, &OnField()->Object());
        object->SetPosition(at);
        auto* enemy = object->GetComponent<game::Character>();
        enemy->UnitData = game::ControllerManager::Instance->GameResources->GetUnitData(unitId);
        enemy->InitializeCharacter(false, false);
        OnField()->Characters.emplace_back(enemy);
        return enemy;
    }

    static int Alive(const std::vector<engine::Handle<game::Character>>& side) {
        int alive = 0;
        for (const auto& unit : side) {
            const game::Character* c = unit.Get();
            if (c && !c->IsDead) ++alive;
        }
        return alive;
    }

    BattleOutcome Fight(std::uint32_t seed) {
        BattleOutcome outcome;
        engine::Random::InitState(seed);
        StartRun(game::GameType::Default);
        if (HasFatalFailure() || OnField() == nullptr) return outcome;
        const game::CameraController& camera = *Game().CameraController;
        const Vec2 low = camera.BottomLeftWorldPosition;
        const Vec2 high = camera.TopRightWorldPosition;
        const auto at = [&](float u, float v) {
            return Vec2{low.x + (high.x - low.x) * u, low.y + (high.y - low.y) * v};
        };
        // A wall line across the middle with gaps, and two ranks of enemies behind it.
        for (float u : {0.15f, 0.35f, 0.65f, 0.85f}) PlaceEnemy(BRICK_WALL, at(u, 0.55f));
        const int enemies[] = {GRUNT, BRUTE, AXEMAN, GRUNT, OGRE, BRUTE, GRUNT, AXEMAN};
        for (int i = 0; i < 8; ++i) PlaceEnemy(enemies[i], at(0.12f + 0.11f * i, i % 2 ? 0.78f : 0.85f));

        engine::SubscriptionBag watch;
        int frame = 0;
        watch += game::Character::CharacterDied.Subscribe([&](game::Character* dead) {
            outcome.deaths.push_back({dead->UnitData ? dead->UnitData->UnitId : -1, dead->IsHome, frame});
        });
        game::SpawnController& spawner = *Game().SpawnController;
        spawner.SpawnCharacter(true, WARRIOR, 4);
        spawner.SpawnCharacter(true, BLADE, 3);
        spawner.SpawnCharacter(true, GOLD_TANK, 1);

        // Ten minutes of battle at most; a battle that long has stalled.
        constexpr int MAX_FRAMES = 60 * 600;
        const std::vector<engine::Handle<game::Character>> enemySide = OnField()->Characters;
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
        EXPECT_EQ(homeDeaths, 8);
    }

    // The same seed in a fresh battle: the same deaths in the same frames.
    TearDown();
    SetUp();
    const BattleOutcome second = Fight(11);
    EXPECT_EQ(second.homeWon, first.homeWon);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.deaths, first.deaths);
}

}  // namespace
