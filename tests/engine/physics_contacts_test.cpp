// Contact reports: the layer matrix as the world applies it, trigger enter/exit for every pair of body
// kinds the units need, and what handlers may do while reports are being delivered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object_pool.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_handlers.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::Engine;
using engine::GameObject;
using engine::LayerRelation;
using engine::PhysicsLayer;
using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::Vec2;

// Records contact reports as lines of text and compares them with the expected sequence. Recorder
// components write to a log that belongs to the test, so the log shows who heard what and in which
// order, across all objects. The fixture's Make builds a unit of a given kind, the tests step the
// world, and Of picks out the lines of one listener. Table-driven suites cover layer pairs, body
// kinds, touching distances and ways of leaving the world. Other tests hook into the enter report
// to destroy, free, spawn or move objects to another layer while reports are still being
// delivered.
constexpr float DT = 0.02f;

// Climbs to the topmost parent, so that a touch by a child shape such as "target.blade" is logged
// under the unit's name, "target". Expected lines can then stay the same whether the shape sits on
// the root or on a child.
std::string RootName(const Collider2D& c) {
    const GameObject* o = &c.Object();
    while (o->Parent()) o = o->Parent();
    return o->Name();
}

// Writes every report it hears as "<self> enter <other>", "<self> exit <other>", "<self> hit <other>"
// (collision enter) or "<self> part <other>" (collision exit); may act on a trigger enter.
struct Recorder : engine::Component, engine::ITriggerHandler, engine::ICollisionHandler {
    // Must be set before the first report arrives, because the handlers use it without a check. It
    // points at the test's log and does not own it.
    std::vector<std::string>* log = nullptr;
    // Optional: an empty function is skipped.
    std::function<void(Collider2D&)> onEnter;
    // Copies, so a test can still look at the normal and velocity of a hit after the contact has
    // ended.
    std::vector<Collision2D> hits;

    void OnTriggerEnter2D(Collider2D& other) override {
        // Written before onEnter runs. The callback may destroy or free the other object, and its
        // name could not be read afterwards.
        log->push_back(Object().Name() + " enter " + RootName(other));
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        log->push_back(Object().Name() + " exit " + RootName(other));
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        log->push_back(Object().Name() + " hit " + RootName(*c.Collider));
        hits.push_back(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        log->push_back(Object().Name() + " part " + RootName(*c.Collider));
    }
};

using Log = std::vector<std::string>;

// A pair of layers whose solid shapes pass through each other while triggers report: what a home arrow and an
// away unit are. Reports among SEER shapes or among SEEN shapes never happen.
constexpr int SEER = PhysicsLayer::HOME_PROJECTILES;
constexpr int SEEN = PhysicsLayer::AWAY_UNITS;

// The shapes the units are made of.
enum class Kind {
    DynamicUnit,      // a rolling unit's body
    KinematicUnit,    // a unit whose body was made kinematic (the axe kind, a dead unit)
    StaticBrick,      // a shape without a body
    DynamicWeapon,    // a trigger child of a dynamic unit (a weapon spinner)
    KinematicWeapon,  // a trigger child of a kinematic unit
    KinematicAxe,     // a trigger on a kinematic body itself
    StaticTrigger,    // a trigger without a body
};

class PhysicsContacts : public ::testing::Test {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(DT);
    }
    // A root object named `name` holding a Recorder; the shape sits on it or on a child.
    GameObject* Make(Kind kind, const std::string& name, Vec2 at, int layer = SEEN, float radius = 0.3f) {
        GameObject* root = engine.CreateObject(name);
        root->SetLayer(layer);
        root->SetPosition(at);
        // The Recorder sits on the root even when the shape is on a child, so the weapon kinds
        // also test that reports from a child shape reach the object with the body.
        root->AddComponentWith<Recorder>([&](Recorder& r) { r.log = &log; });
        const bool kinematic =
            kind == Kind::KinematicUnit || kind == Kind::KinematicWeapon || kind == Kind::KinematicAxe;
        const bool body = kind != Kind::StaticBrick && kind != Kind::StaticTrigger;
        if (body) {
            root->AddComponentWith<Rigidbody2D>([&](Rigidbody2D& rb) {
                rb.SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
            });
        }
        const bool child = kind == Kind::DynamicWeapon || kind == Kind::KinematicWeapon;
        const bool trigger = child || kind == Kind::KinematicAxe || kind == Kind::StaticTrigger;
        GameObject* holder = root;
        if (child) {
            holder = engine.CreateObject(name + ".blade", root);
            // The blade is given the layer explicitly, since it is the object that carries the
            // shape.
            holder->SetLayer(layer);
        }
        if (kind == Kind::StaticBrick) {
            holder->AddComponentWith<BoxCollider2D>([&](BoxCollider2D& b) {
                // Full side lengths: with the default radius of 0.3 the brick is 0.6 wide, and its
                // edges lie as far out as a circle's would.
                b.Size = {2 * radius, 2 * radius};
            });
        } else {
            holder->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& c) {
                c.Radius = radius;
                c.IsTrigger = trigger;
            });
        }
        return root;
    }
    // For the kinds made with a body; StaticBrick and StaticTrigger get no Rigidbody2D.
    static Rigidbody2D* Body(GameObject* o) { return o->GetComponent<Rigidbody2D>(); }
    // Keeps the lines that begin with the name and a space, in log order. The space matters:
    // asking for "a" must not also return the lines of "arrow".
    Log Of(const std::string& name) const {
        Log out;
        for (const std::string& line : log) {
            if (line.rfind(name + " ", 0) == 0) out.push_back(line);
        }
        return out;
    }

    // Declared before `world`, whose initialiser needs it.
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    Log log;
};

// ---- the layer matrix ----

struct LayerCase {
    int a, b;
    LayerRelation expected;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << "layers " << c.a << " and " << c.b;
}

class LayerMatrix : public ::testing::TestWithParam<LayerCase> {};

constexpr int HP = PhysicsLayer::HOME_PROJECTILES, AU = PhysicsLayer::AWAY_UNITS,
              AP = PhysicsLayer::AWAY_PROJECTILES, HU = PhysicsLayer::HOME_UNITS, WL = PhysicsLayer::WALLS,
              DM = PhysicsLayer::DUNGEON_MOBS, DF = PhysicsLayer::DEFAULT;
constexpr LayerRelation COLLIDE = LayerRelation::Collide, TRIGGER = LayerRelation::Trigger,
                        IGNORE = LayerRelation::Ignore;

// The game's rules, pair by pair.
const LayerCase LAYER_CASES[] = {
    // Home units bounce off the other side, mobs, walls and props; they pass through each other unseen.
    {HU, AU, COLLIDE},
    {HU, DM, COLLIDE},
    {HU, WL, COLLIDE},
    {HU, DF, COLLIDE},
    {HU, HU, IGNORE},
    // Away units and mobs are one side.
    {AU, AU, IGNORE},
    {AU, DM, IGNORE},
    {DM, DM, IGNORE},
    {AU, WL, COLLIDE},
    {DM, WL, COLLIDE},
    {AU, DF, COLLIDE},
    {DM, DF, COLLIDE},
    // Home projectiles hit away units and mobs, never home units.
    {HP, AU, TRIGGER},
    {HP, DM, TRIGGER},
    {HP, HU, IGNORE},
    // Away projectiles hit home units and are stopped by the away units they touch.
    {AP, HU, TRIGGER},
    {AP, AU, TRIGGER},
    {AP, DM, TRIGGER},
    // Projectiles ignore projectiles; everything bounces off walls and props.
    {HP, HP, IGNORE},
    {AP, AP, IGNORE},
    {HP, AP, IGNORE},
    {HP, WL, COLLIDE},
    {AP, WL, COLLIDE},
    {HP, DF, COLLIDE},
    {AP, DF, COLLIDE},
    {WL, WL, IGNORE},
    {WL, DF, COLLIDE},
    {DF, DF, COLLIDE},
};

// Seven named layers give 7 * 7 = 49 ordered pairs, and the table's 28 rows cover them because
// each row is matched in both directions. Adding a named layer means extending the list, the table
// and the expected count together.
TEST(LayerMatrixTable, CoversEveryPairOfNamedLayersBothWaysAndUnnamedLayersActAsDefault) {
    const int named[] = {DF, HP, AU, AP, HU, WL, DM};
    int covered = 0;
    for (int a : named) {
        for (int b : named) {
            for (const LayerCase& c : LAYER_CASES) {
                if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) {
                    EXPECT_EQ(engine::LayerRelationOf(a, b), c.expected) << a << "-" << b;
                    ++covered;
                    // Stops at the first matching row, so an ordered pair counts once at most and
                    // a missing row leaves the total below 49.
                    break;
                }
            }
        }
    }
    EXPECT_EQ(covered, 49);
    for (int other = 0; other < PhysicsLayer::COUNT; ++other) {
        // Layer 3 stands for the layers without a name: towards every layer it must behave as
        // DEFAULT does.
        EXPECT_EQ(engine::LayerRelationOf(3, other), engine::LayerRelationOf(DF, other)) << other;
    }
}

// Runs each layer pair through two separate worlds, since the relation means different things for
// solid shapes and triggers. A Trigger pair lets solids pass silently, while a Collide pair still
// reports when one of the two shapes is a trigger.
TEST_P(LayerMatrix, WorldBouncesReportsOrIgnoresAsTheTableSays) {
    const LayerCase c = GetParam();
    {
        // Two solid balls rolling into each other.
        Engine engine;
        PhysicsWorld& world = PhysicsWorld::Of(engine);
        Log log;
        auto make = [&](const char* name, Vec2 at, int layer, Vec2 velocity, bool trigger) {
            GameObject* o = engine.CreateObject(name);
            o->SetLayer(layer);
            o->SetPosition(at);
            o->AddComponentWith<Recorder>([&](Recorder& r) { r.log = &log; });
            auto* rb = o->AddComponent<Rigidbody2D>();
            o->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& s) {
                s.Radius = 0.3f;
                s.IsTrigger = trigger;
                s.Bounciness = 1.0f;
            });
            rb->SetVelocity(velocity);
            return rb;
        };
        Rigidbody2D* a = make("a", {-1, 0}, c.a, {2, 0}, false);
        make("b", {1, 0}, c.b, {-2, 0}, false);
        // The balls start 2 m apart and close at 4 m/s, so with radii of 0.3 they touch after 1.4
        // / 4 = 0.35 s. The 60 steps last 1.2 s, enough to meet and part again.
        for (int i = 0; i < 60; ++i) world.Step(DT);
        const bool bounced = a->Velocity().x < 0;
        // Both directions are checked: a Collide pair must turn the ball round, and the other
        // relations must leave it rolling on.
        EXPECT_EQ(bounced, c.expected == COLLIDE);
        EXPECT_EQ(log.size(), c.expected == COLLIDE ? 4u : 0u) << "hit and part, at both";
    }
    {
        // A trigger passing through a solid ball.
        Engine engine;
        PhysicsWorld& world = PhysicsWorld::Of(engine);
        Log log;
        GameObject* t = engine.CreateObject("t");
        t->SetLayer(c.a);
        // Only the trigger has a Recorder, so the solid ball's side of the reports does not show
        // up in the log.
        t->AddComponentWith<Recorder>([&](Recorder& r) { r.log = &log; });
        t->AddComponentWith<CircleCollider2D>([](CircleCollider2D& s) { s.IsTrigger = true; });
        GameObject* s = engine.CreateObject("s");
        s->SetLayer(c.b);
        s->SetPosition({-2, 0});
        s->AddComponent<Rigidbody2D>()->SetVelocity({4, 0});
        s->AddComponent<CircleCollider2D>();
        for (int i = 0; i < 60; ++i) world.Step(DT);
        // The ball travels from -2 to 2.8 and leaves the trigger again, so both an enter and an
        // exit are due for every relation except Ignore.
        const Log expected = c.expected == IGNORE ? Log{} : Log{"t enter s", "t exit s"};
        EXPECT_EQ(log, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(GamePairs, LayerMatrix, ::testing::ValuesIn(LAYER_CASES),
                         [](const ::testing::TestParamInfo<LayerCase>& info) {
                             // Suffixes have to be unique within the suite, so the table must not
                             // list the same ordered pair twice.
                             return "L" + std::to_string(info.param.a) + "_L" + std::to_string(info.param.b);
                         });

// ---- trigger pairs ----

struct PairCase {
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores and must
    // be unique.
    const char* name;
    Kind mover, target;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

// Stock Box2D forms a contact only if at least one of the two bodies is dynamic. The rows that
// pair kinematic with kinematic or with static shapes therefore check reports that Box2D's own
// contacts would not deliver.
class TriggerPairs : public PhysicsContacts, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, PassingThroughReportsOneEnterAndOneExitAtBothSides) {
    const PairCase c = GetParam();
    // Mover and target sit on layers that are related as Trigger, so even solid bodies would not
    // push each other off course. The mover needs a kind with a body, because the test sets its
    // velocity.
    GameObject* mover = Make(c.mover, "mover", {-2, 0}, SEER);
    Make(c.target, "target", {0, 0});
    Body(mover)->SetVelocity({3, 0});
    for (int i = 0; i < 30; ++i) world.Step(DT);  // 1.8 m: overlapping now
    // At x = -2 + 1.8 = -0.2 the shapes, with radii of 0.3 each, have overlapped for several
    // steps. One line means the enter is not repeated while the overlap lasts.
    EXPECT_EQ(Of("mover"), Log{"mover enter target"});
    EXPECT_EQ(Of("target"), Log{"target enter mover"});
    // Counts pairs and not reports: one overlap, although both sides were told.
    EXPECT_EQ(world.TriggerOverlapCount(), 1u);
    // 100 steps in all bring the mover to x = 4, well clear of the target.
    for (int i = 0; i < 70; ++i) world.Step(DT);
    EXPECT_EQ(Of("mover"), (Log{"mover enter target", "mover exit target"}));
    EXPECT_EQ(Of("target"), (Log{"target enter mover", "target exit mover"}));
    EXPECT_EQ(world.TriggerOverlapCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    UnitShapes, TriggerPairs,
    ::testing::Values(
        PairCase{"SpinnerOfDynamicUnitAgainstDynamicUnit", Kind::DynamicWeapon, Kind::DynamicUnit},
        PairCase{"SpinnerAgainstSpinnerOnDynamicUnits", Kind::DynamicWeapon, Kind::DynamicWeapon},
        PairCase{"SpinnerAgainstSpinnerOnKinematicUnits", Kind::KinematicWeapon, Kind::KinematicWeapon},
        PairCase{"KinematicAxeAgainstDynamicUnit", Kind::KinematicAxe, Kind::DynamicUnit},
        PairCase{"KinematicAxeAgainstKinematicUnit", Kind::KinematicAxe, Kind::KinematicUnit},
        PairCase{"KinematicAxeAgainstKinematicAxe", Kind::KinematicAxe, Kind::KinematicAxe},
        PairCase{"SpinnerOfDynamicUnitAgainstKinematicAxe", Kind::DynamicWeapon, Kind::KinematicAxe},
        PairCase{"SpinnerOfDynamicUnitAgainstKinematicUnit", Kind::DynamicWeapon, Kind::KinematicUnit},
        PairCase{"SpinnerOfKinematicUnitAgainstBrick", Kind::KinematicWeapon, Kind::StaticBrick},
        PairCase{"KinematicUnitThroughStaticTrigger", Kind::KinematicUnit, Kind::StaticTrigger},
        PairCase{"DynamicUnitThroughStaticTrigger", Kind::DynamicUnit, Kind::StaticTrigger}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// ---- where touching begins ----

// A trigger at the origin and a resting dynamic shape `gap` beyond its right edge. Box2D counts boxes as
// touching 0.01 m before their edges meet (the polygon skin), circles only when they meet.
struct TouchCase {
    const char* name;
    // False stands for a circle. Box and circle share the same half size, so the gap means the
    // same for each combination.
    bool boxTrigger, boxOther;
    // Distance between the facing edges in metres; a negative gap is an overlap.
    float gap;
    bool touches;
};

class Touching : public PhysicsContacts, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(Touching, BeginsWhereBox2DSaysShapesTouch) {
    const TouchCase& c = GetParam();
    // Switched on before the step so that the result read at the end covers it. The test expects
    // no mismatching steps as well as the right report.
    world.SetSensorCheck(true);
    constexpr float HALF = 0.1f;
    GameObject* zone = engine.CreateObject("zone");
    zone->SetLayer(SEER);
    zone->AddComponentWith<Recorder>([&](Recorder& r) { r.log = &log; });
    if (c.boxTrigger) {
        zone->AddComponentWith<BoxCollider2D>([&](BoxCollider2D& b) {
            b.IsTrigger = true;
            b.Size = {2 * HALF, 2 * HALF};
        });
    } else {
        zone->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& b) {
            b.IsTrigger = true;
            b.Radius = HALF;
        });
    }
    GameObject* unit = engine.CreateObject("unit");
    unit->SetLayer(SEEN);
    // Two half sizes of 0.1 plus the gap: a gap of 0.009 puts the centres 0.209 apart. Each box
    // adds a skin of 0.01, so two boxes touch at a gap of 0.019 but not at 0.021.
    unit->SetPosition({2 * HALF + c.gap, 0.0f});
    unit->AddComponent<Rigidbody2D>();
    if (c.boxOther) {
        unit->AddComponentWith<BoxCollider2D>([&](BoxCollider2D& b) { b.Size = {2 * HALF, 2 * HALF}; });
    } else {
        unit->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& b) { b.Radius = HALF; });
    }
    world.Step(DT);
    // One line at most, since the unit has no Recorder.
    EXPECT_EQ(log, c.touches ? Log{"zone enter unit"} : Log{});
    EXPECT_EQ(world.SensorCheckResult().MismatchedSteps, 0u) << world.SensorCheckResult().FirstMismatch;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Touching,
    ::testing::Values(TouchCase{"CirclesJustOverlapping", false, false, -1.0e-4f, true},
                      TouchCase{"CirclesJustApart", false, false, 1.0e-4f, false},
                      TouchCase{"BoxWithinItsSkinOfACircle", true, false, 0.009f, true},
                      TouchCase{"BoxJustBeyondItsSkinOfACircle", true, false, 0.011f, false},
                      TouchCase{"CircleWithinTheSkinOfABox", false, true, 0.009f, true},
                      TouchCase{"BoxesWithinBothSkins", true, true, 0.019f, true},
                      TouchCase{"BoxesBeyondBothSkins", true, true, 0.021f, false}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, SpinningChildShapeReachesWhatItsRotationPointsAt) {
    GameObject* unit = Make(Kind::KinematicUnit, "unit", {0, 0}, SEER);
    // Takes the unit's own circle out of play, leaving the spinner's box as the only shape that
    // can report.
    unit->GetComponent<CircleCollider2D>()->SetEnabled(false);
    GameObject* spinner = engine.CreateObject("spinner", unit);
    spinner->SetLayer(SEER);
    spinner->AddComponentWith<BoxCollider2D>([](BoxCollider2D& b) {
        b.IsTrigger = true;
        b.Size = {0.6f, 0.1f};
        // The box spans x from 0.4 to 1.0 beside the unit, away from the target above it. Turned
        // by 90 degrees it spans y from 0.4 to 1.0 and covers the target at 0.7.
        b.Offset = {0.7f, 0};
    });
    Make(Kind::KinematicUnit, "target", {0, 0.7f}, SEEN, 0.1f);
    Steps(3);
    EXPECT_TRUE(log.empty());
    // Only the child's local rotation changes; neither body moves. The world has to bring the
    // child shape's pose up to date before the next step.
    spinner->SetLocalRotation(90.0f);
    world.Step(DT);
    EXPECT_EQ(log, (Log{"unit enter target", "target enter unit"}));
}

// The units are created as c, a, b, an order that fits neither their names nor their positions
// from left to right, so neither kind of sorting could pass by accident. They share a layer whose
// members ignore each other, which leaves only the pairs with the zone.
TEST_F(PhysicsContacts, ReportsOfOneStepComeInTheOrderShapesEnteredTheWorld) {
    Make(Kind::DynamicUnit, "c", {0.2f, 0});
    Make(Kind::DynamicUnit, "a", {-0.2f, 0});
    Make(Kind::DynamicUnit, "b", {0, 0.2f});
    Make(Kind::StaticTrigger, "zone", {0, 0}, SEER, 1.0f);
    world.Step(DT);
    EXPECT_EQ(Of("zone"), (Log{"zone enter c", "zone enter a", "zone enter b"}));
    EXPECT_EQ(log.front(), "c enter zone");  // each pair: the earlier shape's side hears it first
}

TEST_F(PhysicsContacts, SolidContactReportsHitAndPartOnceWithTheNormalTowardsTheOther) {
    GameObject* a = Make(Kind::DynamicUnit, "a", {-1, 0}, PhysicsLayer::HOME_UNITS);
    GameObject* b = Make(Kind::DynamicUnit, "b", {1, 0}, PhysicsLayer::AWAY_UNITS);
    a->GetComponent<CircleCollider2D>()->Bounciness = 1.0f;
    Body(a)->SetVelocity({2, 0});
    Body(b)->SetVelocity({-2, 0});
    Steps(60);
    EXPECT_EQ(Of("a"), (Log{"a hit b", "a part b"}));
    EXPECT_EQ(Of("b"), (Log{"b hit a", "b part a"}));
    const Collision2D& hit = a->GetComponent<Recorder>()->hits.at(0);
    // Seen from a, which is on the left, the normal points right towards b. The relative velocity
    // is the other's minus its own: -2 - 2 = -4.
    EXPECT_NEAR(hit.Normal.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.RelativeVelocity.x, -4.0f, 1e-3f);
    // The report names the other side's body, not the listener's own.
    EXPECT_EQ(hit.Rigidbody, Body(b));
    EXPECT_EQ(world.CollisionCount(), 0u);
}

// ---- handlers changing the world ----

TEST_F(PhysicsContacts, ShapeDestroyedByAHandlerHearsNothingMoreAndItsOverlapsEndOnce) {
    // Both triggers touch the victim, not each other.
    Make(Kind::DynamicUnit, "victim", {0, 0});
    // The centres are 0.35 apart and the radii add up to 0.3 + 0.1 = 0.4, so the killer touches
    // the victim. Killer and bystander are 0.7 apart and stay clear of each other.
    GameObject* killer = Make(Kind::StaticTrigger, "killer", {-0.35f, 0}, SEER, 0.1f);
    Make(Kind::StaticTrigger, "bystander", {0.35f, 0}, SEER, 0.1f);
    // Destroy is deferred: the victim still exists while the remaining reports go out, yet it must
    // be left out of them.
    killer->GetComponent<Recorder>()->onEnter = [&](Collider2D& other) { engine.Destroy(&other.Object()); };
    world.Step(DT);
    // The victim heard the killer before the killer struck; its pair with the bystander never began.
    EXPECT_EQ(Of("victim"), Log{"victim enter killer"});
    EXPECT_EQ(Of("killer"), Log{"killer enter victim"});
    EXPECT_TRUE(Of("bystander").empty());
    world.Step(DT);  // a second step in the same frame: the destroyed shape leaves the world
    EXPECT_EQ(Of("killer"), (Log{"killer enter victim", "killer exit victim"}));
    engine.Step();  // the end of the frame frees it
    EXPECT_EQ(engine.Find("victim"), nullptr);
    Steps(5);
    // Three lines in all: the two enters and the killer's exit. The later steps must not end the
    // same overlap a second time.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(world.TriggerOverlapCount(), 0u);
}

TEST_F(PhysicsContacts, HandlerMayDeactivateSpawnAndRelayerDuringDelivery) {
    // Created first, so the zone is the first to hear of each pair and can act before the units
    // get their turn.
    GameObject* zone = Make(Kind::StaticTrigger, "zone", {0, 0}, SEER, 1.0f);
    GameObject* first = Make(Kind::DynamicUnit, "first", {0, 0});
    Make(Kind::DynamicUnit, "second", {0.3f, 0});
    GameObject* spawned = nullptr;
    zone->GetComponent<Recorder>()->onEnter = [&](Collider2D& other) {
        // Without this filter the handler would act again for "second", and once more for the unit
        // it spawns itself.
        if (RootName(other) != "first") return;
        other.Object().SetActive(false);                           // back to a pool
        spawned = Make(Kind::DynamicUnit, "spawned", {-0.3f, 0});  // a new body mid-delivery
        // Changes the layer of an object that has just been deactivated, which must not disturb
        // the delivery in progress.
        first->SetLayer(PhysicsLayer::HOME_UNITS);
        Body(spawned)->SetVelocity({0, 1});
    };
    world.Step(DT);
    // The deactivated unit's exit reaches the zone within the same delivery, after the step's other reports.
    EXPECT_EQ(Of("zone"), (Log{"zone enter first", "zone enter second", "zone exit first"}));
    EXPECT_TRUE(Of("first").empty()) << "gone before its side's turn";
    world.Step(DT);
    // The spawned unit already lies inside the zone, but its overlap is found by the next step and
    // not by the one that was delivering.
    EXPECT_EQ(Of("zone").back(), "zone enter spawned");
    ASSERT_NE(spawned, nullptr);
    // The velocity set inside the handler has taken effect on the new body.
    EXPECT_GT(spawned->Position().y, 0.0f);
}

TEST_F(PhysicsContacts, HandlerFreeingTheOtherAtOnceDoesNotCrash) {
    Make(Kind::DynamicUnit, "victim", {0, 0});
    GameObject* zone = Make(Kind::StaticTrigger, "zone", {-0.35f, 0}, SEER, 0.1f);
    Make(Kind::StaticTrigger, "later", {0.35f, 0}, SEER, 0.1f);
    zone->GetComponent<Recorder>()->onEnter = [&](Collider2D& other) {
        // Unlike Destroy, this frees the object and its shape in the middle of the delivery.
        // Nothing delivered afterwards may refer to them, including the pair with "later" that was
        // still waiting.
        engine.DestroyImmediate(&other.Object());
    };
    world.Step(DT);
    Steps(3);
    engine.Step();
    // Only the enter: with the other shape freed outright, the zone gets no exit line, yet the
    // overlap count still returns to 0.
    EXPECT_EQ(Of("zone"), Log{"zone enter victim"});
    EXPECT_TRUE(Of("later").empty());
    EXPECT_EQ(world.TriggerOverlapCount(), 0u);
}

TEST_F(PhysicsContacts, PooledUnitEndsItsOverlapsWhenReturnedAndReportsNothingWhileWaiting) {
    Make(Kind::StaticTrigger, "zone", {0, 0}, SEER, 1.0f);
    const engine::Prefab unitPrefab{"unit", [&](GameObject& o) {
                                        o.SetLayer(SEEN);
                                        o.AddComponentWith<Recorder>([&](Recorder& r) { r.log = &log; });
                                        o.AddComponent<Rigidbody2D>();
                                        o.AddComponent<CircleCollider2D>();
                                    }};
    // Held by pointer so that the test can destroy the pool itself and then step the engine
    // without it.
    auto pool = std::make_unique<engine::ObjectPool>(engine);
    GameObject* unit = pool->Get(unitPrefab, nullptr, {0.5f, 0});
    Body(unit)->SetVelocity({0, 0.5f});
    world.Step(DT);
    EXPECT_EQ(log, (Log{"zone enter unit", "unit enter zone"}));

    pool->Release(unit);
    EXPECT_EQ(log.back(), "zone exit unit");  // at once, not at the next step
    Steps(20);
    EXPECT_EQ(log.size(), 3u) << "a waiting unit reports nothing, not even its own exit";

    GameObject* again = pool->Get(unitPrefab, nullptr, {5, 5});
    // The same object comes back, so the checks below are about a reused body and not a new one.
    // It was released with a velocity of (0, 0.5), which must be gone.
    ASSERT_EQ(again, unit);
    EXPECT_EQ(Body(again)->Velocity(), Vec2(0, 0)) << "a reused body starts at rest";
    world.Step(DT);
    // Still three lines: (5, 5) is outside the zone, and reuse must not revive the old overlap
    // from the unit's former place.
    EXPECT_EQ(log.size(), 3u);
    again->SetPosition({0, 0});
    world.Step(DT);
    EXPECT_EQ(log, (Log{"zone enter unit", "unit enter zone", "zone exit unit", "zone enter unit",
                        "unit enter zone"}));
    pool.reset();
    engine.Step();
}

struct RemovalCase {
    const char* name;
    std::function<void(GameObject&, bool)> set;  // takes the unit out of the world (false) or back (true)
    // Disabling a collider or body leaves the unit's Recorder active, so it hears the exit.
    // Deactivating the whole object silences the Recorder along with it.
    bool unitHearsExit;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapRemoval : public PhysicsContacts, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(OverlapRemoval, EndsTheOverlapAtOnceAndPuttingBackStartsItAgain) {
    const RemovalCase c = GetParam();
    Make(Kind::StaticTrigger, "zone", {0, 0}, SEER);
    GameObject* unit = Make(Kind::DynamicUnit, "unit", {0.2f, 0});
    world.Step(DT);
    c.set(*unit, false);
    // Checked before any further step: the exit has to come from the removal itself.
    EXPECT_EQ(Of("zone"), (Log{"zone enter unit", "zone exit unit"}));
    // Two lines are the enter and the exit; one line is the enter alone.
    EXPECT_EQ(Of("unit").size(), c.unitHearsExit ? 2u : 1u);
    Steps(3);
    // The zone's count stays at two, so the following steps neither repeat the exit nor find the
    // removed shape again.
    EXPECT_EQ(Of("zone").size(), 2u);
    c.set(*unit, true);
    world.Step(DT);
    EXPECT_EQ(Of("zone").back(), "zone enter unit");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OverlapRemoval,
    ::testing::Values(
        RemovalCase{"DisableCollider",
                    [](GameObject& o, bool on) { o.GetComponent<CircleCollider2D>()->SetEnabled(on); }, true},
        RemovalCase{"DisableRigidbody",
                    [](GameObject& o, bool on) { o.GetComponent<Rigidbody2D>()->SetEnabled(on); }, true},
        RemovalCase{"DeactivateObject", [](GameObject& o, bool on) { o.SetActive(on); }, false}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, LayerChangeIsAppliedBeforeTheNextStep) {
    Make(Kind::StaticTrigger, "arrow", {0, 0}, PhysicsLayer::HOME_PROJECTILES);
    GameObject* unit = Make(Kind::DynamicUnit, "unit", {0.2f, 0}, PhysicsLayer::AWAY_UNITS);
    world.Step(DT);
    unit->SetLayer(PhysicsLayer::HOME_UNITS);  // home arrows ignore home units
    world.Step(DT);
    unit->SetLayer(PhysicsLayer::AWAY_UNITS);
    world.Step(DT);
    // Each change is felt at the step after it. The unit never moves, so the exit and the second
    // enter come from the layer alone.
    EXPECT_EQ(Of("arrow"), (Log{"arrow enter unit", "arrow exit unit", "arrow enter unit"}));
}

TEST_F(PhysicsContacts, ShapeAddedBeforeItsBodyJoinsTheBodyAndMovesWithIt) {
    GameObject* unit = engine.CreateObject("unit");
    unit->AddComponentWith<Recorder>([&](Recorder& r) { r.log = &log; });
    // With no body yet, the shape first exists on its own; adding the Rigidbody2D afterwards has
    // to attach it.
    unit->AddComponentWith<CircleCollider2D>([](CircleCollider2D& c) { c.IsTrigger = true; });
    auto* rb = unit->AddComponent<Rigidbody2D>();
    EXPECT_EQ(unit->GetComponent<CircleCollider2D>()->AttachedRigidbody(), rb);
    Make(Kind::StaticBrick, "brick", {2, 0});
    rb->SetVelocity({4, 0});
    // 25 steps at 4 m/s cover 2 m, which brings the trigger onto the brick. Had the shape stayed
    // behind at the origin, there would be no report.
    Steps(25);
    EXPECT_EQ(Of("unit"), Log{"unit enter brick"});

    // Its body destroyed, the shape stays behind as a static one.
    engine.Destroy(rb);
    engine.Step();
    Steps(2);
    EXPECT_EQ(unit->GetComponent<CircleCollider2D>()->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(unit->GetComponent<CircleCollider2D>()->IsSimulated());
}

}  // namespace
