/*
 * Runs whole battles through the shared battle fixture and checks the order of game states and
 * what each end of a run leaves behind. A test starts a run, raises an end event or presses a
 * button, then advances engine time to look before and after a delayed step. Recorded states, the
 * active popup, the active scene and the user's in-game flag serve as evidence. Crowns choose the
 * path: a default run with crowns opens the end popup and one without goes to the menu, while an
 * event run opens the popup even without crowns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "engine/crash_log.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/ui_query.h"

namespace {

using battle_test::BattleTest;
using game::GameState;
using game::GameType;

using GameSession = BattleTest;

TEST_F(GameSession, StartWiresTheControllersThenRunsTheStartStatesInOrder) {
    // A snapshot taken inside each state change. All the start states pass within StartRun, so
    // reading the controllers afterwards would show only the final situation.
    struct Seen {
        GameState state;
        bool levelOnField;
        bool worldPlaying;
    };
    std::vector<Seen> seen;
    std::vector<std::string> levelStarts;
    std::vector<std::string> episodeStarts;
    // Declared after the vectors its handlers write to, so it is destroyed before them.
    engine::SubscriptionBag watch;
    watch += game::GameController::StateChanged.Subscribe([&](GameState state) {
        auto& game = *game::GameController::Instance;
        seen.push_back({state, game.LevelController->Level() != nullptr, game.WorldController->IsPlaying()});
    });
    watch +=
        game::GameEvents::OnLevelStarted.Subscribe([&](const std::string& runId, int episode, int level) {
            // The count of snapshots dates the report: "after 1" means that Loading had been
            // announced and Loaded had not.
            levelStarts.push_back(fmt::format("{} {} {} after {}", runId, episode, level, seen.size()));
        });
    watch += game::GameEvents::OnEpisodeStarted.Subscribe(
        [&](const std::string& runId, int) { episodeStarts.push_back(runId); });

    StartRun(GameType::Default);

    ASSERT_EQ(states, (std::vector<GameState>{GameState::Loading, GameState::Loaded,
                                              GameState::LevelDataLoaded, GameState::Playing}));
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);
    // The level is placed while Loading, after the run record exists: its start report carries the run id.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].levelOnField);
    EXPECT_TRUE(seen[1].levelOnField);
    const std::string runId = World().WorldModel.RunId;
    // The id differs from run to run, so only its length is fixed here; the next checks require
    // the same id in both start reports.
    EXPECT_EQ(runId.size(), 36u);
    EXPECT_EQ(levelStarts, (std::vector<std::string>{runId + " 1 1 after 1"}));
    EXPECT_EQ(episodeStarts, (std::vector<std::string>{runId}));
    // Playing is what marks the world and the display as playing.
    EXPECT_FALSE(seen[2].worldPlaying);
    EXPECT_TRUE(World().IsPlaying());
    EXPECT_TRUE(Game().GameplayUI->IsPlaying());

    // The camera was laid out before the level was placed at its level point.
    ASSERT_NE(OnField(), nullptr);
    EXPECT_EQ(OnFieldName(), "Level1");
    const auto& camera = *Game().CameraController;
    // The level point is midway between the top corners and 96% of the way up from the bottom
    // edge. With a bottom at -5 and a top at 5, y would be -5 + 0.96 * 10 = 4.6.
    const engine::Vec2 expected{
        (camera.TopLeftWorldPosition.x + camera.TopRightWorldPosition.x) / 2.0f,
        camera.BottomLeftWorldPosition.y +
            0.96f * (camera.TopLeftWorldPosition.y - camera.BottomLeftWorldPosition.y)};
    EXPECT_NEAR(OnField()->Object().Position().x, expected.x, 1e-4);
    EXPECT_NEAR(OnField()->Object().Position().y, expected.y, 1e-4);
    EXPECT_TRUE(Levels().IsLevelLoaded());
    EXPECT_EQ(levelLoaded, 1) << "the level announces itself when it starts";
}

TEST_F(GameSession, PauseGameSwitchesBetweenPausedAndPlaying) {
    StartRun(GameType::Default);
    // Drops the states recorded during the start, so the comparison below sees the pause and the
    // resume alone.
    states.clear();
    Game().PauseGame(true);
    EXPECT_EQ(Game().CurrentState(), GameState::Paused);
    EXPECT_FALSE(Game().GameplayUI->IsPlaying());
    Game().PauseGame(false);
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Paused, GameState::Playing}));
    EXPECT_TRUE(Game().GameplayUI->IsPlaying());
}

// The three ways a run ends, in a run that earned crowns.
TEST_F(GameSession, EachRunEndSetsEndGameAndOpensThePopupWithItsStatus) {
    // The end action is a plain function pointer, which lambdas without captures convert to. It
    // receives the controller because the last case acts on an instance, while the others raise
    // static events. A zero delay means the popup must be there before any time passes.
    struct Case {
        const char* name;
        void (*end)(game::GameController&);
        double popupDelay;
        game::EpisodeStatus status;
        bool isEpisodeCompleted;
    };
    const Case cases[] = {
        {"run failed", [](game::GameController&) { game::SpawnController::RunFailed.Raise(); }, 1.5,
         game::EpisodeStatus::Failed, false},
        {"episode completed", [](game::GameController&) { game::LevelController::EpisodeCompleted.Raise(); },
         1.5, game::EpisodeStatus::Completed, true},
        {"round ended", [](game::GameController& g) { g.SpawnController->EndRoundButtonClicked(); }, 0.0,
         game::EpisodeStatus::Exit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine. The framework has already run SetUp once, so the loop
        // tears down first, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        StartRun(GameType::Default);
        // Both values are preconditions: the flag must be true for its later fall to mean
        // anything, and without crowns a default run would skip the popup.
        User().SetUserInGame(true);
        World().SetCrown(5);

        c.end(Game());
        EXPECT_EQ(Game().CurrentState(), GameState::EndGame);
        if (c.popupDelay > 0) {
            // For a delay of 1.5 this stops at 1.45 seconds, where nothing may have happened yet.
            // The further 0.1 reaches 1.55, just past the moment.
            engine->Advance(c.popupDelay - 0.05);
            EXPECT_EQ(Popups().ActivePopup(), nullptr);
            EXPECT_TRUE(User().IsUserInGame());
            engine->Advance(0.1);
        }
        auto* popup = dynamic_cast<game::EndGamePopup*>(Popups().ActivePopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(game::EndGamePopup::EpisodeStatus, c.status);
        EXPECT_EQ(popup->IsEpisodeCompleted, c.isEpisodeCompleted);
        EXPECT_FALSE(popup->CloseOnClickDark);
        EXPECT_FALSE(User().IsUserInGame()) << "the popup marks the run over";
        EXPECT_EQ(ActiveScene(), game::GAMEPLAY_SCENE);
    }
}

TEST_F(GameSession, ARunEndsOnceWhicheverEndComesFirst) {
    StartRun(GameType::Default);
    World().SetCrown(5);
    int popupsOpened = 0;

    // The failure starts a 1.5 second wait, and the other two ends arrive 1.0 second into it. A
    // second popup with the same delay would be due at 2.5 seconds, well inside the 4.0 that pass
    // in total.
    game::SpawnController::RunFailed.Raise();
    engine->Advance(1.0);
    game::LevelController::EpisodeCompleted.Raise();
    game::SpawnController::OnEndRoundButtonClicked.Raise();
    engine->Advance(3.0);

    // Breadcrumbs record each opening, so a second popup is counted even if it replaced the first;
    // the active popup alone could not show that.
    for (const std::string& line : engine::CrashLog::Breadcrumbs())
        popupsOpened += line == "EndGamePopup Opened";
    EXPECT_EQ(popupsOpened, 1);
    EXPECT_EQ(game::EndGamePopup::EpisodeStatus, game::EpisodeStatus::Failed);
    EXPECT_EQ(std::count(states.begin(), states.end(), GameState::EndGame), 1);
}

TEST_F(GameSession, AnEpisodeRunWithoutCrownsGoesStraightToTheMenu) {
    StartRun(GameType::Default);
    User().SetUserInGame(true);
    ASSERT_TRUE(World().Crown.IsZero());

    game::SpawnController::RunFailed.Raise();
    // Just past the 1.5 second delay the run is already marked over, but the scene has not
    // changed. The menu is active by 2.6 seconds.
    engine->Advance(1.6);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_FALSE(User().IsUserInGame());
    EXPECT_EQ(ActiveScene(), game::GAMEPLAY_SCENE) << "the black fade is still running";

    engine->Advance(1.0);
    EXPECT_EQ(ActiveScene(), game::MENU_SCENE);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    // Rules out a popup that opened and closed between the checks above.
    for (const std::string& line : engine::CrashLog::Breadcrumbs()) EXPECT_NE(line, "EndGamePopup Opened");
}

TEST_F(GameSession, EventRunsShowThePopupEvenWithoutCrowns) {
    StartRun(GameType::EventDungeon);
    // No crowns are set and no time passes before the check, so the popup must open within this
    // call.
    game::SpawnController::OnEndRoundButtonClicked.Raise();
    EXPECT_NE(dynamic_cast<game::EndGamePopup*>(Popups().ActivePopup()), nullptr);
    EXPECT_EQ(engine::TextOf(*engine, "DungeonInfoText"), "Dungeon 1");
}

TEST_F(GameSession, TheDelayedPopupEndsWithTheScene) {
    StartRun(GameType::Default);
    World().SetCrown(5);
    game::SpawnController::RunFailed.Raise();
    // The scene changes a third of the way into the 1.5 second delay. The following 3.0 seconds
    // run past the due time, so a wait that outlived its scene would open the popup over the menu.
    engine->Advance(0.5);
    ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    engine->Advance(3.0);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(game::GameController::Instance, nullptr);
}

TEST_F(GameSession, ContinueClosesThePopupAndOpensTheMenu) {
    StartRun(GameType::Default);
    World().SetCrown(5);
    game::SpawnController::OnEndRoundButtonClicked.Raise();
    engine->Step();
    EXPECT_EQ(engine::TextOf(*engine, "EndLevelText"), "Level 1");

    ASSERT_TRUE(engine::PressButton(*engine, "HomeButton"));
    EXPECT_FALSE(engine::PressButton(*engine, "HomeButton")) << "a second tap does nothing";
    engine->Advance(1.5);
    EXPECT_EQ(ActiveScene(), game::MENU_SCENE);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    // Checks that the object itself is gone, beyond no longer being the active popup.
    EXPECT_EQ(engine->Find("EndGamePopup"), nullptr);
}

TEST_F(GameSession, DebugKeysOpenTheMenuAtOnceAndAddGoldOnlyWithTheShortcutsOn) {
    for (bool shortcuts : {false, true}) {
        SCOPED_TRACE(shortcuts ? "shortcuts on" : "a shipped game");
        engine::InstallInput(*engine).DebugShortcuts = shortcuts;
        StartRun(GameType::Default);
        const game::BigNumber gold = World().Gold();
        // The press lasts one step: the release is queued afterwards and takes effect with the
        // next step. Gold is tested before M because M leaves the battle whose gold is read.
        engine::Input::QueueKey(engine::Key::G, true);
        engine->Step();
        engine::Input::QueueKey(engine::Key::G, false);
        // One comparison serves both passes: gold must rise with the shortcuts on and must not
        // rise with them off.
        EXPECT_EQ(World().Gold() > gold, shortcuts);
        engine::Input::QueueKey(engine::Key::M, true);
        engine->Step();
        engine::Input::QueueKey(engine::Key::M, false);
        engine->Advance(1.0);
        EXPECT_EQ(ActiveScene(), shortcuts ? game::MENU_SCENE : game::GAMEPLAY_SCENE);
    }
}

TEST_F(GameSession, ASceneWithoutItsControllersDoesNotStart) {
    engine::LogCapture log;
    // StartRun is bypassed here, so the type it would receive is set by hand. The log capture is
    // already active when the lone controller gets its first frame.
    game::GameController::GameType = GameType::Default;
    engine->CreateObject("GameController")->AddComponent<game::GameController>();
    engine->Step();
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(log.Contains("lacks a controller"));
}

}  // namespace
