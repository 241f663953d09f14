#pragma once

#include "engine/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// One solid contact, as the receiving side sees it.
struct Collision2D {
    Collider2D* Collider = nullptr;       // the other side's shape
    Collider2D* OtherCollider = nullptr;  // the receiving side's own shape
    Rigidbody2D* Rigidbody = nullptr;     // the body holding Collider, if it has one
    Vec2 Normal{};                        // from OtherCollider towards Collider, at the first touch
    Vec2 Point{};                         // a world point of the first touch
    Vec2 RelativeVelocity{};              // Collider's velocity minus OtherCollider's, at the first touch
};

// Implemented by components that want to know when a trigger overlap begins and ends. Called after the
// physics step, on the components of the shape's object and of the object holding its body, so a unit
// hears about its weapon child's touches.
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

// The same for solid contacts (shapes that bounce off each other).
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace engine
