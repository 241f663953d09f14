/*
 * Exercises the weapon spinner against a real engine and physics world: how far it turns per
 * second, when a touch reverses it, and when a touch counts as a hit. Two fixture helpers build
 * the units and the weapons, which are separate objects linked only through the owner passed to
 * Init. Contacts arrive either by stepping the physics world or by calling the trigger handler
 * directly, which lets a test choose the exact moment of a touch.
 */
#include "units/weapon_spinner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/time.h"
#include "support/game_statics.h"
#include "units/character.h"

namespace {

using engine::Vec2;
using game::Character;
using game::WeaponSpinner;

// Weapons on their own objects, as static triggers of the real world.
class WeaponSpinnerTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGameStatics(); }
    void TearDown() override { test::ResetGameStatics(); }

    // No collider is added here, so an owner brings no body shape of its own into the clash tests;
    // a test that needs a body to hit adds one.
    Character* Owner(bool isHome) {
        Character* unit = engine.CreateObject("unit")->AddComponent<Character>();
        unit->InitializeCharacter(isHome, false);
        unit->MaxHealth = unit->Health = 10;
        return unit;
    }

    // The owner may be null, which gives a weapon that belongs to nobody. The side is passed
    // separately and picks the physics layer.
    WeaponSpinner* Spinner(Character* owner, bool isHome, Vec2 at) {
        engine::GameObject* object = engine.CreateObject("weapon");
        object->SetLayer(isHome ? engine::PhysicsLayer::HOME_UNITS : engine::PhysicsLayer::AWAY_UNITS);
        object->SetPosition(at);
        object->AddComponentWith<engine::CircleCollider2D>([](engine::CircleCollider2D& c) {
            c.Radius = 0.3f;
            c.IsTrigger = true;
        });
        auto* spinner = object->AddComponent<WeaponSpinner>();
        spinner->Init(owner, isHome, 90.0f);
        return spinner;
    }

    engine::Engine engine;
    // Must stay declared after the engine, because members are initialised in declaration order
    // and this reference is obtained from it.
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
};

TEST_F(WeaponSpinnerTest, RotatesByItsSpeedEachFrameInItsDirection) {
    WeaponSpinner* spinner = Spinner(nullptr, true, {0.0f, 0.0f});
    engine.Step();  // the first frame lasts no time
    // At 90 degrees per second, reaching 90 degrees in 60 frames means the frames add up to one
    // second.
    engine.RunFrames(60);
    EXPECT_NEAR(spinner->Object().LocalRotation(), 90.0f, 1e-3f);

    spinner->SetAngularSpeed(0.0f);
    engine.RunFrames(30);
    EXPECT_NEAR(spinner->Object().LocalRotation(), 90.0f, 1e-3f);
}

TEST_F(WeaponSpinnerTest, ClashingEnemyWeaponsBothReverseAtMostOnceAFifthOfASecond) {
    WeaponSpinner* home = Spinner(Owner(true), true, {0.0f, 0.0f});
    // The centres are 0.4 apart and the radii sum to 0.6, so the two triggers overlap from the
    // start.
    WeaponSpinner* away = Spinner(Owner(false), false, {0.4f, 0.0f});
    engine.Step();
    world.Step(engine::Time::FIXED_DELTA_TIME);
    EXPECT_EQ(home->Direction(), -1.0f);
    EXPECT_EQ(away->Direction(), -1.0f);

    // The reversed spin shows in the rotation.
    engine.RunFrames(60);
    EXPECT_NEAR(home->Object().LocalRotation(), -90.0f, 1e-3f);

    // Part and touch again: too soon is ignored, later reverses again.
    engine::Collider2D& awayShape = *away->Object().GetComponent<engine::CircleCollider2D>();
    // The frames run above cover a full second since the first clash, so this touch is accepted
    // and flips -1 back to 1.
    home->OnTriggerEnter2D(awayShape);
    EXPECT_EQ(home->Direction(), 1.0f);
    engine.Advance(0.1);
    home->OnTriggerEnter2D(awayShape);
    EXPECT_EQ(home->Direction(), 1.0f);
    // Now 0.25 s after the last accepted reversal but only 0.15 s after the ignored touch, so an
    // ignored touch must not restart the wait.
    engine.Advance(0.15);
    home->OnTriggerEnter2D(awayShape);
    EXPECT_EQ(home->Direction(), -1.0f);
}

TEST_F(WeaponSpinnerTest, HitsOnlyLivingEnemiesWhileItsOwnerLivesAndIgnoresFriendlyWeapons) {
    struct Case {
        const char* name;
        bool targetIsHome;
        bool targetDead;
        bool ownerDead;
        bool hits;
    };
    const Case cases[] = {
        {"living enemy", false, false, false, true},
        {"friend", true, false, false, false},
        {"dead enemy", false, true, false, false},
        {"dead owner", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* owner = Owner(true);
        WeaponSpinner* spinner = Spinner(owner, true, {0.0f, 0.0f});
        std::vector<Character*> hits;
        // Declared after the vector so that it is destroyed first, since the subscribed lambda
        // holds a reference to that vector.
        engine::SubscriptionBag events;
        events += spinner->OnHit.Subscribe([&](Character* target) { hits.push_back(target); });
        Character* target = Owner(c.targetIsHome);
        auto* shape = target->Object().AddComponent<engine::CircleCollider2D>();
        target->IsDead = c.targetDead;
        // The target in this case is a living enemy, so only the owner's death can suppress the
        // hit.
        owner->IsDead = c.ownerDead;
        spinner->OnTriggerEnter2D(*shape);
        EXPECT_EQ(hits.size(), c.hits ? 1u : 0u);
        if (c.hits) {
            EXPECT_EQ(hits.front(), target);
        }
        // Bodies never turn the spin, only weapons do.
        EXPECT_EQ(spinner->Direction(), 1.0f);
    }

    // A friendly weapon leaves the spin alone; an ownerless one turns it.
    Character* owner = Owner(true);
    WeaponSpinner* spinner = Spinner(owner, true, {5.0f, 0.0f});
    WeaponSpinner* friendly = Spinner(Owner(true), true, {9.0f, 0.0f});
    // Created with the same side flag as the spinner, yet expected to reverse it: without an owner
    // a weapon does not count as friendly.
    WeaponSpinner* stray = Spinner(nullptr, true, {12.0f, 0.0f});
    spinner->OnTriggerEnter2D(*friendly->Object().GetComponent<engine::CircleCollider2D>());
    EXPECT_EQ(spinner->Direction(), 1.0f);
    // No time passes after the friendly touch, so this reversal also shows that an ignored
    // friendly weapon does not start the wait.
    spinner->OnTriggerEnter2D(*stray->Object().GetComponent<engine::CircleCollider2D>());
    EXPECT_EQ(spinner->Direction(), -1.0f);
}

}  // namespace
