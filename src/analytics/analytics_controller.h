#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/remote_config.h"
#include "shell/remote_config_events.h"

namespace game {

class UserController;
class ConfigController;

// Starts the platform services at app start and runs the remote-configuration fetch and activation.
// RemoteConfigReady is raised once per app run when the fetch has ended, whichever way it ended; when
// the services are unavailable no fetch is made and it is never raised.
class AnalyticsController : public engine::Component, public RemoteConfigEvents {
public:
    static inline bool IsServicesReady = false;
    // An account is signed in (the authentication service's state, followed once the services are up).
    static inline bool IsUserSignedIn = false;
    static inline engine::Event<> ServicesReady;
    static void ResetStatics();

    static constexpr int FETCH_TIMEOUT_MS = 6000;

    // Called once by the starter scene.
    void Init();
    bool IsRemoteConfigFetched() const { return isRemoteConfigFetched; }
    // One line to the crash-report log, once the services have started; nothing before or without them.
    void SendCrashLog(std::string_view text) const;

private:
    void OnServicesChecked(bool available);
    void FetchRemoteConfig();
    void FinishFetch();
    void ApplySignInState();

    bool servicesAvailable = false;
    bool isRemoteConfigFetched = false;
    bool fetchFinished = false;
    UserController* userController = nullptr;
    ConfigController* configController = nullptr;
    engine::Subscription authChanged;
};

}  // namespace game
