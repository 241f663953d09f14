/*
 * Assembles a unit's physics on its root object: a rigid body with a solid circle, plus trigger
 * circles on child objects. The template functions build on the plain ones and then replace their
 * defaults with the definition's values. Weapon sizes and distances in a definition are multiples
 * of the body radius and become lengths here.
 */
#include "units/unit_parts.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"

namespace game {

void AddUnitBody(engine::GameObject& root, engine::BodyType bodyType) {
    root.AddComponentWith<engine::Rigidbody2D>([&](engine::Rigidbody2D& body) {
        body.SetBodyType(bodyType);
        body.Bullet = true;
        body.FixedRotation = false;
        body.LinearDamping = 0.0f;
        body.AngularDamping = 0.0f;
    });
}

engine::CircleCollider2D* AddUnitShape(engine::GameObject& root, float radius) {
    return root.AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& shape) {
        shape.Radius = radius;
        shape.Bounciness = 1.0f;
        shape.Friction = 0.0f;
    });
}

engine::GameObject* AddUnitTrigger(engine::GameObject& root, const char* name, engine::Vec2 at,
                                   float radius) {
    engine::GameObject* child = root.Owner().CreateObject(name, &root);
    // The position is local to the root, so the trigger moves and turns with the unit.
    child->SetLocalPosition(at);
    child->AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& shape) {
        shape.Radius = radius;
        shape.IsTrigger = true;
    });
    return child;
}

engine::GameObject* AddUnitWeapon(engine::GameObject& root, float radius) {
    // For a radius of 0.5 the centre lies 0.8 ahead and the circle measures 0.3, so it spans 0.5
    // to 1.1 and begins right at the body's edge.
    return AddUnitTrigger(root, "weapon", {0.0f, radius * WEAPON_DISTANCE_FACTOR},
                          radius * WEAPON_RADIUS_FACTOR);
}

engine::CircleCollider2D* AddTemplateBody(engine::GameObject& root, const UnitTemplateDef& def, float radius,
                                          engine::BodyType bodyType) {
    AddUnitBody(root, bodyType);
    if (auto* body = root.GetComponent<engine::Rigidbody2D>()) body->Mass = def.Mass;
    auto* shape = AddUnitShape(root, radius);
    shape->Bounciness = def.Bounciness;
    shape->Friction = def.Friction;
    return shape;
}

std::vector<engine::GameObject*> AddTemplateWeapons(engine::GameObject& root, const UnitTemplateDef& def,
                                                    float radius) {
    std::vector<engine::GameObject*> weapons;
    for (const WeaponDef& weapon : def.Weapons) {
        // In radians for sin and cos. With Distance 1.6 and a radius of 0.5, angle 0 puts the
        // weapon at (0, 0.8) and angle 90 at (-0.8, 0).
        const float angle = weapon.Angle * std::numbers::pi_v<float> / 180.0f;
        const float distance = weapon.Distance * radius;
        // Angles turn from the up axis towards the left, as rotations about the screen axis do.
        const engine::Vec2 at{-std::sin(angle) * distance, std::cos(angle) * distance};
        weapons.push_back(AddUnitTrigger(root, "weapon", at, weapon.Radius * radius));
    }
    // One child per definition, in the same order; a caller that takes front() needs at least one
    // weapon in the definition.
    return weapons;
}

}  // namespace game
