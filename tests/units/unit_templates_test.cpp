#include "units/unit_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "battle/character_factory.h"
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
#include "units/melee_character.h"
#include "units/state_controller.h"
#include "units/weapon_spinner.h"

namespace {

// The shipped catalogue, registered once per test.
class UnitTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        game::CharacterFactory::ResetStatics();
        std::string error;
        ASSERT_TRUE(game::GameResources::LoadCatalogue(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data",
                                                       catalogue, error))
            << error;
        registered = game::RegisterUnitTemplates(catalogue);
    }
    void TearDown() override {
        game::CharacterFactory::ResetStatics();
        test::ResetGameStatics();
    }

    const game::UnitData& Unit(int unitId) const {
        for (const game::UnitData& unit : catalogue.UnitDatas) {
            if (unit.UnitId == unitId) return unit;
        }
        throw std::runtime_error("no unit " + std::to_string(unitId));
    }

    engine::GameObject* Spawn(int unitId) {
        const engine::Prefab* prefab = game::CharacterFactory::Find(unitId);
        return prefab ? pool.Get(*prefab) : nullptr;
    }

    game::Catalogue catalogue;
    int registered = 0;
    engine::Engine engine;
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
        ++expected;
        ASSERT_NE(prefab, nullptr);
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
        auto* shape = dynamic_cast<engine::CircleCollider2D*>(character->CollisionShape);
        ASSERT_NE(shape, nullptr);
        EXPECT_FLOAT_EQ(shape->Radius, unit.Radius);
        EXPECT_FLOAT_EQ(shape->Bounciness, 1.0f);
        EXPECT_FALSE(shape->IsTrigger);
        EXPECT_NE(object->GetComponent<engine::Rigidbody2D>(), nullptr);
        // Every unit that moves needs its state controller, found after the unit itself.
        if (auto* movable = dynamic_cast<game::MovableCharacter*>(character)) {
            EXPECT_NE(movable->StateController, nullptr);
            EXPECT_EQ(movable->StateController, object->GetComponent<game::StateController>());
        }
    }
}

TEST_F(UnitTemplatesTest, SpawnedWarriorHasABulletBodyItsRadiusAndOneSpinningWeapon) {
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
    engine::GameObject& weapon = warrior->WeaponSpinners[0]->Object();
    EXPECT_EQ(weapon.Parent(), object);
    auto* blade = weapon.GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->IsTrigger);
}

TEST_F(UnitTemplatesTest, AxeAndBladeWieldTheTriggersTheirStatesWatch) {
    engine::GameObject* axeman = Spawn(8);
    ASSERT_NE(axeman, nullptr);
    auto* axe = axeman->GetComponent<game::AxeCharacter>();
    ASSERT_NE(axe, nullptr);
    ASSERT_NE(axe->AxeCollider, nullptr);
    EXPECT_TRUE(axe->AxeCollider->Object().GetComponent<engine::CircleCollider2D>()->IsTrigger);

    engine::GameObject* bladeObject = Spawn(2);
    ASSERT_NE(bladeObject, nullptr);
    auto* blade = bladeObject->GetComponent<game::BladeCharacter>();
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(blade->AxeColliders.size(), 1u);
    EXPECT_EQ(blade->WeaponSpinners.size(), 1u);
}

}  // namespace
