#include "units/unit_templates.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/engine.h"
#include "units/attack_clip_player.h"
#include "units/axe_character.h"
#include "units/blade_character.h"
#include "units/brick_character.h"
#include "units/character_factory.h"
#include "units/melee_character.h"
#include "units/melee_controllers.h"
#include "units/tank_character.h"
#include "units/unarmed_character.h"
#include "units/unit_parts.h"
#include "units/weapon_spinner.h"

namespace game {
namespace {

template <class Unit, class Controller, class Configure>
Unit* AddUnit(engine::GameObject& root, Configure&& configure) {
    Unit* unit = root.AddComponentWith<Unit>(std::forward<Configure>(configure));
    // The controller looks up the unit when it creates its states, so it comes second. The unit knows it
    // at once, also when the level places it rather than the pool handing it out.
    unit->StateController = root.AddComponent<Controller>();
    return unit;
}

void AddSpinners(const std::vector<engine::GameObject*>& weapons) {
    for (engine::GameObject* weapon : weapons) weapon->AddComponent<WeaponSpinner>();
}

// The first sprite takes the side's tint; the second tells the kinds apart.
void SetSprites(Character& unit, const UnitTemplateDef& def) {
    unit.SpriteRenderers = {CharacterSprite{def.BodyColor}, CharacterSprite{def.MarkColor}};
    unit.DeadParticleSystem = CharacterDeathEffect{def.BodyColor};
    if (auto* mobile = dynamic_cast<MovableCharacter*>(&unit))
        mobile->HealParticleSystem = CharacterDeathEffect{def.MarkColor};
}

void BuildUnit(engine::GameObject& root, float radius, const UnitTemplateDef& def, MeleeTemplateKind kind) {
    switch (kind) {
        case MeleeTemplateKind::Warrior: {
            auto* shape = AddTemplateBody(root, def, radius, def.BodyType);
            AddSpinners(AddTemplateWeapons(root, def, radius));
            AddUnit<MeleeCharacter, MeleeStateController>(root, [&](MeleeCharacter& u) {
                u.CollisionShape = shape;
                SetSprites(u, def);
            });
            break;
        }
        case MeleeTemplateKind::Blade: {
            // The spinners alone report a blade's hits: an axe collider on the same weapon would strike a
            // second time for one touch.
            auto* shape = AddTemplateBody(root, def, radius, def.BodyType);
            AddSpinners(AddTemplateWeapons(root, def, radius));
            AddUnit<BladeCharacter, BladeStateController>(root, [&](BladeCharacter& u) {
                u.CollisionShape = shape;
                SetSprites(u, def);
            });
            break;
        }
        case MeleeTemplateKind::Axe: {
            // AxeCharacter turns the body kinematic itself once it is launched. The axe does not spin: it
            // cuts whatever it meets along the unit's flight.
            auto* shape = AddTemplateBody(root, def, radius, engine::BodyType::Dynamic);
            auto* axe = AddTemplateWeapons(root, def, radius).front()->AddComponent<AxeCollider>();
            AddUnit<AxeCharacter, AxeStateController>(root, [&](AxeCharacter& u) {
                u.CollisionShape = shape;
                u.AxeCollider = axe;
                SetSprites(u, def);
            });
            break;
        }
        case MeleeTemplateKind::Tank: {
            auto* shape = AddTemplateBody(root, def, radius, def.BodyType);
            if (def.AreaRadius > 0.0f) AddUnitTrigger(root, "area", {}, radius * def.AreaRadius);
            // A tank pays out on the beats of its attack clip, and a tank the level places pays too, so
            // its machine starts without the pool.
            engine::Animation* clip = AddAttackClip(root);
            TankCharacter* tank = AddUnit<TankCharacter, TankStateController>(root, [&](TankCharacter& u) {
                u.CollisionShape = shape;
                SetSprites(u, def);
            });
            root.AddComponentWith<AttackClipPlayer>([&](AttackClipPlayer& player) {
                player.Clip = clip;
                player.Unit = tank;
                player.StartsMachineOutsidePool = true;
            });
            break;
        }
        case MeleeTemplateKind::Unarmed: {
            // Fists: spinners like any weapon, whose blows grow with the unit's speed.
            auto* shape = AddTemplateBody(root, def, radius, def.BodyType);
            AddSpinners(AddTemplateWeapons(root, def, radius));
            AddUnit<UnarmedCharacter, MeleeStateController>(root, [&](UnarmedCharacter& u) {
                u.CollisionShape = shape;
                SetSprites(u, def);
            });
            break;
        }
        case MeleeTemplateKind::Brick: {
            // Walls and chests never move; a static body lets the units bounce off without pushing them.
            auto* shape = AddTemplateBody(root, def, radius, engine::BodyType::Static);
            engine::GameObject* sprite = root.Owner().CreateObject("sprite", &root);
            root.AddComponentWith<BrickCharacter>([&](BrickCharacter& u) {
                u.CollisionShape = shape;
                u.SpriteRenderer = sprite;
                SetSprites(u, def);
            });
            break;
        }
        case MeleeTemplateKind::None:
            break;
    }
}

}  // namespace

MeleeTemplateKind MeleeTemplateKindOf(const std::string& className) {
    static const std::unordered_map<std::string, MeleeTemplateKind> kinds = {
        {"Warrior", MeleeTemplateKind::Warrior}, {"Blade", MeleeTemplateKind::Blade},
        {"Axe", MeleeTemplateKind::Axe},         {"Tank", MeleeTemplateKind::Tank},
        {"Brick", MeleeTemplateKind::Brick},     {"Unarmed", MeleeTemplateKind::Unarmed},
    };
    const auto found = kinds.find(className);
    return found == kinds.end() ? MeleeTemplateKind::None : found->second;
}

engine::Prefab MakeMeleeUnitPrefab(const UnitData& unitData, const UnitTemplateDef& def) {
    const float radius = unitData.Radius;
    const MeleeTemplateKind kind = MeleeTemplateKindOf(def.Class);
    // The pool keys by name; the id keeps two kinds sharing a template apart.
    return engine::Prefab{
        unitData.Template + "#" + std::to_string(unitData.UnitId),
        [radius, def, kind](engine::GameObject& root) { BuildUnit(root, radius, def, kind); }};
}

namespace {

const char* ArticleFor(const std::string& word) {
    return !word.empty() && std::string_view("AEIOU").find(word.front()) != std::string_view::npos ? "an"
                                                                                                   : "a";
}

// Empty when the kind can be built from its definition; otherwise what is wrong with it.
std::string CheckMeleeTemplate(const UnitData& unitData, const UnitTemplateDef* def) {
    const std::string unit = fmt::format("units.json: unit {} ({})", unitData.UnitId, unitData.Name);
    if (def == nullptr) return fmt::format("{}: no unit template '{}'", unit, unitData.Template);
    const MeleeTemplateKind kind = MeleeTemplateKindOf(def->Class);
    if (kind == MeleeTemplateKind::None)
        return fmt::format("{}: unit template '{}' has class '{}', which no melee unit is built from", unit,
                           def->Name, def->Class);
    const std::size_t weapons = def->Weapons.size();
    // Every unit that fights by its spinners carries one at least; the tank fights with its body and a
    // wall not at all.
    const bool armed = kind == MeleeTemplateKind::Warrior || kind == MeleeTemplateKind::Blade ||
                       kind == MeleeTemplateKind::Unarmed;
    if (armed && weapons == 0)
        return fmt::format("{}: {} {} needs at least one weapon", unit, ArticleFor(def->Class), def->Class);
    if (kind == MeleeTemplateKind::Axe && weapons != 1)
        return fmt::format("{}: an Axe carries exactly one weapon", unit);
    if (!armed && kind != MeleeTemplateKind::Axe && weapons != 0)
        return fmt::format("{}: {} {} carries no weapon", unit, ArticleFor(def->Class), def->Class);
    return {};
}

}  // namespace

int RegisterUnitTemplates(const Catalogue& catalogue) {
    int registered = 0;
    for (const UnitData& unitData : catalogue.UnitDatas) {
        if (unitData.CharacterType == CharacterType::Ranged) continue;
        const UnitTemplateDef* def = UnitTemplateDefs::Find(unitData.Template);
        if (!CheckMeleeTemplate(unitData, def).empty()) continue;
        CharacterFactory::Register(unitData.UnitId, MakeMeleeUnitPrefab(unitData, *def));
        ++registered;
    }
    return registered;
}

std::string CheckMeleeTemplates(const Catalogue& catalogue) {
    for (const UnitData& unitData : catalogue.UnitDatas) {
        if (unitData.CharacterType == CharacterType::Ranged) continue;
        std::string fault = CheckMeleeTemplate(unitData, UnitTemplateDefs::Find(unitData.Template));
        if (!fault.empty()) return fault;
    }
    return {};
}

}  // namespace game
