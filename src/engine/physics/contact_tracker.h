#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>
#include <vector>

#include "engine/life.h"
#include "engine/math.h"

namespace engine {

class Collider2D;

// Where a solid contact first touched, with the normal pointing from shape a to shape b.
struct ContactPoint {
    Vec2 Normal{};
    Vec2 Point{};
    Vec2 RelativeVelocity{};  // b's minus a's
};

// The overlaps reported to handlers and the reports waiting to be delivered. Each overlap is reported
// exactly once when it begins and once when it ends; an end reaches only the sides that heard the begin.
// Reports are delivered outside Box2D's step, in a fixed order: the solid contacts in the order Box2D
// found them, then the ended trigger overlaps, then the new ones, each by the shapes' serials. A handler
// may change anything; reports it causes (a shape it disables ends its overlaps) join the running delivery.
class ContactTracker {
public:
    // A trigger overlap found after a step; `a` has the lower serial.
    struct Overlap {
        Collider2D* a;
        Collider2D* b;
    };

    // Box2D's solid contacts, recorded while it steps or removes shapes; queued by TakeRecordedCollisions.
    void RecordCollision(bool begin, Collider2D& a, Collider2D& b, const ContactPoint& point);
    void TakeRecordedCollisions();
    // The trigger overlaps that hold after a step, sorted by serials: queues the exits and enters.
    void UpdateTriggers(const std::vector<Overlap>& overlaps);
    // The shape leaves the world: queues the end of every overlap reported for it.
    void Forget(const Collider2D& collider);
    // Delivers the queued reports, unless a delivery is running already (which then delivers them).
    void Flush();
    bool Delivering() const { return delivering_; }

    // Sizes the storage for this many reports in one delivery and this many overlaps held at once.
    void Reserve(std::size_t reports, std::size_t overlaps);

    std::size_t TriggerOverlapCount() const { return triggers_.size(); }
    std::size_t CollisionCount() const { return collisions_.size(); }

private:
    struct Key {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Side {
        Handle<Collider2D> collider;
        std::uint64_t serial = 0;
    };
    struct Reported {
        Side a, b;
        bool aEntered = false;
        bool bEntered = false;
    };
    struct Report {
        bool trigger = false;
        bool enter = false;
        bool ended = false;  // an exit whose overlap was already taken off the table (`state` says who heard)
        Key key;
        Reported state;
        ContactPoint point;
    };

    static Side SideOf(const Collider2D& c);
    void Deliver(const Report& report);
    void DeliverEnter(const Report& report);
    void DeliverExit(const Report& report, const Reported& state);
    void Notify(const Report& report, Collider2D& self, Collider2D& other, bool selfIsA);

    // Overlaps begin and end every step: their tables' nodes come back to this pool and are reused, so
    // a battle that has warmed up allocates none. Declared before the tables, which return nodes to it.
    std::pmr::unsynchronized_pool_resource nodes_;
    std::pmr::map<Key, Reported> triggers_{&nodes_};
    std::pmr::map<Key, Reported> collisions_{&nodes_};
    std::vector<Report> recorded_;
    std::vector<Report> queue_;
    std::vector<Report> enters_;  // UpdateTriggers' storage, kept between steps
    bool delivering_ = false;
};

}  // namespace engine
