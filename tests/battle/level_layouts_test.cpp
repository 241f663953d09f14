/*
 * Follows layout files from JSON text to the built level: what loads, what is refused with which
 * message, and what a layout turns into once it is instantiated. LoadDirectory counts the good
 * files and logs the bad ones, while LoadAll fails as a whole and hands back an error text.
 * Layouts and level events are static, so the fixture resets them around each test and gives each
 * test its own directory. The last tests need no files; they cover the number in a level's name,
 * completion and the camera's play area.
 */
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
#include "units/character_factory.h"

namespace {

using game::Character;

// Goes into failure messages, so that a mismatch shows what was logged instead.
std::string Joined(const engine::LogCapture& log) {
    std::string text;
    for (const std::string& line : log.Lines()) text += line + "\n";
    return text;
}

// Has an engine and a scratch directory but sets up no battle. Nothing is generated without one,
// so the levels built here hold just the enemies that the files place.
class LevelLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::LevelLayouts::ResetStatics();
        game::Level::ResetStatics();
        // One directory per test and process: ctest runs the tests of this fixture in parallel.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("level_layouts_" + std::to_string(getpid()) + "_" + info->name());
        // Files left by an aborted run with the same process id would otherwise be loaded along
        // with the test's own.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Levels");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        game::LevelLayouts::ResetStatics();
        game::Level::ResetStatics();
    }
    void Write(const std::string& path, const std::string& text) {
        // The path is the layout's key without the extension, such as Levels/Level4. The stream is
        // a temporary, so the file is flushed and closed at the end of the statement, before a
        // loader reads it. An ofstream creates no directories, so the parent has to exist already.
        std::ofstream(dir / (path + ".json")) << text;
    }
    game::Level* Build(const std::string& path) {
        // Looks up the same key that Write was given; null means that the loader didn't register
        // the file.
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
    // These 30 levels, the 7 boss levels, the dungeon and the tournament make up the 39. This test
    // registers no unit templates; an enemy without one is left out, so the level and its number
    // can still be checked.
    for (int n = 1; n <= 30; ++n) {
        game::Level* level = Build("Levels/Level" + std::to_string(n));
        ASSERT_NE(level, nullptr) << n;
        EXPECT_EQ(level->No, n);
    }
    for (int n = 1; n <= 7; ++n) EXPECT_NE(Build("BossLevel/Level" + std::to_string(n)), nullptr) << n;
    EXPECT_NE(Build("DungeonLevel/Level1"), nullptr);
    EXPECT_NE(Build("TournamentLevel/Level1"), nullptr);
}

TEST_F(LevelLayoutsTest, AFileBuildsItsEnemiesSpawnAreasAndSpawnPoint) {
    game::CharacterFactory::Register(
        51, {"TestBrick", [](engine::GameObject& o) { o.AddComponent<Character>(); }});
    // The "_note" field is accepted, whereas an unknown name such as "enemy" is refused in a test
    // below. The first enemy gives no rotation and so shows the default of 180 degrees, and the
    // second sets its own.
    Write("Levels/Level4", R"({"name": "Level4", "_note": "two walls",
        "enemies": [{"unit": 51, "x": 1.5, "y": -2}, {"unit": 51, "x": -1, "y": -3, "rotation": 90}],
        "spawnAreas": [{"x": 0, "y": -1.5, "width": 3, "height": 1.5}],
        "spawnPoint": {"x": 0.5, "y": -6}})");
    ASSERT_EQ(game::LevelLayouts::LoadDirectory(dir), 1);
    game::Level* level = Build("Levels/Level4");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Object().Name(), "Level4");
    EXPECT_EQ(level->No, 4);
    ASSERT_EQ(level->Characters.size(), 2u) << "no registry, so nothing is generated";
    const Character* first = level->Characters[0].Get();
    EXPECT_EQ(first->Object().Parent(), &level->Object());
    EXPECT_FLOAT_EQ(first->Object().LocalPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(first->Object().LocalPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(first->Object().LocalRotation(), 180.0f) << "enemies face down the field";
    EXPECT_FALSE(first->FromPool);
    EXPECT_FLOAT_EQ(level->Characters[1]->Object().LocalRotation(), 90.0f);
    ASSERT_EQ(level->SpawnAreas.size(), 1u);
    EXPECT_FLOAT_EQ(level->SpawnAreas[0].Center.y, -1.5f);
    EXPECT_FLOAT_EQ(level->SpawnAreas[0].Size.x, 3.0f);
    ASSERT_NE(level->SpawnTransform.Get(), nullptr);
    EXPECT_EQ(level->SpawnTransform->Parent(), &level->Object());
    EXPECT_FLOAT_EQ(level->SpawnTransform->LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(level->SpawnTransform->LocalPosition().y, -6.0f);
    // The fixture resets only layouts and levels, so the template registered above has to be
    // removed here.
    game::CharacterFactory::ResetStatics();
}

TEST_F(LevelLayoutsTest, AKindWithoutATemplateIsReportedAndLeftOut) {
    Write("Levels/Level5", R"({"name": "Level5", "enemies": [{"unit": 77, "x": 0, "y": -1}]})");
    // The file loads although unit 77 has no template, because templates are looked up only when
    // the layout is built. The log is therefore captured from here on.
    ASSERT_EQ(game::LevelLayouts::LoadDirectory(dir), 1);
    engine::LogCapture log;
    game::Level* level = Build("Levels/Level5");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->Characters.empty());
    EXPECT_TRUE(log.Contains("Level5: unit 77 has no template")) << Joined(log);
}

TEST_F(LevelLayoutsTest, ABadFileIsRejectedNamingTheFileAndEntryAndKeepsThePreviousLayout) {
    struct Case {
        const char* path;
        const char* text;
        const char* message;
    };
    // Entries are numbered from 0, so the bad second enemy is enemies[1]; the good one before it
    // shows that a single bad entry refuses the whole file. In the last case the area itself is
    // well formed and is refused because the layout is a dungeon's.
    const Case cases[] = {
        {"Levels/Level2", "{not json", "not valid JSON"},
        {"Levels/Level2", "[]", "must be an object"},
        {"Levels/Level2", R"({"enemies": []})", "\"name\""},
        {"Levels/Level2", R"({"name": 7})", "\"name\""},
        {"Levels/Level2", R"({"name": "Level2", "enemy": []})", "unknown field \"enemy\""},
        {"Levels/Level2", R"({"name": "Level2", "enemies": {}})", "\"enemies\" must be an array"},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 6, "x": 0, "y": 0}, 3]})",
         "enemies[1] must be an object"},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"x": 0, "y": 0}]})",
         "enemies[0] needs \"unit\""},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 6.5, "x": 0, "y": 0}]})",
         "enemies[0] \"unit\" must be a unit id"},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 2, "x": 0, "y": 0}]})",
         "enemies[0] \"unit\" 2 is a player kind"},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 6, "x": "left", "y": 0}]})",
         "enemies[0] \"x\" must be a number"},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 6, "x": 0}]})",
         "enemies[0] needs \"y\""},
        {"Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 6, "x": 0, "y": 0, "hp": 3}]})",
         "enemies[0] has an unknown field \"hp\""},
        {"Levels/Level2", R"({"name": "Level2", "spawnAreas": [{"x": 0, "y": 0, "width": 0, "height": 1}]})",
         "spawnAreas[0] \"width\" must be above 0"},
        {"Levels/Level2", R"({"name": "Level2", "spawnAreas": [{"x": 0, "y": 0, "width": 1}]})",
         "spawnAreas[0] needs \"height\""},
        {"Levels/Level2", R"({"name": "Level2", "spawnPoint": [0, 1]})", "\"spawnPoint\" must be an object"},
        {"Levels/Level2", R"({"name": "Level2", "spawnPoint": {"x": 0}})", "spawnPoint needs \"y\""},
        {"DungeonLevel/Level1",
         R"({"name": "DungeonLevel1", "spawnAreas": [{"x": 0, "y": 0, "width": 1, "height": 1}]})",
         "spawnAreas[0] is not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Wiping the directory keeps the file of the case before from being loaded as well, which
        // matters when the path changes to DungeonLevel. The parent directory has to be made again
        // for Write.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories((dir / c.path).parent_path());
        // Takes the key before the load, so the last two checks can tell whether a refused file
        // replaced or removed the layout that was there.
        game::LevelLayouts::Register(c.path, game::LevelLayouts::MakeLayout("Previous"));
        Write(c.path, c.text);
        engine::LogCapture log;
        EXPECT_EQ(game::LevelLayouts::LoadDirectory(dir), 0);
        // The full path must turn up exactly once: a bad file is reported, but not several times
        // over.
        EXPECT_EQ(log.Count((dir / (std::string(c.path) + ".json")).string()), 1) << Joined(log);
        EXPECT_TRUE(log.Contains(c.message)) << Joined(log);
        ASSERT_NE(game::LevelLayouts::Find(c.path), nullptr);
        EXPECT_EQ(game::LevelLayouts::Find(c.path)->name, "Previous");
    }
}

// At start a broken or missing layout stops the game: otherwise it starts, and the run that reaches the
// layout never progresses (nothing placed, or an enemy beyond the walls that nothing can reach).
TEST_F(LevelLayoutsTest, AtStartABrokenOrMissingLayoutIsRefusedNamingTheFileAndTheEntry) {
    const auto shipped = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "levels";
    // A null path leaves the shipped files as they are, a null text removes the file, and a null
    // message means that the load has to succeed.
    struct Case {
        const char* label;
        const char* path;
        const char* text;  // nullptr: the file is removed
        const char* message;
    };
    // 1e30 fits a float but lies far beyond 8.5, -3e39 is past the float maximum of about 3.4e38,
    // and 1e400 is past the double maximum of about 1.8e308. The area at x 8 with width 2 has
    // values that pass one by one, but it spans 7 to 9 and so crosses 8.5. The first case is the
    // control: the unchanged set has to load.
    const Case cases[] = {
        {"the shipped layouts", nullptr, nullptr, nullptr},
        {"truncated", "Levels/Level7", R"({"name": "Level7", "spawnAreas": [{"x": 0, "y": -2.0, "wi)",
         "not valid JSON"},
        {"missing", "Levels/Level7", nullptr, "Level layout Levels/Level7: the layout is missing"},
        {"missing boss", "BossLevel/Level7", nullptr, "Level layout BossLevel/Level7: the layout is missing"},
        {"huge enemy coordinate", "BossLevel/Level3",
         R"({"name": "BossLevel3", "enemies": [{"unit": 50, "x": 1e30, "y": -2}]})",
         "enemies[0] \"x\" 1e+30 is outside [-8.5, 8.5]"},
        {"beyond single precision", "Levels/Level2",
         R"({"name": "Level2", "enemies": [{"unit": 6, "x": 0, "y": -3e39}]})", "enemies[0] \"y\""},
        // JSON has no infinity: a number past double precision is refused by the parser.
        {"non-finite", "Levels/Level2", R"({"name": "Level2", "enemies": [{"unit": 6, "x": 1e400, "y": 0}]})",
         "not valid JSON"},
        {"huge spawn area", "Levels/Level4",
         R"({"name": "Level4", "spawnAreas": [{"x": 0, "y": -2, "width": 1e6, "height": 1}]})",
         "spawnAreas[0] \"width\""},
        {"spawn area past the walls", "Levels/Level4",
         R"({"name": "Level4", "spawnAreas": [{"x": 8, "y": -2, "width": 2, "height": 1}]})",
         "spawnAreas[0] reaches outside"},
        {"spawn point past the walls", "TournamentLevel/Level1",
         R"({"name": "TournamentLevel1", "spawnPoint": {"x": 0, "y": -40}})", "spawnPoint \"y\""},
        {"turned more than a turn", "Levels/Level5",
         R"({"name": "Level5", "enemies": [{"unit": 6, "x": 0, "y": -2, "rotation": 1e20}]})",
         "enemies[0] \"rotation\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Layouts from the round before would otherwise still be registered and could stand in for
        // a removed file.
        game::LevelLayouts::ResetStatics();
        std::filesystem::remove_all(dir);
        // Each case starts from the full shipped set, so its one change is the only reason to
        // refuse it. The copy also creates the directory that was just removed.
        std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
        if (c.path && c.text) Write(c.path, c.text);
        if (c.path && !c.text) std::filesystem::remove(dir / (std::string(c.path) + ".json"));
        std::string error;
        const bool loaded = game::LevelLayouts::LoadAll(dir, error);
        // The success case has to leave the loop here, because its path is null and the
        // std::string built from the path below would be undefined behaviour.
        if (!c.message) {
            EXPECT_TRUE(loaded) << error;
            continue;
        }
        EXPECT_FALSE(loaded);
        // The file's full path is expected for a removed file too, so the error says where the
        // layout should be.
        EXPECT_NE(error.find((dir / (std::string(c.path) + ".json")).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(LevelLayoutsTest, AMissingDirectoryIsReported) {
    engine::LogCapture log;
    // The parent exists but this directory doesn't; the loader has to return 0 and log it rather
    // than throw.
    EXPECT_EQ(game::LevelLayouts::LoadDirectory(dir / "nowhere"), 0);
    EXPECT_TRUE(log.Contains("nowhere"));
}

TEST(LevelNumber, IsTheTrailingNumberOfTheName) {
    // Digits count only at the very end, so Level1a gives 0, while a name made of digits alone is
    // its own number. 99999999999 doesn't fit an int and gives 0 instead of a wrapped value. 0
    // thus stands for a name without a usable number.
    const std::pair<const char*, int> cases[] = {
        {"Level12", 12}, {"Level7", 7},  {"BossLevel3", 3}, {"Level", 0},
        {"", 0},         {"Level1a", 0}, {"30", 30},        {"Level99999999999", 0}};
    for (auto [name, number] : cases) EXPECT_EQ(game::Level::NumberFromName(name), number) << name;
}

TEST(LevelCompletion, FiresOnce) {
    // There is no fixture here, so the static event is reset by hand, before the subscription and
    // again at the end, to keep subscribers from leaking between tests.
    game::Level::ResetStatics();
    engine::Engine engine;
    int completed = 0;
    auto watch = game::Level::LevelCompleted.Subscribe([&] { ++completed; });
    auto* level = engine.CreateObject("Level1")->AddComponent<game::Level>();
    level->CompleteLevel();
    // The second call must be silently ignored: the event has already fired, and the level stays
    // completed.
    level->CompleteLevel();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(level->IsLevelCompleted());
    game::Level::ResetStatics();
}

TEST(CameraArea, ReferencePointsAndEdgesOfTheEightAndAHalfUnitArea) {
    engine::Engine engine;
    auto* camera = engine.CreateObject("Main Camera")->AddComponent<game::CameraController>();
    // The area is centred on the origin, 8.5 high and by default just as wide, hence 4.25 to each
    // side.
    camera->Init(nullptr);
    EXPECT_FLOAT_EQ(camera->BottomLeftWorldPosition.x, -4.25f);
    EXPECT_FLOAT_EQ(camera->BottomLeftWorldPosition.y, -4.25f);
    EXPECT_FLOAT_EQ(camera->TopRightWorldPosition.x, 4.25f);
    EXPECT_FLOAT_EQ(camera->TopRightWorldPosition.y, 4.25f);
    // The spawn point 1.7 above the bottom edge, the level point 0.34 below the top edge.
    EXPECT_NEAR(camera->GetSpawnPosition().y - camera->BottomLeftWorldPosition.y, 1.7f, 1e-5);
    // The arena constants in level_generation_test.cpp rest on this distance and the 1.7 above, so
    // a change here moves the limits there.
    EXPECT_NEAR(camera->TopLeftWorldPosition.y - camera->GetLevelPosition().y, 0.34f, 1e-5);
    EXPECT_FLOAT_EQ(camera->GetLevelPosition().x, 0.0f);

    // The edge itself still counts as inside: 4.25 and the corner (-4.25, -4.25) are playable, and
    // 0.001 further out is not. Crossing a single edge is enough to be outside.
    const struct {
        float x, y;
        bool outside;
    } points[] = {{4.25f, 0.0f, false}, {4.251f, 0.0f, true},  {-4.25f, -4.25f, false},
                  {0.0f, 4.26f, true},  {0.0f, -4.251f, true}, {0.0f, 0.0f, false}};
    for (const auto& p : points)
        EXPECT_EQ(camera->IsOutsidePlayableArea(p.x, p.y), p.outside) << p.x << "," << p.y;

    // The aspect is width over height and the height stays fixed: 8.5 * 0.5 = 4.25 wide puts the
    // right edge at 2.125, while the top stays at 4.25. Init runs again to work out the corners
    // anew.
    camera->PlayAreaAspectWH = 0.5f;
    camera->Init(nullptr);
    EXPECT_FLOAT_EQ(camera->BottomRightWorldPosition.x, 2.125f);
    EXPECT_FLOAT_EQ(camera->TopLeftWorldPosition.y, 4.25f);

    engine::LogCapture log;
    // An aspect of 0 would give an area without width. Init refuses it with a message and leaves
    // the corners from the 0.5 aspect alone.
    camera->PlayAreaAspectWH = 0.0f;
    camera->Init(nullptr);
    EXPECT_TRUE(log.Contains("Invalid playable area dimensions"));
    EXPECT_FLOAT_EQ(camera->BottomRightWorldPosition.x, 2.125f) << "the last good area stays";
}

}  // namespace
