#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody2D;
class ContactTracker;
namespace physics_internal {
class TriggerPass;
}

enum class ColliderShape : std::uint8_t { Circle, Box };

// A shape in the physics world. It belongs to the Rigidbody2D on its object or nearest ancestor and moves
// with it; without one it is static. Its layer is its object's Layer(). The public fields may be changed at
// any time: the world applies them before the next step (RefreshFilter applies a new layer at once).
// Disabling the component or deactivating its object takes the shape out of the world, ending its
// overlaps (the other side hears an exit); enabling puts it back.
class Collider2D : public Component {
public:
    bool IsTrigger = false;   // reports overlaps instead of bouncing
    float Friction = 0.2f;    // mixed as sqrt(a * b)
    float Bounciness = 0.0f;  // restitution, mixed as max(a, b)
    float Density = 1.0f;     // spreads the body's mass; triggers carry none
    Vec2 Offset{};            // centre of the shape in the object's local space

    ColliderShape Shape() const { return shape_; }
    // The body this shape moves with, or nullptr when it is static.
    Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }
    // In the world right now (enabled, active, and its body, if any, simulated).
    bool IsSimulated() const { return (fixture_ != nullptr || triggerBody_ != nullptr) && !IsDestroyed(); }
    // Applies a changed Layer() now rather than before the next step.
    void RefreshFilter();
    // Whether the world point lies inside the shape as the world last placed it.
    bool OverlapPoint(Vec2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider2D(ColliderShape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class physics_internal::TriggerPass;

    ColliderShape shape_;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    std::uint64_t serial_ = 0;  // new each time the shape enters the world; orders every report
    std::size_t index_ = 0;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* staticBody_ = nullptr;  // owned when there is no rigidbody
    b2Fixture* fixture_ = nullptr;
    // A trigger is no Box2D fixture: its shape is kept by the trigger pass and rides on this body.
    b2Body* triggerBody_ = nullptr;
    int triggerSlot_ = -1;
    bool resolvePending_ = false;
    const GameObject* parent_ = nullptr;  // its object's parent when attached, to notice a move
    // What the fixture was last built from.
    int layer_ = 0;
    bool trigger_ = false;
    float friction_ = 0.0f;
    float bounciness_ = 0.0f;
    float density_ = 0.0f;
    Vec2 offset_{};
    Vec2 size_{};  // radius in x for circles
    Vec2 framePosition_{};
    float frameRotation_ = 0.0f;
    Vec2 frameScale_{1.0f, 1.0f};
    Vec2 staticPosition_{};
    float staticRotation_ = 0.0f;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ColliderShape::Circle) {}
    float Radius = 0.5f;  // scaled by the larger axis of the object's scale
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ColliderShape::Box) {}
    Vec2 Size{1.0f, 1.0f};  // full width and height, scaled by the object's scale
};

}  // namespace engine
