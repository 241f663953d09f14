#include "engine/physics/contact_tracker.h"

#include <utility>

#include "engine/cached_cast.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_handlers.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

// Every active handler of type H on the object, in component order. The object may die or gain
// components while its handlers run.
template <class H, class Call>
void CallHandlers(GameObject* object, Call&& call) {
    if (!object) return;
    const Handle<GameObject> alive(object);
    for (std::size_t i = 0; alive && i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        if (component->IsDestroyed() || !component->IsActiveAndEnabled()) continue;
        if (H* handler = CachedCast<H>(component)) call(*handler);
    }
}

}  // namespace

ContactTracker::Side ContactTracker::SideOf(const Collider2D& c) {
    return {Handle<Collider2D>(const_cast<Collider2D*>(&c)), c.serial_};
}

void ContactTracker::RecordCollision(bool begin, Collider2D& a, Collider2D& b, const ContactPoint& point) {
    Report r;
    r.trigger = false;
    r.enter = begin;
    r.point = point;
    if (a.serial_ <= b.serial_) {
        r.state.a = SideOf(a);
        r.state.b = SideOf(b);
    } else {
        r.state.a = SideOf(b);
        r.state.b = SideOf(a);
        r.point.Normal = -point.Normal;
        r.point.RelativeVelocity = -point.RelativeVelocity;
    }
    r.key = {r.state.a.serial, r.state.b.serial};
    recorded_.push_back(std::move(r));
}

void ContactTracker::Reserve(std::size_t reports, std::size_t overlaps) {
    recorded_.reserve(reports);
    queue_.reserve(reports);
    enters_.reserve(reports);
    // The tables' nodes come from the pool, which keeps what it is given back: nodes taken and returned
    // now are there for the overlaps to come.
    const std::size_t held = triggers_.size() + collisions_.size();
    if (overlaps <= held) return;
    std::pmr::map<Key, Reported> warm{&nodes_};
    for (std::uint64_t i = 0; i < overlaps - held; ++i) warm.emplace_hint(warm.end(), Key{0, i}, Reported{});
}

void ContactTracker::TakeRecordedCollisions() {
    for (Report& r : recorded_) queue_.push_back(std::move(r));
    recorded_.clear();
}

void ContactTracker::UpdateTriggers(const std::vector<Overlap>& overlaps) {
    // Both sides are sorted by key: one merge finds what ended and what began.
    std::vector<Report>& enters = enters_;
    enters.clear();
    auto it = triggers_.begin();
    std::size_t i = 0;
    while (it != triggers_.end() || i < overlaps.size()) {
        const bool haveNow = i < overlaps.size();
        const Key now = haveNow ? Key{overlaps[i].a->serial_, overlaps[i].b->serial_} : Key{};
        if (it != triggers_.end() && (!haveNow || it->first < now)) {
            Report r;
            r.trigger = true;
            r.ended = true;
            r.key = it->first;
            r.state = it->second;
            queue_.push_back(std::move(r));
            it = triggers_.erase(it);
        } else if (it == triggers_.end() || now < it->first) {
            Report r;
            r.trigger = true;
            r.enter = true;
            r.key = now;
            r.state.a = SideOf(*overlaps[i].a);
            r.state.b = SideOf(*overlaps[i].b);
            enters.push_back(std::move(r));
            ++i;
        } else {
            ++it;
            ++i;
        }
    }
    queue_.insert(queue_.end(), enters.begin(), enters.end());
    enters.clear();
}

void ContactTracker::Forget(const Collider2D& collider) {
    const std::uint64_t serial = collider.serial_;
    for (bool trigger : {false, true}) {
        auto& table = trigger ? triggers_ : collisions_;
        for (auto it = table.begin(); it != table.end();) {
            if (it->first.lo != serial && it->first.hi != serial) {
                ++it;
                continue;
            }
            Report r;
            r.trigger = trigger;
            r.ended = true;
            r.key = it->first;
            r.state = it->second;
            queue_.push_back(std::move(r));
            it = table.erase(it);
        }
    }
}

void ContactTracker::Flush() {
    if (delivering_) return;
    delivering_ = true;
    // By index: handlers append to the queue while it is being delivered.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        const Report report = queue_[i];
        Deliver(report);
    }
    queue_.clear();
    delivering_ = false;
}

void ContactTracker::Deliver(const Report& report) {
    if (report.enter) {
        DeliverEnter(report);
        return;
    }
    if (report.ended) {
        DeliverExit(report, report.state);
        return;
    }
    // A solid contact's end as Box2D saw it: only an overlap that was reported ends.
    auto& table = report.trigger ? triggers_ : collisions_;
    auto it = table.find(report.key);
    if (it == table.end()) return;
    const Reported state = it->second;
    table.erase(it);
    DeliverExit(report, state);
}

void ContactTracker::DeliverEnter(const Report& report) {
    auto& table = report.trigger ? triggers_ : collisions_;
    if (table.contains(report.key)) return;
    auto live = [](const Side& s) -> Collider2D* {
        Collider2D* c = s.collider.Get();
        return c && c->serial_ == s.serial && c->IsSimulated() ? c : nullptr;
    };
    Collider2D* a = live(report.state.a);
    Collider2D* b = live(report.state.b);
    if (!a || !b) return;  // one of them left the world before its turn came
    Reported& state = table[report.key];
    state = report.state;
    state.aEntered = true;
    Notify(report, *a, *b, true);
    // Side a's handlers may have ended the overlap or removed either shape.
    auto it = table.find(report.key);
    if (it == table.end()) return;
    a = live(report.state.a);
    b = live(report.state.b);
    if (!a || !b) return;
    it->second.bEntered = true;
    Notify(report, *b, *a, false);
}

void ContactTracker::DeliverExit(const Report& report, const Reported& state) {
    auto alive = [](const Side& s) -> Collider2D* {
        Collider2D* c = s.collider.Get();
        return c && c->serial_ == s.serial ? c : nullptr;
    };
    Collider2D* a = alive(state.a);
    Collider2D* b = alive(state.b);
    if (!a || !b) return;  // freed at once (DestroyImmediate): nothing left to name
    if (state.aEntered) Notify(report, *a, *b, true);
    a = alive(state.a);
    b = alive(state.b);
    if (state.bEntered && a && b) Notify(report, *b, *a, false);
}

void ContactTracker::Notify(const Report& report, Collider2D& self, Collider2D& other, bool selfIsA) {
    // The shape's own object first, then the object holding its body, so a unit hears its weapon child.
    GameObject* objects[2] = {&self.Object(), nullptr};
    if (Rigidbody2D* body = self.AttachedRigidbody(); body && &body->Object() != objects[0]) {
        objects[1] = &body->Object();
    }
    const Handle<GameObject> secondAlive(objects[1]);
    const Handle<Collider2D> selfAlive(&self);
    const Handle<Collider2D> otherAlive(&other);
    Collision2D collision;
    if (!report.trigger) {
        collision.Collider = &other;
        collision.OtherCollider = &self;
        collision.Rigidbody = other.AttachedRigidbody();
        collision.Normal = selfIsA ? report.point.Normal : -report.point.Normal;
        collision.Point = report.point.Point;
        collision.RelativeVelocity = selfIsA ? report.point.RelativeVelocity : -report.point.RelativeVelocity;
    }
    for (int i = 0; i < 2; ++i) {
        // Freed at once by a handler (DestroyImmediate): nothing more can be said about them.
        if (i == 1 && (!objects[1] || !secondAlive || !selfAlive || !otherAlive)) break;
        if (report.trigger) {
            CallHandlers<ITriggerHandler>(objects[i], [&](ITriggerHandler& h) {
                report.enter ? h.OnTriggerEnter2D(other) : h.OnTriggerExit2D(other);
            });
        } else {
            CallHandlers<ICollisionHandler>(objects[i], [&](ICollisionHandler& h) {
                report.enter ? h.OnCollisionEnter2D(collision) : h.OnCollisionExit2D(collision);
            });
        }
    }
}

}  // namespace engine
