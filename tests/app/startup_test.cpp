/*
 * Boots the starter scene in a bare engine and checks how and when the game leaves it, measured in
 * game time. The Startup fixture builds an engine, subscribes to scene change requests before
 * booting and keeps each one with its time, so a test boots, advances the engine and then reads
 * `requests`. Stored preferences and a remote configuration source go in before Boot, while the
 * controllers are reached through the registry after it. The tests go on to the fade between
 * scenes, the loading bar and a restart of the registry. The resolution test at the end needs no
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_controller.h"
#include "app/app_scenes.h"
#include "app/loading_ui.h"
#include "app/starter_scene_controller.h"
#include "battle/game_controller.h"
#include "battle/world_controller.h"
#include "economy/config_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"
#include "platform/remote_config.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace {

using game::ControllerManager;

// Answers a fetch once the game time reaches `answerAt`, or never when it is negative.
class DelayedSource : public platform::RemoteConfigSource {
public:
    DelayedSource(double answerAt, nlohmann::json answer) : answerAt_(answerAt), answer_(std::move(answer)) {}
    void Fetch(std::function<void(std::optional<nlohmann::json>)> done) override {
        // Drops `done` without calling it, so the fetch stays open and the waiting side has to run
        // into its own time limit.
        if (answerAt_ < 0) return;
        // The state goes in as parameters because a coroutine copies those into its frame.
        // Captures would live in the lambda object, a temporary that is gone when the routine
        // resumes after its first wait.
        engine::Routines().Start([](double at, auto done, nlohmann::json answer) -> engine::Routine {
            // The 1e-9 absorbs rounding in the summed frame times. Without it a clock at
            // 1.9999999999 would miss an answer due at 2.0 and deliver it a frame late.
            co_await engine::WaitUntil([at] { return engine::Time::GameTime() + 1e-9 >= at; });
            done(answer);
        }(answerAt_, done, answer_));
    }

private:
    double answerAt_;
    nlohmann::json answer_;
};

struct SceneChange {
    std::string to;
    double at;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        requests.clear();
        engine = std::make_unique<engine::Engine>();
        game::RegisterScenes(*engine);
        // Subscribed before a test boots, so the first request is caught too. The starter scene
        // itself is loaded directly by Boot and adds no entry, which is why the tests can expect
        // exactly one.
        opened = game::SceneLoadingController::SceneChangeStarted.Subscribe(
            [this](const std::string&, const std::string& to) {
                requests.push_back({to, engine::Time::GameTime()});
            });
    }
    void TearDown() override {
        // The event is static and the callback captures `this`, so the subscription has to end
        // before the fixture goes away.
        opened.Unsubscribe();
        engine.reset();
        test::ResetGameStatics();
    }
    void Boot() { engine->LoadSceneImmediately(game::STARTER_SCENE); }
    // Writes a player record as an earlier launch would have left it. The hash is taken over the
    // very string that is stored, so both must come from the same dump. The session count of 3 is
    // fixed here, and a test that boots afterwards expects 4.
    void StoreUser(int runCount) {
        const std::string text = nlohmann::json{{"RunCount", runCount}, {"SessionCount", 3}}.dump();
        engine->Prefs().SetString(game::UserController::USER_KEY, text);
        engine->Prefs().SetString("current_user_hash",
                                  platform::GetSha256Hash(text, platform::BuildSecrets::Get().SaveSalt));
    }
    // Dereferences the registry, so it may be called only after Boot.
    game::UserController& User() { return *ControllerManager::Instance->UserController; }

    std::unique_ptr<engine::Engine> engine;
    std::vector<SceneChange> requests;
    engine::Subscription opened;
};

TEST_F(Startup, WaitsForRemoteConfigurationAtMostSixSeconds) {
    struct Case {
        const char* name;
        double answerAfter;  // < 0: never answers
        bool servicesAvailable;
        double expectedAt;
    };
    const Case cases[] = {
        {"answer after 2 s", 2.0, true, 2.0},
        {"no answer", -1.0, true, 6.0},
        {"services unavailable", 0.0, false, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new engine and an empty request list. GoogleTest has already run SetUp
        // before the first case and runs TearDown after the last, so the calls stay paired.
        TearDown();
        SetUp();
        // Without services no source is set and `answerAfter` goes unused, so that case has to end
        // at the 6 s limit.
        if (c.servicesAvailable) {
            platform::RemoteConfig::Instance().SetSource(
                std::make_unique<DelayedSource>(c.answerAfter, nlohmann::json::object()));
        }
        Boot();
        // Runs past the 6 s limit even when the answer came at 2 s, so a second request made by
        // the timeout would show up in the count below.
        engine->Advance(7.0);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].to, game::MENU_SCENE);
        // The answer reaches the main thread at the start of the next frame.
        EXPECT_NEAR(requests[0].at, c.expectedAt, 1.5 / 60.0);
        EXPECT_EQ(User().GetSessionCount(), 1);
    }
}

TEST_F(Startup, AnswerArrivingBeforeTheWaitStartsIsIgnored) {
    Boot();
    // The starter scene exists but has not started its wait yet.
    game::AnalyticsController::RemoteConfigReady.Raise(true);
    // 5.9 s and then 0.2 s bracket the limit: nothing may be requested by 5.9, and the request
    // must be there by 6.1. Had the early answer counted, the list would already hold an entry.
    engine->Advance(5.9);
    EXPECT_TRUE(requests.empty());
    engine->Advance(0.2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NEAR(requests[0].at, 6.0, 1e-6);
    // A late answer after the hand-over changes nothing.
    game::AnalyticsController::RemoteConfigReady.Raise(true);
    engine->Advance(1.0);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Startup, OnboardingSendsOnlyAFirstLaunchIntoABattle) {
    struct Case {
        bool onboarding;
        int runCount;
        const char* scene;
    };
    const Case cases[] = {
        {true, 0, game::GAMEPLAY_SCENE},
        {true, 4, game::MENU_SCENE},  // a returning player
        {false, 0, game::MENU_SCENE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " run count " + std::to_string(c.runCount));
        TearDown();
        SetUp();
        // Stored before Boot so that the launch finds it; the session count checked below builds
        // on this record.
        StoreUser(c.runCount);
        Boot();
        // The flag can be set only after Boot, which creates the registry, and must be set before
        // the wait ends, when the choice of scene is made.
        ControllerManager::Instance->ConfigController->IsOnboardingEnabled = c.onboarding;
        engine->Advance(6.1);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].to, c.scene);
        // Wrapping one side in a string compares the characters; two plain pointers would be
        // compared by address.
        const bool battle = std::string(c.scene) == game::GAMEPLAY_SCENE;
        EXPECT_EQ(User().IsUserInGame(), battle);
        if (battle) {
            EXPECT_EQ(User().GetLevel(), 1);
            EXPECT_EQ(game::GameController::GameType, game::GameType::Default);
        }
        // Only a run begun counts; the menu leaves the count alone.
        EXPECT_EQ(User().GetRunCount(), c.runCount + (battle ? 1 : 0));
        // The stored 3 plus this launch. Unlike the run count, it grows whichever scene is opened.
        EXPECT_EQ(User().GetSessionCount(), 4);
    }
}

TEST_F(Startup, AFirstLaunchBattleStartsAFreshRunRatherThanAStoredOne) {
    StoreUser(0);
    // The record of a finished run, hashed as the battle writes it.
    const std::string world = nlohmann::json{{"Level", 30}, {"RunId", "old-run"}}.dump();
    engine->Prefs().SetString(game::WorldController::WORLD_KEY, world);
    // The run record is hashed with LevelSaveSalt, not with the SaveSalt that StoreUser uses for
    // the player record.
    engine->Prefs().SetString(game::WorldController::WORLD_HASH_KEY,
                              platform::GetSha256Hash(world, platform::BuildSecrets::Get().LevelSaveSalt));
    Boot();
    ControllerManager::Instance->ConfigController->IsOnboardingEnabled = true;
    engine->Advance(6.1);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].to, game::GAMEPLAY_SCENE);
    EXPECT_FALSE(engine->Prefs().HasKey(game::WorldController::WORLD_KEY));
    EXPECT_FALSE(engine->Prefs().HasKey(game::WorldController::WORLD_HASH_KEY));
    // Level 1 and not the stored 30 shows that the old run was not resumed.
    EXPECT_EQ(User().GetLevel(), 1);
    EXPECT_EQ(User().GetRunCount(), 1);
}

TEST_F(Startup, SceneChangeFadesWritesPreferencesThenLoads) {
    Boot();
    engine->Step();
    auto* loader = ControllerManager::Instance->SceneLoadingController;
    std::vector<std::string> order;
    // Notes which scene is active at the moment of the save, so the order check below also proves
    // that the preferences are written while the old scene is still there.
    engine->Prefs().OnSaved = [&] { order.push_back("saved in " + engine->Scenes().ActiveSceneName()); };
    // Starts outside the valid range, so a load that never happens cannot pass for one. The value
    // must be taken inside the callback because the overlay fades out again afterwards.
    float alphaAtLoad = -1.0f;
    auto loaded =
        engine->Scenes().ActiveSceneChanged.Subscribe([&](const std::string&, const std::string& to) {
            order.push_back("loaded " + to);
            alphaAtLoad = loader->DarkImage->Color.a;
        });
    engine->Prefs().SetString("probe", "written before the change");

    loader->OpenScene(game::MENU_SCENE, game::SceneTransition::White);
    engine::UiImage* overlay = loader->DarkImage;
    EXPECT_TRUE(overlay->Object().ActiveSelf());
    EXPECT_EQ(overlay->Color.r, 1.0f) << "White fades through white";
    // Half of the fade: 0.25 s gives an alpha near 0.5, so the screen is covered after about 0.5
    // s. Until then nothing may be saved or loaded.
    engine->Advance(0.25);
    EXPECT_NEAR(overlay->Color.a, 0.5f, 0.05f);
    EXPECT_TRUE(order.empty());
    // At 0.55 s in total the overlay has become opaque, and the save and the load have both run.
    engine->Advance(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"saved in StarterScene", "loaded MenuScene"}));
    EXPECT_EQ(alphaAtLoad, 1.0f) << "the new scene loads behind an opaque overlay";
    // Leaves time for the fade back, after which the overlay is switched off as well as
    // transparent.
    engine->Advance(0.55);
    EXPECT_FALSE(overlay->Object().ActiveSelf());
    EXPECT_EQ(overlay->Color.a, 0.0f);
    EXPECT_NE(ControllerManager::Instance, nullptr) << "the registry survives the change";
}

TEST_F(Startup, BlackIsTheGameTransitionAndASecondRequestDuringAChangeIsIgnored) {
    Boot();
    engine->Step();
    auto* loader = ControllerManager::Instance->SceneLoadingController;
    loader->OpenScene(game::MENU_SCENE, game::SceneTransition::Black);
    EXPECT_EQ(loader->DarkImage->Color.r, 0.0f);
    engine::LogCapture log;
    // Asks for a different scene than the first request, so the scene that ends up active tells
    // which of the two won.
    loader->OpenScene(game::GAMEPLAY_SCENE, game::SceneTransition::Black);
    engine->Advance(1.5);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), game::MENU_SCENE);
    EXPECT_EQ(log.Count("already running"), 1);
}

TEST_F(Startup, LoadingBarCreepsTowardsNinetyNinePercentThenFillsOnGameReady) {
    // A source that never answers keeps the loading screen up for the full 6 s, long enough to
    // sample the bar's slow part.
    platform::RemoteConfig::Instance().SetSource(
        std::make_unique<DelayedSource>(-1.0, nlohmann::json::object()));
    Boot();
    auto* bar = engine->FindComponent<game::LoadingUI>();
    ASSERT_NE(bar, nullptr);
    engine->Step();
    // The samples show the bar slowing down: 0.9 after 2 s, 0.95 after 4 s and 0.96 after 5 s,
    // still short of 0.99.
    engine->Advance(2.0);
    EXPECT_NEAR(bar->Fill(), 0.9f, 1e-3);
    engine->Advance(2.0);
    EXPECT_NEAR(bar->Fill(), 0.95f, 1e-3);
    engine->Advance(1.0);
    EXPECT_NEAR(bar->Fill(), 0.96f, 1e-3);
    EXPECT_LT(bar->Fill(), 0.99f);
    engine->Advance(1.05);  // the 6 s wait ends: GameReady
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);
    EXPECT_FLOAT_EQ(bar->Bar->SizeDelta.x, game::LoadingUI::BAR_WIDTH);
}

TEST_F(Startup, RegistryIsSingleAndRestartBuildsAFreshOne) {
    Boot();
    engine->Step();
    ControllerManager* first = ControllerManager::Instance;
    ASSERT_NE(first, nullptr);
    {
        engine::LogCapture log;
        // A second registry must log the message and leave the first one in place, as the pointer
        // comparison after this block checks.
        game::CreateControllerRegistry(*engine);
        engine->Step();
        EXPECT_EQ(log.Count("ControllerManager already exist!"), 1);
    }
    EXPECT_EQ(ControllerManager::Instance, first);

    // Taken before the restart, while the first registry is alive, so it can tell afterwards that
    // this very object is gone.
    engine::Handle<ControllerManager> firstHandle(first);
    ControllerManager::RestartGame();
    EXPECT_EQ(ControllerManager::Instance, nullptr);
    // The restart clears the instance at once, but the new registry appears only with the next
    // frame. Code that runs in between sees null.
    engine->Step();
    ASSERT_NE(ControllerManager::Instance, nullptr);
    // The memory may be reused, so ask the handle whether the first registry is gone.
    EXPECT_FALSE(firstHandle);
    EXPECT_NE(engine::Handle<ControllerManager>(ControllerManager::Instance), firstHandle);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), game::STARTER_SCENE);
}

TEST(LaunchSettings, WideScreensRenderAtThreeQuarters) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // The width decides: 999 keeps its size although it is 1776 high, while 1000 is scaled. Three
    // quarters of 1080 x 1920 is 810 x 1440, and 1001 * 0.75 = 750.75 is cut down to 750.
    for (const Case& c :
         {Case{1080, 1920, 810, 1440}, Case{999, 1776, 999, 1776}, Case{1000, 1001, 750, 750}}) {
        const game::Resolution r = game::LaunchResolution(c.width, c.height);
        EXPECT_EQ(r.width, c.expectedWidth);
        EXPECT_EQ(r.height, c.expectedHeight);
    }
}

}  // namespace
