// Bodies in the physics world: how impulses, forces and velocities move them, how the walls keep fast balls
// in, body type switches, the transform following the body and the other way round, and replay.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Engine;
using engine::GameObject;
using engine::PhysicsLayer;
using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::Vec2;

// Drives a physics world in fixed 0.02 s steps and checks where bodies and their objects end up.
// The fixture tests build balls, and walls where they need them, then set velocities, forces or
// fields, step the world and read the result back from the body, the object's transform or both.
// Stepping the world and stepping the engine are separate: the first moves bodies, the second
// completes a queued Destroy. The replay test at the end leaves the fixture aside and runs a whole
// battle twice, each time in a fresh engine.
constexpr float DT = 0.02f;

class PhysicsBodies : public ::testing::Test {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(DT);
    }
    // Friction 0 and bounciness 1 keep contacts from taking speed, so tests can compare speeds
    // before and after a bounce. The default layer is HOME_UNITS, whose members pass through each
    // other: a test that wants two balls to meet must put one of them on another layer, such as
    // AWAY_UNITS.
    Rigidbody2D* Ball(Vec2 at, float radius = 0.25f, int layer = PhysicsLayer::HOME_UNITS,
                      BodyType type = BodyType::Dynamic, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject("ball", parent);
        o->SetLayer(layer);
        o->SetPosition(at);
        auto* rb = o->AddComponentWith<Rigidbody2D>([&](Rigidbody2D& r) { r.SetBodyType(type); });
        o->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& c) {
            c.Radius = radius;
            c.Friction = 0.0f;
            c.Bounciness = 1.0f;
        });
        return rb;
    }
    // The arena as the battle camera builds it: an area 8.5 high and wide, walls 3 thick around it.
    void Walls(float half = 4.25f, float thickness = 3.0f) {
        // The inner faces lie at `half` and the centres half a thickness further out: 4.25 + 1.5 =
        // 5.75 by default. The span of 8.5 + 6 = 14.5 reaches across the neighbouring pieces, so
        // the corners are closed too.
        const float mid = half + thickness / 2;
        const float span = 2 * half + 2 * thickness;
        struct Piece {
            Vec2 at, size;
        };
        const Piece pieces[] = {{{0, mid}, {span, thickness}},
                                {{0, -mid}, {span, thickness}},
                                {{mid, 0}, {thickness, span}},
                                {{-mid, 0}, {thickness, span}}};
        for (const Piece& piece : pieces) {
            GameObject* w = engine.CreateObject("wall");
            w->SetLayer(PhysicsLayer::WALLS);
            w->SetPosition(piece.at);
            w->AddComponentWith<BoxCollider2D>([&](BoxCollider2D& b) {
                b.Size = piece.size;
                b.Friction = 0.0f;
                b.Bounciness = 1.0f;
            });
        }
    }

    // Must stay above `world`: members are initialised in declaration order, and the reference is
    // obtained from this engine.
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
};

TEST_F(PhysicsBodies, VelocityImpulseAndForceMoveTheBodyAndItsObject) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->Mass = 2.0f;
    // Damping would slow the turn, and 50 steps at 90 degrees per second would then end short of
    // 90 degrees.
    rb->AngularDamping = 0.0f;
    rb->SetVelocity({3, 0});
    rb->SetAngularVelocity(90.0f);
    Steps(50);  // one second
    EXPECT_NEAR(rb->Object().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->Object().Rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity(), 90.0f, 1e-3f);

    // An impulse changes the velocity by impulse / mass at once, whatever the shape's size.
    rb->SetVelocity({0, 0});
    rb->AddImpulse({4, 2});
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-5f);

    // A force acts for one step only; pushed every step it accelerates steadily (a = F / m).
    rb->SetVelocity({0, 0});
    rb->AddForce({10, 0});
    Steps(3);
    // Only the first of the three steps is pushed: 10 / 2 * 0.02 = 0.1 m/s. The loop below pushes
    // all 50 steps and reaches 50 * 0.1 = 5 m/s.
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 2.0f * DT, 1e-5f);
    rb->SetVelocity({0, 0});
    for (int i = 0; i < 50; ++i) {
        rb->AddForce({10, 0});
        world.Step(DT);
    }
    EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsBodies, MassIsTheBodysOwnUnlessTakenFromDensity) {
    Rigidbody2D* fixed = Ball({0, 0}, 0.5f);
    fixed->Mass = 3.0f;
    Rigidbody2D* dense = Ball({5, 0}, 0.5f);
    // The mass now comes from density times area, 2 * pi * 0.25 = about 1.57, while the other
    // ball, of the same shape, keeps the 3 it was given.
    dense->UseAutoMass = true;
    dense->Object().GetComponent<CircleCollider2D>()->Density = 2.0f;
    world.Step(DT);  // field changes apply before the step
    EXPECT_NEAR(fixed->ActualMass(), 3.0f, 1e-5f);
    EXPECT_NEAR(dense->ActualMass(), 2.0f * 3.14159265f * 0.25f, 1e-4f);
}

TEST_F(PhysicsBodies, ABulletIsContinuousOnlyOnStepsThatCarryItFurtherThanItsRadius) {
    // Reads the flag from the Box2D body itself, since rb->Bullet is only the request. The body is
    // found by its user data, which has to hold the address of its Rigidbody2D.
    const auto isNativeBullet = [&](const Rigidbody2D* rb) {
        for (b2Body* b = world.Native().GetBodyList(); b; b = b->GetNext())
            if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(rb)) return b->IsBullet();
        ADD_FAILURE() << "no body";
        return false;
    };
    // A step of 0.02 s against a radius of 0.2 m: the line is at 10 m/s.
    struct Case {
        bool bullet;
        float speed;
        bool continuous;
    } cases[] = {{true, 3.0f, false},
                 {true, 9.5f, false},
                 {true, 10.5f, true},
                 {true, 18.0f, true},
                 {false, 18.0f, false}};
    // Travel per step decides: 9.5 * 0.02 = 0.19 m stays under the radius of 0.2, and 10.5 * 0.02
    // = 0.21 m exceeds it. The last case covers 0.36 m a step without the bullet mark, so speed
    // alone must not make a body continuous.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Rigidbody2D* rb = Ball({0, 0}, 0.2f);
        rb->Bullet = c.bullet;
        rb->SetVelocity({0.0f, c.speed});
        world.Step(DT);
        EXPECT_EQ(isNativeBullet(rb), c.continuous);
        // Slowed down, it is a plain body again.
        rb->SetVelocity({0.0f, 1.0f});
        world.Step(DT);
        EXPECT_FALSE(isNativeBullet(rb));
        engine.Destroy(&rb->Object());
        // Completes the queued Destroy, so the next case starts at the origin without the previous
        // ball.
        engine.Step();
    }
}

TEST_F(PhysicsBodies, FastBulletsMeetingHeadOnBounceInsteadOfPassingThrough) {
    // 0.6 m a step each against radii of 0.1: without continuous collision they would cross unseen.
    Rigidbody2D* left = Ball({-2.0f, 0.0f}, 0.1f, PhysicsLayer::HOME_UNITS);
    // On the other side's layer, because two home units would ignore each other. After three steps
    // the balls stand at -0.2 and 0.2; a fourth step without a collision would put them at 0.4 and
    // -0.4, already swapped.
    Rigidbody2D* right = Ball({2.0f, 0.0f}, 0.1f, PhysicsLayer::AWAY_UNITS);
    for (Rigidbody2D* rb : {left, right}) rb->Bullet = true;
    left->SetVelocity({30.0f, 0.0f});
    right->SetVelocity({-30.0f, 0.0f});
    Steps(10);
    EXPECT_LT(left->Object().Position().x, right->Object().Position().x);
    EXPECT_LT(left->Velocity().x, 0.0f);
    EXPECT_GT(right->Velocity().x, 0.0f);
}

TEST_F(PhysicsBodies, FastBulletsBounceOffTheWallsAndStayInside) {
    Walls();
    for (float speed : {5.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(speed);
        std::vector<Rigidbody2D*> balls;
        // Six columns by four rows, with directions spread by 0.61 rad. All the balls are home
        // units and ignore each other, so the walls alone change their course. At the top speed of
        // 90 a ball covers 1.8 m per step.
        for (int i = 0; i < 24; ++i) {
            const float angle = 0.7f + i * 0.61f;
            Rigidbody2D* rb = Ball({-3.0f + (i % 6) * 1.2f, -3.0f + (i / 6) * 1.5f}, 0.3f);
            rb->Bullet = true;
            rb->SetVelocity(Vec2{std::cos(angle), std::sin(angle)} * speed);
            balls.push_back(rb);
        }
        for (int step = 0; step < 1500; ++step) {
            world.Step(DT);
            for (Rigidbody2D* rb : balls) {
                const Vec2 p = rb->Object().Position();
                // A centre can come no nearer to a wall face than the radius: 4.25 - 0.3 = 3.95,
                // plus 0.02 of slack for the solver. ASSERT stops at the first escape instead of
                // reporting it for every later step.
                ASSERT_LE(std::fabs(p.x), 4.25f - 0.3f + 0.02f) << "step " << step;
                ASSERT_LE(std::fabs(p.y), 4.25f - 0.3f + 0.02f) << "step " << step;
            }
        }
        // Elastic, frictionless walls keep the speed.
        for (Rigidbody2D* rb : balls) EXPECT_NEAR(rb->Velocity().Length(), speed, speed * 0.02f);
        // Freed at once, so the next speed begins with an empty arena without needing an engine
        // step.
        for (Rigidbody2D* rb : balls) engine.DestroyImmediate(&rb->Object());
    }
}

TEST_F(PhysicsBodies, BallBouncesBackOffAWall) {
    Walls();
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({4, 0});
    Steps(75);  // reaches the right wall at x = 4 within one second
    // 75 steps are 1.5 s, so the ball is half a second into its way back when it is checked.
    EXPECT_NEAR(rb->Velocity().x, -4.0f, 0.05f);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodies, GoingKinematicStopsTheBodyAndLetsOnlyItsVelocityMoveIt) {
    Walls();
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({3, 0});
    Steps(10);
    const Vec2 at = rb->Position();
    rb->SetBodyType(BodyType::Kinematic);
    // The switch itself clears the velocity, before any step, and leaves the position alone. The
    // impulse that follows must then have no effect on the kinematic body.
    EXPECT_EQ(rb->Velocity(), Vec2(0, 0));
    EXPECT_EQ(rb->Position(), at);
    rb->AddImpulse({5, 5});
    Steps(5);
    EXPECT_EQ(rb->Position(), at);

    // Given a velocity it keeps it: it pushes a dynamic ball aside and sails through the wall.
    Rigidbody2D* inTheWay = Ball({at.x + 1.0f, at.y}, 0.25f, PhysicsLayer::AWAY_UNITS);
    rb->SetVelocity({5, 0});
    Steps(15);
    // More than the pusher's own 5, because the ball also bounces off it. The check comes after 15
    // steps, before the ball has had time to reach the right wall and turn round.
    EXPECT_GT(inTheWay->Velocity().x, 5.0f);
    Steps(100);
    EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-5f);
    // Beyond the outer face of the wall at 7.25: from about 0.6 the body covers 115 steps * 0.1 m
    // = 11.5 m.
    EXPECT_GT(rb->Position().x, 4.25f + 3.0f);

    rb->SetBodyType(BodyType::Dynamic);
    rb->SetVelocity({0, 0});
    rb->AddImpulse({2, 0});
    EXPECT_NEAR(rb->Velocity().x, 2.0f / rb->Mass, 1e-5f);
}

TEST_F(PhysicsBodies, KinematicMovePositionArrivesInOneStepAndKeepsItsVelocity) {
    Rigidbody2D* rb = Ball({0, 0}, 0.25f, PhysicsLayer::HOME_UNITS, BodyType::Kinematic);
    rb->SetVelocity({1, 0});
    // The move replaces the velocity's travel for this step: x must stay at 0, where the velocity
    // alone would have brought it to 0.02. Afterwards the velocity is still there, unchanged by
    // the move.
    rb->MovePosition({0, 1});
    rb->MoveRotation(45.0f);
    world.Step(DT);
    EXPECT_NEAR(rb->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->Object().Rotation(), 45.0f, 1e-3f);
    EXPECT_EQ(rb->Velocity(), Vec2(1, 0));
}

TEST_F(PhysicsBodies, TransformMovedByGameCodeIsPushedToTheBody) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetVelocity({1, 0});
    world.Step(DT);
    rb->Object().SetPosition({-2, 3});
    rb->Object().SetRotation(30.0f);
    world.Step(DT);
    // The new transform is taken over before the step and the kept velocity then acts from there:
    // -2 + 1 * 0.02 = -1.98.
    EXPECT_NEAR(rb->Position().x, -2.0f + DT, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->Rotation(), 30.0f, 1e-4f);
    EXPECT_EQ(rb->Velocity(), Vec2(1, 0));  // a teleport keeps the motion
}

TEST_F(PhysicsBodies, BodyUnderATurnedScaledParentMovesInWorldSpace) {
    GameObject* field = engine.CreateObject("field");
    field->SetPosition({1, 1});
    field->SetRotation(90.0f);
    field->SetLocalScale(2.0f);
    GameObject* child = engine.CreateObject("unit", field);
    // Scale first, then turn, then shift: (1, 0) becomes (2, 0), then (0, 2), then (1, 3).
    child->SetLocalPosition({1, 0});  // world (1, 3)
    auto* rb = child->AddComponent<Rigidbody2D>();
    child->AddComponent<CircleCollider2D>();
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 3.0f, 1e-5f);

    // The velocity is in world axes, so one second adds 1 to world x despite the parent's turn and
    // scale.
    rb->SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(child->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(child->Position().y, 3.0f, 1e-4f);
    // Moving the parent moves the body with it before the next step.
    rb->SetVelocity({0, 0});
    // Shifts the parent by (-1, -1), which takes the child from (2, 3) to (1, 2).
    field->SetPosition({0, 0});
    world.Step(DT);
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->Position().y, 2.0f, 1e-4f);
}

TEST_F(PhysicsBodies, KinematicChildBodyIsCarriedByItsMovingParent) {
    // A weapon made a kinematic body of its own, under a rolling unit.
    Rigidbody2D* unit = Ball({0, 0});
    GameObject* weapon = engine.CreateObject("weapon", &unit->Object());
    weapon->SetLocalPosition({0.5f, 0});
    auto* weaponBody =
        weapon->AddComponentWith<Rigidbody2D>([](Rigidbody2D& r) { r.SetBodyType(BodyType::Kinematic); });
    weapon->AddComponentWith<CircleCollider2D>([](CircleCollider2D& c) { c.IsTrigger = true; });
    unit->SetVelocity({2, 0});
    Steps(50);
    // One step behind: it is placed where the unit's move left it before the next step.
    EXPECT_NEAR(weaponBody->Position().x, unit->Position().x + 0.5f, 2.0f * DT + 1e-4f);
    EXPECT_NEAR(weapon->Position().x, unit->Object().Position().x + 0.5f, 1e-4f);
    EXPECT_NEAR(unit->Velocity().x, 2.0f, 1e-5f) << "its own trigger never pushes the unit";
}

TEST_F(PhysicsBodies, ScaledObjectScalesItsShape) {
    Rigidbody2D* big = Ball({0, 0}, 0.5f, PhysicsLayer::HOME_UNITS, BodyType::Kinematic);
    big->Object().SetLocalScale(2.0f);
    auto* shape = big->Object().GetComponent<CircleCollider2D>();
    // The scale reaches the shape at a step. The radius becomes 0.5 * 2 = 1, which covers the
    // point at 0.95; back at scale 1 it no longer does.
    world.Step(DT);
    EXPECT_TRUE(shape->OverlapPoint({0.95f, 0}));
    big->Object().SetLocalScale(1.0f);
    world.Step(DT);
    EXPECT_FALSE(shape->OverlapPoint({0.95f, 0}));
}

// A small battle: two sides bouncing off each other and the walls.
std::vector<Vec2> RunBattle(int steps) {
    // Engine and world are local, so nothing from the first run can leak into the second and make
    // the replay differ.
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    std::vector<Rigidbody2D*> balls;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = engine.CreateObject("unit");
        o->SetLayer(i % 2 ? PhysicsLayer::HOME_UNITS : PhysicsLayer::AWAY_UNITS);
        // Eight columns 1 m apart and five rows 1.3 m apart. The largest radius is 0.4, so no two
        // balls overlap at the start, and alternating layers put opponents side by side.
        o->SetPosition({-3.5f + (i % 8), -3.0f + (i / 8) * 1.3f});
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& c) {
            c.Radius = 0.25f + 0.05f * (i % 4);
            c.Bounciness = 1.0f;
        });
        rb->SetVelocity(Vec2{std::cos(i * 1.3f), std::sin(i * 1.3f)} * 4.0f);
        balls.push_back(rb);
    }
    for (Vec2 at : {Vec2{0, 5.75f}, Vec2{0, -5.75f}}) {
        GameObject* w = engine.CreateObject("wall");
        w->SetPosition(at);
        w->AddComponentWith<BoxCollider2D>([](BoxCollider2D& b) { b.Size = {14.5f, 3}; });
    }
    for (Vec2 at : {Vec2{5.75f, 0}, Vec2{-5.75f, 0}}) {
        GameObject* w = engine.CreateObject("wall");
        w->SetPosition(at);
        w->AddComponentWith<BoxCollider2D>([](BoxCollider2D& b) { b.Size = {3, 14.5f}; });
    }
    for (int i = 0; i < steps; ++i) world.Step(DT);
    std::vector<Vec2> out;
    for (Rigidbody2D* rb : balls) out.push_back(rb->Object().Position());
    return out;
}

TEST(PhysicsReplay, SameSetUpGivesTheSamePositions) {
    const std::vector<Vec2> first = RunBattle(500);
    const std::vector<Vec2> second = RunBattle(500);
    ASSERT_EQ(first.size(), second.size());
    // Compared for equality without a tolerance: after 500 steps full of collisions, even a tiny
    // difference in order or rounding would have grown.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "ball " << i;
}

}  // namespace
