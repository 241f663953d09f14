/*
 * Answers circle, point and ray queries about the world's colliders. Solid shapes come from
 * Box2D's broad phase and are then tested exactly; triggers are skipped there and, on request,
 * tested one by one against the trigger pass's shapes, which costs time with the number of
 * colliders. Both halves apply the same filter and settle order or ties by serial. No query syncs
 * transforms first, so shapes are seen where the last step or sync left them.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_pass.h"

namespace engine {
namespace {

// CreateFixture stores the collider's address in the fixture's user data; this reads it back.
Collider2D* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

// Keeps the shapes the filter accepts as the broad phase reports them, straight into the caller's list.
template <class Accept>
struct Collect : b2QueryCallback {
    explicit Collect(Accept accept) : accept(std::move(accept)) {}
    Accept accept;
    bool ReportFixture(b2Fixture* fixture) override {
        // True asks Box2D for the next candidate; false would end the query at the first one.
        accept(*fixture);
        return true;
    }
};

// The layer is read from the object, not from the copy contacts use, so a layer change counts here
// even before the next sync.
bool Queryable(const Collider2D* c, LayerMask mask) {
    return c && c->IsSimulated() && mask.Contains(c->Object().Layer());
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                                                     bool includeTriggers) const {
    std::vector<Collider2D*> out;
    OverlapCircle(center, radius, out, mask, includeTriggers);
    return out;
}

void PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider2D*>& out, LayerMask mask,
                                 bool includeTriggers) const {
    out.clear();
    // Room for every shape at once, so storage a caller keeps never grows with a crowd.
    out.reserve(colliders_.size());
    // Written as a negation so NaN is turned away along with negative radii, leaving the list
    // empty; a radius of 0 is still tested.
    if (!(radius >= 0.0f)) return;
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform at({center.x, center.y}, b2Rot(0.0f));
    Collect collect([&](b2Fixture& f) {
        // While the sensor check is on, a trigger has a Box2D fixture too, and would be listed
        // twice if it were accepted here.
        Collider2D* c = ColliderOf(f);
        // Triggers are answered from the trigger pass's shapes below.
        if (!Queryable(c, mask) || c->trigger_) return;
        // The broad phase compares only boxes: with radius 1 around the origin, a tiny shape at
        // (0.9, 0.9) is reported although it lies about 1.27 away.
        if (!b2TestOverlap(&circle, 0, f.GetShape(), 0, at, f.GetBody()->GetTransform())) return;
        out.push_back(c);
    });
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world_->QueryAABB(&collect, box);
    if (includeTriggers) {
        for (Collider2D* c : colliders_) {
            // Removed colliders leave null entries until the list is compacted, and a trigger has
            // no triggerBody_ while its rigidbody has no body.
            if (!c || !c->triggerBody_ || !Queryable(c, mask)) continue;
            const b2Shape& shape = triggerPass_->ShapeOf(c->triggerSlot_, c->shape_ == ColliderShape::Box);
            if (b2TestOverlap(&circle, 0, &shape, 0, at, c->triggerBody_->GetTransform())) out.push_back(c);
        }
    }
    // The broad phase's order depends on its tree; callers get the order shapes entered the world.
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, bool includeTriggers) const {
    Collider2D* best = nullptr;
    Collect collect([&](b2Fixture& f) {
        Collider2D* c = ColliderOf(f);
        if (!Queryable(c, mask) || c->trigger_) return;
        if (!f.TestPoint({point.x, point.y})) return;
        // Of several shapes over the point, the one registered first wins, whichever order they
        // are reported in.
        if (!best || c->serial_ < best->serial_) best = c;
    });
    b2AABB box;
    box.lowerBound = {point.x, point.y};
    box.upperBound = {point.x, point.y};
    world_->QueryAABB(&collect, box);
    if (includeTriggers) {
        for (Collider2D* c : colliders_) {
            if (!c || !c->triggerBody_ || !Queryable(c, mask)) continue;
            const b2Shape& shape = triggerPass_->ShapeOf(c->triggerSlot_, c->shape_ == ColliderShape::Box);
            if (!shape.TestPoint(c->triggerBody_->GetTransform(), {point.x, point.y})) continue;
            if (!best || c->serial_ < best->serial_) best = c;
        }
    }
    return best;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                  bool includeTriggers) const {
    const Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0.0f || !(distance > 0.0f)) return std::nullopt;
    struct Closest : b2RayCastCallback {
        LayerMask mask;
        Collider2D* hit = nullptr;
        // Box2D's fractions end at 1, so the first offer beats this start value and the tie test
        // never reads a null hit.
        float fraction = 2.0f;
        b2Vec2 point{}, normal{};
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Collider2D* c = ColliderOf(*f);
            // Returning -1 makes Box2D ignore this shape and carry on with the ray at its present
            // length.
            if (!c || !c->IsSimulated() || !mask.Contains(c->Object().Layer())) return -1.0f;
            if (c->trigger_) return -1.0f;  // answered from the trigger pass's shapes
            Offer(c, p, n, fr);
            // Clips the ray here: after a hit at 0.4, a shape at 0.7 is no longer reported.
            return fr;
        }
        // Ties go to the earlier shape, so the answer never depends on the broad phase's order.
        void Offer(Collider2D* c, const b2Vec2& p, const b2Vec2& n, float fr) {
            if (fr < fraction || (fr == fraction && c->serial_ < hit->serial_)) {
                hit = c;
                fraction = fr;
                point = p;
                normal = n;
            }
        }
    } closest;
    closest.mask = mask;
    const Vec2 end = origin + dir * distance;
    world_->RayCast(&closest, {origin.x, origin.y}, {end.x, end.y});
    if (includeTriggers) {
        b2RayCastInput input;
        input.p1 = {origin.x, origin.y};
        input.p2 = {end.x, end.y};
        // Triggers are tested over the whole segment, not just up to the solid hit; Offer then
        // keeps the nearer of the two kinds.
        input.maxFraction = 1.0f;
        for (Collider2D* c : colliders_) {
            if (!c || !c->triggerBody_ || !c->IsSimulated() || !mask.Contains(c->Object().Layer())) continue;
            const b2Shape& shape = triggerPass_->ShapeOf(c->triggerSlot_, c->shape_ == ColliderShape::Box);
            b2RayCastOutput output;
            if (!shape.RayCast(&output, input, c->triggerBody_->GetTransform(), 0)) continue;
            const float f = output.fraction;
            // A shape's own ray cast gives only a fraction and a normal, so the point is
            // interpolated between the ray's ends.
            closest.Offer(c, (1.0f - f) * input.p1 + f * input.p2, output.normal, f);
        }
    }
    if (!closest.hit) return std::nullopt;
    // The direction was normalized, so the fraction scales straight to length: 0.25 of a ray of 10
    // is a hit at 2.5.
    return RaycastHit2D{closest.hit,
                        {closest.point.x, closest.point.y},
                        {closest.normal.x, closest.normal.y},
                        closest.fraction * distance};
}

}  // namespace engine
