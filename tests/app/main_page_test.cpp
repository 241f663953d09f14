#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_scenes.h"
#include "app/main_page_ui.h"
#include "app/menu_scene_controller.h"
#include "app/settings_popup.h"
#include "app/tab_bar_ui.h"
#include "battle/game_controller.h"
#include "battle/world_controller.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace {

class ProbePopup : public game::Popup {
public:
    void Init(std::function<void()> onComplete) override { BeginInit(std::move(onComplete), "ProbePopup"); }
};

// Wraps the probe as a prefab under the name asked for. That name is what Shown looks up, so one
// class can stand in for several popups.
engine::Prefab ProbeTemplate(const std::string& name) {
    return {name, [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                root.AddComponent<ProbePopup>();
            }};
}

class MainPage : public ::testing::Test {
protected:
    // The order matters: the registry needs the engine, and User() and Popups() reach through the
    // registry, so they can be used only after CreateControllerRegistry.
    void SetUp() override {
        ResetStatics();
        engine = std::make_unique<engine::Engine>();
        game::RegisterScenes(*engine);
        // The battle itself is not under test: a stand-in scene shows that it opened.
        engine->Scenes().Register(game::GAMEPLAY_SCENE,
                                  [](engine::Engine& e) { e.CreateObject("BattleStub"); });
        game::CreateControllerRegistry(*engine);
        User().InitUser();
        Popups().ResumePopup = ProbeTemplate("ResumePopup");
    }
    // The engine goes before the statics are reset. The table tests also call this at the start of
    // each row, followed by SetUp, so the pair must be repeatable within one test.
    void TearDown() override {
        engine.reset();
        ResetStatics();
    }
    static void ResetStatics() {
        test::ResetGameStatics();
        game::TabBarUI::ResetStatics();
        game::SettingsPopupCommon::ResetStatics();
        game::SettingsPopup::ResetStatics();
    }

    void OpenMenu() {
        engine->LoadSceneImmediately(game::MENU_SCENE);
        engine->Step();
        engine->Advance(0.3);  // any popup the page opened is up
    }
    game::UserController& User() { return *game::ControllerManager::Instance->UserController; }
    game::PWPopupController& Popups() { return *game::ControllerManager::Instance->PopupController; }
    game::MainPageUI& Page() { return *game::MenuSceneController::Instance->MainPage; }
    bool Shown(const char* name) { return engine::FindUi(*engine, name) != nullptr; }

    std::unique_ptr<engine::Engine> engine;
};

TEST_F(MainPage, PlayStartsAFreshEpisodeRunAndOpensTheBattleAfterTheFades) {
    // Leftovers of an earlier tournament run: level 12, the tournament type and a large upgrade
    // cost. Play must bring each back to its fresh-run value, so none may start out at it.
    User().SetLevel(12);
    game::GameController::GameType = game::GameType::Tournament;
    game::EconomyController::LargestUpgradeCost = game::BigNumber(5e9);
    OpenMenu();
    engine::Preferences& prefs = engine->Prefs();
    prefs.SetString(game::WorldController::WORLD_KEY, "{}");
    prefs.SetString(game::WorldController::WORLD_HASH_KEY, "hash");
    // Counted after the two keys are written, so that the comparison sees the saves made by the
    // press.
    const int savesBefore = prefs.SaveCount();
    const int runsBefore = User().GetRunCount();

    engine::LogCapture log;
    ASSERT_TRUE(engine::PressButton(*engine, "PlayButton"));
    EXPECT_FALSE(prefs.HasKey("world"));
    EXPECT_FALSE(prefs.HasKey("world_hash"));
    EXPECT_GT(prefs.SaveCount(), savesBefore) << "the deletion is written to disk at once";
    EXPECT_TRUE(log.Contains("world clear finished."));
    EXPECT_TRUE(User().IsPlayedGameInSession);
    EXPECT_TRUE(User().IsUserInGame());
    EXPECT_EQ(User().GetLevel(), 1);
    EXPECT_EQ(User().GetRunCount(), runsBefore + 1);
    EXPECT_EQ(game::GameController::GameType, game::GameType::Default);
    EXPECT_EQ(game::EconomyController::LargestUpgradeCost, game::BigNumber(0.0));

    // The two waits add up: the scene changes between 0.45 s and 0.55 s after the press.
    engine->Advance(0.45);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), game::MENU_SCENE) << "still fading in";
    engine->Advance(0.1);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), game::GAMEPLAY_SCENE);
    EXPECT_NE(engine->Find("BattleStub"), nullptr);
}

TEST_F(MainPage, CreativeSelectionOpensInsteadOfTheBattle) {
    struct Case {
        const char* name;
        bool single;
        bool multi;
        const char* popup;
    };
    const Case cases[] = {
        {"single-unit switch", true, false, "CreativeUnitSelectPopup"},
        {"both switches: the single-unit one wins", true, true, "CreativeUnitSelectPopup"},
        {"multi-unit switch", false, true, "CreativeUnitsSelectPopup"},
        {"neither", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Popups().CreativeUnitSelectPopup = ProbeTemplate("CreativeUnitSelectPopup");
        Popups().CreativeUnitsSelectPopup = ProbeTemplate("CreativeUnitsSelectPopup");
        game::WorldCreativeSettings creative;
        creative.IsUnitSelectPopupEnabled = c.single;
        creative.IsUnitsSelectPopupEnabled = c.multi;
        OpenMenu();
        // The page exists only once the menu is open, and it gets the address of this local, so
        // the settings are handed over here and must live through the press and the wait.
        Page().CreativeSettings = &creative;
        ASSERT_TRUE(engine::PressButton(*engine, "PlayButton"));
        // Longer than the fades, which take at most 0.55 s on a plain Play, so staying in the menu
        // means that the popup took the battle's place and not that a fade is still running.
        engine->Advance(1.2);
        EXPECT_TRUE(User().IsUserInGame());
        if (c.popup) {
            EXPECT_TRUE(Shown(c.popup));
            EXPECT_EQ(engine->Scenes().ActiveSceneName(), game::MENU_SCENE);
        } else {
            EXPECT_EQ(engine->Scenes().ActiveSceneName(), game::GAMEPLAY_SCENE);
        }
    }
}

TEST_F(MainPage, ResumeOfferOnlyForARunInterruptedAfterLevelOne) {
    struct Case {
        bool inGame;
        int level;
        bool offered;
    };
    // The offer needs both an unfinished run and a level above 1: in a run at level 1 there is
    // none, in a run at level 7 there is one, and level 7 without a run gives none.
    const Case cases[] = {{true, 1, false}, {true, 7, true}, {false, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "in run " << c.inGame << " level " << c.level);
        TearDown();
        SetUp();
        User().SetUserInGame(c.inGame);
        User().SetLevel(c.level);
        OpenMenu();
        EXPECT_EQ(Shown("ResumePopup"), c.offered);
    }
}

TEST_F(MainPage, RatingIsAskedByTheHighestMilestoneAndMarksTheLowerOnes) {
    struct Case {
        const char* name;
        bool played;
        bool submitted;
        bool askedThisSession;
        int highestEpisode;
        int level;
        bool episode2Made, episode1Made, level15Made;  // before
        bool asked;
        bool episode2After, episode1After, level15After;
    };
    // Highest episode 3 belongs to the episode-2 flag, episode 2 to the episode-1 flag, and level
    // 15 to its own. A request sets its flag and those below it: reaching episode 2 at level 1
    // sets the episode-1 and level-15 flags but leaves the episode-2 flag open for later. When the
    // highest milestone reached was already asked for, no lower one is tried.
    const Case cases[] = {
        {"episode 3", true, false, false, 3, 1, false, false, false, true, true, true, true},
        {"episode 3 already asked there", true, false, false, 3, 1, true, true, true, false, true, true,
         true},
        {"episode 2", true, false, false, 2, 1, false, false, false, true, false, true, true},
        {"episode 3 after the episode-2 request falls to nothing", true, false, false, 3, 20, true, true,
         true, false, true, true, true},
        {"level 15", true, false, false, 1, 15, false, false, false, true, false, false, true},
        {"level 14", true, false, false, 1, 14, false, false, false, false, false, false, false},
        {"no run this session", false, false, false, 3, 20, false, false, false, false, false, false, false},
        {"already rated", true, true, false, 3, 20, false, false, false, false, false, false, false},
        {"asked this session", true, false, true, 3, 20, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        game::UserController& user = User();
        user.IsPlayedGameInSession = c.played;
        user.IsRateUsRequestedCurrentSession = c.askedThisSession;
        user.SetRateUsSubmitted(c.submitted);
        user.SetHighestEpisode(c.highestEpisode);
        user.SetLevel(c.level);
        user.SetRateUsEpisode2Requested(c.episode2Made);
        user.SetRateUsEpisode1Requested(c.episode1Made);
        user.SetRateUsLevel15Requested(c.level15Made);
        OpenMenu();
        EXPECT_EQ(Shown("RateUsPopup"), c.asked);
        EXPECT_EQ(user.IsRateUsEpisode2Requested(), c.episode2After);
        EXPECT_EQ(user.IsRateUsEpisode1Requested(), c.episode1After);
        EXPECT_EQ(user.IsRateUsLevel15Requested(), c.level15After);
    }
}

TEST_F(MainPage, RatingIsAskedOnceAPlayerBackFromARunOnEpisodeThree) {
    User().SetHighestEpisode(3);
    User().IsPlayedGameInSession = true;
    OpenMenu();
    ASSERT_TRUE(Shown("RateUsPopup"));
    ASSERT_TRUE(engine::PressButton(*engine, "LaterButton"));
    engine->Advance(0.3);

    // Back in the menu after another run.
    User().SetRateUsEpisode2Requested(false);
    // The episode-2 flag is clear again and episode 3 is still reached, so the record alone would
    // allow a new request. What holds it back is the session mark on the user controller.
    OpenMenu();
    EXPECT_FALSE(Shown("RateUsPopup")) << "once per app session";
}

TEST_F(MainPage, ResumeOfferIsNotReplacedByTheRatingRequest) {
    User().SetUserInGame(true);
    User().SetLevel(9);
    User().SetHighestEpisode(3);
    // With episode 3 reached and a run played this session the rating would be due by itself, but
    // the unfinished run at level 9 takes precedence.
    User().IsPlayedGameInSession = true;
    OpenMenu();
    EXPECT_TRUE(Shown("ResumePopup"));
    EXPECT_FALSE(Shown("RateUsPopup"));
    EXPECT_FALSE(User().IsRateUsEpisode2Requested()) << "kept for a later visit";
}

TEST_F(MainPage, DebugKeysRaiseTheEpisodeAndCompleteTheReachedTiersOnlyWithTheShortcutsOn) {
    User().SetHighestEpisode(2);
    User().SetHighestTier(3);
    User().SetTierHighestLevels({30, 12});
    OpenMenu();
    engine::InputModule& input = engine::InstallInput(*engine);
    // Press and release fall on separate frames, so that a second tap of the same key is seen as a
    // new press.
    auto tap = [&](engine::Key key) {
        input.QueueKey(key, true);
        engine->Step();
        input.QueueKey(key, false);
        engine->Step();
    };
    // A shipped game: the keys do nothing.
    tap(engine::Key::E);
    tap(engine::Key::T);
    EXPECT_EQ(User().GetHighestEpisode(), 2);
    EXPECT_EQ(User().GetHighestTier(), 3);

    input.DebugShortcuts = true;
    tap(engine::Key::E);
    EXPECT_EQ(User().GetHighestEpisode(), 3);
    tap(engine::Key::T);
    EXPECT_EQ(User().GetHighestTier(), 4);
    const std::vector<std::int32_t> levels = User().GetTierHighestLevels();
    ASSERT_GE(levels.size(), 3u);
    // Going from tier 3 to 4 completes tiers 1 to 3 at level 30: tier 1 keeps its 30, tier 2 rises
    // from 12, and tier 3, which had no entry, gets one. Entries beyond the third are not
    // compared.
    EXPECT_EQ(std::vector<std::int32_t>(levels.begin(), levels.begin() + 3),
              (std::vector<std::int32_t>{30, 30, 30}));

    User().SetHighestTier(13);
    tap(engine::Key::T);
    EXPECT_EQ(User().GetHighestTier(), 13) << "there is no tier after the last";
}

TEST_F(MainPage, ShowsTheEpisodeButtonOrWithTheTierLoopTheTierButton) {
    for (bool tierLoop : {false, true}) {
        SCOPED_TRACE(tierLoop ? "tier loop" : "episodes");
        TearDown();
        SetUp();
        // The switch lives in the registry that SetUp has just rebuilt, and it has to be in place
        // before the page opens, so it is set between the two.
        game::ControllerManager::Instance->ConfigController->IsTierLoopEnabled = tierLoop;
        OpenMenu();
        EXPECT_EQ(Shown("EpisodeButton"), !tierLoop);
        EXPECT_EQ(Shown("TierButton"), tierLoop);
    }
}

}  // namespace
