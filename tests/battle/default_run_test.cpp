#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.h"
#include "battle/game_content.h"
#include "economy/game_resources.h"
#include "economy/methods.h"
#include "engine/ui/ui_query.h"

namespace {

// A whole default run on the shipped content, nothing bought: the army fights level after level of the
// real layouts until it falls, and the run ends as a player sees it.
class DefaultRunTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::string error;
        // The real catalogue, unit templates and level layouts replace the fixture's stand-ins.
        ASSERT_TRUE(game::GameContent::Load(BRASSMOOR_SOURCE_DIR "/data", error)) << error;
        ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(
            *game::GameContent::LoadedCatalogue(), error))
            << error;
    }
};

TEST_F(DefaultRunTest, EpisodeOneStartsAtLevelOneFightsTheLayoutsAndEndsInThePopup) {
    ASSERT_EQ(User().GetCurrentEpisode(), 1);
    StartRun(game::GameType::Default);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(OnField(), nullptr);
    EXPECT_EQ(OnField()->No, 1);
    EXPECT_EQ(World().WorldModel.Level, 1);
    EXPECT_FALSE(OnField()->Characters.empty()) << "level 1 generated its enemies";
    EXPECT_FALSE(Game().SpawnController->HomeCharacters.empty()) << "the starting army is on the field";
    const game::BigNumber crownsBefore = User().GetCrown();

    int highestLevel = 1;
    // An unspent army falls within a few levels; half an hour of game time is far beyond that.
    for (int frame = 0; frame < 60 * 1800 && Game().CurrentState() != game::GameState::EndGame; ++frame) {
        engine->Step();
        highestLevel = std::max(highestLevel, World().WorldModel.Level);
    }
    ASSERT_EQ(Game().CurrentState(), game::GameState::EndGame);
    EXPECT_GT(highestLevel, 1) << "the army cleared at least the first level";
    EXPECT_EQ(levelCompleted, highestLevel - 1);

    const game::BigNumber earned = User().GetCrown() - crownsBefore;
    // The popup follows the end after a short delay.
    engine->Advance(game::GameController::END_GAME_POPUP_DELAY + 0.5);
    if (earned > game::BigNumber::Zero()) {
        ASSERT_TRUE(engine::IsShown(*engine, "HomeButton"));
        EXPECT_EQ(engine::TextOf(*engine, "EndLevelText"), "Level " + std::to_string(highestLevel));
        EXPECT_EQ(engine::TextOf(*engine, "HighestLevelText"),
                  "Highest Level: " + std::to_string(highestLevel));
        EXPECT_EQ(User().GetEpisodeHighestLevels().front(), highestLevel);
        EXPECT_TRUE(engine::PressButton(*engine, "HomeButton"));
    }
    // Either way the player is back in the menu.
    engine->Advance(3.0);
    EXPECT_EQ(ActiveScene(), game::MENU_SCENE);
    EXPECT_FALSE(User().IsUserInGame());
}

}  // namespace
