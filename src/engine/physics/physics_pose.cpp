/*
 * Folds the local transforms along a parent chain into one position, rotation and scale, up to the
 * root or up to a chosen ancestor, and turns a wanted world position or rotation back into a local
 * one. Both walks recurse to the top first, then apply Compose once per level on the way back
 * down. Nothing is cached, so a call costs time with the object's depth.
 */
#include "engine/physics/physics_pose.h"

namespace engine::physics_internal {
namespace {

Pose Compose(const Pose& parent, const GameObject& child) {
    const Vec2 lp = child.LocalPosition();
    const Vec2 ls = child.LocalScale();
    Pose out;
    // Scale first, then turn, then shift: local (1, 0) under a parent at (10, 0), scaled by 2 and
    // turned 180 degrees, lands at (8, 0).
    out.Position =
        parent.Position + RotateDegrees({lp.x * parent.Scale.x, lp.y * parent.Scale.y}, parent.Rotation);
    out.Rotation = parent.Rotation + child.LocalRotation();
    out.Scale = {parent.Scale.x * ls.x, parent.Scale.y * ls.y};
    return out;
}

}  // namespace

Vec2 RotateDegrees(Vec2 v, float degrees) {
    return degrees == 0.0f ? v : v.Rotated(degrees);
}

Pose WorldPose(const GameObject& object) {
    const GameObject* parent = object.Parent();
    if (!parent) return {object.LocalPosition(), object.LocalRotation(), object.LocalScale()};
    return Compose(WorldPose(*parent), object);
}

void SetWorldPosition(GameObject& object, Vec2 position) {
    const GameObject* parent = object.Parent();
    if (!parent) {
        object.SetLocalPosition(position);
        return;
    }
    const Pose p = WorldPose(*parent);
    // Undoes Compose in reverse order; an axis the parent scales to zero has no inverse, so its
    // local coordinate becomes 0.
    const Vec2 r = RotateDegrees(position - p.Position, -p.Rotation);
    object.SetLocalPosition(
        {p.Scale.x != 0.0f ? r.x / p.Scale.x : 0.0f, p.Scale.y != 0.0f ? r.y / p.Scale.y : 0.0f});
}

void SetWorldRotation(GameObject& object, float rotation) {
    const GameObject* parent = object.Parent();
    object.SetLocalRotation(parent ? rotation - parent->Rotation() : rotation);
}

bool PoseInFrame(const GameObject& object, const GameObject& frame, Pose& out) {
    if (&object == &frame) {
        out = {{}, 0.0f, frame.LossyScale()};
        return true;
    }
    const GameObject* parent = object.Parent();
    if (!parent) return false;
    Pose above;
    if (!PoseInFrame(*parent, frame, above)) return false;
    out = Compose(above, object);
    return true;
}

}  // namespace engine::physics_internal
