#include <box2d/box2d.h>

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                                                     bool includeTriggers) const {
    std::vector<Collider2D*> out;
    if (!(radius >= 0.0f)) return out;
    Collect collect;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world_->QueryAABB(&collect, box);
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform at({center.x, center.y}, b2Rot(0.0f));
    for (b2Fixture* f : collect.found) {
        Collider2D* c = ColliderOf(*f);
        if (!c || !c->IsSimulated() || !mask.Contains(c->Object().Layer())) continue;
        if (!includeTriggers && c->trigger_) continue;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) continue;
        out.push_back(c);
    }
    // The broad phase's order depends on its tree; callers get the order shapes entered the world.
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, bool includeTriggers) const {
    Collect collect;
    b2AABB box;
    box.lowerBound = {point.x, point.y};
    box.upperBound = {point.x, point.y};
    world_->QueryAABB(&collect, box);
    Collider2D* best = nullptr;
    for (b2Fixture* f : collect.found) {
        Collider2D* c = ColliderOf(*f);
        if (!c || !c->IsSimulated() || !mask.Contains(c->Object().Layer())) continue;
        if (!includeTriggers && c->trigger_) continue;
        if (!f->TestPoint({point.x, point.y})) continue;
        if (!best || c->serial_ < best->serial_) best = c;
    }
    return best;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                  bool includeTriggers) const {
    const Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0.0f || !(distance > 0.0f)) return std::nullopt;
    struct Closest : b2RayCastCallback {
        LayerMask mask;
        bool includeTriggers = false;
        Collider2D* hit = nullptr;
        float fraction = 2.0f;
        b2Vec2 point{}, normal{};
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Collider2D* c = ColliderOf(*f);
            if (!c || !c->IsSimulated() || !mask.Contains(c->Object().Layer())) return -1.0f;
            if (!includeTriggers && c->trigger_) return -1.0f;
            // Ties go to the earlier shape, so the answer never depends on the broad phase's order.
            if (fr < fraction || (fr == fraction && c->serial_ < hit->serial_)) {
                hit = c;
                fraction = fr;
                point = p;
                normal = n;
            }
            return fr;
        }
    } closest;
    closest.mask = mask;
    closest.includeTriggers = includeTriggers;
    const Vec2 end = origin + dir * distance;
    world_->RayCast(&closest, {origin.x, origin.y}, {end.x, end.y});
    if (!closest.hit) return std::nullopt;
    return RaycastHit2D{closest.hit,
                        {closest.point.x, closest.point.y},
                        {closest.normal.x, closest.normal.y},
                        closest.fraction * distance};
}

}  // namespace engine
