/*
 * Checks the in-battle HUD and the resume popup through the battle fixture. Each HUD test starts a
 * run of some kind, then changes the world or the player, raises a static game event or presses a
 * named button, and looks the result up by UI object name or through the HUD's own members. Run
 * settings such as the player's event level are stored before the run starts, because the texts
 * are read straight afterwards. The resume test instead works from the menu on a saved run in the
 * preferences.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "battle/resume_popup.h"
#include "battle_fixture.h"
#include "economy/catalogue_loader.h"
#include "economy/game_resources.h"
#include "economy/methods.h"
#include "engine/input.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "units/character.h"

namespace {

using game::BigNumber;
using game::GameState;
using game::GameType;

// The in-battle settings stand-in: a popup that only opens.
class ProbeSettingsPopup : public game::Popup {
public:
    // Storing the callback lets Callback() hand it back later; the settings test closes the popup
    // with it, which is what resumes the game.
    void Init(std::function<void()> onComplete) override {
        BeginInit(std::move(onComplete), "SettingsPopup");
    }
};

class GameplayUITest : public battle_test::BattleTest {
protected:
    game::GameplayUI& Hud() { return *Game().GameplayUI; }
    // A null lookup result counts as hidden, so the same check serves for objects that are absent
    // and for objects a test expects to disappear.
    bool Shown(const char* name) { return engine::FindUi(*engine, name) != nullptr; }

    // Builds a bare character for the death events, without a layout or a spawner. The records are
    // static because the character holds only a pointer to its data. Id 0 uses the first slot, id
    // 50 the second and all other ids share the third, so two different ids of that last group
    // cannot be in use at once.
    game::Character* Unit(int unitId, bool isHome) {
        static game::UnitData datas[3];
        game::UnitData& data = datas[unitId == 0 ? 0 : unitId == 50 ? 1 : 2];
        data.UnitId = unitId;
        auto* unit = engine->CreateObject("Unit")->AddComponent<game::Character>();
        unit->UnitData = &data;
        unit->IsHome = isHome;
        return unit;
    }
};

// Event levels are stored from 0 and shown from 1: a stored dungeon level of 2 reads "Dungeon 3"
// and a boss level of 4 reads "Boss 5". The tournament wave is shown as stored, so 17 stays "Wave
// 17".
TEST_F(GameplayUITest, EachRunKindShowsItsCurrencyAndStep) {
    User().SetEventDungeonLevel(2);
    User().SetEventBossLevel(4);
    User().SetTournamentWave(17);
    struct Case {
        GameType type;
        bool crowns;
        bool potions;
        bool dungeonProgress;
        std::string level;  // empty: the run's level number
    };
    const Case cases[] = {
        {GameType::Default, true, false, false, ""},
        {GameType::EventDungeon, false, true, true, "Dungeon 3"},
        {GameType::EventBoss, false, true, false, "Boss 5"},
        {GameType::Tournament, false, false, false, "Wave 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ToString(c.type));
        StartRun(c.type);
        EXPECT_EQ(Shown("CrownText"), c.crowns);
        EXPECT_EQ(Shown("PotionText"), c.potions);
        EXPECT_EQ(Shown("DungeonProgressText"), c.dungeonProgress);
        EXPECT_FALSE(Shown("FastForwardingUI"));
        EXPECT_TRUE(Shown("GoldText"));
        // The default run's number is known only once the run has started, so the expected text is
        // built here instead of in the table.
        const std::string level =
            c.level.empty() ? fmt::format("Level {}", World().WorldModel.Level) : c.level;
        EXPECT_EQ(engine::TextOf(*engine, "LevelText"), level);
    }
    // The roster page's container fills the bottom menu.
    engine::GameObject* page = engine::FindUi(*engine, "ArmyPage");
    // Asserted, not expected, because the next line follows the pointer.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Parent()->Name(), "BottomMenu");
}

TEST_F(GameplayUITest, CurrencyTextsFollowTheRunAndThePlayer) {
    StartRun(GameType::Default);
    // No frame is stepped between a change and the check in this test, so the texts have to be
    // refreshed by the calls themselves.
    World().SetGold(BigNumber(1234.5));
    EXPECT_EQ(Hud().GoldText->Text, "$" + game::Methods::Notate(BigNumber(1234.5), 2));

    World().Crown = BigNumber(12.345);
    User().SetCrown(User().GetCrown() + BigNumber(12.345));
    EXPECT_EQ(Hud().CrownText->Text, "<sprite=0>" + game::Methods::Notate(BigNumber(12.345), 2))
        << "the run's crowns, not the player's";

    // Potions come from the player's total, unlike the crowns above, which come from the run.
    User().SetPotion(BigNumber(4321));
    EXPECT_EQ(Hud().PotionText->Text, "<sprite=0>" + game::Methods::Notate(BigNumber(4321), 2));
}

TEST_F(GameplayUITest, TheDungeonCounterCountsEnemyDeathsOnlyAndRestartsWithEachLevel) {
    game::Catalogue catalogue;
    // The dungeon level is an index from 0, so level 1 reads the second record and the list needs
    // two. Its EnemyCount gives the 20 in "0/20".
    catalogue.DungeonEventDatas.resize(2);
    catalogue.DungeonEventDatas[1].EnemyCount = 20;
    std::string error;
    ASSERT_TRUE(game::ControllerManager::Instance->GameResources->SetCatalogue(catalogue, error)) << error;
    User().SetEventDungeonLevel(1);
    StartRun(GameType::EventDungeon);
    EXPECT_EQ(engine::TextOf(*engine, "DungeonProgressText"), "Enemies defeated 0/20");

    // Four deaths are raised, but only the enemies with ids 0 and 3 count: the home unit is ruled
    // out by its side and id 50 by its kind, which leaves 2.
    game::Character::CharacterDied.Raise(Unit(0, false));
    game::Character::CharacterDied.Raise(Unit(0, true));    // a home unit
    game::Character::CharacterDied.Raise(Unit(50, false));  // the passive kind
    game::Character::CharacterDied.Raise(Unit(3, false));
    EXPECT_EQ(Hud().DungeonEnemyKillCount(), 2);
    EXPECT_EQ(engine::TextOf(*engine, "DungeonProgressText"), "Enemies defeated 2/20");

    // Raising the event alone must reset the counter and its text; no level is really loaded here.
    game::LevelController::LevelLoaded.Raise();
    EXPECT_EQ(engine::TextOf(*engine, "DungeonProgressText"), "Enemies defeated 0/20");

    // Outside a dungeon run deaths are not counted.
    StartRun(GameType::Default);
    game::Character::CharacterDied.Raise(Unit(0, false));
    EXPECT_EQ(Hud().DungeonEnemyKillCount(), 0);
}

TEST_F(GameplayUITest, TheBossCountdownReadsWholeSecondsAndHidesDuringTheFight) {
    StartRun(GameType::EventBoss);
    ASSERT_TRUE(Shown("BossIncomingText"));
    // The countdown starts at 45 seconds and has already moved a little when it is read. The
    // seconds are cut, not rounded: just under 45 reads 44, and the half second left further down
    // reads 0.
    EXPECT_EQ(engine::TextOf(*engine, "BossIncomingText"), "Boss incoming in 44s");
    while (Levels().BossRemainingTime() > 0.5f) engine->Step();
    // The text is written by the frame after the timer moved.
    engine->Step();
    // Checks that the extra frame has not used up the countdown; at zero the boss would arrive and
    // the text would be gone.
    ASSERT_GT(Levels().BossRemainingTime(), 0.0f);
    ASSERT_LT(Levels().BossRemainingTime(), 0.5f);
    EXPECT_EQ(engine::TextOf(*engine, "BossIncomingText"), "Boss incoming in 0s");

    // The frame limit turns a boss that never arrives into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 120 && !Levels().IsBossLevel(); ++frame) engine->Step();
    ASSERT_TRUE(Levels().IsBossLevel());
    // One more frame gives the HUD the chance to notice that the boss level has begun.
    engine->Step();
    EXPECT_FALSE(Shown("BossIncomingText"));

    StartRun(GameType::Default);
    EXPECT_FALSE(Shown("BossIncomingText"));
}

TEST_F(GameplayUITest, TheFastForwardIndicatorFollowsTheSpawner) {
    StartRun(GameType::Default);
    // The event is raised by hand, so the indicator is tested without making the spawner
    // fast-forward.
    game::SpawnController::FastForwardingChanged.Raise(true);
    EXPECT_TRUE(Shown("FastForwardingUI"));
    game::SpawnController::FastForwardingChanged.Raise(false);
    EXPECT_FALSE(Shown("FastForwardingUI"));
}

TEST_F(GameplayUITest, TheSettingsButtonPausesUntilTheSettingsClose) {
    StartRun(GameType::Default);
    // Without the settings popup the game pauses and resumes at once rather than stay frozen.
    Popups().SettingsPopup = {};
    ASSERT_TRUE(engine::PressButton(*engine, "SettingsButton"));
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);

    // A popup template is a name and a function that builds the object. The probe stands in for
    // the real settings, so the test depends only on opening and closing.
    Popups().SettingsPopup = {"SettingsPopup", [](engine::GameObject& root) {
                                  root.AddComponent<engine::UiRect>()->StretchToParent();
                                  root.AddComponent<ProbeSettingsPopup>();
                              }};
    ASSERT_TRUE(engine::PressButton(*engine, "SettingsButton"));
    EXPECT_EQ(Game().CurrentState(), GameState::Paused);
    // The popup is not looked up until some time has passed, which leaves room for it to open.
    engine->Advance(0.3);
    ASSERT_NE(dynamic_cast<ProbeSettingsPopup*>(Popups().ActivePopup()), nullptr);
    EXPECT_FALSE(Hud().IsPlaying());

    // Its close button closes it with its callback.
    Popups().CloseActivePopup(Popups().ActivePopup()->Callback());
    engine->Advance(0.3);
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);
    EXPECT_TRUE(Hud().IsPlaying());

    // The round ended from the settings: closing them must not bring the run back.
    ASSERT_TRUE(engine::PressButton(*engine, "SettingsButton"));
    // The round is ended while the popup is still open, so its closing callback runs after the
    // state has changed. That callback must leave EndGame alone and not set the state back to
    // Playing.
    engine->Advance(0.3);
    Game().SpawnController->EndRoundButtonClicked();
    engine->Advance(0.3);
    EXPECT_EQ(Game().CurrentState(), GameState::EndGame);
}

TEST_F(GameplayUITest, CreativeModeSwapsTheArmyPageForItsInterfaceOnce) {
    StartRun(GameType::Default);
    // Counts how often the template is built. The game is paused and resumed twice, and a second
    // build would put a duplicate interface on the screen.
    int made = 0;
    Hud().Creative.IsCreativeUIEnabled = true;
    Hud().Creative.IsTopBarDisabled = true;
    Hud().Creative.CreativeUITemplate = {"CreativeUI", [&](engine::GameObject& root) {
                                             root.AddComponent<engine::UiRect>();
                                             ++made;
                                         }};
    Game().PauseGame(true);
    Game().PauseGame(false);
    Game().PauseGame(true);
    Game().PauseGame(false);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Shown("CreativeUI"));
    EXPECT_FALSE(Shown("ArmyPage"));
    EXPECT_FALSE(Shown("TopBar"));
}

using ResumePopupTest = battle_test::BattleTest;

// Runs both answers to the popup in one test. Resuming keeps the saved run and enters the battle;
// closing deletes both keys, clears the in-game flag and stays in the menu.
TEST_F(ResumePopupTest, ResumingOpensTheBattleOnTheSavedRunAndClosingDropsIt) {
    for (bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resume" : "close");
        engine->Prefs().SetString(game::WorldController::WORLD_KEY, "saved run");
        engine->Prefs().SetString(game::WorldController::WORLD_HASH_KEY, "hash");
        User().SetUserInGame(true);
        User().SetLevel(17);
        // The game type and the upgrade cost are static and get values a resumed run must not
        // keep. Resuming sets them back to Default and zero, while closing leaves the type at
        // Tournament.
        game::GameController::GameType = GameType::Tournament;
        game::EconomyController::LargestUpgradeCost = BigNumber(5000);
        Popups().ResumePopup = game::ResumePopup::Template();
        bool closed = false;
        Popups().ShowPopup(Popups().ResumePopup, [&] { closed = true; });
        engine->Advance(0.3);
        EXPECT_EQ(engine::TextOf(*engine, "ResumeLevelText"), "Level: 17");

        const int runsBefore = User().GetRunCount();
        ASSERT_TRUE(engine::PressButton(*engine, resume ? "ResumeButton" : "ResumeCloseButton"));
        // The second press must find nothing to press, or a double tap would start the action
        // twice.
        EXPECT_FALSE(engine::PressButton(*engine, resume ? "ResumeButton" : "ResumeCloseButton"));
        // Long enough for the popup to close and, when resuming, for the battle scene to become
        // active.
        engine->Advance(1.5);
        EXPECT_TRUE(closed);
        EXPECT_EQ(User().GetRunCount(), runsBefore) << "a resumed run is the same run";
        EXPECT_EQ(engine->Prefs().HasKey(game::WorldController::WORLD_KEY), resume);
        EXPECT_EQ(engine->Prefs().HasKey(game::WorldController::WORLD_HASH_KEY), resume);
        if (resume) {
            EXPECT_EQ(ActiveScene(), game::GAMEPLAY_SCENE);
            EXPECT_EQ(game::GameController::GameType, GameType::Default);
            EXPECT_TRUE(game::EconomyController::LargestUpgradeCost.IsZero());
            // Returns to the menu so that the second pass starts from the same scene as the first.
            ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
        } else {
            EXPECT_EQ(ActiveScene(), game::MENU_SCENE);
            EXPECT_FALSE(User().IsUserInGame());
            EXPECT_EQ(game::GameController::GameType, GameType::Tournament);
        }
    }
}

}  // namespace
