#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

enum class BodyType : std::uint8_t { Dynamic, Kinematic, Static };

// A body of the physics world, moving its object and the colliders on it and below it. After each step
// the object's transform follows the body; a transform moved by game code is pushed to the body before the
// next step. The public fields may be changed at any time and are applied before the next step. A body
// exists while the component is active and enabled; velocities set before that are kept for it.
class Rigidbody2D : public Component {
public:
    // Room for a body's usual few shapes, taken when it is built rather than when a pooled object is
    // first handed out.
    static constexpr std::size_t COLLIDERS_RESERVED = 4;
    Rigidbody2D() { colliders_.reserve(COLLIDERS_RESERVED); }

    float Mass = 1.0f;         // total mass of a dynamic body, whatever its shapes (unless UseAutoMass)
    bool UseAutoMass = false;  // mass from the colliders' Density instead
    float LinearDamping = 0.0f;
    float AngularDamping = 0.05f;
    bool FixedRotation = false;
    // Continuous collision against other moving bodies too, not only static ones: on the steps in which
    // the body would move further than its radius, the only ones in which it could pass through another.
    bool Bullet = false;

    BodyType GetBodyType() const { return type_; }
    // Keeps the position. Going kinematic stops the body: set a velocity afterwards to keep it moving.
    void SetBodyType(BodyType type);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // A force acts during the next step only; call it every physics step for a continuous push.
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void AddImpulse(Vec2 impulse);
    void AddTorque(float torque);

    // Kinematic bodies: reach this pose by the end of the next step, sweeping through what lies between.
    // Other bodies are placed there before the next step.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    // The body's pose (the object's while it is not simulated).
    Vec2 Position() const;
    float Rotation() const;
    bool IsSimulated() const { return body_ != nullptr; }
    float ActualMass() const;  // the mass the body simulates with

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::size_t index_ = 0;
    BodyType type_ = BodyType::Dynamic;
    std::vector<Collider2D*> colliders_;  // attached, simulated or waiting for this body
    Vec2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0.0f;  // radians per second
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vec2 moveTarget_{};
    float rotateTarget_ = 0.0f;  // degrees
    bool massDirty_ = false;
    // What the body was last built from.
    float mass_ = 0.0f;
    bool autoMass_ = false;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    // The object's world pose when the world last placed it, to notice game code moving it.
    Vec2 objectPosition_{};
    float objectRotation_ = 0.0f;
    // The body's pose before the step, to notice the step moving it.
    float stepX_ = 0.0f, stepY_ = 0.0f, stepAngle_ = 0.0f;
    bool restoreVelocity_ = false;  // MovePosition lent the body a velocity for one step
    bool forced_ = false;           // a force or torque waits for the next step
    Vec2 savedVelocity_{};
    float savedAngularVelocity_ = 0.0f;
};

}  // namespace engine
