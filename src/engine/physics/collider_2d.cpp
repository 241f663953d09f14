/*
 * Enters a shape into its owner's physics world on enable, withdraws it on disable or destroy, and
 * tests points against it; world_ is null until the first OnEnable.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include "engine/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_pass.h"

namespace engine {

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld::Of(Object().Owner());
    world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    // Nothing here clears world_, so this can repeat the removal OnDisable already asked for.
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::RefreshFilter() {
    if (world_) world_->RefreshFilter(*this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (triggerBody_) {
        const b2Shape& shape = world_->triggerPass_->ShapeOf(triggerSlot_, shape_ == ColliderShape::Box);
        return shape.TestPoint(triggerBody_->GetTransform(), {point.x, point.y});
    }
    // With neither trigger body nor fixture the answer is false.
    return fixture_ && fixture_->TestPoint({point.x, point.y});
}

}  // namespace engine
