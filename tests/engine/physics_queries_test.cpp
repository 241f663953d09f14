// Queries of the physics world: overlap circle and point, ray casts, and the layer masks they take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Engine;
using engine::GameObject;
using engine::LayerMask;
using engine::PhysicsLayer;
using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::Vec2;

// GoogleTest builds the fixture anew for each test, so shapes left by one test cannot turn up in
// the queries of another.
class PhysicsQueries : public ::testing::Test {
protected:
    // Sets layer and position before the body and collider are added, so the tests can query
    // straight away without SyncTransforms. The returned collider is the same pointer the queries
    // hand back, which lets a test compare the two directly.
    Collider2D* Unit(const std::string& name, Vec2 at, int layer, float radius = 0.25f,
                     bool trigger = false) {
        GameObject* o = engine.CreateObject(name);
        o->SetLayer(layer);
        o->SetPosition(at);
        o->AddComponent<Rigidbody2D>();
        return o->AddComponentWith<CircleCollider2D>([&](CircleCollider2D& c) {
            c.Radius = radius;
            c.IsTrigger = trigger;
        });
    }
    // Keeps the order of the found list, so a comparison against names checks the order of the
    // results as well as which shapes were found.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (Collider2D* c : found) out.push_back(c->Object().Name());
        return out;
    }
    using Names_ = std::vector<std::string>;

    Engine engine;
    // Members are initialised in declaration order, so the engine must stay declared above this
    // reference.
    PhysicsWorld& world = PhysicsWorld::Of(engine);
};

TEST_F(PhysicsQueries, OverlapCircleFindsShapesTouchingItInTheLayersAsked) {
    Unit("far", {3, 0}, PhysicsLayer::AWAY_UNITS);
    Unit("edge", {1.2f, 0}, PhysicsLayer::AWAY_UNITS);  // its rim at 0.95, inside a radius of 1
    // Its nearest point is at 1.3 - 0.25 = 1.05, just beyond the radius of 1.
    Unit("justOut", {0, 1.3f}, PhysicsLayer::AWAY_UNITS);
    Unit("mob", {-0.5f, 0}, PhysicsLayer::DUNGEON_MOBS);
    Unit("home", {0, 0.5f}, PhysicsLayer::HOME_UNITS);
    Unit("spinner", {0.5f, 0.5f}, PhysicsLayer::AWAY_UNITS, 0.2f, true);
    GameObject* brick = engine.CreateObject("brick");
    brick->SetLayer(PhysicsLayer::AWAY_UNITS);
    brick->SetPosition({0, -1.4f});
    // Half the diagonal of a 0.6 square is about 0.42, which puts the corner about 0.98 from the
    // centre. Without the turn the top side would lie at -1.1, outside the circle, so a query that
    // ignored rotation would miss the brick.
    brick->SetRotation(45.0f);  // a corner reaches up to -1.4 + 0.42
    brick->AddComponentWith<BoxCollider2D>([](BoxCollider2D& b) { b.Size = {0.6f, 0.6f}; });

    const LayerMask away(128);  // layer 7 only, as a flame thrower of the home side asks
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 1.0f, away)), (Names_{"edge", "spinner", "brick"}));
    // The last argument set to false leaves out triggers, here the spinner; the call above shows
    // that they are included by default.
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 1.0f, away, false)), (Names_{"edge", "brick"}));
    EXPECT_EQ(Names(world.OverlapCircle(
                  {0, 0}, 1.0f, LayerMask::Of({PhysicsLayer::DUNGEON_MOBS, PhysicsLayer::HOME_UNITS}))),
              (Names_{"mob", "home"}));
    // With no mask the layers stop mattering: edge, mob, home, spinner and brick are found, while
    // far and justOut are still out of reach.
    EXPECT_EQ(world.OverlapCircle({0, 0}, 1.0f).size(), 5u);
    EXPECT_TRUE(world.OverlapCircle({10, 10}, 1.0f).empty());
}

TEST_F(PhysicsQueries, OverlapCircleIntoAListReplacesItsContentsAndKeepsItsStorage) {
    Unit("b", {0.5f, 0}, PhysicsLayer::AWAY_UNITS);
    Unit("a", {-0.5f, 0}, PhysicsLayer::HOME_UNITS);
    Unit("trigger", {0, 0.5f}, PhysicsLayer::AWAY_UNITS, 0.2f, true);
    std::vector<Collider2D*> found;
    world.OverlapCircle({0, 0}, 1.0f, found);
    EXPECT_EQ(Names(found), (Names_{"b", "a", "trigger"}));  // the order they entered the world
    const Collider2D* const* storage = found.data();
    // The mask drops "a" and the false drops the trigger. One result fits where three did, so the
    // data pointer must stay the same.
    world.OverlapCircle({0, 0}, 1.0f, found, LayerMask::Of({PhysicsLayer::AWAY_UNITS}), false);
    EXPECT_EQ(Names(found), (Names_{"b"}));
    EXPECT_EQ(found.data(), storage);
    world.OverlapCircle({10, 10}, 1.0f, found);
    EXPECT_TRUE(found.empty());
    // The list is already empty at this point, so an entry is planted: without it, a query that
    // returned early and forgot to clear the list would pass as well.
    found.push_back(nullptr);
    world.OverlapCircle({0, 0}, -1.0f, found);  // no circle at all: nothing, not the old contents
    EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsQueries, ShapesOutOfTheWorldAreNotFound) {
    Collider2D* pooled = Unit("pooled", {0, 0}, PhysicsLayer::AWAY_UNITS);
    Collider2D* disabled = Unit("disabled", {0.1f, 0}, PhysicsLayer::AWAY_UNITS);
    Collider2D* destroyed = Unit("destroyed", {0.2f, 0}, PhysicsLayer::AWAY_UNITS);
    Unit("alive", {0.3f, 0}, PhysicsLayer::AWAY_UNITS);
    pooled->Object().SetActive(false);
    disabled->SetEnabled(false);
    engine.Destroy(&destroyed->Object());
    EXPECT_EQ(Names(world.OverlapCircle({0, 0}, 1.0f)), (Names_{"alive"}));
    // At x = 0.3 the disabled circle (reaching 0.35) and the destroyed one (reaching 0.45) would
    // both contain the point and, being older, would win over "alive" if they still counted.
    EXPECT_EQ(world.OverlapPoint({0.3f, 0})->Object().Name(), "alive");
}

TEST_F(PhysicsQueries, QueriesSeeGameMovesOnceSynced) {
    Collider2D* unit = Unit("unit", {0, 0}, PhysicsLayer::HOME_UNITS);
    unit->Object().SetPosition({5, 5});
    // The object moved after its collider entered the world, so the sync comes before the queries.
    // The old place must then be empty too.
    world.SyncTransforms();
    EXPECT_EQ(world.OverlapPoint({5, 5}), unit);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsQueries, OverlapPointTakesTheEarliestShapeContainingIt) {
    Unit("under", {0, 0}, PhysicsLayer::HOME_UNITS, 0.5f);
    Unit("over", {0.1f, 0}, PhysicsLayer::AWAY_UNITS, 0.5f);
    // The point is 0.2 from the centre of "under" and 0.1 from that of "over", so order of entry
    // decides here, not nearness.
    EXPECT_EQ(world.OverlapPoint({0.2f, 0})->Object().Name(), "under");
    EXPECT_EQ(world.OverlapPoint({0.2f, 0}, LayerMask::Of({PhysicsLayer::AWAY_UNITS}))->Object().Name(),
              "over");
    EXPECT_EQ(world.OverlapPoint({2, 0}), nullptr);
}

TEST_F(PhysicsQueries, RaycastReturnsTheClosestShapeInTheMaskWithinReach) {
    Unit("near", {2, 0}, PhysicsLayer::HOME_UNITS, 0.5f);
    Unit("far", {4, 0}, PhysicsLayer::AWAY_UNITS, 0.5f);
    Unit("ghost", {1, 0}, PhysicsLayer::AWAY_UNITS, 0.2f, true);

    // The direction has length 2 on purpose. The distance is still 2 - 0.5 = 1.5 in world units,
    // not 0.75 direction lengths, and the normal points back towards the origin. The ghost stands
    // nearer but is a trigger, which rays pass through by default.
    auto hit = world.Raycast({0, 0}, {2, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->Object().Name(), "near");
    EXPECT_NEAR(hit->Distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->Point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->Normal.x, -1.0f, 1e-4f);

    // The ghost shares this layer, so the hit on "far" shows that the mask alone does not let
    // triggers in.
    hit = world.Raycast({0, 0}, {1, 0}, 10.0f, LayerMask::Of({PhysicsLayer::AWAY_UNITS}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->Object().Name(), "far");
    hit = world.Raycast({0, 0}, {1, 0}, 10.0f, LayerMask::Everything(), true);
    EXPECT_EQ(hit->Collider->Object().Name(), "ghost");

    // The rim of "near" starts at 1.5, so a reach of 1.4 falls short. Below, a ray without
    // direction hits nothing.
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 1.4f, LayerMask::Of({PhysicsLayer::HOME_UNITS})));
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 10.0f));
}

TEST(LayerMasks, NameLayersByBitAndFollowTheMatrix) {
    EXPECT_EQ(LayerMask::Of({PhysicsLayer::AWAY_UNITS}).Bits, 128u);
    EXPECT_EQ(LayerMask::Of({PhysicsLayer::HOME_UNITS}).Bits, 512u);
    // Layers outside the 32 bits, here 40 and -1, add nothing to the mask; they must not wrap
    // round to some other bit.
    const LayerMask sides = LayerMask::Of({PhysicsLayer::AWAY_UNITS, PhysicsLayer::HOME_UNITS, 40, -1});
    EXPECT_EQ(sides.Bits, 128u | 512u);
    EXPECT_TRUE(sides.Contains(PhysicsLayer::AWAY_UNITS));
    EXPECT_FALSE(sides.Contains(PhysicsLayer::WALLS));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));

    // What a home unit bounces off, and what a home arrow can hit.
    EXPECT_EQ(LayerMask::CollidingWith(PhysicsLayer::HOME_UNITS) &
                  LayerMask::Of({PhysicsLayer::HOME_PROJECTILES, PhysicsLayer::AWAY_UNITS,
                                 PhysicsLayer::AWAY_PROJECTILES, PhysicsLayer::HOME_UNITS,
                                 PhysicsLayer::WALLS, PhysicsLayer::DUNGEON_MOBS}),
              LayerMask::Of({PhysicsLayer::AWAY_UNITS, PhysicsLayer::WALLS, PhysicsLayer::DUNGEON_MOBS}));
    // Unlike the mask above, this one is asked about reported contacts, so a projectile's targets
    // are looked up here.
    const LayerMask arrow = LayerMask::ReportingWith(PhysicsLayer::HOME_PROJECTILES);
    EXPECT_TRUE(arrow.Contains(PhysicsLayer::AWAY_UNITS));
    EXPECT_TRUE(arrow.Contains(PhysicsLayer::DUNGEON_MOBS));
    EXPECT_FALSE(arrow.Contains(PhysicsLayer::HOME_UNITS));
    EXPECT_FALSE(arrow.Contains(PhysicsLayer::AWAY_PROJECTILES));
}

}  // namespace
