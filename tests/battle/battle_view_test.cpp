#include "battle/battle_view.h"

#include <gtest/gtest.h>

#include <variant>

#include "battle/content_battle_fixture.h"
#include "engine/world_draw_list.h"
#include "units/movable_character.h"

namespace {

using engine::WorldCircle;
using engine::WorldDrawList;
using engine::WorldPolygon;

constexpr int WARRIOR = 0;
constexpr int GRUNT = 6;
constexpr int BRICK_WALL = 51;

class BattleViewTest : public battle_test::ContentBattleTest {
protected:
    void StartViewedRun() {
        // A draw hook stands for the renderer: without one the view leaves the list empty.
        engine->Draw = [] {};
        StartRun(game::GameType::Default);
        ASSERT_FALSE(HasFatalFailure());
        // The battle scene draws itself through its own view.
        view = engine->FindComponent<game::BattleView>();
        ASSERT_NE(view, nullptr);
    }

    WorldDrawList& List() { return engine->Service<WorldDrawList>(); }

    int CirclesOf(engine::Color colour, float radius) {
        int count = 0;
        for (const auto& item : List().Primitives()) {
            const auto* circle = std::get_if<WorldCircle>(&item);
            if (circle && circle->Color == colour && std::abs(circle->Radius - radius) < 1e-5f) ++count;
        }
        return count;
    }
    int Rings() {
        int count = 0;
        for (const auto& item : List().Primitives()) {
            const auto* circle = std::get_if<WorldCircle>(&item);
            if (circle && circle->Outline > 0.0f) ++count;
        }
        return count;
    }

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
    std::size_t firstBall = items.size();
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (std::holds_alternative<WorldPolygon>(items[i]) && firstWall == items.size()) firstWall = i;
        if (std::holds_alternative<WorldCircle>(items[i]) && firstBall == items.size()) firstBall = i;
    }
    EXPECT_LT(firstWall, firstBall);

    const float warriorRadius = Game().SpawnController->HomeCharacters.front()->UnitData->Radius;
    // The starting army and the two spawned, each one ball.
    EXPECT_EQ(CirclesOf(game::Character::HOME_DEFAULT_COLOR, warriorRadius),
              static_cast<int>(Game().SpawnController->HomeCharacters.size()));
    EXPECT_GE(Game().SpawnController->HomeCharacters.size(), 2u);
    EXPECT_EQ(CirclesOf(grunt->SpriteRenderers.front().Color, grunt->UnitData->Radius), 1)
        << "one enemy ball";
    EXPECT_NE(grunt->SpriteRenderers.front().Color, game::Character::HOME_DEFAULT_COLOR);
}

TEST_F(BattleViewTest, WithoutADrawHookNothingIsBuiltUntilOneIsSet) {
    StartViewedRun();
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
    grunt->TakeDamage(nullptr, grunt->Health);
    ASSERT_TRUE(grunt->IsDead);
    engine->Step();
    EXPECT_EQ(Rings(), before + 1) << "the burst";
    EXPECT_EQ(CirclesOf(grunt->SpriteRenderers.front().Color, grunt->UnitData->Radius), 0) << "no dead ball";
    engine->Advance(game::BattleView::DEATH_BURST_SECONDS + 0.05);
    EXPECT_EQ(Rings(), before);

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
    ++warrior->HealParticleSystem->PlayCount;
    engine->Step();
    EXPECT_EQ(Rings(), before + 1);
    engine->Advance(game::BattleView::HEAL_GLOW_SECONDS + 0.05);
    EXPECT_EQ(Rings(), before);
}

}  // namespace
