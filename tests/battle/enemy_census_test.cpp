#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/content_battle_fixture.h"
#include "economy/catalogue_types.h"
#include "units/blade_character.h"
#include "units/character.h"
#include "units/tank_character.h"

namespace {

constexpr int WARRIOR = 0;
constexpr int BLADE = 2;
constexpr int BRICK_WALL = 51;
// Half a minute of battle: every kind that fights at all lands a blow well within it.
constexpr int MAX_FRAMES = 60 * 30;

struct Blow {
    bool dealtDamage = false;
    bool paid = false;
    int frame = -1;
};

class EnemyCensusTest : public battle_test::ContentBattleTest {
protected:
    // One enemy of `unitId` placed by the level, above a home army of warriors from the pool; the first
    // blow the enemy lands (damage to a home unit, or a tank's pay-out) ends the fight.
    Blow FightOne(int unitId) {
        Blow blow;
        engine::Random::InitState(7);
        StartRun(game::GameType::Default);
        if (HasFatalFailure() || OnField() == nullptr) return blow;
        game::Character* enemy = PlaceEnemy(unitId, ArenaPoint(0.5f, 0.7f));
        if (enemy == nullptr) return blow;
        Game().SpawnController->SpawnCharacter(true, WARRIOR, 4);

        engine::SubscriptionBag watch;
        watch += game::Character::CharacterReceivedDamage.Subscribe(
            [&](game::Character* receiver, game::Character* dealer, game::BigNumber amount) {
                if (dealer == enemy && receiver->IsHome && amount > game::BigNumber::Zero())
                    blow.dealtDamage = true;
            });
        watch += game::TankCharacter::TankHitDamage.Subscribe([&](game::BigNumber amount) {
            if (amount > game::BigNumber::Zero()) blow.paid = true;
        });
        for (int frame = 0; frame < MAX_FRAMES && !blow.dealtDamage && !blow.paid; ++frame) {
            engine->Step();
            blow.frame = frame;
        }
        return blow;
    }
};

// Every kind a level can field against the player, straight from the shipped catalogue, so a kind added
// later is counted too. Walls and chests only take blows.
TEST_F(EnemyCensusTest, EveryAttackingEnemyKindLandsABlowOrPaysOut) {
    std::vector<game::UnitData> kinds;
    for (const game::UnitData& unit : game::GameContent::LoadedCatalogue()->UnitDatas) {
        const bool playerKind = unit.UnitId >= 0 && unit.UnitId < game::TOTAL_UNIT;
        if (!playerKind && unit.CharacterType != game::CharacterType::Static) kinds.push_back(unit);
    }
    ASSERT_GE(kinds.size(), 20u);
    std::map<std::string, int> silent;
    for (const game::UnitData& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const Blow blow = FightOne(kind.UnitId);
        if (HasFatalFailure()) return;
        // The gold tank deals no damage: its hits pay the run instead.
        const bool tank = kind.Template == "GoldTank";
        if (tank ? !blow.paid : !blow.dealtDamage) silent[kind.Name] = kind.UnitId;
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(silent.empty()) << [&] {
        std::string names;
        for (const auto& [name, id] : silent) names += " " + name + " (" + std::to_string(id) + ")";
        return "kinds that never landed a blow:" + names;
    }();
}

TEST_F(EnemyCensusTest, OneTouchOfABladeStrikesOnce) {
    engine::Random::InitState(3);
    StartRun(game::GameType::Default);
    ASSERT_FALSE(HasFatalFailure());
    game::Character* wall = PlaceEnemy(BRICK_WALL, ArenaPoint(0.5f, 0.6f));
    ASSERT_NE(wall, nullptr);
    Game().SpawnController->SpawnCharacter(true, BLADE, 1);
    auto* blade = dynamic_cast<game::BladeCharacter*>(Game().SpawnController->HomeCharacters.back().Get());
    ASSERT_NE(blade, nullptr);
    // Splash would strike the wall a second time on purpose; only the blow itself is counted here.
    blade->IsSplashDamageEnabled = false;

    std::map<int, int> strikesInFrame;
    int frame = 0;
    engine::SubscriptionBag watch;
    watch += game::Character::CharacterReceivedDamage.Subscribe(
        [&](game::Character* receiver, game::Character* dealer, game::BigNumber) {
            if (receiver == wall && dealer == blade) ++strikesInFrame[frame];
        });
    for (; frame < MAX_FRAMES && strikesInFrame.size() < 3 && !wall->IsDead; ++frame) engine->Step();
    ASSERT_FALSE(strikesInFrame.empty()) << "the blade never reached the wall";
    for (const auto& [at, strikes] : strikesInFrame) EXPECT_EQ(strikes, 1) << "frame " << at;
}

}  // namespace
