#include "units/ranged_unit_templates.h"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "economy/catalogue_records.h"
#include "engine/engine.h"
#include "units/attack_clip_player.h"
#include "units/character_factory.h"
#include "units/healer_character.h"
#include "units/minigun_character.h"
#include "units/range_character.h"
#include "units/ranged_controllers.h"
#include "units/spearman_character.h"
#include "units/tower_character.h"
#include "units/unit_parts.h"
#include "units/weapon_spinner.h"
#include "units/wizard_character.h"

namespace game {
namespace {

// Shots leave a walking shooter from its centre: its weapons spin all round it, so any side may fire.
constexpr engine::Vec2 CENTRE_MUZZLE{0.0f, 0.0f};
// The minigun's barrels sit side by side at its front, a little apart so the stream fans out.
constexpr float BARREL_SPREAD_FACTOR = 0.45f;
// The barrel count of the bosses' guns; a plain gunner has two.
constexpr int BOSS_BARRELS = 3;
constexpr int GUNNER_BARRELS = 2;

engine::GameObject* AddMuzzle(engine::GameObject& parent, engine::Vec2 at) {
    engine::GameObject* muzzle = parent.Owner().CreateObject("muzzle", &parent);
    muzzle->SetLocalPosition(at);
    return muzzle;
}

// The body and weapons, then the clip (the unit listens to it from its creation), then the unit, then
// the machine, which looks up the unit when it builds its states, then the clip's player.
template <class Unit, class Controller, class Configure>
void AddShooter(engine::GameObject& root, const UnitTemplateDef& def, float radius, bool withClip,
                bool startsMachineOutsidePool, Configure&& configure) {
    auto* shape = AddTemplateBody(root, def, radius, def.BodyType);
    for (engine::GameObject* weapon : AddTemplateWeapons(root, def, radius))
        weapon->AddComponent<WeaponSpinner>();
    engine::Animation* clip = withClip ? AddAttackClip(root) : nullptr;
    Unit* unit = root.AddComponentWith<Unit>([&](Unit& u) {
        u.CollisionShape = shape;
        // The first sprite takes the side's tint; the second tells the kinds apart.
        u.SpriteRenderers = {CharacterSprite{def.BodyColor}, CharacterSprite{def.MarkColor}};
        u.DeadParticleSystem = CharacterDeathEffect{def.BodyColor};
        u.HealParticleSystem = CharacterDeathEffect{def.MarkColor};
        configure(u);
    });
    // Known to the unit at once, also when the level places it rather than the pool handing it out.
    unit->StateController = root.AddComponent<Controller>();
    if (clip != nullptr) {
        root.AddComponentWith<AttackClipPlayer>([&](AttackClipPlayer& player) {
            player.Clip = clip;
            player.Unit = unit;
            player.StartsMachineOutsidePool = startsMachineOutsidePool;
        });
    }
}

// Which route fires each class: the archer, wizard and spearman shoot on their timer (a clip would make
// them fire twice as often); the minigun and tower only on the beats of their clip; the healer's clip
// tells it when to let go of a healed unit.
void BuildUnit(engine::GameObject& root, const UnitData& unitData, const UnitTemplateDef& def,
               RangedTemplateKind kind) {
    const float radius = unitData.Radius;
    switch (kind) {
        case RangedTemplateKind::Archer: {
            engine::GameObject* muzzle = AddMuzzle(root, CENTRE_MUZZLE);
            AddShooter<RangeCharacter, RangedStateController>(
                root, def, radius, false, false,
                [&](RangeCharacter& u) { u.ProjectileSpawnTransform = muzzle; });
            break;
        }
        case RangedTemplateKind::Wizard: {
            engine::GameObject* muzzle = AddMuzzle(root, CENTRE_MUZZLE);
            AddShooter<WizardCharacter, WizardStateController>(
                root, def, radius, false, false,
                [&](WizardCharacter& u) { u.ProjectileSpawnTransform = muzzle; });
            break;
        }
        case RangedTemplateKind::Spearman: {
            engine::GameObject* muzzle = AddMuzzle(root, CENTRE_MUZZLE);
            AddShooter<SpearmanCharacter, SpearmanStateController>(
                root, def, radius, false, false,
                [&](SpearmanCharacter& u) { u.ProjectileSpawnTransform = muzzle; });
            break;
        }
        case RangedTemplateKind::Healer: {
            engine::GameObject* muzzle = AddMuzzle(root, CENTRE_MUZZLE);
            AddShooter<HealerCharacter, HealerStateController>(
                root, def, radius, true, false,
                [&](HealerCharacter& u) { u.ProjectileSpawnTransform = muzzle; });
            break;
        }
        case RangedTemplateKind::Minigun: {
            const bool boss = unitData.Template.rfind("Boss", 0) == 0;
            const int barrels = boss ? BOSS_BARRELS : GUNNER_BARRELS;
            std::vector<engine::GameObject*> muzzles;
            for (int i = 0; i < barrels; ++i) {
                const float across = (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) *
                                     radius * BARREL_SPREAD_FACTOR;
                muzzles.push_back(AddMuzzle(root, {across, radius}));
            }
            AddShooter<MinigunCharacter, MinigunStateController>(
                root, def, radius, true, true,
                [&](MinigunCharacter& u) { u.ProjectileSpawnTransforms = muzzles; });
            break;
        }
        case RangedTemplateKind::Tower: {
            // The tower pins its body when it starts, whatever the definition says, so units bounce off it.
            engine::GameObject* turret = root.Owner().CreateObject("turret", &root);
            engine::GameObject* muzzle = AddMuzzle(*turret, {0.0f, radius});
            AddShooter<TowerCharacter, TowerStateController>(root, def, radius, true, true,
                                                             [&](TowerCharacter& u) {
                                                                 u.TurretTransform = turret;
                                                                 u.ProjectileSpawnTransform = muzzle;
                                                             });
            break;
        }
        case RangedTemplateKind::None:
            break;
    }
}

}  // namespace

RangedTemplateKind RangedTemplateKindOf(const std::string& className) {
    static const std::unordered_map<std::string, RangedTemplateKind> kinds = {
        {"Archer", RangedTemplateKind::Archer},   {"Wizard", RangedTemplateKind::Wizard},
        {"Healer", RangedTemplateKind::Healer},   {"Spearman", RangedTemplateKind::Spearman},
        {"Minigun", RangedTemplateKind::Minigun}, {"Tower", RangedTemplateKind::Tower},
    };
    const auto found = kinds.find(className);
    return found == kinds.end() ? RangedTemplateKind::None : found->second;
}

engine::Prefab MakeRangedUnitPrefab(const UnitData& unitData, const UnitTemplateDef& def) {
    const RangedTemplateKind kind = RangedTemplateKindOf(def.Class);
    // The pool keys by name; the id keeps two kinds sharing a template apart.
    return engine::Prefab{
        unitData.Template + "#" + std::to_string(unitData.UnitId),
        [unitData, def, kind](engine::GameObject& root) { BuildUnit(root, unitData, def, kind); }};
}

namespace {

// Empty when the kind can be built; otherwise what is wrong with it.
std::string CheckRangedTemplate(const UnitData& unitData, const UnitTemplateDef* def) {
    const std::string unit = fmt::format("units.json: unit {} ({})", unitData.UnitId, unitData.Name);
    if (def == nullptr) return fmt::format("{}: no unit template '{}'", unit, unitData.Template);
    if (RangedTemplateKindOf(def->Class) == RangedTemplateKind::None) {
        return fmt::format("{}: unit template '{}' has class '{}', which no ranged unit is built from", unit,
                           def->Name, def->Class);
    }
    return {};
}

}  // namespace

int RegisterRangedUnitTemplates(const Catalogue& catalogue) {
    int registered = 0;
    for (const UnitData& unitData : catalogue.UnitDatas) {
        if (unitData.CharacterType != CharacterType::Ranged) continue;
        const UnitTemplateDef* def = UnitTemplateDefs::Find(unitData.Template);
        if (!CheckRangedTemplate(unitData, def).empty()) continue;
        CharacterFactory::Register(unitData.UnitId, MakeRangedUnitPrefab(unitData, *def));
        ++registered;
    }
    return registered;
}

std::string CheckRangedTemplates(const Catalogue& catalogue) {
    for (const UnitData& unitData : catalogue.UnitDatas) {
        if (unitData.CharacterType != CharacterType::Ranged) continue;
        std::string fault = CheckRangedTemplate(unitData, UnitTemplateDefs::Find(unitData.Template));
        if (!fault.empty()) return fault;
    }
    return {};
}

}  // namespace game
