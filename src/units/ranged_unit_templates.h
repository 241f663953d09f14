#pragma once

#include <string>

#include "economy/catalogue_loader.h"
#include "engine/game_object.h"
#include "units/unit_template_defs.h"

namespace game {

// The unit classes a ranged kind is built from, chosen by its template's Class.
enum class RangedTemplateKind { None, Archer, Wizard, Healer, Spearman, Minigun, Tower };

// None for a class no ranged unit is built from.
RangedTemplateKind RangedTemplateKindOf(const std::string& className);
// The template of one kind; the caller makes sure the definition's class is a ranged one.
engine::Prefab MakeRangedUnitPrefab(const UnitData& unitData, const UnitTemplateDef& def);
// Registers in CharacterFactory a template for every Ranged unit whose definition builds (see
// CheckRangedTemplates). Each fires the projectile template its catalogue entry names, looked up when
// it shoots. Returns how many were registered.
int RegisterRangedUnitTemplates(const Catalogue& catalogue);
// Empty when every Ranged unit of the catalogue has a definition with a ranged class; otherwise the first
// fault, e.g. "units.json: unit 9 (Slinger): no unit template 'Slinger'".
std::string CheckRangedTemplates(const Catalogue& catalogue);

}  // namespace game
