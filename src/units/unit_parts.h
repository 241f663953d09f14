#pragma once

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "units/unit_template_defs.h"

namespace game {

// The physical pieces every unit template is put together from.

// The weapon circles just outside the body, so it meets enemies before the bodies bounce apart.
inline constexpr float WEAPON_DISTANCE_FACTOR = 1.6f;
inline constexpr float WEAPON_RADIUS_FACTOR = 0.6f;

// A body that keeps its speed: no damping, continuous collision so fast units never tunnel.
void AddUnitBody(engine::GameObject& root, engine::BodyType bodyType);
// The body's solid circle: fully bouncy and frictionless, so units keep their speed through every bounce.
engine::CircleCollider2D* AddUnitShape(engine::GameObject& root, float radius);
// A trigger circle on a child object at a local position.
engine::GameObject* AddUnitTrigger(engine::GameObject& root, const char* name, engine::Vec2 at, float radius);
// The weapon child, placed in front of a body of the radius.
engine::GameObject* AddUnitWeapon(engine::GameObject& root, float radius);

// The body of a template: its mass, bounce and friction on a circle of the kind's radius.
engine::CircleCollider2D* AddTemplateBody(engine::GameObject& root, const UnitTemplateDef& def, float radius,
                                          engine::BodyType bodyType);
// The template's weapon children, each at its angle round the unit; the caller gives them their parts.
std::vector<engine::GameObject*> AddTemplateWeapons(engine::GameObject& root, const UnitTemplateDef& def,
                                                    float radius);

}  // namespace game
