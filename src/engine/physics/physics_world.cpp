#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_pose.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/trigger_pass.h"

namespace engine {

using physics_internal::DEGREES_PER_RADIAN;
using physics_internal::Pose;
using physics_internal::RADIANS_PER_DEGREE;

namespace {

// Box2D misbehaves with degenerate shapes; a shape this small still touches nothing in practice.
constexpr float MIN_EXTENT = 0.001f;
// Overlaps and contacts a shape holds at once in a crowded battle, with room to spare.
constexpr std::size_t OVERLAPS_PER_SHAPE = 2;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Whether a step of dt at the body's speed goes further than its thinnest solid shape's radius (half the
// smaller side of a box): from there a discrete step can carry it through a body it meets head-on.
bool OutrunsItsRadius(const b2Body& body, float dt) {
    float radius = -1.0f;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2Shape& shape = *f->GetShape();
        float r = 0.0f;
        if (shape.GetType() == b2Shape::e_circle) {
            r = shape.m_radius;
        } else if (shape.GetType() == b2Shape::e_polygon) {
            b2Transform local;
            local.SetIdentity();
            b2AABB box;
            shape.ComputeAABB(&box, local, 0);
            const b2Vec2 half = box.GetExtents();
            r = std::min(half.x, half.y);
        }
        radius = radius < 0.0f ? r : std::min(radius, r);
    }
    if (radius < 0.0f) return false;  // no solid shape, nothing to pass through
    const b2Vec2 step = dt * body.GetLinearVelocity();
    return step.LengthSquared() > radius * radius;
}

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

Collider2D* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

Vec2 SizeOf(const Collider2D& c) {
    if (c.Shape() == ColliderShape::Circle) return {static_cast<const CircleCollider2D&>(c).Radius, 0.0f};
    return static_cast<const BoxCollider2D&>(c).Size;
}

int Depth(const GameObject& o) {
    int depth = 0;
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace

// Box2D's hooks. They run inside its step, where nothing may change the world: they only filter and record.
struct PhysicsWorld::Callbacks : b2ContactListener, b2ContactFilter {
    explicit Callbacks(PhysicsWorld& world) : world(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world.ShouldCollide(*a, *b); }
    void BeginContact(b2Contact* contact) override { world.RecordContact(*contact, true); }
    void EndContact(b2Contact* contact) override { world.RecordContact(*contact, false); }
    PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(Engine& /*engine*/)
    : callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2{0, 0})),
      triggerPass_(std::make_unique<physics_internal::TriggerPass>()) {
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    // Balls never rest, and a sleeping body would miss the shape updates of its spinning children.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return engine.Service<PhysicsWorld>();
}

std::size_t PhysicsWorld::TriggerOverlapCount() const {
    return tracker_.TriggerOverlapCount();
}

std::size_t PhysicsWorld::CollisionCount() const {
    return tracker_.CollisionCount();
}

// ---- Box2D hooks ----

bool PhysicsWorld::ShouldCollide(b2Fixture& a, b2Fixture& b) const {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    const LayerRelation relation = LayerRelationOf(ca->layer_, cb->layer_);
    // Triggers are the trigger pass's; Box2D holds and pairs them only for the check against its sensors.
    if (ca->trigger_ || cb->trigger_) return sensorCheckOn_ && relation != LayerRelation::Ignore;
    return relation == LayerRelation::Collide;
}

void PhysicsWorld::RecordContact(b2Contact& contact, bool begin) {
    // Sensor contacts are read from Box2D's contact list after the step, with the pairs it cannot make.
    if (contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor()) return;
    Collider2D* a = ColliderOf(*contact.GetFixtureA());
    Collider2D* b = ColliderOf(*contact.GetFixtureB());
    if (!a || !b) return;
    ContactPoint point;
    if (begin) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        const int count = contact.GetManifold()->pointCount;
        b2Vec2 p = manifold.points[0];
        if (count > 1) p = 0.5f * (manifold.points[0] + manifold.points[1]);
        point.Normal = FromB2(manifold.normal);
        point.Point = FromB2(p);
        const b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        const b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        point.RelativeVelocity = FromB2(vb - va);
    }
    tracker_.RecordCollision(begin, *a, *b, point);
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    const Pose pose = physics_internal::WorldPose(rb.Object());
    b2BodyDef def;
    def.type = ToB2(rb.type_);
    def.position = ToB2(pose.Position);
    def.angle = pose.Rotation * RADIANS_PER_DEGREE;
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.linearDamping = rb.linearDamping_ = rb.LinearDamping;
    def.angularDamping = rb.angularDamping_ = rb.AngularDamping;
    def.fixedRotation = rb.fixedRotation_ = rb.FixedRotation;
    def.bullet = rb.bullet_ = rb.Bullet;
    if (rb.type_ != BodyType::Static) {
        def.linearVelocity = ToB2(rb.pendingVelocity_);
        def.angularVelocity = rb.pendingAngularVelocity_;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.mass_ = rb.Mass;
    rb.autoMass_ = rb.UseAutoMass;
    rb.objectPosition_ = pose.Position;
    rb.objectRotation_ = pose.Rotation;
    rb.index_ = bodies_.size();
    bodies_.push_back(&rb);
    // Shapes waiting for this body, or that were static or on an outer body until it was added, join it.
    // Listed first: moving a shape onto the body changes Box2D's fixtures, not the tree being walked,
    // but the list must not depend on that.
    auto shapes = colliderScratch_.Borrow();
    rb.Object().ForEachComponentInChildren<Collider2D>([&](Collider2D* c) { shapes->push_back(c); }, true);
    for (Collider2D* c : *shapes) {
        if (!c->registered_ || c->IsDestroyed()) continue;
        if (c->rigidbody_ == &rb && (c->fixture_ || c->triggerBody_)) continue;
        if (c->Object().GetComponentInParent<Rigidbody2D>() != &rb) continue;
        Detach(*c);
        Attach(*c);
    }
    ApplyMass(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    {
        // Handed back before the reports go out: their handlers often remove other bodies.
        auto held = colliderScratch_.Borrow();
        std::vector<Collider2D*>& attached = *held;
        attached.assign(rb.colliders_.begin(), rb.colliders_.end());
        for (Collider2D* c : attached) {
            c->fixture_ = nullptr;  // the body takes its fixtures with it
            DropTriggerShape(*c);
        }
        world_->DestroyBody(rb.body_);
        rb.body_ = nullptr;
        bodies_[rb.index_] = nullptr;
        holes_ = true;
        rb.pendingVelocity_ = {};
        rb.pendingAngularVelocity_ = 0.0f;
        rb.hasMoveTarget_ = rb.hasRotateTarget_ = rb.restoreVelocity_ = false;
        for (Collider2D* c : attached) tracker_.Forget(*c);
    }
    tracker_.Flush();
}

void PhysicsWorld::ForgetBody(Rigidbody2D& rb) {
    RemoveBody(rb);
    // Shapes that outlive their body become static, or join a body further up.
    for (Collider2D* c : rb.colliders_) {
        c->rigidbody_ = nullptr;
        if (c->registered_ && !c->IsDestroyed()) c->resolvePending_ = true;
    }
    rb.colliders_.clear();
}

void PhysicsWorld::ChangeBodyType(Rigidbody2D& rb) {
    if (!rb.body_) {
        if (rb.type_ != BodyType::Dynamic) {
            rb.pendingVelocity_ = {};
            rb.pendingAngularVelocity_ = 0.0f;
        }
        return;
    }
    b2Body* body = rb.body_;
    body->SetType(ToB2(rb.type_));
    if (rb.type_ != BodyType::Dynamic) {
        body->SetLinearVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
    // Box2D drops the body's contacts; placing it has them found again before the next step judges
    // overlaps, so a trigger overlap does not seem to end and begin again.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    ApplyMass(rb);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* body = rb.body_;
    if (!body || rb.type_ != BodyType::Dynamic) return;
    body->ResetMassData();
    if (rb.UseAutoMass) return;
    const float mass = rb.Mass > 0.0f ? rb.Mass : 1.0f;
    bool shaped = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        shaped |= !f->IsSensor() && f->GetDensity() > 0.0f;
    b2MassData data;
    body->GetMassData(&data);
    if (shaped && data.mass > 0.0f) {
        // Keep the shapes' centre and spread; scale the inertia about the centre with the mass.
        const float c2 = b2Dot(data.center, data.center);
        const float centreInertia = data.I - data.mass * c2;
        data.I = centreInertia * (mass / data.mass) + mass * c2;
        data.mass = mass;
    } else {
        data.mass = mass;
        data.center.SetZero();
        data.I = 0.0f;
    }
    body->SetMassData(&data);
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.serial_ = ++nextSerial_;
    c.index_ = colliders_.size();
    colliders_.push_back(&c);
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (!c.registered_) return;
    Detach(c);
    c.registered_ = false;
    c.resolvePending_ = false;
    colliders_[c.index_] = nullptr;
    holes_ = true;
    tracker_.Forget(c);
    tracker_.Flush();
}

void PhysicsWorld::RefreshFilter(Collider2D& c) {
    if (!c.IsSimulated() || c.Object().Layer() == c.layer_) return;
    c.layer_ = c.Object().Layer();
    if (c.fixture_) Refilter(*c.fixture_);
}

void PhysicsWorld::Refilter(b2Fixture& fixture) {
    fixture.Refilter();
    // Placing the body has Box2D pair the shape anew at the start of the next step, not after it.
    b2Body* body = fixture.GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

void PhysicsWorld::Attach(Collider2D& c) {
    Rigidbody2D* rb = c.Object().GetComponentInParent<Rigidbody2D>();
    c.resolvePending_ = false;
    c.parent_ = c.Object().Parent();
    c.rigidbody_ = rb;
    if (!rb) {
        CreateFixture(c, nullptr);
        return;
    }
    rb->colliders_.push_back(&c);
    if (!rb->body_) return;  // waits for its body to be enabled
    CreateFixture(c, rb);
    ApplyMass(*rb);
}

void PhysicsWorld::Detach(Collider2D& c) {
    if (c.fixture_) {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }
    DropTriggerShape(c);
    if (c.staticBody_) {
        world_->DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    }
    if (Rigidbody2D* rb = c.rigidbody_) {
        std::erase(rb->colliders_, &c);
        c.rigidbody_ = nullptr;
        ApplyMass(*rb);
    }
}

void PhysicsWorld::CreateFixture(Collider2D& c, Rigidbody2D* rb) {
    Pose frame;
    b2Body* body = nullptr;
    if (rb) {
        physics_internal::PoseInFrame(c.Object(), rb->Object(), frame);
        body = rb->body_;
    } else {
        const Pose world = physics_internal::WorldPose(c.Object());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(world.Position);
        def.angle = world.Rotation * RADIANS_PER_DEGREE;
        c.staticBody_ = world_->CreateBody(&def);
        c.staticPosition_ = world.Position;
        c.staticRotation_ = world.Rotation;
        frame.Scale = world.Scale;
        body = c.staticBody_;
    }
    c.layer_ = c.Object().Layer();
    c.trigger_ = c.IsTrigger;
    c.friction_ = c.Friction;
    c.bounciness_ = c.Bounciness;
    c.density_ = c.Density;
    c.offset_ = c.Offset;
    c.size_ = SizeOf(c);
    c.framePosition_ = frame.Position;
    c.frameRotation_ = frame.Rotation;
    c.frameScale_ = frame.Scale;

    if (c.trigger_) {
        // Triggers are the trigger pass's: Box2D's broad phase sees them only for the sensor check.
        c.triggerSlot_ = triggerPass_->AddShape();
        c.triggerBody_ = body;
        WriteShape(c, triggerPass_->ShapeOf(c.triggerSlot_, c.shape_ == ColliderShape::Box));
        if (!sensorCheckOn_) return;
    }
    b2CircleShape circle;
    b2PolygonShape box;
    b2Shape* shape = c.shape_ == ColliderShape::Circle ? static_cast<b2Shape*>(&circle) : &box;
    WriteShape(c, *shape);
    b2FixtureDef def;
    def.shape = shape;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.restitutionThreshold = RESTITUTION_THRESHOLD;
    def.density = c.trigger_ ? 0.0f : c.density_;  // triggers carry no mass
    def.isSensor = c.trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
}

void PhysicsWorld::DropTriggerShape(Collider2D& c) {
    if (c.triggerSlot_ < 0) return;
    triggerPass_->RemoveShape(c.triggerSlot_);
    c.triggerSlot_ = -1;
    c.triggerBody_ = nullptr;
}

void PhysicsWorld::WriteShape(const Collider2D& c, b2Shape& shape) {
    const Vec2 s = c.frameScale_;
    const Vec2 centre = c.framePosition_ + physics_internal::RotateDegrees(
                                               {c.offset_.x * s.x, c.offset_.y * s.y}, c.frameRotation_);
    if (c.shape_ == ColliderShape::Circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p = ToB2(centre);
        circle.m_radius = std::max(MIN_EXTENT, c.size_.x * std::max(std::fabs(s.x), std::fabs(s.y)));
        return;
    }
    auto& box = static_cast<b2PolygonShape&>(shape);
    box.SetAsBox(std::max(MIN_EXTENT, std::fabs(c.size_.x * s.x) * 0.5f),
                 std::max(MIN_EXTENT, std::fabs(c.size_.y * s.y) * 0.5f), ToB2(centre),
                 c.frameRotation_ * RADIANS_PER_DEGREE);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    // Registration lists are only compacted when nobody is walking them.
    if (stepDepth_ == 0 && !tracker_.Delivering()) Compact();
    ++stepDepth_;
    if (colliders_.size() > reservedShapes_) ReserveStepStorage();
    RemoveDestroyed();
    SyncBodies(dt, true);
    SyncColliders();
    overlaps_.clear();
    triggerPass_->Find(colliders_, overlaps_);
    if (sensorCheckOn_) {
        sensorOverlaps_.clear();
        FindKinematicOverlaps(sensorOverlaps_);
    }
    HoldFlyers();
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    MoveFlyers(dt);
    ++stepCount_;
    PullBodies();
    const auto bySerials = [](const ContactTracker::Overlap& x, const ContactTracker::Overlap& y) {
        return x.a->serial_ != y.a->serial_ ? x.a->serial_ < y.a->serial_ : x.b->serial_ < y.b->serial_;
    };
    std::sort(overlaps_.begin(), overlaps_.end(), bySerials);
    if (sensorCheckOn_) {
        CollectSensorOverlaps(sensorOverlaps_);
        std::sort(sensorOverlaps_.begin(), sensorOverlaps_.end(), bySerials);
        CheckAgainstSensors();
    }
    tracker_.TakeRecordedCollisions();
    tracker_.UpdateTriggers(overlaps_);
    --stepDepth_;
    tracker_.Flush();
}

void PhysicsWorld::HoldFlyers() {
    flyers_.clear();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb || !rb->body_) continue;
        b2Body* body = rb->body_;
        const bool forced = rb->forced_;
        rb->forced_ = false;  // Box2D clears every force at the end of its step
        // A force would be lost by the sleep; such a body is left to Box2D for this step.
        if (!ownFlightOn_ || forced || body->GetFixtureList() != nullptr ||
            body->GetType() == b2_staticBody || !body->IsEnabled() || !body->IsAwake())
            continue;
        flyers_.push_back({rb, FromB2(body->GetLinearVelocity()), body->GetAngularVelocity()});
        body->SetAwake(false);  // Box2D skips it; the sleep also clears its velocity, kept above
    }
}

void PhysicsWorld::MoveFlyers(float dt) {
    // The same float operations in the same order as Box2D's island solver, for a body that meets
    // nothing in a world without gravity and on which no force acts, so the flight is the same to the bit.
    const float h = dt;
    for (const Flyer& flyer : flyers_) {
        b2Body* body = flyer.body->body_;
        b2Vec2 v = ToB2(flyer.velocity);
        float w = flyer.angularVelocity;
        if (body->GetType() == b2_dynamicBody) {
            v *= 1.0f / (1.0f + h * body->GetLinearDamping());
            w *= 1.0f / (1.0f + h * body->GetAngularDamping());
        }
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            const float ratio = b2_maxTranslation / translation.Length();
            v *= ratio;
        }
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) {
            const float ratio = b2_maxRotation / b2Abs(rotation);
            w *= ratio;
        }
        b2Vec2 c = body->GetWorldCenter();
        float a = body->GetAngle();
        c += h * v;
        a += h * w;
        body->SetAwake(true);
        body->SetTransform(c - b2Mul(b2Rot(a), body->GetLocalCenter()), a);
        body->SetLinearVelocity(v);
        body->SetAngularVelocity(w);
    }
}

void PhysicsWorld::ReserveStepStorage() {
    // Sized ahead, by the shapes in the world, so the lists of a battle whose crowd only moves about never
    // grow mid-fight; they grow again only when the world holds twice the shapes.
    reservedShapes_ = 2 * colliders_.size();
    overlaps_.reserve(OVERLAPS_PER_SHAPE * reservedShapes_);
    moved_.reserve(reservedShapes_);
    flyers_.reserve(reservedShapes_);
    triggerPass_->Reserve(reservedShapes_);
    tracker_.Reserve(reservedShapes_, OVERLAPS_PER_SHAPE * reservedShapes_);
}

void PhysicsWorld::SyncTransforms() {
    ++stepDepth_;
    RemoveDestroyed();
    SyncBodies(0.0f, false);
    SyncColliders();
    --stepDepth_;
}

void PhysicsWorld::Compact() {
    if (!holes_) return;
    std::erase(bodies_, nullptr);
    std::erase(colliders_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = i;
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index_ = i;
    holes_ = false;
}

void PhysicsWorld::RemoveDestroyed() {
    // Destroyed objects stay until the end of the frame, but must not touch anything in the steps between.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (Rigidbody2D* rb = bodies_[i]; rb && rb->IsDestroyed()) RemoveBody(*rb);
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (Collider2D* c = colliders_[i]; c && c->IsDestroyed()) RemoveCollider(*c);
    }
}

void PhysicsWorld::SyncBodies(float dt, bool applyMoves) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        if (!rb || !rb->body_) continue;
        b2Body* body = rb->body_;
        if (rb->LinearDamping != rb->linearDamping_)
            body->SetLinearDamping(rb->linearDamping_ = rb->LinearDamping);
        if (rb->AngularDamping != rb->angularDamping_) {
            body->SetAngularDamping(rb->angularDamping_ = rb->AngularDamping);
        }
        if (rb->FixedRotation != rb->fixedRotation_) {
            body->SetFixedRotation(rb->fixedRotation_ = rb->FixedRotation);
            rb->massDirty_ = true;
        }
        if (rb->Mass != rb->mass_ || rb->UseAutoMass != rb->autoMass_) {
            rb->mass_ = rb->Mass;
            rb->autoMass_ = rb->UseAutoMass;
            rb->massDirty_ = true;
        }
        if (rb->massDirty_) ApplyMass(*rb);

        // Game code moved the object: the body goes there (only the half that changed, so a body's exact
        // angle survives a move of its position).
        const Pose pose = physics_internal::WorldPose(rb->Object());
        const bool moved = pose.Position != rb->objectPosition_;
        const bool turned = pose.Rotation != rb->objectRotation_;
        if (moved || turned) {
            body->SetTransform(moved ? ToB2(pose.Position) : body->GetPosition(),
                               turned ? pose.Rotation * RADIANS_PER_DEGREE : body->GetAngle());
            rb->objectPosition_ = pose.Position;
            rb->objectRotation_ = pose.Rotation;
        }
        if (applyMoves && (rb->hasMoveTarget_ || rb->hasRotateTarget_)) {
            if (rb->type_ == BodyType::Kinematic) {
                // Reached by velocity so the sweep pushes what lies in the way; the velocity returns after.
                rb->savedVelocity_ = FromB2(body->GetLinearVelocity());
                rb->savedAngularVelocity_ = body->GetAngularVelocity();
                rb->restoreVelocity_ = true;
                if (rb->hasMoveTarget_)
                    body->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(body->GetPosition())) / dt));
                if (rb->hasRotateTarget_) {
                    body->SetAngularVelocity((rb->rotateTarget_ * RADIANS_PER_DEGREE - body->GetAngle()) /
                                             dt);
                }
            } else {
                body->SetTransform(
                    rb->hasMoveTarget_ ? ToB2(rb->moveTarget_) : body->GetPosition(),
                    rb->hasRotateTarget_ ? rb->rotateTarget_ * RADIANS_PER_DEGREE : body->GetAngle());
            }
            rb->hasMoveTarget_ = rb->hasRotateTarget_ = false;
        }
        // Box2D's continuous collision against moving bodies costs a time-of-impact pass per contact: a
        // body asking for it gets it on the steps that could carry it further than its own radius.
        if (dt > 0.0f) {
            const bool bullet = rb->Bullet && OutrunsItsRadius(*body, dt);
            if (bullet != rb->bullet_) body->SetBullet(rb->bullet_ = bullet);
        }
        rb->stepX_ = body->GetPosition().x;
        rb->stepY_ = body->GetPosition().y;
        rb->stepAngle_ = body->GetAngle();
    }
}

void PhysicsWorld::SyncColliders() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (Collider2D* c = colliders_[i]) SyncCollider(*c);
    }
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    if (c.resolvePending_ || c.Object().Parent() != c.parent_ ||
        (c.IsSimulated() && c.IsTrigger != c.trigger_)) {
        Detach(c);
        Attach(c);
        return;
    }
    Rigidbody2D* rb = c.rigidbody_;
    Pose frame;
    if (rb) {
        if (!rb->body_) return;
        if (!physics_internal::PoseInFrame(c.Object(), rb->Object(), frame)) {  // moved to another branch
            Detach(c);
            Attach(c);
            return;
        }
    } else {
        if (!c.staticBody_) return;
        const Pose world = physics_internal::WorldPose(c.Object());
        if (world.Position != c.staticPosition_ || world.Rotation != c.staticRotation_) {
            c.staticBody_->SetTransform(ToB2(world.Position), world.Rotation * RADIANS_PER_DEGREE);
            c.staticPosition_ = world.Position;
            c.staticRotation_ = world.Rotation;
        }
        frame.Scale = world.Scale;
    }
    if (c.triggerBody_) {
        // Only the shape and its layer; Box2D holds it only as a sensor of the check.
        const bool relayered = c.Object().Layer() != c.layer_;
        c.layer_ = c.Object().Layer();
        if (relayered && c.fixture_) Refilter(*c.fixture_);
        const Vec2 size = SizeOf(c);
        if (frame.Position != c.framePosition_ || frame.Rotation != c.frameRotation_ ||
            frame.Scale != c.frameScale_ || c.Offset != c.offset_ || size != c.size_) {
            c.framePosition_ = frame.Position;
            c.frameRotation_ = frame.Rotation;
            c.frameScale_ = frame.Scale;
            c.offset_ = c.Offset;
            c.size_ = size;
            WriteShape(c, triggerPass_->ShapeOf(c.triggerSlot_, c.shape_ == ColliderShape::Box));
            if (b2Fixture* sensor = c.fixture_) {
                WriteShape(c, *sensor->GetShape());
                sensor->GetBody()->SetTransform(sensor->GetBody()->GetPosition(),
                                                sensor->GetBody()->GetAngle());
            }
        }
        return;
    }
    b2Fixture* fixture = c.fixture_;
    if (!fixture) return;
    b2Body* body = fixture->GetBody();
    if (c.Object().Layer() != c.layer_) {
        c.layer_ = c.Object().Layer();
        Refilter(*fixture);
    }
    if (c.Friction != c.friction_ || c.Bounciness != c.bounciness_) {
        fixture->SetFriction(c.friction_ = c.Friction);
        fixture->SetRestitution(c.bounciness_ = c.Bounciness);
        // Box2D mixes a contact's material once; contacts already open would keep the old one.
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            if (e->contact->GetFixtureA() == fixture || e->contact->GetFixtureB() == fixture) {
                e->contact->ResetFriction();
                e->contact->ResetRestitution();
            }
        }
    }
    bool massChanged = false;
    if (c.Density != c.density_) {
        c.density_ = c.Density;
        if (!c.trigger_) {
            fixture->SetDensity(c.density_);
            massChanged = true;
        }
    }
    const Vec2 size = SizeOf(c);
    if (frame.Position != c.framePosition_ || frame.Rotation != c.frameRotation_ ||
        frame.Scale != c.frameScale_ || c.Offset != c.offset_ || size != c.size_) {
        c.framePosition_ = frame.Position;
        c.frameRotation_ = frame.Rotation;
        c.frameScale_ = frame.Scale;
        c.offset_ = c.Offset;
        c.size_ = size;
        WriteShape(c, *fixture->GetShape());
        massChanged |= !c.trigger_;
        // The broad phase learns of a changed shape only when its body is placed; it must know before the
        // step pairs shapes up.
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
    if (massChanged && rb) ApplyMass(*rb);
}

void PhysicsWorld::PullBodies() {
    moved_.clear();
    bool sameDepth = true;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb || !rb->body_) continue;
        b2Body* body = rb->body_;
        if (rb->restoreVelocity_) {
            body->SetLinearVelocity(ToB2(rb->savedVelocity_));
            body->SetAngularVelocity(rb->savedAngularVelocity_);
            rb->restoreVelocity_ = false;
        }
        const b2Vec2& p = body->GetPosition();
        if (p.x == rb->stepX_ && p.y == rb->stepY_ && body->GetAngle() == rb->stepAngle_) continue;
        moved_.push_back({rb, Depth(rb->Object())});
        sameDepth &= moved_.back().depth == moved_.front().depth;
    }
    // Parents before children, so a child body is placed against its parent's new pose.
    if (!sameDepth) {
        std::stable_sort(moved_.begin(), moved_.end(),
                         [](const Moved& a, const Moved& b) { return a.depth < b.depth; });
    }
    for (const Moved& m : moved_) {
        Rigidbody2D& rb = *m.body;
        const b2Body& body = *rb.body_;
        GameObject& object = rb.Object();
        if (body.GetPosition().x != rb.stepX_ || body.GetPosition().y != rb.stepY_) {
            physics_internal::SetWorldPosition(object, FromB2(body.GetPosition()));
        }
        if (body.GetAngle() != rb.stepAngle_) {
            physics_internal::SetWorldRotation(object, body.GetAngle() * DEGREES_PER_RADIAN);
        }
        const Pose now = physics_internal::WorldPose(object);
        rb.objectPosition_ = now.Position;
        rb.objectRotation_ = now.Rotation;
    }
}

// ---- the check against Box2D's sensor contacts (tests only) ----

void PhysicsWorld::SetSensorCheck(bool on) {
    if (on == sensorCheckOn_) return;
    sensorCheckOn_ = on;
    sensorCheck_ = {};
    // Triggers become Box2D sensors for the check, and leave its broad phase after it.
    for (Collider2D* c : colliders_) {
        if (c && c->IsSimulated() && c->trigger_) {
            Detach(*c);
            Attach(*c);
        }
    }
}

void PhysicsWorld::CheckAgainstSensors() {
    ++sensorCheck_.Steps;
    sensorCheck_.Overlaps += sensorOverlaps_.size();
    const auto key = [](const ContactTracker::Overlap& o) { return std::pair(o.a->serial_, o.b->serial_); };
    bool same = overlaps_.size() == sensorOverlaps_.size();
    for (std::size_t i = 0; same && i < overlaps_.size(); ++i)
        same = key(overlaps_[i]) == key(sensorOverlaps_[i]);
    if (same) return;
    if (++sensorCheck_.MismatchedSteps > 1) return;
    std::string& text = sensorCheck_.FirstMismatch;
    text = fmt::format("step {}:", stepCount_);
    const auto describe = [&](const char* side, const std::vector<ContactTracker::Overlap>& mine,
                              const std::vector<ContactTracker::Overlap>& theirs) {
        int listed = 0;
        for (const ContactTracker::Overlap& o : mine) {
            const bool shared =
                std::any_of(theirs.begin(), theirs.end(),
                            [&](const ContactTracker::Overlap& t) { return key(t) == key(o); });
            if (shared) continue;
            if (++listed > 8) break;  // enough to tell what went wrong
            text += fmt::format(" only {} {}#{}-{}#{};", side, o.a->Object().Name(), o.a->serial_,
                                o.b->Object().Name(), o.b->serial_);
        }
    };
    describe("pass", overlaps_, sensorOverlaps_);
    describe("box2d", sensorOverlaps_, overlaps_);
}

void PhysicsWorld::FindKinematicOverlaps(std::vector<ContactTracker::Overlap>& out) {
    // Box2D never pairs two bodies of which neither is dynamic: each trigger on a kinematic or static body
    // asks the broad phase for such shapes near it. A pair of two triggers is left to the one that entered
    // first. Run before Box2D's step, so these pairs are judged at the same poses as Box2D's own.
    struct Finder : b2QueryCallback {
        explicit Finder(std::vector<std::pair<Collider2D*, b2Fixture*>>& found) : found(found) {}
        Collider2D* self = nullptr;
        std::vector<std::pair<Collider2D*, b2Fixture*>>& found;
        bool ReportFixture(b2Fixture* other) override {
            if (other->GetBody() == self->fixture_->GetBody() ||
                other->GetBody()->GetType() == b2_dynamicBody) {
                return true;
            }
            Collider2D* o = ColliderOf(*other);
            if (!o || o->IsDestroyed() || (o->trigger_ && o->serial_ < self->serial_)) return true;
            if (LayerRelationOf(self->layer_, o->layer_) == LayerRelation::Ignore) return true;
            found.emplace_back(o, other);
            return true;
        }
    } finder(kinematicNear_);
    for (Collider2D* c : colliders_) {
        if (!c || !c->trigger_ || !c->fixture_ || c->IsDestroyed()) continue;
        b2Body* body = c->fixture_->GetBody();
        if (body->GetType() == b2_dynamicBody) continue;
        const b2Transform& xf = body->GetTransform();
        b2AABB box;
        c->fixture_->GetShape()->ComputeAABB(&box, xf, 0);
        finder.self = c;
        finder.found.clear();
        world_->QueryAABB(&finder, box);
        for (auto [o, fixture] : finder.found) {
            if (b2TestOverlap(c->fixture_->GetShape(), 0, fixture->GetShape(), 0, xf,
                              fixture->GetBody()->GetTransform())) {
                out.push_back(c->serial_ < o->serial_ ? ContactTracker::Overlap{c, o}
                                                      : ContactTracker::Overlap{o, c});
            }
        }
    }
}

void PhysicsWorld::CollectSensorOverlaps(std::vector<ContactTracker::Overlap>& out) {
    // Pairs with a dynamic body are Box2D's sensor contacts, judged at the start of its step.
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        Collider2D* a = ColliderOf(*fa);
        Collider2D* b = ColliderOf(*fb);
        if (!a || !b || a->IsDestroyed() || b->IsDestroyed()) continue;
        out.push_back(a->serial_ < b->serial_ ? ContactTracker::Overlap{a, b}
                                              : ContactTracker::Overlap{b, a});
    }
}

}  // namespace engine
