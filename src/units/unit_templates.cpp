#include "units/unit_templates.h"

#include <unordered_map>

#include "battle/character_factory.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "units/axe_character.h"
#include "units/blade_character.h"
#include "units/brick_character.h"
#include "units/melee_character.h"
#include "units/melee_controllers.h"
#include "units/tank_character.h"
#include "units/unarmed_character.h"
#include "units/weapon_spinner.h"

namespace game {
namespace {

// The weapon circles just outside the body, so it meets enemies before the bodies bounce apart.
constexpr float WEAPON_DISTANCE_FACTOR = 1.6f;
constexpr float WEAPON_RADIUS_FACTOR = 0.6f;
// The gold tank pays for enemies crowding it, not only for those touching its body.
constexpr float TANK_AREA_FACTOR = 1.5f;

void AddBody(engine::GameObject& root, engine::BodyType bodyType) {
    root.AddComponentWith<engine::Rigidbody2D>([&](engine::Rigidbody2D& body) {
        body.SetBodyType(bodyType);
        body.Bullet = true;
        body.FixedRotation = false;
        body.LinearDamping = 0.0f;
        body.AngularDamping = 0.0f;
    });
}

engine::CircleCollider2D* AddShape(engine::GameObject& root, float radius) {
    return root.AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& shape) {
        shape.Radius = radius;
        // Units keep their speed through every bounce.
        shape.Bounciness = 1.0f;
        shape.Friction = 0.0f;
    });
}

engine::GameObject* AddTrigger(engine::GameObject& root, const char* name, engine::Vec2 at, float radius) {
    engine::GameObject* child = root.Owner().CreateObject(name, &root);
    child->SetLocalPosition(at);
    child->AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& shape) {
        shape.Radius = radius;
        shape.IsTrigger = true;
    });
    return child;
}

engine::GameObject* AddWeapon(engine::GameObject& root, float radius) {
    return AddTrigger(root, "weapon", {0.0f, radius * WEAPON_DISTANCE_FACTOR}, radius * WEAPON_RADIUS_FACTOR);
}

template <class Unit, class Controller, class Configure>
void AddUnit(engine::GameObject& root, Configure&& configure) {
    root.AddComponentWith<Unit>(std::forward<Configure>(configure));
    // The controller looks up the unit when it creates its states, so it comes second.
    root.AddComponent<Controller>();
}

void BuildUnit(engine::GameObject& root, float radius, MeleeTemplateKind kind) {
    switch (kind) {
        case MeleeTemplateKind::Warrior: {
            AddBody(root, engine::BodyType::Dynamic);
            auto* shape = AddShape(root, radius);
            AddWeapon(root, radius)->AddComponent<WeaponSpinner>();
            AddUnit<MeleeCharacter, MeleeStateController>(
                root, [&](MeleeCharacter& u) { u.CollisionShape = shape; });
            break;
        }
        case MeleeTemplateKind::Blade: {
            AddBody(root, engine::BodyType::Dynamic);
            auto* shape = AddShape(root, radius);
            engine::GameObject* weapon = AddWeapon(root, radius);
            weapon->AddComponent<WeaponSpinner>();
            auto* blade = weapon->AddComponent<AxeCollider>();
            AddUnit<BladeCharacter, BladeStateController>(root, [&](BladeCharacter& u) {
                u.CollisionShape = shape;
                u.AxeColliders = {blade};
            });
            break;
        }
        case MeleeTemplateKind::Axe: {
            // AxeCharacter turns the body kinematic itself when it starts.
            AddBody(root, engine::BodyType::Dynamic);
            auto* shape = AddShape(root, radius);
            auto* axe = AddWeapon(root, radius)->AddComponent<AxeCollider>();
            AddUnit<AxeCharacter, AxeStateController>(root, [&](AxeCharacter& u) {
                u.CollisionShape = shape;
                u.AxeCollider = axe;
            });
            break;
        }
        case MeleeTemplateKind::Tank: {
            AddBody(root, engine::BodyType::Dynamic);
            auto* shape = AddShape(root, radius);
            AddTrigger(root, "area", {}, radius * TANK_AREA_FACTOR);
            AddUnit<TankCharacter, TankStateController>(root,
                                                        [&](TankCharacter& u) { u.CollisionShape = shape; });
            break;
        }
        case MeleeTemplateKind::Unarmed: {
            AddBody(root, engine::BodyType::Dynamic);
            auto* shape = AddShape(root, radius);
            AddUnit<UnarmedCharacter, MeleeStateController>(
                root, [&](UnarmedCharacter& u) { u.CollisionShape = shape; });
            break;
        }
        case MeleeTemplateKind::Brick: {
            // Walls and chests never move; a static body lets the units bounce off without pushing them.
            AddBody(root, engine::BodyType::Static);
            auto* shape = AddShape(root, radius);
            engine::GameObject* sprite = root.Owner().CreateObject("sprite", &root);
            root.AddComponentWith<BrickCharacter>([&](BrickCharacter& u) {
                u.CollisionShape = shape;
                u.SpriteRenderer = sprite;
            });
            break;
        }
        case MeleeTemplateKind::None:
            break;
    }
}

}  // namespace

MeleeTemplateKind MeleeTemplateKindOf(const std::string& templateName) {
    static const std::unordered_map<std::string, MeleeTemplateKind> kinds = {
        {"Warrior", MeleeTemplateKind::Warrior},
        {"Grunt", MeleeTemplateKind::Warrior},
        {"Ogre", MeleeTemplateKind::Warrior},
        {"CryptGrunt", MeleeTemplateKind::Warrior},
        {"CryptOgre", MeleeTemplateKind::Warrior},
        {"BossIronGolem", MeleeTemplateKind::Warrior},
        {"BossBrassKing", MeleeTemplateKind::Warrior},
        {"Blade", MeleeTemplateKind::Blade},
        {"Axeman", MeleeTemplateKind::Axe},
        {"BossAxeWarlord", MeleeTemplateKind::Axe},
        {"GoldTank", MeleeTemplateKind::Tank},
        {"Brute", MeleeTemplateKind::Unarmed},
        {"CryptBrute", MeleeTemplateKind::Unarmed},
        {"TreasureChest", MeleeTemplateKind::Brick},
        {"BrickWall", MeleeTemplateKind::Brick},
        {"SteelWall", MeleeTemplateKind::Brick},
    };
    const auto found = kinds.find(templateName);
    return found == kinds.end() ? MeleeTemplateKind::None : found->second;
}

engine::Prefab MakeMeleeUnitPrefab(const UnitData& unitData, MeleeTemplateKind kind) {
    const float radius = unitData.Radius;
    // The pool keys by name; the id keeps two kinds sharing a template name apart.
    return engine::Prefab{unitData.Template + "#" + std::to_string(unitData.UnitId),
                          [radius, kind](engine::GameObject& root) { BuildUnit(root, radius, kind); }};
}

int RegisterUnitTemplates(const Catalogue& catalogue) {
    int registered = 0;
    for (const UnitData& unitData : catalogue.UnitDatas) {
        if (unitData.CharacterType == CharacterType::Ranged) continue;
        const MeleeTemplateKind kind = MeleeTemplateKindOf(unitData.Template);
        if (kind == MeleeTemplateKind::None) continue;
        CharacterFactory::Register(unitData.UnitId, MakeMeleeUnitPrefab(unitData, kind));
        ++registered;
    }
    return registered;
}

}  // namespace game
