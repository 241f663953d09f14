#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_layers.h"
#include "engine/scratch_buffer.h"

class b2Contact;
class b2Fixture;
class b2Shape;
class b2World;

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;
namespace physics_internal {
class TriggerPass;
}

struct RaycastHit2D {
    Collider2D* Collider = nullptr;
    Vec2 Point{};
    Vec2 Normal{};
    float Distance = 0.0f;
};

// The engine's 2D physics: a Box2D world without gravity that only the game steps, one fixed step per
// call (the game's stepper calls Engine::RunFixedUpdates, then Step). Each step:
//   1. shapes and bodies destroyed since the last step leave the world (their overlaps end);
//   2. changed fields, layers, child-shape poses and transforms moved by game code are pushed to Box2D;
//   3. the trigger pass (physics_internal::TriggerPass) judges every pair with a trigger at the poses the
//      step starts from, whatever the bodies' types: the game needs weapon against weapon and a kinematic
//      axe against kinematic units, which Box2D would never pair. Triggers are no Box2D fixtures: as
//      sensors they were most of its proxies and contacts in a battle;
//   4. Box2D steps, recording its solid contacts (nothing else may run inside Box2D's step);
//   5. objects follow their bodies;
//   6. enter/exit reports are delivered to ITriggerHandler/ICollisionHandler components (ContactTracker).
// Which layers collide, only trigger or ignore each other is the one table in physics_layers.h.
class PhysicsWorld {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    // Box2D's default of 1 m/s would let slow balls stop bouncing; units here move at about 1-5 m/s.
    static constexpr float RESTITUTION_THRESHOLD = 0.05f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world (created on first use, released after every object).
    static PhysicsWorld& Of(Engine& engine);

    // Advances the world by one step of `dt` seconds and delivers the step's contact reports.
    void Step(float dt);
    // Pushes transforms moved by game code since the last step now, for queries that must see them.
    void SyncTransforms();
    std::uint64_t StepCount() const { return stepCount_; }

    // Shapes in the world overlapping the circle, in a fixed order (the order the shapes entered the world).
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius,
                                           LayerMask mask = LayerMask::Everything(),
                                           bool includeTriggers = true) const;
    // The same shapes in the same order, written into `out` (emptied first): for callers that query every
    // step and keep the list's storage.
    void OverlapCircle(Vec2 center, float radius, std::vector<Collider2D*>& out,
                       LayerMask mask = LayerMask::Everything(), bool includeTriggers = true) const;
    // An empty list for a query's results, whose storage the world keeps for the next caller.
    ScratchBuffer<Collider2D*>::Lease BorrowColliderList() { return colliderScratch_.Borrow(); }
    // The first shape, in that order, containing the point.
    Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::Everything(),
                             bool includeTriggers = true) const;
    // The closest shape along the ray, if any within `distance`.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                        LayerMask mask = LayerMask::Everything(),
                                        bool includeTriggers = false) const;

    // Reported overlaps that have not ended yet, for tests and tools.
    std::size_t TriggerOverlapCount() const;

    // For the test that holds the trigger pass to Box2D's own judgement: while on, Box2D pairs the
    // triggers as sensors again and every step compares its overlaps with the pass's. Slow; tests only.
    struct SensorCheck {
        std::uint64_t Steps = 0;
        std::uint64_t Overlaps = 0;  // compared, over all steps
        std::uint64_t MismatchedSteps = 0;
        std::string FirstMismatch;  // the step and the pairs only one side found
    };
    void SetSensorCheck(bool on);
    // For the test that holds the world's own flight of shapeless bodies to Box2D's: off, Box2D moves
    // them as it moves every other body. Tests only.
    void SetOwnFlight(bool on) { ownFlightOn_ = on; }
    const SensorCheck& SensorCheckResult() const { return sensorCheck_; }
    std::size_t CollisionCount() const;
    b2World& Native() { return *world_; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct Callbacks;

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void ForgetBody(Rigidbody2D& body);
    void ChangeBodyType(Rigidbody2D& body);
    void ApplyMass(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void RefreshFilter(Collider2D& collider);
    static void Refilter(b2Fixture& fixture);
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    void CreateFixture(Collider2D& collider, Rigidbody2D* body);
    void DropTriggerShape(Collider2D& collider);

    bool ShouldCollide(b2Fixture& a, b2Fixture& b) const;
    void RecordContact(b2Contact& contact, bool begin);
    static void WriteShape(const Collider2D& collider, b2Shape& shape);

    void Compact();
    void RemoveDestroyed();
    void SyncBodies(float dt, bool applyMoves);
    void SyncColliders();
    void SyncCollider(Collider2D& collider);
    void PullBodies();
    // Bodies without a fixture touch nothing, yet Box2D solves each as an island of its own, timers and
    // all. They are held asleep through Box2D's step and moved here, by Box2D's own integration.
    void HoldFlyers();
    void MoveFlyers(float dt);
    void ReserveStepStorage();
    void FindKinematicOverlaps(std::vector<ContactTracker::Overlap>& out);
    void CollectSensorOverlaps(std::vector<ContactTracker::Overlap>& out);
    void CheckAgainstSensors();

    ContactTracker tracker_;
    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;      // after the callbacks it points at, so it goes first
    std::vector<Rigidbody2D*> bodies_;    // in the order they entered; null where one left
    std::vector<Collider2D*> colliders_;  // likewise
    bool holes_ = false;
    int stepDepth_ = 0;
    std::uint64_t nextSerial_ = 0;
    std::uint64_t stepCount_ = 0;
    struct Moved {
        Rigidbody2D* body;
        int depth;
    };
    std::vector<Moved> moved_;
    std::vector<ContactTracker::Overlap> overlaps_;
    // Shapes the step's storage is sized for.
    std::size_t reservedShapes_ = 0;
    std::unique_ptr<physics_internal::TriggerPass> triggerPass_;
    bool sensorCheckOn_ = false;
    bool ownFlightOn_ = true;
    struct Flyer {
        Rigidbody2D* body;
        Vec2 velocity;
        float angularVelocity;
    };
    std::vector<Flyer> flyers_;
    SensorCheck sensorCheck_;
    std::vector<ContactTracker::Overlap> sensorOverlaps_;
    // Storage reused from step to step by the body and overlap bookkeeping.
    std::vector<std::pair<Collider2D*, b2Fixture*>> kinematicNear_;
    ScratchBuffer<Collider2D*> colliderScratch_;
};

}  // namespace engine
