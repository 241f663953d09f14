#include "app/game_app.h"

#include <chrono>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <cstdlib>
#include <system_error>

#include "app/app_scenes.h"
#include "app/autoplay_bot.h"
#include "app/game_settings.h"
#include "app/quit_signal.h"
#include "app/settings_popup.h"
#include "battle/game_content.h"
#include "battle/game_controller.h"
#include "engine/crash_log.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/auth_session.h"
#include "platform/build_secrets.h"
#include "platform/http_client.h"
#include "platform/http_config_source.h"
#include "platform/remote_config.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "brassmoor";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "brassmoor";
    }
    return std::filesystem::current_path() / "brassmoor-data";
}

GameApp::GameApp(LaunchOptions options) {
    LaunchOptions::Current() = std::move(options);
    engine::EngineConfig config;
    config.headless = LaunchOptions::Current().headless;
    engine_ = std::make_unique<engine::Engine>(config);
    engine::InstallInput(*engine_).DebugShortcuts = LaunchOptions::Current().debug;
}

GameApp::~GameApp() {
    sceneChangeStarted_.Unsubscribe();
    sceneChanged_.Unsubscribe();
    platform::AuthSession::Instance().Detach();
    engine_.reset();
}

bool GameApp::Boot() {
    const LaunchOptions& options = LaunchOptions::Current();
    engine::Log::SetDebugEnabled(options.verbose);
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        engine::Log::Warning(
            fmt::format("Data directory {} could not be created ({}); nothing will be stored",
                        options.dataDir.string(), error.message()));
    } else {
        engine::CrashLog::SetFile(options.dataDir / "breadcrumbs.log");
        engine_->Prefs().Open(options.dataDir / "preferences.db");
    }
    if (!options.contentDir.empty()) {
        GameSettings::Load(options.contentDir / "settings.json");
        platform::BuildSecrets::Load(options.contentDir / "secrets.json");
        std::string contentError;
        if (!GameContent::Load(options.contentDir, contentError)) {
            // Broken content would only break the game later and less clearly.
            engine::Log::Error(fmt::format("The game's content is broken: {}", contentError));
            return false;
        }
    }

    // The remote configuration comes from the backend's operator file. Offline, an operator's file in the
    // data directory stands in; without one the fetch fails at once and the defaults apply, so start-up
    // does not wait out the time-out for an answer that cannot come.
    if (!options.backendUrl.empty()) {
        platform::RemoteConfig::Instance().SetSource(std::make_unique<platform::HttpConfigSource>(
            engine_->Service<platform::HttpClient>(), options.backendUrl));
    } else {
        platform::RemoteConfig::Instance().SetSource(
            std::make_unique<platform::FileConfigSource>(options.dataDir / "remote_config.json"));
    }

    // An account's session outlives the run through its refresh token, never its password.
    platform::AuthSession::Instance().Configure(
        &engine_->Service<platform::HttpClient>(), &engine_->Dispatcher(), options.backendUrl,
        options.dataDir.empty() ? std::filesystem::path() : options.dataDir / SESSION_FILE);
    platform::AuthSession::Instance().Restore();

    engine::GameObject* watch = engine_->CreateObject("QuitSignalWatch");
    engine_->DontDestroyOnLoad(watch);
    watch->AddComponent<QuitSignalWatch>();

    RegisterScenes(*engine_);
    engine_->LoadSceneImmediately(STARTER_SCENE);
    return true;
}

void GameApp::SaveEverything() {
    // The record's setters keep it in the store, some without asking for a write; it is stored once
    // more so nothing of it waits in memory, and the whole store goes to disk in one transaction.
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->UserController)
        registry->UserController->SaveCurrentUser();
    if (engine_->Prefs().Save()) engine::Log::Debug("Everything is saved");
}

int GameApp::Finish(int status) {
    SaveEverything();
    return status;
}

void GameApp::OnFocusChanged(bool focused) {
    // The community link waits to hear whether its app took the player away.
    SettingsPopupCommon::ApplicationPaused.Raise(!focused);
    GameController* battle = GameController::Instance;
    if (!focused) {
        // A player who leaves the window may not come back to it.
        SaveEverything();
        if (battle && battle->CurrentState() == GameState::Playing) {
            battle->PauseGame(true);
            pausedByFocus_ = true;
        }
        return;
    }
    // Resume only what the focus loss paused: a pause the player chose stays.
    if (pausedByFocus_ && battle && battle->CurrentState() == GameState::Paused) battle->PauseGame(false);
    pausedByFocus_ = false;
}

int GameApp::RunHeadless(double quitAfter, std::ostream& out) {
    auto& engine = *engine_;
    sceneChangeStarted_ = SceneLoadingController::SceneChangeStarted.Subscribe(
        [&out](const std::string& from, const std::string& to) {
            out << fmt::format("{:8.2f} s  scene change: {} -> {}\n", engine::Time::GameTime(), from, to);
            out.flush();
        });
    sceneChanged_ =
        engine.Scenes().ActiveSceneChanged.Subscribe([&out](const std::string&, const std::string& to) {
            out << fmt::format("{:8.2f} s  scene loaded: {}\n", engine::Time::GameTime(), to);
            out.flush();
        });
    while (!engine.QuitRequested() && engine::Time::GameTime() + 1e-9 < quitAfter) StepHeadless();
    out << fmt::format("{:8.2f} s  quit\n", engine::Time::GameTime());
    return 0;
}

void GameApp::StartAutoplay(const AutoplayPlan& plan, std::ostream& out) {
    engine::GameObject* object = engine_->CreateObject("AutoplayBot");
    engine_->DontDestroyOnLoad(object);
    engine::Engine* engine = engine_.get();
    // The bot's account is its own each time, drawn apart from the game's seeded generator so that a
    // seed still repeats the runs.
    std::random_device entropy;
    const auto draw = [&entropy] { return fmt::format("{:08x}", entropy()); };
    const std::string account = draw() + draw();
    const std::string password = draw() + draw();
    const std::string nickname = fmt::format("Bot{}", 1000 + entropy() % 9000);
    object->AddComponentWith<AutoplayBot>([&](AutoplayBot& bot) {
        bot.RunsWanted = plan.Runs;
        bot.MetaSpending = plan.MetaSpending;
        bot.EventRunsWanted = plan.EventRuns;
        bot.TournamentRunsWanted = plan.TournamentRuns;
        bot.TournamentWaveCap = plan.TournamentWaveCap;
        bot.AccountEmail = "bot-" + account + "@autoplay.example";
        bot.AccountPassword = password;
        bot.Nickname = nickname;
        bot.Print = [&out, engine](const std::string& line) {
            out << line << '\n';
            out.flush();
            if (line.starts_with("summary:")) engine->Quit();
        };
    });
}

int GameApp::RunAutoplayHeadless(double quitAfter) {
    auto& engine = *engine_;
    while (!engine.QuitRequested() && (quitAfter < 0.0 || engine::Time::GameTime() + 1e-9 < quitAfter)) {
        StepHeadless();
    }
    return 0;
}

void GameApp::StepHeadless() {
    // On the virtual clock a frame takes no real time, while the backend answers in real time: a frame
    // waits for the requests in flight, so a reply lands in the frame it would on a real clock instead
    // of after a virtual time-out. Every request still ends by its own time-outs.
    const platform::HttpClient& http = engine_->Service<platform::HttpClient>();
    while (http.InFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    engine_->Step();
}

}  // namespace game
