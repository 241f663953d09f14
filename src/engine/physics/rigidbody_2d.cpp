/*
 * Gives game code one interface to a body whether or not it is being simulated. While body_
 * exists, calls go straight to Box2D. Without it, velocities wait in pending fields, moves place
 * the object directly and forces are dropped. PhysicsWorld, a friend, is handed the component on
 * enable, disable and destroy.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "engine/game_object.h"
#include "engine/physics/physics_pose.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_internal::DEGREES_PER_RADIAN;
using physics_internal::RADIANS_PER_DEGREE;

void Rigidbody2D::OnEnable() {
    world_ = &PhysicsWorld::Of(Object().Owner());
    world_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (world_) world_->ForgetBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (world_) {
        world_->ChangeBodyType(*this);
    } else if (type != BodyType::Dynamic) {
        // No world has to be told yet, so a velocity stored while dynamic is cleared here, or the
        // body would start with it.
        pendingVelocity_ = {};
        pendingAngularVelocity_ = 0.0f;
    }
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return pendingVelocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (type_ == BodyType::Static) return;
    if (body_) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
    } else {
        pendingVelocity_ = velocity;
    }
}

float Rigidbody2D::AngularVelocity() const {
    // Both sources hold radians, so one conversion serves them: 90 degrees per second is stored as
    // about 1.571.
    return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * DEGREES_PER_RADIAN;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (type_ == BodyType::Static) return;
    const float radians = degreesPerSecond * RADIANS_PER_DEGREE;
    if (body_) {
        body_->SetAngularVelocity(radians);
    } else {
        pendingAngularVelocity_ = radians;
    }
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (body_ && type_ == BodyType::Dynamic) {
        // Box2D ignores a force on a sleeping body unless the last argument wakes it.
        body_->ApplyForceToCenter({force.x, force.y}, true);
        forced_ = true;
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (body_ && type_ == BodyType::Dynamic) {
        body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
        forced_ = true;
    }
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    // An impulse changes the velocity at once, so unlike a force it leaves nothing waiting and
    // forced_ stays untouched.
    if (body_ && type_ == BodyType::Dynamic) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::AddTorque(float torque) {
    if (body_ && type_ == BodyType::Dynamic) {
        body_->ApplyTorque(torque, true);
        forced_ = true;
    }
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!body_) {
        physics_internal::SetWorldPosition(Object(), position);
        return;
    }
    // Only the target is recorded, so Position() still returns the old pose, and a second call
    // before the step replaces the first.
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!body_) {
        physics_internal::SetWorldRotation(Object(), degrees);
        return;
    }
    hasRotateTarget_ = true;
    rotateTarget_ = degrees;
}

Vec2 Rigidbody2D::Position() const {
    if (!body_) return physics_internal::WorldPose(Object()).Position;
    return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::Rotation() const {
    if (!body_) return Object().Rotation();
    // The angle is not wrapped here: two full turns can read as 720.
    return body_->GetAngle() * DEGREES_PER_RADIAN;
}

float Rigidbody2D::ActualMass() const {
    if (body_) return body_->GetMass();
    // Box2D reports zero mass for static and kinematic bodies, and this fallback agrees.
    return type_ == BodyType::Dynamic ? Mass : 0.0f;
}

}  // namespace engine
