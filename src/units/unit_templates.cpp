#include "units/unit_templates.h"

#include <unordered_map>

#include "battle/character_factory.h"
#include "engine/engine.h"
#include "units/axe_character.h"
#include "units/blade_character.h"
#include "units/brick_character.h"
#include "units/melee_character.h"
#include "units/melee_controllers.h"
#include "units/tank_character.h"
#include "units/unarmed_character.h"
#include "units/unit_parts.h"
#include "units/weapon_spinner.h"

namespace game {
namespace {

// The gold tank pays for enemies crowding it, not only for those touching its body.
constexpr float TANK_AREA_FACTOR = 1.5f;

template <class Unit, class Controller, class Configure>
void AddUnit(engine::GameObject& root, Configure&& configure) {
    root.AddComponentWith<Unit>(std::forward<Configure>(configure));
    // The controller looks up the unit when it creates its states, so it comes second.
    root.AddComponent<Controller>();
}

void BuildUnit(engine::GameObject& root, float radius, MeleeTemplateKind kind) {
    switch (kind) {
        case MeleeTemplateKind::Warrior: {
            AddUnitBody(root, engine::BodyType::Dynamic);
            auto* shape = AddUnitShape(root, radius);
            AddUnitWeapon(root, radius)->AddComponent<WeaponSpinner>();
            AddUnit<MeleeCharacter, MeleeStateController>(
                root, [&](MeleeCharacter& u) { u.CollisionShape = shape; });
            break;
        }
        case MeleeTemplateKind::Blade: {
            AddUnitBody(root, engine::BodyType::Dynamic);
            auto* shape = AddUnitShape(root, radius);
            engine::GameObject* weapon = AddUnitWeapon(root, radius);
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
            AddUnitBody(root, engine::BodyType::Dynamic);
            auto* shape = AddUnitShape(root, radius);
            auto* axe = AddUnitWeapon(root, radius)->AddComponent<AxeCollider>();
            AddUnit<AxeCharacter, AxeStateController>(root, [&](AxeCharacter& u) {
                u.CollisionShape = shape;
                u.AxeCollider = axe;
            });
            break;
        }
        case MeleeTemplateKind::Tank: {
            AddUnitBody(root, engine::BodyType::Dynamic);
            auto* shape = AddUnitShape(root, radius);
            AddUnitTrigger(root, "area", {}, radius * TANK_AREA_FACTOR);
            AddUnit<TankCharacter, TankStateController>(root,
                                                        [&](TankCharacter& u) { u.CollisionShape = shape; });
            break;
        }
        case MeleeTemplateKind::Unarmed: {
            AddUnitBody(root, engine::BodyType::Dynamic);
            auto* shape = AddUnitShape(root, radius);
            AddUnit<UnarmedCharacter, MeleeStateController>(
                root, [&](UnarmedCharacter& u) { u.CollisionShape = shape; });
            break;
        }
        case MeleeTemplateKind::Brick: {
            // Walls and chests never move; a static body lets the units bounce off without pushing them.
            AddUnitBody(root, engine::BodyType::Static);
            auto* shape = AddUnitShape(root, radius);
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
