/*
 * Puts single characters through damage, death, critical hits, poison, regeneration and
 * side-dependent looks, and compares the outcome with worked numbers. The fixture subscribes to
 * the static damage and death events, so whatever a character raises lands in two vectors that the
 * tests read beside the character's own fields. Tests that need time to pass step the engine once
 * after building a unit, then run sixty frames as one second. Two tests at the end cover the
 * chance roll and the recursive layer change without the fixture.
 */
#include "units/character.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_layers.h"
#include "engine/random.h"
#include "shell/battle_session.h"
#include "support/game_statics.h"
#include "units/unit_helpers.h"

namespace {

using game::BigNumber;
using game::Character;

// The pointers are borrowed from the engine and serve only to compare identity.
struct DamageEvent {
    Character* Damaged;
    Character* Dealer;
    BigNumber Amount;
};

// Units built in the test, without an economy: their statistics are what the test sets.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset runs before the subscriptions below, because it works on static state and
        // could take them away again.
        test::ResetGameStatics();
        // A fixed seed makes the random rolls repeat from run to run.
        engine::Random::InitState(7);
        events += Character::CharacterReceivedDamage.Subscribe(
            [this](Character* damaged, Character* dealer, BigNumber amount) {
                damage.push_back({damaged, dealer, amount});
            });
        events += Character::CharacterDied.Subscribe([this](Character* c) { deaths.push_back(c); });
    }
    void TearDown() override { test::ResetGameStatics(); }

    // Health is written after initialisation, so whatever initialisation does to it has no bearing
    // on the test. Without initialisation isHome goes unused and the unit stays as constructed.
    Character* Unit(bool isHome, BigNumber health, bool initialize = true) {
        Character* unit = engine.CreateObject("unit")->AddComponent<Character>();
        if (initialize) unit->InitializeCharacter(isHome, true);
        unit->MaxHealth = unit->Health = health;
        return unit;
    }

    engine::Engine engine;
    // Declared after the engine and therefore destroyed before it, so the subscriptions are gone
    // when the engine takes its objects down.
    engine::SubscriptionBag events;
    std::vector<DamageEvent> damage;
    std::vector<Character*> deaths;
};

TEST_F(CharacterTest, DamageBeforeInitialisationIsDroppedWithoutAnEvent) {
    Character* unit = Unit(true, 100, false);
    unit->TakeDamage(nullptr, 40);
    EXPECT_EQ(unit->Health, BigNumber(100));
    EXPECT_TRUE(damage.empty());
}

TEST_F(CharacterTest, TakeDamageAppliesDefenceCapsAtHealthAndReportsTheRemovedAmount) {
    struct Case {
        const char* name;
        bool isHome;
        double health;
        double defensePercentage;
        double defenseAbsolute;
        double hit;
        double removed;
    };
    // The second row fixes the order of the defences: 40 less 25% is 30, less 5 is 25, whereas
    // absolute first would give 26.25. In the fourth row 10 less 50 stops at 0 instead of turning
    // into healing.
    const Case cases[] = {
        {"plain hit", true, 100, 0, 0, 30, 30},
        {"percentage then absolute", true, 100, 25, 5, 40, 25},
        {"full defence still reports 0", true, 100, 100, 0, 40, 0},
        {"absolute never heals", true, 100, 0, 50, 10, 0},
        {"away units ignore defence", false, 100, 50, 10, 40, 40},
        {"capped at remaining health", true, 15, 0, 0, 40, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        damage.clear();
        Character* dealer = Unit(!c.isHome, 10);
        Character* unit = Unit(c.isHome, c.health);
        unit->DefensePercentage = c.defensePercentage;
        unit->DefenseAbsolute = c.defenseAbsolute;
        unit->TakeDamage(dealer, c.hit);
        // A hit that defence absorbs entirely still raises one event, with amount 0. The assertion
        // has to stop the test here, since the lines below index the first entry.
        ASSERT_EQ(damage.size(), 1u);
        EXPECT_EQ(damage[0].Damaged, unit);
        EXPECT_EQ(damage[0].Dealer, dealer);
        EXPECT_NEAR(damage[0].Amount.ToDouble(), c.removed, 1e-9);
        EXPECT_NEAR(unit->Health.ToDouble(), c.health - c.removed, 1e-9);
    }
}

TEST_F(CharacterTest, DeathComesAtAHundredthOfHealthExactlyOnce) {
    struct Case {
        double left;
        bool dies;
    };
    // The bound itself counts as dead: a unit left with 0.01 dies, one left with 0.02 lives.
    for (const Case c : {Case{0.005, true}, Case{0.01, true}, Case{0.02, false}, Case{0.0, true}}) {
        SCOPED_TRACE(c.left);
        deaths.clear();
        Character* unit = Unit(false, 10);
        unit->TakeDamage(nullptr, 10 - c.left);
        EXPECT_EQ(unit->IsDead, c.dies);
        EXPECT_EQ(deaths.size(), c.dies ? 1u : 0u);
        if (c.dies) {
            // Death sets the remainder to exactly zero, also where the hit itself would have left
            // 0.005.
            EXPECT_TRUE(unit->Health.IsZero());
        }
    }

    // The first 50 takes the 10 health there is and kills. The second still reports a hit, of 0,
    // and neither it nor the direct call to Die raises another death.
    deaths.clear();
    damage.clear();
    Character* unit = Unit(false, 10);
    unit->TakeDamage(nullptr, 50);
    unit->TakeDamage(nullptr, 50);
    unit->Die();
    EXPECT_EQ(deaths.size(), 1u);
    ASSERT_EQ(damage.size(), 2u);
    EXPECT_EQ(damage[1].Amount, BigNumber(0));
}

TEST_F(CharacterTest, DeathHidesTheVisualChild) {
    Character* unit = Unit(false, 10);
    unit->CharacterTransform = engine.CreateObject("visual", &unit->Object());
    unit->TakeDamage(nullptr, 10);
    // The child's own flag is read, so switching off only the parent would not pass.
    EXPECT_FALSE(unit->CharacterTransform->ActiveSelf());
}

TEST_F(CharacterTest, OnlyHomeUnitsRollCriticalHitsAndSplashNeverDoes) {
    struct Case {
        bool dealerIsHome;
        float criticalChance;
        double expected;
    };
    // Chances of 100 and 0 leave nothing to the seed. A home dealer at 100 deals 10 × 3 = 30; an
    // away dealer with the same chance stays at 10.
    for (const Case c : {Case{true, 100, 30}, Case{true, 0, 10}, Case{false, 100, 10}}) {
        damage.clear();
        Character* dealer = Unit(c.dealerIsHome, 10);
        dealer->AttackPower = 10;
        dealer->CriticalChance = c.criticalChance;
        dealer->CriticalFactor = 3;
        Character* target = Unit(!c.dealerIsHome, 1000);
        dealer->DealDamage(target);
        ASSERT_EQ(damage.size(), 1u);
        EXPECT_NEAR(damage[0].Amount.ToDouble(), c.expected, 1e-9);
    }

    damage.clear();
    Character* dealer = Unit(true, 10);
    dealer->AttackPower = 10;
    dealer->CriticalChance = 100;
    dealer->CriticalFactor = 3;
    // Half of 10 is 5. Had the certain critical hit applied to splash as well, the amount would be
    // 15.
    dealer->DealSplashDamage(Unit(false, 1000), 50);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_NEAR(damage[0].Amount.ToDouble(), 5.0, 1e-6);
}

TEST_F(CharacterTest, PoisoningsAddUpAndSlowAsHealthFalls) {
    Character* wizard = Unit(true, 10);
    Character* unit = Unit(false, 100);
    engine.Step();  // a new component first updates on the frame after it was added
    unit->Poison(wizard, 0.02);
    unit->Poison(wizard, 0.02);
    EXPECT_DOUBLE_EQ(unit->PoisonPercentage(), 0.04);

    // Sixty frames make a second: 100 × (1 − 0.04 / 60)^60 is about 96.08. A flat loss would end
    // at 96.00, outside the tolerance.
    engine.RunFrames(60);
    // 4% of the current health per second, compounding per frame.
    EXPECT_NEAR(unit->Health.ToDouble(), 96.08, 0.01);
    ASSERT_FALSE(damage.empty());
    EXPECT_EQ(damage.back().Dealer, wizard);
    // The share is taken from what health is left, so the frames cost less and less: about 0.0667
    // in the first and 0.0641 in the last.
    const double firstFrame = damage.front().Amount.ToDouble();
    EXPECT_LT(damage.back().Amount.ToDouble(), firstFrame);
    for (const auto& sprite : unit->SpriteRenderers) EXPECT_EQ(sprite.Color, Character::POISON_COLOR);
}

TEST_F(CharacterTest, ANewLifeClearsPoison) {
    Character* unit = Unit(false, 100);
    unit->Poison(nullptr, 0.5);
    // No frame runs between poisoning and this call, so it is initialisation that clears the
    // poison and not the passing of time.
    unit->InitializeCharacter(false, true);
    EXPECT_FALSE(unit->IsPoisoned());
    EXPECT_DOUBLE_EQ(unit->PoisonPercentage(), 0.0);
}

TEST_F(CharacterTest, HomeUnitsRegenerateUpToFullHealthUnlessPaused) {
    struct Case {
        const char* name;
        bool isHome;
        double health;
        bool paused;
        double after;
    };
    // With a maximum of 100, a regeneration of 10 is worth 10 points in the second that is run.
    // From 95 that would reach 105, so the second row shows the stop at the maximum.
    const Case cases[] = {
        {"ten percent a second", true, 50, false, 60},
        {"stops at full health", true, 95, false, 100},
        {"away units do not regenerate", false, 50, false, 50},
        {"paused", true, 50, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* unit = Unit(c.isHome, 100);
        engine.Step();  // a new component first updates on the frame after it was added
        // Set after the step above, so that frame cannot have altered the starting value.
        unit->Health = c.health;
        unit->HealthRegen = 10;
        // The pause arrives through the static event and not through a field of the unit, so the
        // unit has to exist before it is raised.
        game::BattleSession::StateChanged.Raise(c.paused ? game::GameState::Paused
                                                         : game::GameState::Playing);
        engine.RunFrames(60);
        EXPECT_NEAR(unit->Health.ToDouble(), c.after, 1e-3);
        game::BattleSession::StateChanged.Raise(game::GameState::Playing);
        // The unit is removed so that it takes no part in the frames of later rows.
        engine.Destroy(&unit->Object());
    }
}

TEST_F(CharacterTest, LayersFollowTheSideAndDungeonMobsMoveToTheirOwn) {
    EXPECT_EQ(Unit(true, 1)->Object().Layer(), engine::PhysicsLayer::HOME_UNITS);
    Character* enemy = Unit(false, 1);
    EXPECT_EQ(enemy->Object().Layer(), engine::PhysicsLayer::AWAY_UNITS);
    // Initialisation has already put the enemy on the away layer, so this call has to change the
    // layer as well as set the flag.
    enemy->SetDungeonEnemy(true);
    EXPECT_TRUE(enemy->IsDungeonEnemy);
    EXPECT_EQ(enemy->Object().Layer(), engine::PhysicsLayer::DUNGEON_MOBS);
}

TEST_F(CharacterTest, SpriteColoursAndDrawOrdersFollowTheSide) {
    game::CreativeLook creative;
    creative.IsStrokeEnabled = true;
    creative.IsColorChanged = true;
    creative.HomeColor = {0.1f, 0.2f, 0.3f, 1.0f};
    creative.HomeBgColor = {0.4f, 0.5f, 0.6f, 1.0f};
    creative.EnemyBgColor = {0.7f, 0.8f, 0.9f, 1.0f};
    for (const bool isHome : {true, false}) {
        SCOPED_TRACE(isHome);
        // Built without the fixture's helper, because the renderers and the creative look must be
        // in place before initialisation applies colours and orders to them.
        Character* unit = engine.CreateObject("unit")->AddComponent<Character>();
        unit->SpriteRenderers.resize(3);
        unit->StrokeSpriteRenderer.emplace();
        unit->CreativeController = &creative;
        unit->InitializeCharacter(isHome, true);
        // The first renderer sits one above the others of its unit: 201 over 200 at home, 101 over
        // 100 away. The gap of 100 keeps the two sides' ranges apart.
        const int base = isHome ? 200 : 100;
        EXPECT_EQ(unit->SpriteRenderers[0].SortingOrder, base + 1);
        EXPECT_EQ(unit->SpriteRenderers[1].SortingOrder, base);
        EXPECT_EQ(unit->SpriteRenderers[2].SortingOrder, base);
        EXPECT_TRUE(unit->StrokeSpriteRenderer->Enabled);
        EXPECT_EQ(unit->StrokeSpriteRenderer->Color, isHome ? creative.HomeBgColor : creative.EnemyBgColor);
        if (isHome) {
            EXPECT_EQ(unit->SpriteRenderers[0].Color, creative.HomeColor);
        }
    }
}

TEST(IsRandom, ZeroNeverHitsAndHundredAlwaysDoes) {
    engine::Random::InitState(11);
    int hitsAtZero = 0;
    int hitsAtHundred = 0;
    int hitsAtHalf = 0;
    for (int i = 0; i < 2000; ++i) {
        hitsAtZero += game::IsRandom(0.0f);
        hitsAtHundred += game::IsRandom(100.0f);
        hitsAtHalf += game::IsRandom(50.0f);
    }
    // The ends are exact whatever the seed. For 50 the expected count is 1000 with a standard
    // deviation of about 22, so the bounds of 800 and 1200 leave ample room.
    EXPECT_EQ(hitsAtZero, 0);
    EXPECT_EQ(hitsAtHundred, 2000);
    EXPECT_GT(hitsAtHalf, 800);
    EXPECT_LT(hitsAtHalf, 1200);
}

TEST(UnitHelpers, SetLayerAllChildrenReachesEveryDescendant) {
    engine::Engine engine;
    engine::GameObject* root = engine.CreateObject("root");
    engine::GameObject* child = engine.CreateObject("child", root);
    engine::GameObject* grandchild = engine.CreateObject("grandchild", child);
    // Only the root is passed in; the grandchild shows that the change goes deeper than direct
    // children.
    game::SetLayerAllChildren(root, engine::PhysicsLayer::HOME_PROJECTILES);
    for (engine::GameObject* o : {root, child, grandchild}) {
        EXPECT_EQ(o->Layer(), engine::PhysicsLayer::HOME_PROJECTILES);
    }
}

}  // namespace
