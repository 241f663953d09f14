#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

// One weapon of a unit: a trigger circle on a child object, in body radii from the unit's centre.
struct WeaponDef {
    // Radius of the weapon's circle and distance of its centre from the unit's, in body radii.
    float Radius = 0.6f;
    float Distance = 1.6f;
    // Where round the unit the weapon starts, in degrees from the unit's up axis.
    float Angle = 0.0f;
};

// How a unit kind's object is put together: which class fights with it, its body, its weapons, and the
// colours the renderer draws it in (the first sprite's colour is replaced by the side's tint).
struct UnitTemplateDef {
    std::string Name;
    // The unit class and state machine the template carries ("Warrior", "Blade", "Axe", "Tank", "Brick",
    // "Unarmed", or a ranged class).
    std::string Class;
    engine::BodyType BodyType = engine::BodyType::Dynamic;
    float Mass = 1.0f;
    float Bounciness = 1.0f;
    float Friction = 0.0f;
    std::vector<WeaponDef> Weapons;
    // A trigger area round the body, in body radii; 0 for none (the gold tank's crowd sensor).
    float AreaRadius = 0.0f;
    engine::Color BodyColor;
    engine::Color MarkColor;
    engine::Color WeaponColor;
};

// The unit templates of data/unit_templates.json by name.
class UnitTemplateDefs {
public:
    // Reads and checks the whole file; on any fault nothing changes and `error` names the file, the entry
    // and the field, e.g. "unit_templates.json: entry 3 (Axeman): field 'Mass' must be a positive number".
    static bool Load(const std::filesystem::path& file, std::string& error);
    // Null for a name the file does not hold.
    static const UnitTemplateDef* Find(const std::string& name);
    static const std::vector<UnitTemplateDef>& All();
    static void ResetStatics();
};

}  // namespace game
