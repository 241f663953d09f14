/*
 * Checks how projectile templates are read from JSON. The first test loads the project's own data
 * and holds it against the unit catalogue and the object pool; the second feeds Load a row of
 * broken files that must be refused. Templates sit behind static calls, so the fixture resets them
 * before and after each test. Write puts JSON text into a scratch directory made for the running
 * test, and Load reads it back from there. The refusal test loads a good file first, because it
 * checks that this earlier template outlasts every failure.
 */
#include "units/projectile_templates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/object_pool.h"
#include "engine/physics/collider_2d.h"
#include "support/game_statics.h"
#include "units/projectile.h"
#include "units/projectile_bomb.h"
#include "units/projectile_flame_thrower.h"
#include "units/projectile_scorpion.h"
#include "units/projectile_spear.h"
#include "units/projectile_wizard.h"

namespace {

namespace fs = std::filesystem;
using game::ProjectileKind;
using game::ProjectileTemplates;

// The real data below the source directory is read, not a copy, so an edit to the shipped JSON can
// fail the first test.
const fs::path DATA_DIR = fs::path(BRASSMOOR_SOURCE_DIR) / "data";

class ProjectileTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        ProjectileTemplates::ResetStatics();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps directories apart when several test processes run side
        // by side, even when two of them run the same test.
        dir = fs::temp_directory_path() /
              (std::string("projectile_templates_") + info->name() + "_" + std::to_string(::getpid()));
        // Process ids get reused, so leftovers of an aborted run may sit at this path; removing a
        // path that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        ProjectileTemplates::ResetStatics();
        test::ResetGameStatics();
        fs::remove_all(dir);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a caller loads the file. Writing to a name again replaces the old content, which the
        // loop over broken cases relies on.
        std::ofstream(file) << text;
        return file;
    }

    fs::path dir;
};

// A Rigidbody match also demands that no wizard component is present, so an object answering to
// both types counts as Wizard only.
bool IsKind(const engine::GameObject& object, ProjectileKind kind) {
    switch (kind) {
        case ProjectileKind::Rigidbody:
            return object.GetComponent<game::ProjectileRigidbody>() &&
                   !object.GetComponent<game::ProjectileWizard>();
        case ProjectileKind::Wizard:
            return object.GetComponent<game::ProjectileWizard>() != nullptr;
        case ProjectileKind::Bomb:
            return object.GetComponent<game::ProjectileBomb>() != nullptr;
        case ProjectileKind::Spear:
            return object.GetComponent<game::ProjectileSpear>() != nullptr;
        case ProjectileKind::FlameThrower:
            return object.GetComponent<game::ProjectileFlameThrower>() != nullptr;
        case ProjectileKind::Scorpion:
            return object.GetComponent<game::ProjectileScorpion>() != nullptr;
    }
    // Reached only by a value outside the listed kinds. With no default label, a compiler can warn
    // when a new kind lacks a case.
    return false;
}

TEST_F(ProjectileTemplatesTest, TheShippedFileCoversEveryCataloguedTemplateAndUsesEveryKind) {
    std::string error;
    game::Catalogue catalogue;
    ASSERT_TRUE(game::GameResources::LoadCatalogue(DATA_DIR, catalogue, error)) << error;
    ASSERT_TRUE(game::LoadProjectileTemplates(DATA_DIR / "projectiles.json", error)) << error;

    int named = 0;
    for (const game::UnitData& unit : catalogue.UnitDatas) {
        // An empty name means the unit asks for no template, so there is nothing to look up.
        if (unit.ProjectileTemplate.empty()) continue;
        ++named;
        EXPECT_NE(ProjectileTemplates::Find(unit.ProjectileTemplate), nullptr)
            << unit.Name << " fires '" << unit.ProjectileTemplate << "', which has no projectile template";
    }
    // Without this, a catalogue that names no template at all would pass, because the loop would
    // have checked nothing.
    EXPECT_GT(named, 0);

    // Every template builds the class its entry names and is reused by the pool.
    engine::Engine engine;
    // Declared after the engine it is built on, so it is destroyed before it.
    engine::ObjectPool pool(engine);
    std::set<ProjectileKind> kinds;
    for (const std::string& name : ProjectileTemplates::Names()) {
        SCOPED_TRACE(name);
        const game::ProjectileTemplateData* data = ProjectileTemplates::FindData(name);
        ASSERT_NE(data, nullptr);
        kinds.insert(data->Kind);
        engine::GameObject* object = pool.Get(*ProjectileTemplates::Find(name));
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(IsKind(*object, data->Kind));
        auto* projectile = object->GetComponent<game::Projectile>();
        EXPECT_FLOAT_EQ(projectile->_lifetime, data->Lifetime);
        EXPECT_NE(projectile->RendererTransform, nullptr);
        // Flames burn by a search; every other kind hurts through its own trigger.
        if (data->Kind != ProjectileKind::FlameThrower) {
            ASSERT_NE(projectile->Collider, nullptr);
            EXPECT_TRUE(projectile->Collider->IsTrigger);
        }
        pool.Release(object);
        // Getting the same address back shows that the pool reused the released object instead of
        // building a second one.
        EXPECT_EQ(pool.Get(*ProjectileTemplates::Find(name)), object);
        pool.Release(object);
    }
    // A set counts each kind once, so 6 means that every kind IsKind handles occurs in the file. A
    // new kind needs a new number here.
    EXPECT_EQ(kinds.size(), 6u);
    // A sting must live long enough to finish its 20-unit path at the slowest catalogued speed.
    EXPECT_GE(ProjectileTemplates::FindData("Sting")->Lifetime * 6.0f,
              game::ProjectileScorpion::FLIGHT_DISTANCE);
}

// A refused file must change nothing: Arrow from the good file stays and no Dart appears. The
// "twice" case is the strictest, since its entry 0 is valid by itself and still must not be kept,
// so a load takes over all entries or none.
TEST_F(ProjectileTemplatesTest, ABrokenFileIsRefusedWithFileAndEntryNamedAndTheOldTemplatesStay) {
    std::string error;
    ASSERT_TRUE(ProjectileTemplates::Load(
        Write("good.json", R"({"Projectiles": [{"Name": "Arrow", "Kind": "Rigidbody", "Shape": "Circle",
                                              "Radius": 0.1}]})"),
        error))
        << error;

    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // part of the message after the file name
    };
    // Entries are counted from 0, so the repeated Dart is reported as entry 1. The name follows in
    // brackets when there is one; an entry without a name is known by its number alone.
    const Case cases[] = {
        {"not json", "{", "is not valid JSON"},
        {"no list", R"({"Other": []})", "field 'Projectiles' must be a list"},
        {"unknown kind",
         R"({"Projectiles": [{"Name": "Dart", "Kind": "Laser", "Shape": "Circle", "Radius": 0.1}]})",
         "entry 0 ('Dart'): field 'Kind' names no projectile kind"},
        {"no name", R"({"Projectiles": [{"Kind": "Bomb", "Shape": "Circle", "Radius": 0.1}]})",
         "entry 0: field 'Name' is missing"},
        {"bad shape", R"({"Projectiles": [{"Name": "Dart", "Kind": "Bomb", "Shape": "Star"}]})",
         "entry 0 ('Dart'): field 'Shape' must be \"Circle\" or \"Box\""},
        {"no radius", R"({"Projectiles": [{"Name": "Dart", "Kind": "Bomb", "Shape": "Circle"}]})",
         "entry 0 ('Dart'): field 'Radius' is missing"},
        {"flat box",
         R"({"Projectiles": [{"Name": "Dart", "Kind": "Spear", "Shape": "Box", "Size": [0.1, 0]}]})",
         "entry 0 ('Dart'): field 'Size' must hold numbers above 0"},
        {"no lifetime",
         R"({"Projectiles": [{"Name": "Dart", "Kind": "Spear", "Shape": "Circle", "Radius": 0.1,
                                             "Lifetime": 0}]})",
         "entry 0 ('Dart'): field 'Lifetime' must be a number above 0"},
        {"drag that never lets go",
         R"({"Projectiles": [{"Name": "Dart", "Kind": "Bomb", "Shape": "Circle", "Radius": 0.1,
                                             "Drag": 50}]})",
         "entry 0 ('Dart'): field 'Drag' must be a number above 0 and at most 20"},
        {"bad colour", R"({"Projectiles": [{"Name": "Dart", "Kind": "Spear", "Shape": "Circle", "Radius": 0.1,
                                            "Color": "red"}]})",
         "entry 0 ('Dart'): field 'Color' must be a colour"},
        {"misspelt field",
         R"({"Projectiles": [{"Name": "Dart", "Kind": "Spear", "Shape": "Circle", "Radius": 0.1,
                                                "Trial": true}]})",
         "entry 0 ('Dart'): unknown field 'Trial'"},
        {"twice", R"({"Projectiles": [{"Name": "Dart", "Kind": "Spear", "Shape": "Circle", "Radius": 0.1},
                                      {"Name": "Dart", "Kind": "Bomb", "Shape": "Circle", "Radius": 0.1}]})",
         "entry 1 ('Dart'): the name is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write("broken.json", c.text);
        // Cleared so that the message of the previous case cannot satisfy the searches below.
        error.clear();
        EXPECT_FALSE(ProjectileTemplates::Load(file, error));
        EXPECT_NE(error.find(file.string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(ProjectileTemplates::Find("Arrow"), nullptr);
        EXPECT_EQ(ProjectileTemplates::Find("Dart"), nullptr);
    }

    error.clear();
    EXPECT_FALSE(ProjectileTemplates::Load(dir / "missing.json", error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
    EXPECT_NE(ProjectileTemplates::Find("Arrow"), nullptr);
}

}  // namespace
