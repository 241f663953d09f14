#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analytics/analytics_controller.h"
#include "economy/config_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "online/backend_fixture.h"
#include "online/cloud_save_found_popup.h"
#include "online/functions_controller.h"
#include "online/network_controller.h"
#include "platform/auth_session.h"
#include "platform/http_client.h"
#include "platform/remote_config.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"

namespace online_test {

// Every log line while it lives; lines may come from the HTTP worker too.
class LogLines {
public:
    LogLines()
        : id_(engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(line);
          })) {}
    ~LogLines() { engine::Log::RemoveSink(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool Contains(std::string_view text) const {
        std::lock_guard lock(mutex_);
        for (const std::string& line : lines_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_;
};

// The registry as the online controllers see it, signed in to a BackendFixture on loopback, with the
// analytics services started. Replies come over a real socket, so tests wait for them with Settle,
// which runs frames without moving the virtual clock while anything is in flight.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        engine->Scenes().Register(game::GAMEPLAY_SCENE, [this](engine::Engine&) { ++gameplayLoads; });

        engine::GameObject* root = engine->CreateObject("ControllerManager");
        registry = root->AddComponent<game::ControllerManager>();
        registry->UserController =
            engine->CreateObject("UserController", root)->AddComponent<game::UserController>();
        registry->ConfigController =
            engine->CreateObject("ConfigController", root)->AddComponent<game::ConfigController>();
        registry->AnalyticsController =
            engine->CreateObject("AnalyticsController", root)->AddComponent<game::AnalyticsController>();

        registry->PopupController = game::PWPopupController::Create(*root, 100);
        registry->PopupController->CloudSaveFoundPopup = game::CloudSaveFoundPopup::Template();
        engine::GameObject* canvas = registry->PopupController->PopupCanvas;
        engine::GameObject* loading = engine->CreateObject("SceneLoadingController", canvas);
        registry->SceneLoadingController =
            loading->AddComponentWith<game::SceneLoadingController>([&](game::SceneLoadingController& s) {
                engine::GameObject* fade = engine->CreateObject("SceneFade", loading);
                fade->AddComponent<engine::UiRect>()->StretchToParent();
                s.DarkImage = fade->AddComponent<engine::UiImage>();
                fade->SetActive(false);
            });

        registry->NetworkController =
            engine->CreateObject("NetworkController", root)
                ->AddComponentWith<game::NetworkController>(
                    [&](game::NetworkController& n) { n.BaseUrl = backend.BaseUrl(); });
        registry->FunctionsController =
            engine->CreateObject("FunctionsController", root)
                ->AddComponentWith<game::FunctionsController>(
                    [&](game::FunctionsController& f) { f.BaseUrl = backend.BaseUrl(); });

        User().InitUser();
        Network().Init();
        online_test::SignInAs(BackendFixture::ACCOUNT_ID, BackendFixture::TOKEN, "");
        // Available services with nothing to fetch: ServicesReady comes at the next frame.
        platform::RemoteConfig::Instance().SetSource(
            std::make_unique<platform::FileConfigSource>(BRASSMOOR_BINARY_DIR "/no-remote-config.json"));
        registry->AnalyticsController->Init();
        Settle();
    }
    void TearDown() override {
        engine.reset();
        test::ResetGameStatics();
    }

    game::UserController& User() { return *registry->UserController; }
    game::ConfigController& Config() { return *registry->ConfigController; }
    game::NetworkController& Network() { return *registry->NetworkController; }
    game::FunctionsController& Functions() { return *registry->FunctionsController; }
    game::PWPopupController& Popups() { return *registry->PopupController; }
    platform::HttpClient& Http() { return engine->Service<platform::HttpClient>(); }

    // Frames of no time until nothing is in flight or queued for the main thread, then one more.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            engine->Tick(0.0);
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "a request is still unanswered after 10 s";
                return;
            }
            if (Http().InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Http().InFlight() > 0 || engine->Dispatcher().PendingCount() > 0);
        engine->Tick(0.0);
    }
    // Virtual-clock frames for `seconds`, each settled before the next.
    void Advance(double seconds) {
        const double end = engine::Time::RealTime() + seconds - 1e-9;
        while (engine::Time::RealTime() < end) {
            engine->Step();
            Settle();
        }
    }

    BackendFixture backend;  // made first and gone last, so no request outlives its server
    std::unique_ptr<engine::Engine> engine;
    game::ControllerManager* registry = nullptr;
    int gameplayLoads = 0;
};

}  // namespace online_test
