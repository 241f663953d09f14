/*
 * Runs a real battle without a window and checks the picture through the primitives left in the
 * engine's WorldDrawList. A test starts the run with a draw hook set, changes units directly,
 * steps the engine so the list is rebuilt, then counts circles by colour, radius and outline.
 * Timed marks are checked by advancing just past their duration and counting again. The last test
 * drives a table of abilities through one sequence, absent, shown, absent, on a fresh engine for
 * each case.
 */
#include "battle/battle_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "battle/content_battle_fixture.h"
#include "engine/world_draw_list.h"
#include "units/healer_character.h"
#include "units/melee_character.h"
#include "units/movable_character.h"
#include "units/projectile.h"
#include "units/range_character.h"

namespace {

using engine::WorldCircle;
using engine::WorldDrawList;
using engine::WorldPolygon;

// Ids as SpawnCharacter and PlaceEnemy take them. They must agree with the battle content, since
// the tests cast the spawned units to the class each id is expected to give.
constexpr int WARRIOR = 0;
constexpr int ARCHER = 1;
constexpr int WIZARD = 3;
constexpr int HEALER = 4;
constexpr int GRUNT = 6;
constexpr int BRICK_WALL = 51;

class BattleViewTest : public battle_test::ContentBattleTest {
protected:
    // Returns void because the fatal assertions inside need it. A failure here ends this helper
    // but not the test that called it.
    void StartViewedRun() {
        // A draw hook stands for the renderer: without one the view leaves the list empty.
        engine->Draw = [] {};
        StartRun(game::GameType::Default);
        // A fatal assertion in StartRun returns from StartRun alone, so its failure has to be
        // looked up before the scene is used.
        ASSERT_FALSE(HasFatalFailure());
        // The battle scene draws itself through its own view.
        view = engine->FindComponent<game::BattleView>();
        ASSERT_NE(view, nullptr);
    }

    // Fetched anew on each call, because the list belongs to the engine and the ability test
    // replaces the engine between cases.
    WorldDrawList& List() { return engine->Service<WorldDrawList>(); }

    // Matches the exact colour, and the radius to within 0.00001. Rings and discs both count, so a
    // mark sharing a body's colour and radius would be counted with it.
    int CirclesOf(engine::Color colour, float radius) {
        int count = 0;
        for (const auto& item : List().Primitives()) {
            const auto* circle = std::get_if<WorldCircle>(&item);
            if (circle && circle->Color == colour && std::abs(circle->Radius - radius) < 1e-5f) ++count;
        }
        return count;
    }
    // A circle with an outline wider than zero is a ring; one with zero is a filled disc. Tests
    // compare this count with an earlier one, so rings already in the picture do no harm.
    int Rings() {
        int count = 0;
        for (const auto& item : List().Primitives()) {
            const auto* circle = std::get_if<WorldCircle>(&item);
            if (circle && circle->Outline > 0.0f) ++count;
        }
        return count;
    }
    // Circles of the colour's hue whatever their fade, rings or discs.
    int CirclesOfHue(engine::Color colour, bool rings) {
        int count = 0;
        for (const auto& item : List().Primitives()) {
            const auto* circle = std::get_if<WorldCircle>(&item);
            // Skips other primitives and circles of the wrong kind. Alpha is left out of the
            // comparison below because a mark may be part way through its fade.
            if (circle == nullptr || (circle->Outline > 0.0f) != rings) continue;
            const engine::Color c = circle->Color;
            if (c.r == colour.r && c.g == colour.g && c.b == colour.b) ++count;
        }
        return count;
    }

    // A new home unit of the kind, the last one spawned.
    template <class Unit>
    Unit* SpawnHome(int unitId) {
        // Relies on the spawn appending to HomeCharacters, so that back() is the new unit. The
        // result is null if the id gives a unit of another class.
        Game().SpawnController->SpawnCharacter(true, unitId, 1);
        return dynamic_cast<Unit*>(Game().SpawnController->HomeCharacters.back().Get());
    }

    // Not owned: the component lives in the engine's scene, and the pointer is stale once that
    // scene is left.
    game::BattleView* view = nullptr;
};

TEST_F(BattleViewTest, DrawsTheArenaThenWallsThenUnitsInTheirSideColours) {
    StartViewedRun();
    game::Character* grunt = PlaceEnemy(GRUNT, ArenaPoint(0.5f, 0.8f));
    PlaceEnemy(BRICK_WALL, ArenaPoint(0.3f, 0.5f));
    Game().SpawnController->SpawnCharacter(true, WARRIOR, 2);
    engine->Step();

    const auto& items = List().Primitives();
    ASSERT_FALSE(items.empty());
    // The arena floor comes first and spans the camera's corners.
    const auto* floor = std::get_if<WorldPolygon>(&items.front());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Color, game::BattleView::ARENA_COLOR);
    // The wall is drawn before any unit's body.
    std::size_t firstWall = items.size();
    // The list's size stands for "not found". With no wall in the list firstWall stays at the size
    // and the comparison below fails. The loop starts at 1 because the floor at 0 is a polygon too
    // and would pass for a wall.
    std::size_t firstBall = items.size();
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (std::holds_alternative<WorldPolygon>(items[i]) && firstWall == items.size()) firstWall = i;
        if (std::holds_alternative<WorldCircle>(items[i]) && firstBall == items.size()) firstBall = i;
    }
    EXPECT_LT(firstWall, firstBall);

    // One radius serves for the whole home side, so the count can match only while each home unit
    // is as large as the front one.
    const float warriorRadius = Game().SpawnController->HomeCharacters.front()->UnitData->Radius;
    // The starting army and the two spawned, each one ball.
    EXPECT_EQ(CirclesOf(game::Character::HOME_DEFAULT_COLOR, warriorRadius),
              static_cast<int>(Game().SpawnController->HomeCharacters.size()));
    EXPECT_GE(Game().SpawnController->HomeCharacters.size(), 2u);
    EXPECT_EQ(CirclesOf(grunt->SpriteRenderers.front().Color, grunt->UnitData->Radius), 1)
        << "one enemy ball";
    // The two sides must differ in colour, or the home count above could take in an enemy of the
    // same size.
    EXPECT_NE(grunt->SpriteRenderers.front().Color, game::Character::HOME_DEFAULT_COLOR);
}

TEST_F(BattleViewTest, WithoutADrawHookNothingIsBuiltUntilOneIsSet) {
    StartViewedRun();
    // The run's first frames were stepped with the hook set, so an empty list after the next step
    // also means no earlier picture is left standing.
    engine->Draw = nullptr;
    PlaceEnemy(GRUNT, ArenaPoint(0.5f, 0.8f));
    engine->Step();
    EXPECT_TRUE(List().Empty());

    engine->Draw = [] {};
    engine->Step();
    EXPECT_FALSE(List().Empty());
}

TEST_F(BattleViewTest, ADeathLeavesABurstThatFadesAndLeavingTheBattleClearsThePicture) {
    StartViewedRun();
    game::Character* grunt = PlaceEnemy(GRUNT, ArenaPoint(0.5f, 0.8f));
    engine->Step();
    const int before = Rings();
    // Damage equal to the whole health kills in one blow. The unit can still be read afterwards,
    // and its colour and radius are used to show that its ball is gone.
    grunt->TakeDamage(nullptr, grunt->Health);
    ASSERT_TRUE(grunt->IsDead);
    engine->Step();
    EXPECT_EQ(Rings(), before + 1) << "the burst";
    EXPECT_EQ(CirclesOf(grunt->SpriteRenderers.front().Color, grunt->UnitData->Radius), 0) << "no dead ball";
    engine->Advance(game::BattleView::DEATH_BURST_SECONDS + 0.05);
    EXPECT_EQ(Rings(), before);

    // The draw list is a service of the engine and outlives the battle scene, so it has to be
    // emptied when the scene goes.
    engine->LoadSceneImmediately(game::MENU_SCENE);
    EXPECT_TRUE(List().Empty());
}

}  // namespace

namespace {

TEST_F(BattleViewTest, AHealShowsAGlowOnTheHealedUnitForAMoment) {
    StartViewedRun();
    Game().SpawnController->SpawnCharacter(true, WARRIOR, 1);
    auto* warrior =
        dynamic_cast<game::MovableCharacter*>(Game().SpawnController->HomeCharacters.back().Get());
    ASSERT_NE(warrior, nullptr);
    ASSERT_TRUE(warrior->HealParticleSystem.has_value()) << "every mobile template carries a heal effect";
    engine->Step();
    const int before = Rings();
    // Raising the play count stands for a heal being played, without needing a healer in range.
    // The frame before it gives the ring count to compare with.
    ++warrior->HealParticleSystem->PlayCount;
    engine->Step();
    EXPECT_EQ(Rings(), before + 1);
    engine->Advance(game::BattleView::HEAL_GLOW_SECONDS + 0.05);
    EXPECT_EQ(Rings(), before);
}

}  // namespace

namespace {

// Each potion ability's mark shows while its state is on, and only then.
struct CueCase {
    // Goes into the trace, so a failure names its case.
    const char* name;
    std::map<std::string, int> potions;
    // How many of the cue's circles the picture holds.
    std::function<int()> cue;
    // Turns the state on and says how many marks should show; then off again.
    std::function<int()> on;
    std::function<void()> off;
};

TEST_F(BattleViewTest, EachAbilityShowsItsMarkWhileItsStateIsOn) {
    using game::BattleView;
    // The lambdas capture these by reference and read them when called, not when the table is
    // built. Each case gets a new engine, so a pointer left by the case before is dangling until
    // the loop or the case's on() sets it again.
    game::Character* grunt = nullptr;
    game::RangeCharacter* archer = nullptr;
    game::Projectile* shot = nullptr;
    std::vector<game::MeleeCharacter*> warriors;
    const std::vector<CueCase> cases = {
        {"shield ring",
         {{"WarriorShield", 10}},
         [&] { return CirclesOfHue(BattleView::SHIELD_COLOR, true); },
         [&] {
             // Nothing may strike the warrior while its shield charges.
             grunt->TakeDamage(nullptr, grunt->Health);
             // At level 10 the interval is 10.5 - 0.5 * 10 = 5.5 seconds. The advance runs 5.6,
             // just past it.
             SpawnHome<game::MeleeCharacter>(WARRIOR);
             // The shield's interval at level 10.
             engine->Advance(10.5 - 0.5 * 10 + 0.1);
             warriors.clear();
             // Goes through the whole home side and not just the new unit, since warriors of the
             // starting army may have charged a shield as well.
             for (const auto& unit : Game().SpawnController->HomeCharacters) {
                 if (auto* warrior = dynamic_cast<game::MeleeCharacter*>(unit.Get()))
                     warriors.push_back(warrior);
             }
             int up = 0;
             for (const game::MeleeCharacter* warrior : warriors) up += warrior->IsShieldActive();
             // Without this, no shield at all would return 0, match a picture with no rings, and
             // let the case pass.
             EXPECT_GT(up, 0);
             return up;
         },
         [&] {
             // A hit takes the shield down until its interval has passed again.
             for (game::MeleeCharacter* warrior : warriors) warrior->TakeDamage(nullptr, game::BigNumber(1));
             engine->Step();
         }},
        {"stun ring",
         {},
         [&] { return CirclesOfHue(BattleView::STUN_COLOR, true); },
         [&] {
             // Stunned for 0.5 seconds; off() advances 0.6, so the stun ends by itself.
             dynamic_cast<game::MovableCharacter*>(grunt)->Stun(0.5);
             engine->Step();
             return 1;
         },
         [&] { engine->Advance(0.6); }},
        {"poison tint",
         {},
         [&] {
             // Adds the body in the poison colour to the disc of its edge, so on() reports 2 and
             // both must be gone afterwards.
             return CirclesOf(game::Character::POISON_COLOR, grunt->UnitData->Radius) +
                    CirclesOfHue(BattleView::POISON_EDGE_COLOR, false);
         },
         [&] {
             grunt->Poison(nullptr, 0.01);
             engine->Step();
             return 2;
         },
         // Poison lasts for the rest of a life: the unit's next life is clean.
         [&] {
             grunt->InitializeCharacter(false, false);
             engine->Step();
         }},
        {"fuse on a unit holding a time bomb",
         {},
         [&] { return CirclesOfHue(BattleView::FUSE_COLOR, false); },
         [&] {
             // Two units end up with the flag set but one mark is expected, which is how the
             // wizard's exclusion is checked.
             archer = SpawnHome<game::RangeCharacter>(ARCHER);
             archer->IsTimeBombActivated = true;
             // A wizard loads the archer's charge as well, but never fires it: no fuse.
             SpawnHome<game::RangeCharacter>(WIZARD)->IsTimeBombActivated = true;
             engine->Step();
             return 1;
         },
         [&] {
             archer->IsTimeBombActivated = false;
             engine->Step();
         }},
        {"fuse on a time bomb in flight",
         {},
         [&] { return CirclesOfHue(BattleView::FUSE_COLOR, true); },
         [&] {
             archer = SpawnHome<game::RangeCharacter>(ARCHER);
             shot = archer->SpawnProjectile(true);
             EXPECT_NE(shot, nullptr);
             // The flag decides the mark: off() clears it on the same projectile and the ring must
             // go one frame later.
             shot->IsAreaDamage = true;
             shot->Shoot(archer, archer->Muzzle(), engine::Vec2{0.0f, -1.0f}, archer->AttackPower);
             engine->Step();
             return 1;
         },
         [&] {
             shot->IsAreaDamage = false;
             engine->Step();
         }},
        {"splash ring",
         {{"WarriorSplashDamage", 10}},
         [&] { return CirclesOfHue(BattleView::SPLASH_COLOR, true); },
         [&] {
             auto* warrior = SpawnHome<game::MeleeCharacter>(WARRIOR);
             engine->Step();
             // A blow beside the enemy splashes onto it.
             warrior->Object().SetPosition(grunt->Object().Position() + engine::Vec2{0.5f, 0.0f});
             EXPECT_TRUE(warrior->IsSplashDamageEnabled);
             // Strikes directly, so the case need not wait for the warrior to choose a target and
             // swing.
             warrior->Strike(grunt);
             engine->Step();
             return 1;
         },
         [&] { engine->Advance(BattleView::SPLASH_SECONDS + 0.05); }},
        {"team heal wave",
         {},
         [&] { return CirclesOfHue(BattleView::TEAM_HEAL_COLOR, true); },
         [&] {
             auto* healer = SpawnHome<game::HealerCharacter>(HEALER);
             engine->Step();
             // The ability has to be switched on before TeamHeal is called by hand.
             healer->IsTeamHealActivated = true;
             healer->TeamHeal();
             engine->Step();
             return 1;
         },
         [&] { engine->Advance(BattleView::TEAM_HEAL_SECONDS + 0.05); }},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp and will call TearDown at the end, so tearing
        // down first keeps the calls paired. Potions and units of one case cannot reach the next.
        TearDown();
        SetUp();
        // Set before the run starts, so units spawned in it find the upgrade levels already in
        // place.
        User().SetPotionUpgradeLevelsDictionary(
            game::StringIntDictionary(c.potions.begin(), c.potions.end()));
        StartViewedRun();
        ASSERT_FALSE(HasFatalFailure());
        grunt = PlaceEnemy(GRUNT, ArenaPoint(0.5f, 0.85f));
        engine->Step();
        EXPECT_EQ(c.cue(), 0) << "shown before its state is on";
        // Kept in a variable because on() must finish before the picture is counted; the order in
        // which function arguments are evaluated is not fixed.
        const int expected = c.on();
        EXPECT_EQ(c.cue(), expected);
        c.off();
        EXPECT_EQ(c.cue(), 0) << "still shown once its state is off";
    }
}

}  // namespace
