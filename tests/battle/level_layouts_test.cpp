#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "battle/camera_controller.h"
#include "battle/level.h"
#include "battle/level_layouts.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "units/character.h"

namespace {

class LevelLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::LevelLayouts::ResetStatics();
        game::Level::ResetStatics();
        // One directory per test and process: ctest runs the tests of this fixture in parallel.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("level_layouts_" + std::to_string(getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Levels");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        game::LevelLayouts::ResetStatics();
        game::Level::ResetStatics();
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir / (path + ".json")) << text;
    }
    game::Level* Build(const std::string& path) {
        const engine::Prefab* layout = game::LevelLayouts::Find(path);
        if (!layout) return nullptr;
        return engine.Instantiate(*layout)->GetComponent<game::Level>();
    }

    engine::Engine engine;
    std::filesystem::path dir;
};

TEST_F(LevelLayoutsTest, TheGamesLayoutsAllLoadWithTheirNumbers) {
    EXPECT_EQ(
        game::LevelLayouts::LoadDirectory(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "levels"),
        39);
    for (int n = 1; n <= 30; ++n) {
        game::Level* level = Build("Levels/Level" + std::to_string(n));
        ASSERT_NE(level, nullptr) << n;
        EXPECT_EQ(level->No, n);
    }
    for (int n = 1; n <= 7; ++n) EXPECT_NE(Build("BossLevel/Level" + std::to_string(n)), nullptr) << n;
    EXPECT_NE(Build("DungeonLevel/Level1"), nullptr);
    EXPECT_NE(Build("TournamentLevel/Level1"), nullptr);
}

TEST_F(LevelLayoutsTest, EnemiesOfALayoutBecomeItsCharacters) {
    Write("Levels/Level4", R"({"name": "Level4", "enemies": [{"x": 1.5, "y": -2}, {}]})");
    ASSERT_EQ(game::LevelLayouts::LoadDirectory(dir), 1);
    game::Level* level = Build("Levels/Level4");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Object().Name(), "Level4");
    ASSERT_EQ(level->Characters.size(), 2u);
    EXPECT_EQ(level->Characters[0]->Object().Parent(), &level->Object());
    EXPECT_FLOAT_EQ(level->Characters[0]->Object().LocalPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(level->Characters[0]->Object().LocalPosition().y, -2.0f);
    EXPECT_FALSE(level->Characters[1]->IsHome);
}

TEST_F(LevelLayoutsTest, ABadFileIsRejectedNamingTheFileAndEntryAndKeepsThePreviousLayout) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "must be an object"},
        {R"({"enemies": []})", "\"name\""},
        {R"({"name": 7})", "\"name\""},
        {R"({"name": "Level2", "enemies": {}})", "\"enemies\" must be an array"},
        {R"({"name": "Level2", "enemies": [{}, 3]})", "enemies[1] must be an object"},
        {R"({"name": "Level2", "enemies": [{"x": "left"}]})", "enemies[0] \"x\" must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game::LevelLayouts::Register("Levels/Level2", game::LevelLayouts::MakeLayout("Previous2"));
        Write("Levels/Level2", c.text);
        engine::LogCapture log;
        EXPECT_EQ(game::LevelLayouts::LoadDirectory(dir), 0);
        EXPECT_EQ(log.Count((dir / "Levels" / "Level2.json").string()), 1);
        EXPECT_TRUE(log.Contains(c.message));
        ASSERT_NE(game::LevelLayouts::Find("Levels/Level2"), nullptr);
        EXPECT_EQ(game::LevelLayouts::Find("Levels/Level2")->name, "Previous2");
    }
}

TEST_F(LevelLayoutsTest, AMissingDirectoryIsReported) {
    engine::LogCapture log;
    EXPECT_EQ(game::LevelLayouts::LoadDirectory(dir / "nowhere"), 0);
    EXPECT_TRUE(log.Contains("nowhere"));
}

TEST(LevelNumber, IsTheTrailingNumberOfTheName) {
    const std::pair<const char*, int> cases[] = {
        {"Level12", 12}, {"Level7", 7},  {"BossLevel3", 3}, {"Level", 0},
        {"", 0},         {"Level1a", 0}, {"30", 30},        {"Level99999999999", 0}};
    for (auto [name, number] : cases) EXPECT_EQ(game::Level::NumberFromName(name), number) << name;
}

TEST(LevelCompletion, FiresOnce) {
    game::Level::ResetStatics();
    engine::Engine engine;
    int completed = 0;
    auto watch = game::Level::LevelCompleted.Subscribe([&] { ++completed; });
    auto* level = engine.CreateObject("Level1")->AddComponent<game::Level>();
    level->CompleteLevel();
    level->CompleteLevel();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(level->IsLevelCompleted());
    game::Level::ResetStatics();
}

TEST(CameraArea, ReferencePointsAndEdgesOfTheEightAndAHalfUnitArea) {
    engine::Engine engine;
    auto* camera = engine.CreateObject("Main Camera")->AddComponent<game::CameraController>();
    camera->Init(nullptr);
    EXPECT_FLOAT_EQ(camera->BottomLeftWorldPosition.x, -4.25f);
    EXPECT_FLOAT_EQ(camera->BottomLeftWorldPosition.y, -4.25f);
    EXPECT_FLOAT_EQ(camera->TopRightWorldPosition.x, 4.25f);
    EXPECT_FLOAT_EQ(camera->TopRightWorldPosition.y, 4.25f);
    // The spawn point 1.7 above the bottom edge, the level point 0.34 below the top edge.
    EXPECT_NEAR(camera->GetSpawnPosition().y - camera->BottomLeftWorldPosition.y, 1.7f, 1e-5);
    EXPECT_NEAR(camera->TopLeftWorldPosition.y - camera->GetLevelPosition().y, 0.34f, 1e-5);
    EXPECT_FLOAT_EQ(camera->GetLevelPosition().x, 0.0f);

    const struct {
        float x, y;
        bool outside;
    } points[] = {{4.25f, 0.0f, false}, {4.251f, 0.0f, true},  {-4.25f, -4.25f, false},
                  {0.0f, 4.26f, true},  {0.0f, -4.251f, true}, {0.0f, 0.0f, false}};
    for (const auto& p : points)
        EXPECT_EQ(camera->IsOutsidePlayableArea(p.x, p.y), p.outside) << p.x << "," << p.y;

    camera->PlayAreaAspectWH = 0.5f;
    camera->Init(nullptr);
    EXPECT_FLOAT_EQ(camera->BottomRightWorldPosition.x, 2.125f);
    EXPECT_FLOAT_EQ(camera->TopLeftWorldPosition.y, 4.25f);

    engine::LogCapture log;
    camera->PlayAreaAspectWH = 0.0f;
    camera->Init(nullptr);
    EXPECT_TRUE(log.Contains("Invalid playable area dimensions"));
    EXPECT_FLOAT_EQ(camera->BottomRightWorldPosition.x, 2.125f) << "the last good area stays";
}

}  // namespace
