#include "units/unit_parts.h"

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
    child->SetLocalPosition(at);
    child->AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& shape) {
        shape.Radius = radius;
        shape.IsTrigger = true;
    });
    return child;
}

engine::GameObject* AddUnitWeapon(engine::GameObject& root, float radius) {
    return AddUnitTrigger(root, "weapon", {0.0f, radius * WEAPON_DISTANCE_FACTOR},
                          radius * WEAPON_RADIUS_FACTOR);
}

}  // namespace game
