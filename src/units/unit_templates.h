#pragma once

#include <string>

#include "economy/catalogue_loader.h"
#include "engine/game_object.h"

namespace game {

// The unit classes a melee or static catalogue kind is built from, chosen by its template name.
enum class MeleeTemplateKind { None, Warrior, Blade, Axe, Tank, Brick, Unarmed };

// None for a template name no melee class builds (ranged kinds, unknown names).
MeleeTemplateKind MeleeTemplateKindOf(const std::string& templateName);
// The template of one kind; the caller makes sure the kind is buildable.
engine::Prefab MakeMeleeUnitPrefab(const UnitData& unitData, MeleeTemplateKind kind);
// Registers in CharacterFactory a template for every Melee or Static unit whose template name maps to a
// melee class; the others are left to their own factories. Returns how many were registered.
int RegisterUnitTemplates(const Catalogue& catalogue);

}  // namespace game
