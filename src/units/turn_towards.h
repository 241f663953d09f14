#pragma once

#include "engine/math.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Turning a unit to face a target, shared by the states that aim. Rotations are degrees about the
// screen axis; a unit faces along its up axis.

// Within this angle a unit counts as facing its target.
inline constexpr float ROTATION_FINISHED_DEGREES = 5.0f;

// The rotation that points the up axis from `from` at `to`.
float LookRotation(engine::Vec2 from, engine::Vec2 to);
// The shortest angle between two rotations, 0 to 180.
float AngleBetween(float a, float b);
// `current` turned towards `wanted` the short way by at most `maxDegrees`; reaches `wanted` exactly
// when it is that close, or when the two already agree to within rounding.
float RotateTowards(float current, float wanted, float maxDegrees);
bool IsRotationFinished(float current, float wanted);

// Turns the body towards `target` by at most `maxDegrees` as a physics rotation; returns the wanted
// rotation.
float TurnTowards(engine::Rigidbody2D& body, engine::Vec2 target, float maxDegrees);

}  // namespace game
