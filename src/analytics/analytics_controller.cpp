/*
 * Brings up the platform services in one chain and announces progress through static events. Init
 * looks up the two controllers and posts the availability answer to the main thread.
 * OnServicesChecked then follows the sign-in state, raises ServicesReady, hands over the
 * configuration defaults and starts the fetch, whose callback ends in FinishFetch. If the services
 * are unavailable the chain stops at the check.
 */
#include "analytics/analytics_controller.h"

#include "analytics/game_events.h"
#include "economy/config_controller.h"
#include "engine/crash_log.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/auth_session.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace game {

// Only static state is reset; fetchFinished and the other members belong to the object, so a new
// start needs a new component.
void AnalyticsController::ResetStatics() {
    IsServicesReady = false;
    IsUserSignedIn = false;
    ServicesReady.Clear();
    RemoteConfigReady.Clear();
}

void AnalyticsController::Init() {
    engine::Log::Debug("AnalyticsController Init");
    if (ControllerManager::Instance) {
        userController = ControllerManager::Instance->UserController;
        configController = ControllerManager::Instance->ConfigController;
    }
    // The platform answers its dependency check asynchronously; continue on the main thread.
    const bool available = platform::RemoteConfig::Instance().IsAvailable();
    // The component may be gone by the time the dispatcher runs this, so the handle is tested
    // before this is used.
    engine::Engine::Current().Dispatcher().Enqueue(
        [this, handle = engine::Handle<AnalyticsController>(this), available] {
            if (handle) OnServicesChecked(available);
        });
}

void AnalyticsController::OnServicesChecked(bool available) {
    servicesAvailable = available;
    if (!available) {
        engine::Log::Error("Could not start the platform services: Unavailable");
        return;
    }
    authChanged = platform::AuthSession::Instance().StateChanged.Subscribe([this] { ApplySignInState(); });
    // The direct call picks up a session that already exists, without waiting for a change.
    ApplySignInState();
    platform::RemoteConfig::Instance().SetFetchTimeoutMs(FETCH_TIMEOUT_MS);
    // Set before the raise, so that a listener checking the flag already sees true.
    IsServicesReady = true;
    ServicesReady.Raise();
    engine::Log::Debug("Fetching Remote Config Started");
    if (configController) {
        platform::RemoteConfig::Instance().SetDefaults(configController->RemoteConfigDefaultsDictionary);
    }
    FetchRemoteConfig();
}

void AnalyticsController::ApplySignInState() {
    const auto user = platform::AuthSession::Instance().CurrentUser();
    IsUserSignedIn = user.has_value();
    // No user gives an empty email, so signing out also clears the stored one.
    const std::string email = user ? user->Email : std::string();
    // Only a change is saved: a signed-out start must not write the record.
    if (userController && userController->GetEmail() != email) userController->SetEmail(email);
}

void AnalyticsController::SendCrashLog(std::string_view text) const {
    if (servicesAvailable) engine::CrashLog::Breadcrumb(text);
}

void AnalyticsController::FetchRemoteConfig() {
    engine::Log::Debug("Fetching data...");
    platform::RemoteConfig::Instance().Fetch(
        [this, handle = engine::Handle<AnalyticsController>(this)](platform::FetchOutcome outcome) {
            if (!handle) return;
            auto& service = platform::RemoteConfig::Instance();
            // Each outcome goes on to FinishFetch, but only Success with an accepted Activate
            // marks the values as fetched.
            if (outcome == platform::FetchOutcome::TimedOut) {
                engine::Log::Debug(fmt::format("{0} incomplete: Status '{1}'", "FetchAsync", "Faulted"));
            } else if (outcome == platform::FetchOutcome::Success && service.Activate()) {
                isRemoteConfigFetched = true;
                engine::Log::Debug(fmt::format("Remote data loaded and ready (last fetch time {0}).",
                                               static_cast<long long>(service.LastFetchTime())));
            }
            FinishFetch();
        });
}

void AnalyticsController::FinishFetch() {
    if (fetchFinished) return;
    fetchFinished = true;
    if (userController && userController->IsFirstSession() && isRemoteConfigFetched) {
        GameEvents::FirstSessionRCFetched();
    }
    // Runs after a failed fetch too, and before the raise, so that listeners find the controller
    // already updated.
    if (configController) configController->UpdateRemoteConfigDefaults(&platform::RemoteConfig::Instance());
    engine::Log::Debug(fmt::format("Remote Config Fected: {}", isRemoteConfigFetched ? "True" : "False"));
    RemoteConfigReady.Raise(isRemoteConfigFetched);
}

}  // namespace game
