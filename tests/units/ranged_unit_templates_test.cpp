/*
 * Loads the shipped data files and checks that ranged units can be built from them, by spawning
 * prefabs, inspecting their components and children, and running frames where behaviour depends on
 * time. The fixture loads the catalogue, the projectile templates and the unit template
 * definitions before it registers the ranged templates; the tests then look prefabs up in
 * CharacterFactory by unit id. Some units come through the object pool and others are instantiated
 * on the engine directly, because their state machines start differently in the two cases. The
 * template tables are static, so they are reset on both sides of a test.
 */
#include "units/ranged_unit_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object_pool.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/game_statics.h"
#include "units/character_factory.h"
#include "units/healer_character.h"
#include "units/minigun_character.h"
#include "units/projectile_templates.h"
#include "units/range_character.h"
#include "units/ranged_controllers.h"
#include "units/spearman_character.h"
#include "units/state_controller.h"
#include "units/tower_character.h"
#include "units/wizard_character.h"

namespace {

const std::filesystem::path DATA = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data";

// The shipped catalogue and projectile templates, with the ranged templates registered.
class RangedUnitTemplatesTest : public ::testing::Test {
protected:
    // Statics are reset first so that nothing left by an earlier test in the process mixes with
    // this load. Each ASSERT leaves SetUp on failure, and GoogleTest then skips the test body, so
    // no test runs on half-loaded data.
    void SetUp() override {
        test::ResetGameStatics();
        game::ProjectileTemplates::ResetStatics();
        game::UnitTemplateDefs::ResetStatics();
        std::string error;
        ASSERT_TRUE(game::GameResources::LoadCatalogue(DATA, catalogue, error)) << error;
        ASSERT_TRUE(game::ProjectileTemplates::Load(DATA / "projectiles.json", error)) << error;
        ASSERT_TRUE(game::UnitTemplateDefs::Load(DATA / "unit_templates.json", error)) << error;
        // Comes last, since it works from the loaded catalogue; the first test compares the
        // returned count with the number of ranged records.
        registered = game::RegisterRangedUnitTemplates(catalogue);
    }
    void TearDown() override {
        game::ProjectileTemplates::ResetStatics();
        game::UnitTemplateDefs::ResetStatics();
        test::ResetGameStatics();
    }

    // Searches linearly and returns a reference into the fixture's catalogue, valid only while
    // UnitDatas is not resized. An unknown id throws, which GoogleTest reports as a failure of the
    // running test.
    const game::UnitData& Unit(int unitId) const {
        for (const game::UnitData& unit : catalogue.UnitDatas) {
            if (unit.UnitId == unitId) return unit;
        }
        throw std::runtime_error("no unit " + std::to_string(unitId));
    }

    // Returns null when no prefab is registered for the id or the pool yields none. Otherwise the
    // unit gets the address of its catalogue record, so the prefab has to carry a Character
    // component.
    engine::GameObject* Spawn(int unitId) {
        const engine::Prefab* prefab = game::CharacterFactory::Find(unitId);
        engine::GameObject* object = prefab ? pool.Get(*prefab) : nullptr;
        if (object != nullptr) object->GetComponent<game::Character>()->UnitData = &Unit(unitId);
        return object;
    }

    // Declared before the engine and therefore destroyed after it, because spawned units hold
    // pointers into these records.
    game::Catalogue catalogue;
    int registered = 0;
    engine::Engine engine;
    // Built on the engine, so it has to be declared after it: members are destroyed in reverse
    // order, the pool first.
    engine::ObjectPool pool{engine};
};

TEST_F(RangedUnitTemplatesTest, EveryRangedKindGetsItsOwnTemplateFiringAKnownProjectile) {
    EXPECT_EQ(game::CheckRangedTemplates(catalogue), "");
    std::set<std::string> names;
    int expected = 0;
    for (const game::UnitData& unit : catalogue.UnitDatas) {
        if (unit.CharacterType != game::CharacterType::Ranged) continue;
        SCOPED_TRACE(unit.Template);
        ++expected;
        const engine::Prefab* prefab = game::CharacterFactory::Find(unit.UnitId);
        ASSERT_NE(prefab, nullptr);
        // insert reports false in second for a name already in the set, so two kinds that share a
        // prefab name fail here.
        EXPECT_TRUE(names.insert(prefab->name).second) << "pool name shared: " << prefab->name;
        engine::GameObject* object = Spawn(unit.UnitId);
        auto* character = object->GetComponent<game::MovableCharacter>();
        ASSERT_NE(character, nullptr);
        auto* shape = dynamic_cast<engine::CircleCollider2D*>(character->CollisionShape);
        ASSERT_NE(shape, nullptr);
        EXPECT_FLOAT_EQ(shape->Radius, unit.Radius);
        EXPECT_FLOAT_EQ(shape->Bounciness, 1.0f);
        EXPECT_EQ(character->StateController, object->GetComponent<game::StateController>());
        EXPECT_EQ(character->SpriteRenderers.size(), 2u);
        // The healer alone fires nothing.
        if (!unit.ProjectileTemplate.empty()) {
            EXPECT_NE(game::ProjectileTemplateOf(*character, nullptr), nullptr) << unit.ProjectileTemplate;
        }
    }
    // A ranged record that registration skipped would leave registered below expected.
    EXPECT_EQ(registered, expected);
}

TEST_F(RangedUnitTemplatesTest, EachKindCarriesItsClassMachineMuzzlesAndClip) {
    struct Case {
        int unitId;
        std::function<bool(engine::GameObject&)> isClass;
        std::function<bool(engine::GameObject&)> isController;
        std::size_t muzzles;
        bool clip;
    };
    // Turns a type into a predicate. The argument is a typed null pointer that carries only its
    // type through decltype and is never dereferenced, so a table row can name its class in place.
    const auto is = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return [](engine::GameObject& o) { return o.GetComponent<T>() != nullptr; };
    };
    // A lookup by base class also finds derived components, as Spawn does with Character, so
    // finding a RangeCharacter does not prove a plain archer; the more special kinds have to be
    // ruled out one by one.
    const auto archerOnly = [](engine::GameObject& o) {
        return o.GetComponent<game::RangeCharacter>() != nullptr &&
               o.GetComponent<game::WizardCharacter>() == nullptr &&
               o.GetComponent<game::HealerCharacter>() == nullptr &&
               o.GetComponent<game::SpearmanCharacter>() == nullptr;
    };
    const Case cases[] = {
        {1, archerOnly, is((game::RangedStateController*)nullptr), 1, false},
        {3, is((game::WizardCharacter*)nullptr), is((game::WizardStateController*)nullptr), 1, false},
        {4, is((game::HealerCharacter*)nullptr), is((game::HealerStateController*)nullptr), 1, true},
        {13, archerOnly, is((game::RangedStateController*)nullptr), 1, false},
        {10, is((game::SpearmanCharacter*)nullptr), is((game::SpearmanStateController*)nullptr), 1, false},
        {11, is((game::MinigunCharacter*)nullptr), is((game::MinigunStateController*)nullptr), 2, true},
        {24, is((game::MinigunCharacter*)nullptr), is((game::MinigunStateController*)nullptr), 3, true},
        {16, is((game::TowerCharacter*)nullptr), is((game::TowerStateController*)nullptr), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitId);
        engine::GameObject* object = Spawn(c.unitId);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isClass(*object));
        EXPECT_TRUE(c.isController(*object));
        // Two levels are searched because a muzzle may hang under a child: the tower's sits under
        // its turret. Adding the bool counts one for each matching grandchild.
        std::size_t muzzles = 0;
        for (engine::GameObject* child : object->Children()) {
            if (child->Name() == "muzzle") ++muzzles;
            for (engine::GameObject* grandchild : child->Children())
                muzzles += grandchild->Name() == "muzzle";
        }
        EXPECT_EQ(muzzles, c.muzzles);
        EXPECT_EQ(object->GetComponentInChildren<engine::Animation>(true) != nullptr, c.clip);
    }
    auto* gunner = Spawn(24)->GetComponent<game::MinigunCharacter>();
    EXPECT_EQ(gunner->ProjectileSpawnTransforms.size(), 3u);
    auto* tower = Spawn(16)->GetComponent<game::TowerCharacter>();
    ASSERT_NE(tower->TurretTransform, nullptr);
    EXPECT_EQ(tower->ProjectileSpawnTransform->Parent(), tower->TurretTransform);
}

TEST_F(RangedUnitTemplatesTest, PlacedGunsAndTowersRunTheirMachineWhilePlacedArchersDoNot) {
    struct Case {
        int unitId;
        bool fromPool;
        bool active;
    };
    // A pooled unit's machine starts when the pool hands it out; a placed one's only if the kind cannot
    // fire without it.
    const Case cases[] = {{11, false, true}, {16, false, true}, {1, false, false}, {11, true, false}};
    // Unit 11 appears twice, placed and pooled, so its two rows differ in the flag alone: true
    // leaves the machine inactive after InitializeCharacter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitId);
        engine::GameObject* object = engine.Instantiate(*game::CharacterFactory::Find(c.unitId));
        auto* unit = object->GetComponent<game::MovableCharacter>();
        unit->UnitData = &Unit(c.unitId);
        unit->InitializeCharacter(false, c.fromPool);
        EXPECT_EQ(unit->StateController->IsActive(), c.active);
        if (c.active) {
            EXPECT_NE(unit->StateController->CurrentState(), nullptr);
        }
    }
    // Placed, a tower is pinned.
    auto* tower = engine.Instantiate(*game::CharacterFactory::Find(16))->GetComponent<game::TowerCharacter>();
    tower->InitializeCharacter(false, false);
    EXPECT_EQ(tower->Rigidbody->GetBodyType(), engine::BodyType::Static);
}

TEST_F(RangedUnitTemplatesTest, TheClipPlaysOnePassPerAttackAtTheUnitsAttackSpeed) {
    engine::GameObject* object = engine.Instantiate(*game::CharacterFactory::Find(11));
    auto* gunner = object->GetComponent<game::MovableCharacter>();
    auto* clip = object->GetComponentInChildren<engine::Animation>(true);
    gunner->AttackSpeed = 2.5;
    // The clip is not started by hand here; running frames has to start it and carry the attack
    // speed over to it.
    engine.RunFrames(2);
    ASSERT_TRUE(clip->IsPlaying());
    EXPECT_EQ(clip->ClipName(), engine::Animation::ATTACK_CLIP);
    EXPECT_FLOAT_EQ(clip->Speed(), 2.5f);
    // A game-speed change or upgrade shows at once; a unit that does not attack stops.
    gunner->AttackSpeed = 5.0;
    engine.Step();
    EXPECT_FLOAT_EQ(clip->Speed(), 5.0f);
    gunner->AttackSpeed = 0.0;
    engine.Step();
    EXPECT_FALSE(clip->IsPlaying());
}

TEST_F(RangedUnitTemplatesTest, AKindWithoutARangedTemplateIsNamed) {
    // A copy, so the fixture's own catalogue stays as it was loaded.
    game::Catalogue broken = catalogue;
    for (game::UnitData& unit : broken.UnitDatas) {
        // Two records are spoilt at once. The exact match below expects unit 9 alone, which shows
        // that the check reports the first fault it meets; unit 12 is reached once unit 9 has its
        // name back.
        if (unit.UnitId == 9) unit.Template = "Catapult";
        if (unit.UnitId == 12) unit.Template = "Warrior";
    }
    EXPECT_EQ(game::CheckRangedTemplates(broken),
              "units.json: unit 9 (Slinger): no unit template 'Catapult'");
    for (game::UnitData& unit : broken.UnitDatas) {
        if (unit.UnitId == 9) unit.Template = "Slinger";
    }
    // The data file's definitions come first; its Warrior is a melee class.
    std::string error;
    ASSERT_TRUE(game::UnitTemplateDefs::Load(DATA / "unit_templates.json", error)) << error;
    EXPECT_NE(game::CheckRangedTemplates(broken).find("class 'Warrior', which no ranged unit is built from"),
              std::string::npos);
}

}  // namespace
