#pragma once

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine::physics_internal {

// A transform flattened into one frame: where an object sits, how it is turned (degrees) and scaled.
struct Pose {
    Vec2 Position{};
    float Rotation = 0.0f;
    Vec2 Scale{1.0f, 1.0f};
    bool operator==(const Pose&) const = default;
};

// The object's world pose, computed exactly as GameObject::Position/Rotation/LossyScale do, but in one
// walk and without trigonometry for unrotated parents (the common case of the battlefield's roots).
Pose WorldPose(const GameObject& object);

// Moves or turns the object in world space, leaving the other half of its local transform untouched.
void SetWorldPosition(GameObject& object, Vec2 position);
void SetWorldRotation(GameObject& object, float rotation);

// The pose of `object` relative to its ancestor `frame` (or itself): the frame's position and rotation
// are factored out, its scale is kept, because physics bodies have no scale. False when `frame` is not
// `object` or one of its ancestors.
bool PoseInFrame(const GameObject& object, const GameObject& frame, Pose& out);

Vec2 RotateDegrees(Vec2 v, float degrees);

inline constexpr float DEGREES_PER_RADIAN = 57.295779513082320876f;
inline constexpr float RADIANS_PER_DEGREE = 0.017453292519943295769f;

}  // namespace engine::physics_internal
