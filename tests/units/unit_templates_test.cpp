/*
 * Checks that the unit kinds of the catalogue become prefabs which build the right objects, and
 * that unusable templates are refused with a message naming the fault. SetUp clears the factory,
 * then loads the catalogue and the template definitions, checks one against the other and
 * registers the prefabs, in that order. Spawn looks a prefab up by unit id and builds it through
 * the fixture's pool, and the tests inspect the components of the result. The last two tests write
 * small JSON files to a temporary directory and compare the reported text.
 */
#include "units/unit_templates.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/game_statics.h"
#include "units/axe_character.h"
#include "units/blade_character.h"
#include "units/character.h"
#include "units/character_factory.h"
#include "units/melee_character.h"
#include "units/movable_character.h"
#include "units/state_controller.h"
#include "units/weapon_spinner.h"

namespace {

// The shipped catalogue, registered once per test.
class UnitTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        // The factory's registry is static, so without this a prefab from an earlier test could
        // still be found.
        game::CharacterFactory::ResetStatics();
        std::string error;
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so nothing is
        // registered from a catalogue that did not load.
        ASSERT_TRUE(game::GameResources::LoadCatalogue(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data",
                                                       catalogue, error))
            << error;
        ASSERT_TRUE(game::UnitTemplateDefs::Load(
            std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "unit_templates.json", error))
            << error;
        // Faults come back as text, so an empty string means none was found. The check compares
        // kinds with definitions and therefore needs both loads behind it.
        ASSERT_EQ(game::CheckMeleeTemplates(catalogue), "");
        registered = game::RegisterUnitTemplates(catalogue);
    }
    void TearDown() override {
        game::CharacterFactory::ResetStatics();
        test::ResetGameStatics();
    }

    // Returns a reference into the fixture's catalogue. An unknown id throws, which gtest reports
    // as a failure of the test, so callers have no null to handle.
    const game::UnitData& Unit(int unitId) const {
        for (const game::UnitData& unit : catalogue.UnitDatas) {
            if (unit.UnitId == unitId) return unit;
        }
        throw std::runtime_error("no unit " + std::to_string(unitId));
    }

    // Gives null for a kind without a registered prefab, such as the ranged ones, so callers
    // assert the result before they use it.
    engine::GameObject* Spawn(int unitId) {
        const engine::Prefab* prefab = game::CharacterFactory::Find(unitId);
        return prefab ? pool.Get(*prefab) : nullptr;
    }

    game::Catalogue catalogue;
    int registered = 0;
    engine::Engine engine;
    // Built on the engine, so it is declared after it: members are initialized in order of
    // declaration and destroyed in reverse.
    engine::ObjectPool pool{engine};
};

TEST_F(UnitTemplatesTest, EveryShippedMeleeAndStaticKindRegistersUnderItsOwnNameAndRangedOnesDoNot) {
    std::set<std::string> names;
    int expected = 0;
    for (const game::UnitData& unit : catalogue.UnitDatas) {
        SCOPED_TRACE(unit.Template);
        const engine::Prefab* prefab = game::CharacterFactory::Find(unit.UnitId);
        if (unit.CharacterType == game::CharacterType::Ranged) {
            EXPECT_EQ(prefab, nullptr);
            continue;
        }
        // Counted from the catalogue and not written as a number, so adding a unit to the data
        // does not break the test.
        ++expected;
        ASSERT_NE(prefab, nullptr);
        // insert gives false in second when the name is already in the set, so two kinds sharing a
        // name fail here.
        EXPECT_TRUE(names.insert(prefab->name).second) << "pool name shared: " << prefab->name;
    }
    EXPECT_EQ(registered, expected);
}

TEST_F(UnitTemplatesTest, EveryTemplateBuildsAUnitWhoseBouncyShapeHasTheKindsRadius) {
    for (const game::UnitData& unit : catalogue.UnitDatas) {
        if (unit.CharacterType == game::CharacterType::Ranged) continue;
        SCOPED_TRACE(unit.Template);
        engine::GameObject* object = Spawn(unit.UnitId);
        ASSERT_NE(object, nullptr);
        auto* character = object->GetComponent<game::Character>();
        ASSERT_NE(character, nullptr);
        // The cast yields null for any other shape, so the next line also proves that the body is
        // a circle.
        auto* shape = dynamic_cast<engine::CircleCollider2D*>(character->CollisionShape);
        ASSERT_NE(shape, nullptr);
        EXPECT_FLOAT_EQ(shape->Radius, unit.Radius);
        EXPECT_FLOAT_EQ(shape->Bounciness, 1.0f);
        EXPECT_FALSE(shape->IsTrigger);
        EXPECT_NE(object->GetComponent<engine::Rigidbody2D>(), nullptr);
        // Every unit that moves needs its state controller, found after the unit itself.
        if (auto* movable = dynamic_cast<game::MovableCharacter*>(character)) {
            // A lookup made before the controller was added to the object would leave this null.
            // The line after it makes sure that the controller found belongs to this same object.
            EXPECT_NE(movable->StateController, nullptr);
            EXPECT_EQ(movable->StateController, object->GetComponent<game::StateController>());
        }
    }
}

TEST_F(UnitTemplatesTest, SpawnedWarriorHasABulletBodyItsRadiusAndOneSpinningWeapon) {
    // Unit 0 is the Warrior, the kind the template faults further down are tried on as well.
    engine::GameObject* object = Spawn(0);
    ASSERT_NE(object, nullptr);
    auto* warrior = object->GetComponent<game::MeleeCharacter>();
    ASSERT_NE(warrior, nullptr);
    ASSERT_NE(warrior->Rigidbody, nullptr);
    EXPECT_EQ(warrior->Rigidbody->GetBodyType(), engine::BodyType::Dynamic);
    EXPECT_TRUE(warrior->Rigidbody->Bullet);
    EXPECT_FALSE(warrior->Rigidbody->FixedRotation);
    EXPECT_FLOAT_EQ(warrior->Rigidbody->LinearDamping, 0.0f);
    auto* shape = dynamic_cast<engine::CircleCollider2D*>(warrior->CollisionShape);
    ASSERT_NE(shape, nullptr);
    EXPECT_FLOAT_EQ(shape->Radius, Unit(0).Radius);

    ASSERT_EQ(warrior->WeaponSpinners.size(), 1u);
    // The weapon is reached through the unit's own list of spinners, then checked to be a direct
    // child, so that it moves along with the unit.
    engine::GameObject& weapon = warrior->WeaponSpinners[0]->Object();
    EXPECT_EQ(weapon.Parent(), object);
    auto* blade = weapon.GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(blade, nullptr);
    // Body and weapon are both circles. The flag sets them apart: a trigger reports overlaps
    // without pushing anything away.
    EXPECT_TRUE(blade->IsTrigger);
}

TEST_F(UnitTemplatesTest, TheAxeWieldsTheTriggerItsStateWatchesAndBladesAndFistsSpin) {
    engine::GameObject* axeman = Spawn(8);
    ASSERT_NE(axeman, nullptr);
    auto* axe = axeman->GetComponent<game::AxeCharacter>();
    ASSERT_NE(axe, nullptr);
    ASSERT_NE(axe->AxeCollider, nullptr);
    // The trigger has to sit on the very object that carries the AxeCollider, not elsewhere on the
    // unit.
    EXPECT_TRUE(axe->AxeCollider->Object().GetComponent<engine::CircleCollider2D>()->IsTrigger);

    // One touch is one strike: a blade's weapons report through their spinners only.
    for (const auto& [unitId, templateName] : {std::pair{2, "Blade"}, std::pair{7, "Brute"}}) {
        SCOPED_TRACE(templateName);
        engine::GameObject* object = Spawn(unitId);
        ASSERT_NE(object, nullptr);
        auto* unit = object->GetComponent<game::MovableCharacter>();
        ASSERT_NE(unit, nullptr);
        // The expected number is read from the definition. At least one is demanded, since
        // otherwise a template without weapons would match a unit without spinners and prove
        // nothing.
        const std::size_t weapons = game::UnitTemplateDefs::Find(templateName)->Weapons.size();
        ASSERT_GE(weapons, 1u);
        EXPECT_EQ(unit->WeaponSpinners.size(), weapons);
        // The search covers the children too, because weapons are objects of their own below the
        // unit.
        EXPECT_TRUE(object->GetComponentsInChildren<game::AxeCollider>().empty());
    }
}

TEST_F(UnitTemplatesTest, WeaponsSitWhereTheirDefinitionPutsThemAndTheBodyTakesItsMass) {
    game::UnitTemplateDef def;
    def.Name = "TwinSword";
    def.Class = "Warrior";
    def.Mass = 2.5f;
    // The first two values scale with the unit's radius of 0.25: 0.5 gives a weapon radius of
    // 0.125 and 2.0 a distance of 0.5. The third is the angle in degrees, where 0 points up.
    def.Weapons = {{0.5f, 2.0f, 0.0f}, {0.5f, 2.0f, 90.0f}};
    // A copy, so changing its radius leaves the catalogue alone.
    game::UnitData unit = Unit(0);
    unit.Radius = 0.25f;
    // Built straight from the kind and the definition, without the factory or the loaded
    // templates.
    const engine::Prefab prefab = game::MakeMeleeUnitPrefab(unit, def);
    engine::GameObject* object = pool.Get(prefab);
    ASSERT_NE(object, nullptr);
    auto* warrior = object->GetComponent<game::MeleeCharacter>();
    ASSERT_EQ(warrior->WeaponSpinners.size(), 2u);
    const engine::Vec2 up = warrior->WeaponSpinners[0]->Object().LocalPosition();
    const engine::Vec2 left = warrior->WeaponSpinners[1]->Object().LocalPosition();
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.5f, 1e-6f);
    // Turning (0, 0.5) by 90 degrees counter-clockwise gives (-0.5, 0).
    EXPECT_NEAR(left.x, -0.5f, 1e-6f);
    EXPECT_NEAR(left.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(warrior->WeaponSpinners[1]->Object().GetComponent<engine::CircleCollider2D>()->Radius,
                    0.125f);
    EXPECT_FLOAT_EQ(object->GetComponent<engine::Rigidbody2D>()->Mass, 2.5f);
    // Two sprites: the side's tint goes on the first, the kind's mark on the second.
    EXPECT_EQ(warrior->SpriteRenderers.size(), 2u);
}

TEST_F(UnitTemplatesTest, ACatalogueKindWithoutAUsableTemplateIsNamed) {
    struct Case {
        std::string templateName;
        // When empty, no entry is written at all, so looking up templateName finds nothing.
        std::string className;
        std::size_t weapons;
        // Only a part of the expected message, searched for with find.
        std::string fault;
    };
    const Case cases[] = {
        {"Missing", "", 0, "units.json: unit 0 (Warrior): no unit template 'Missing'"},
        {"Odd", "Wizard", 1, "class 'Wizard', which no melee unit is built from"},
        {"Bare", "Warrior", 0, "a Warrior needs at least one weapon"},
        {"BareFists", "Unarmed", 0, "an Unarmed needs at least one weapon"},
        {"TwoAxes", "Axe", 2, "an Axe carries exactly one weapon"},
        {"ArmedWall", "Brick", 1, "a Brick carries no weapon"},
    };
    // The process id in the name keeps test runs going on side by side out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("unit_templates_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        std::string weapons;
        // Weapons are empty objects joined by commas, so 2 gives "{},{}". Load accepts them, which
        // means a weapon's fields may be left out.
        for (std::size_t i = 0; i < c.weapons; ++i) weapons += std::string(i ? "," : "") + "{}";
        const std::string entry = c.className.empty() ? std::string()
                                                      : "{\"Name\":\"" + c.templateName + "\",\"Class\":\"" +
                                                            c.className + "\",\"Weapons\":[" + weapons + "]}";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(dir / "t.json") << "{\"UnitTemplates\":[" << entry << "]}";
        std::string error;
        // Loading succeeds even for class "Wizard" or an axe with two weapons: class and weapon
        // count are judged only by the check against the catalogue.
        ASSERT_TRUE(game::UnitTemplateDefs::Load(dir / "t.json", error)) << error;
        game::Catalogue one;
        // A catalogue of one melee kind, pointed at the template under test, so a reported fault
        // can come from nowhere else.
        one.UnitDatas = {Unit(0)};
        one.UnitDatas[0].Template = c.templateName;
        EXPECT_NE(game::CheckMeleeTemplates(one).find(c.fault), std::string::npos)
            << game::CheckMeleeTemplates(one);
        // Registration does not depend on anyone having run the check: it turns the unusable kind
        // away itself and counts nothing.
        EXPECT_EQ(game::RegisterUnitTemplates(one), 0);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(UnitTemplatesTest, ABadTemplateFileIsRefusedWithItsEntryAndKeepsTheLoadedOnes) {
    // Pairs a file's text with the full message expected for it. Entries are counted from 1 but
    // weapons from 0, as in "entry 1 (A): Weapons[0]", and the name in brackets is missing where
    // the entry has none.
    const std::pair<std::string, std::string> cases[] = {
        {"[]", "unit_templates.json: must be a JSON object holding \"UnitTemplates\": [...]"},
        {"{\"UnitTemplates\":[{\"Class\":\"Warrior\"}]}",
         "unit_templates.json: entry 1: field 'Name' must be a non-empty text"},
        {"{\"UnitTemplates\":[{\"Name\":\"A\",\"Class\":\"Warrior\",\"Mass\":0}]}",
         "unit_templates.json: entry 1 (A): field 'Mass' must be above 0"},
        {"{\"UnitTemplates\":[{\"Name\":\"A\",\"Class\":\"Warrior\",\"Body\":\"Floaty\"}]}",
         "unit_templates.json: entry 1 (A): field 'Body' must be \"Dynamic\", \"Kinematic\" or \"Static\""},
        {"{\"UnitTemplates\":[{\"Name\":\"A\",\"Class\":\"Warrior\",\"Weapons\":[{\"Radius\":-1}]}]}",
         "unit_templates.json: entry 1 (A): Weapons[0]: field 'Radius' must be above 0"},
        {"{\"UnitTemplates\":[{\"Name\":\"A\",\"Class\":\"Warrior\",\"Colour\":1}]}",
         "unit_templates.json: entry 1 (A): unknown field 'Colour'"},
        {"{\"UnitTemplates\":[{\"Name\":\"A\",\"Class\":\"Warrior\",\"MarkColor\":\"#12\"}]}",
         "unit_templates.json: entry 1 (A): field 'MarkColor' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"{\"UnitTemplates\":[{\"Name\":\"A\",\"Class\":\"Warrior\"},{\"Name\":\"A\",\"Class\":\"Blade\"}]}",
         "unit_templates.json: entry 2 (A): field 'Name' is used twice"},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("unit_template_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Messages begin with the file's name without its directory, so this name has to match the
    // expected texts.
    const std::filesystem::path file = dir / "unit_templates.json";
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // Opening the stream truncates the file, so nothing of the previous case remains.
        std::ofstream(file) << text;
        std::string error;
        EXPECT_FALSE(game::UnitTemplateDefs::Load(file, error));
        // Compared as a whole, so a change of wording in the loader has to be repeated in the
        // table.
        EXPECT_EQ(error, message);
        // In the duplicate-name case the first entry is valid by itself, yet a refused file must
        // not displace what SetUp loaded.
        EXPECT_NE(game::UnitTemplateDefs::Find("Warrior"), nullptr) << "the shipped templates stay";
    }
    std::string error;
    // A file that does not exist fails in the same way, with a message that names no entry.
    EXPECT_FALSE(game::UnitTemplateDefs::Load(dir / "absent.json", error));
    EXPECT_EQ(error, "absent.json: cannot be read");
    std::filesystem::remove_all(dir);
}

}  // namespace
