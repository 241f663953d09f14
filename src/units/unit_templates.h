#pragma once

#include <string>

#include "economy/catalogue_loader.h"
#include "engine/game_object.h"
#include "units/unit_template_defs.h"

namespace game {

// The unit classes a melee or static kind is built from, chosen by its template's Class.
enum class MeleeTemplateKind { None, Warrior, Blade, Axe, Tank, Brick, Unarmed };

// None for a class no melee unit is built from (ranged classes, unknown names).
MeleeTemplateKind MeleeTemplateKindOf(const std::string& className);
// The template of one kind; the caller makes sure the definition's class is a melee one.
engine::Prefab MakeMeleeUnitPrefab(const UnitData& unitData, const UnitTemplateDef& def);
// Registers in CharacterFactory a template for every Melee or Static unit whose template definition
// builds (see CheckMeleeTemplates); ranged kinds are left to their own factory. Returns how many.
int RegisterUnitTemplates(const Catalogue& catalogue);
// Empty when every Melee or Static unit of the catalogue names a template definition with a melee class
// and the weapons that class fights with; otherwise the first fault, e.g.
// "units.json: unit 8 (Axeman): no unit template 'Axeman'".
std::string CheckMeleeTemplates(const Catalogue& catalogue);

}  // namespace game
