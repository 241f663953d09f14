/*
 * Checks the target queries against units placed by hand around a point: the nearest, the nearest
 * outside a set of ids, those within a radius, and the one with the lowest health. At creates a
 * unit and appends it to the shared list, so the order of the At calls is the list order on which
 * ties depend. The queries do not share one rule for ties, bounds and claimed units, so a change
 * to one must not be carried over to the others.
 */
#include "units/util_targeting.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "support/game_statics.h"
#include "units/character.h"

namespace {

using game::Character;
using game::Util::CharacterList;

class TargetingTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGameStatics(); }
    void TearDown() override { test::ResetGameStatics(); }

    // By default a unit is at full health; ids are left for the test to set.
    Character* At(float x, float y, double health = 100, double maxHealth = 100) {
        Character* unit = engine.CreateObject("unit")->AddComponent<Character>();
        unit->Object().SetPosition({x, y});
        unit->Health = health;
        unit->MaxHealth = maxHealth;
        list.emplace_back(unit);
        return unit;
    }

    engine::Engine engine;
    CharacterList list;
};

TEST_F(TargetingTest, ClosestInRadiusIncludesTheBoundSkipsTheDeadAndLetsTheLaterTieWin) {
    Character* far = At(5, 0);
    Character* dead = At(1, 0);
    dead->IsDead = true;
    Character* first = At(0, 3);
    Character* second = At(3, 0);
    // Both first and second lie exactly 3 away, so only their order in the list decides.
    EXPECT_EQ(game::Util::GetClosestCharacterInRadius({0, 0}, list, 3.0f), second);
    EXPECT_EQ(game::Util::GetClosestCharacterInRadius({0, 0}, list, 2.9f), nullptr);
    // A radius of 0 still finds a unit standing on the point itself.
    EXPECT_EQ(game::Util::GetClosestCharacterInRadius({5, 0}, list, 0.0f), far);

    // The destroyed unit's entry stays in the list; the query passes over it and falls back to
    // first.
    engine.DestroyImmediate(&second->Object());
    EXPECT_EQ(game::Util::GetClosestCharacterInRadius({0, 0}, list, 3.0f), first);
}

TEST_F(TargetingTest, ClosestNotIncludingSkipsListedIdsAndStopsAtTheFixedBound) {
    Character* near = At(1, 0);
    near->CharacterId = 1;
    Character* next = At(2, 0);
    next->CharacterId = 2;
    Character* beyond = At(55, 0);  // 3025 > 3000
    beyond->CharacterId = 3;
    EXPECT_EQ(game::Util::GetClosestCharacterInRadiusNotIncluding({0, 0}, list, {}), near);
    EXPECT_EQ(game::Util::GetClosestCharacterInRadiusNotIncluding({0, 0}, list, {1}), next);
    EXPECT_EQ(game::Util::GetClosestCharacterInRadiusNotIncluding({0, 0}, list, {1, 2}), nullptr);
    // Squared distances from here are 1, 2704 and 2809, all within the bound, so the nearest wins.
    EXPECT_EQ(game::Util::GetClosestCharacterInRadiusNotIncluding({54, 0}, list, {}), beyond);
}

TEST_F(TargetingTest, AllInRadiusKeepsListOrderAndTheBound) {
    Character* a = At(2, 0);
    At(4, 0);
    Character* b = At(0, -1);
    At(0, 0.5f)->IsDead = true;
    // Although b is nearer than a, it comes second: the result is not sorted by distance.
    EXPECT_EQ(game::Util::GetClosestCharactersInRadius({0, 0}, list, 2.0f), (std::vector<Character*>{a, b}));
}

TEST_F(TargetingTest, LowestHpComparesTheRadiusWithTheSquaredDistance) {
    // Distance 2, squared 4: inside a radius argument of 4, outside one of 3.9.
    Character* unit = At(2, 0, 50);
    // An argument of r thus reaches out to the square root of r; the 10 used in the next test
    // covers about 3.16.
    EXPECT_EQ(game::Util::GetLowestHpCharacter({0, 0}, list, 4.0f), unit);
    EXPECT_EQ(game::Util::GetLowestHpCharacter({0, 0}, list, 3.9f), nullptr);
}

TEST_F(TargetingTest, LowestHpTieRulesAndWhoCanBeChosen) {
    Character* full = At(0, 0, 100);
    EXPECT_EQ(game::Util::GetLowestHpCharacter({0, 0}, list, 10), full);
    EXPECT_EQ(game::Util::GetLowestHpCharacterBelowMaxHP({0, 0}, list, 10), nullptr);

    Character* earlier = At(1, 0, 40);
    At(0, 1, 40);
    // The two units at 40 tie and the earlier is kept, the reverse of the nearest-unit query.
    EXPECT_EQ(game::Util::GetLowestHpCharacter({0, 0}, list, 10), earlier);
    EXPECT_EQ(game::Util::GetLowestHpCharacterBelowMaxHP({0, 0}, list, 10), earlier);

    // A claimed unit is left to its healer by the first query only.
    Character* claimed = At(0, 0, 10);
    claimed->IsHealing = true;
    EXPECT_EQ(game::Util::GetLowestHpCharacter({0, 0}, list, 10), earlier);
    EXPECT_EQ(game::Util::GetLowestHpCharacterBelowMaxHP({0, 0}, list, 10), claimed);
    claimed->IsDead = true;
    EXPECT_EQ(game::Util::GetLowestHpCharacterBelowMaxHP({0, 0}, list, 10), earlier);
}

}  // namespace
