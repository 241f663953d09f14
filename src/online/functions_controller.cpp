/*
 * Sends the game's requests to the cloud functions and passes their answers back on the main
 * thread. Each public request builds a JSON payload and goes through SendTyped, which parses the
 * answer, to SendRequest, which makes the call. Init creates the caller object, either some time
 * after the services are ready or on the first request, whichever comes first. Most tournament and
 * profile requests keep their callback in a member slot, one per kind, while the wave report
 * carries its own so that it can retry.
 */
#include "online/functions_controller.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "analytics/analytics_controller.h"
#include "economy/config_controller.h"
#include "economy/game_utilities_tournament.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "online/cloud_save_found_popup.h"
#include "platform/auth_session.h"
#include "platform/crypto.h"
#include "platform/http_client.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void FunctionsController::Awake() {
    servicesReady = AnalyticsController::ServicesReady.Subscribe([this] {
        Invoke(
            INIT_DELAY,
            [this] {
                // A request sent during the delay has already run Init through SendRequest;
                // running it again would replace the caller object.
                if (!isInitialized) Init();
            },
            engine::TimeKind::Real);
    });
}

void FunctionsController::Start() {
    TakeControllers();
}

// Fills only the pointers that are still null, so it is cheap to repeat. Requests that read the
// user call it first, because the registry may not have held every controller at an earlier call.
void FunctionsController::TakeControllers() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && "the functions controller lives in the registry");
    if (!userController) userController = registry->UserController;
    if (!networkController) networkController = registry->NetworkController;
    if (!popupController) popupController = registry->PopupController;
    if (!configController) configController = registry->ConfigController;
}

void FunctionsController::Init() {
    isInitialized = true;
    TakeControllers();
    // A development build talks to an emulator on this machine instead of the configured address.
    const std::string base = isDev ? fmt::format("http://127.0.0.1:{}/", EMULATOR_PORT) : BaseUrl;
    functions =
        std::make_unique<platform::CallableFunctions>(Object().Owner().Service<platform::HttpClient>(), base);
}

// Both must hold: the analytics side reports a sign-in and the auth session has a user.
bool FunctionsController::CanSend() const {
    return AnalyticsController::IsUserSignedIn && platform::AuthSession::Instance().HasUser();
}

// Empty when nobody is signed in. Payloads are built before SendRequest checks CanSend, so such a
// payload can exist but is dropped there.
std::string FunctionsController::AccountId() const {
    const auto user = platform::AuthSession::Instance().CurrentUser();
    return user ? user->AccountId : std::string();
}

// When CanSend is false nothing goes out and the callback is not run, so a caller must not wait
// for an answer. Otherwise the callback gets true with the answer's text, or false with an empty
// string.
void FunctionsController::SendRequest(const nlohmann::ordered_json& data, const std::string& callable,
                                      std::function<void(bool, const std::string&)> callback) {
    if (!isInitialized) Init();
    if (!CanSend()) return;
    // Fetched here because the completion below runs on a worker thread, which must not reach
    // through this object to find it.
    engine::MainThreadDispatcher* dispatcher = &Object().Owner().Dispatcher();
    // Init has tried to take the config by now; without one the HTTP defaults apply.
    const double connectTimeout = configController ? configController->ConnectionTimeout
                                                   : platform::HttpRequest::DEFAULT_CONNECT_TIMEOUT;
    const double timeout =
        configController ? configController->Timeout : platform::HttpRequest::DEFAULT_TIMEOUT;
    functions->Call(
        callable, data,
        [dispatcher, callable, self = engine::Handle<FunctionsController>(this),
         callback = std::move(callback)](platform::CallableResult result) {
            // The worker only looks at the outcome; the main thread does everything else.
            if (result.Fault) {
                engine::Log::Warning("Error in {} request {} {}", callable, result.Fault->Code,
                                     result.Fault->Message);
            }
            dispatcher->Enqueue([self, callback, result = std::move(result)] {
                // The controller may have been destroyed while the call was out. The callbacks
                // passed in below capture a bare this, so they rely on this check.
                if (!self) return;
                if (!result.Ok()) {
                    callback(false, std::string());
                    return;
                }
                engine::Log::Debug("{}", result.Data);
                callback(true, result.Data);
            });
        },
        connectTimeout, timeout);
}

// Turns the text answer into a record of type T. onAnswer gets true only together with a record; a
// failed call and an answer that cannot be read both arrive as false with no record. It is called
// without a test for empty, so it has to hold a function.
template <class T>
void FunctionsController::SendTyped(const nlohmann::ordered_json& data, const std::string& callable,
                                    std::function<void(bool, const std::optional<T>&)> onAnswer) {
    SendRequest(
        data, callable, [callable, onAnswer = std::move(onAnswer)](bool success, const std::string& text) {
            if (!success) {
                onAnswer(false, std::nullopt);
                return;
            }
            std::optional<T> record = ReadFunctionsResponse<T>(text);
            if (!record) {
                engine::Log::Warning("The answer of {} is not a JSON object; treated as failed", callable);
                onAnswer(false, std::nullopt);
                return;
            }
            onAnswer(true, record);
        });
}

// Reads userController unchecked, so both callers run TakeControllers first. The user data travels
// as a string of dumped JSON, not as a nested object. isOverride is the one field that differs
// between a normal sync and an override.
nlohmann::ordered_json FunctionsController::SyncPayload(bool isOverride) const {
    return {{"syncVersion", userController->GetSyncVersion() + 1},
            {"userId", AccountId()},
            {"isOverride", isOverride},
            {"userData", userController->GetUserDictionary().dump()}};
}

void FunctionsController::SyncRequest() {
    engine::Log::Debug("SyncRequest");
    // Leaves before the whole user record is turned into JSON for a request that could not be
    // sent.
    if (!AnalyticsController::IsUserSignedIn) return;
    TakeControllers();
    SendTyped<SyncResponseDTO>(SyncPayload(false), "syncData",
                               [this](bool success, const std::optional<SyncResponseDTO>& response) {
                                   SyncResponse(success, response);
                               });
}

// A failed call changes nothing, so the stored version and time still describe the last accepted
// sync. Codes other than the two tested here are ignored.
void FunctionsController::SyncResponse(bool success, const std::optional<SyncResponseDTO>& response) {
    if (!success || !response) return;
    if (response->responseCode == SYNC_ACCEPTED) {
        userController->SetSyncVersion(response->syncVersion + 1);
        userController->SetLastSyncedTime(static_cast<int>(engine::Clock::UnixSeconds()));
    } else if (response->responseCode == SYNC_CLOUD_COPY_FOUND) {
        ShowSyncPopup(*response);
    }
}

void FunctionsController::ShowSyncPopup(const SyncResponseDTO& response) {
    assert(popupController && "the registry holds the popup controller");
    OpenCloudSaveFoundPopup(*popupController, response);
}

// Uses the same callable as SyncRequest, but the answer goes straight to onComplete and not
// through SyncResponse. Neither the sync version nor the synced time is updated here.
void FunctionsController::OverrideSyncRequest(Callback<SyncResponseDTO> onComplete) {
    TakeControllers();
    SendTyped<SyncResponseDTO>(SyncPayload(true), "syncData", std::move(onComplete));
}

void FunctionsController::GetTournamentRequest(const std::string& tournamentId,
                                               Callback<GetTournamentResponseDTO> onComplete) {
    engine::Log::Debug("GetTournamentRequest");
    // The slot is read when the answer arrives, not when the request is sent. A second request of
    // the same kind made meanwhile replaces the callback, and both answers then go to the newer
    // one. The other slots work alike.
    getTournamentComplete = std::move(onComplete);
    // Before the services are ready the tournament screens have nothing to show it against.
    if (!AnalyticsController::IsServicesReady) return;
    SendTyped<GetTournamentResponseDTO>(
        {{"userId", AccountId()}, {"tournamentId", tournamentId}}, "getTournament",
        [this](bool success, const std::optional<GetTournamentResponseDTO>& response) {
            engine::Log::Debug("GetTournamentResponse: {}", TrueFalse(success));
            if (getTournamentComplete) getTournamentComplete(success, response);
        });
}

void FunctionsController::JoinTournamentRequest(Callback<JoinTournamentResponseDTO> onComplete) {
    engine::Log::Debug("JoinTournamentRequest");
    TakeControllers();
    joinTournamentComplete = std::move(onComplete);
    // League and salt are read once into locals because the hash covers both and the payload
    // carries both; a second read could give values that do not match the hash.
    const int league = userController->GetTournamentLeague();
    const std::string salt = platform::GetSalt();
    SendTyped<JoinTournamentResponseDTO>(
        {{"userId", AccountId()},
         {"league", league},
         {"hash", GameUtilities::GetHash(league, salt, userController->GetUserId())},
         {"salt", salt}},
        "joinTournament", [this](bool success, const std::optional<JoinTournamentResponseDTO>& response) {
            engine::Log::Debug("JoinTournamentResponse: {}", TrueFalse(success));
            if (joinTournamentComplete) joinTournamentComplete(success, response);
        });
}

// Needs only the account id, so unlike joining it does not take the controllers first.
void FunctionsController::ClaimTournamentRequest(Callback<ClaimTournamentResponseDTO> onComplete) {
    engine::Log::Debug("ClaimTournamentRequest");
    claimTournamentComplete = std::move(onComplete);
    SendTyped<ClaimTournamentResponseDTO>(
        {{"userId", AccountId()}}, "claimTournament",
        [this](bool success, const std::optional<ClaimTournamentResponseDTO>& response) {
            engine::Log::Debug("ClaimTournamentResponse: {}", TrueFalse(success));
            if (claimTournamentComplete) claimTournamentComplete(success, response);
        });
}

// For callers that want the answer in the shared slot; SendPointAfter bypasses it and calls
// SendUpdateTournament directly.
void FunctionsController::UpdateTournamentRequest(int point,
                                                  Callback<UpdateTournamentResponseDTO> onComplete) {
    updateTournamentComplete = std::move(onComplete);
    SendUpdateTournament(point, [this](bool success, const std::optional<UpdateTournamentResponseDTO>& response) {
        if (updateTournamentComplete) updateTournamentComplete(success, response);
    });
}

// Shared by the single update and the retried report. The callback stays inside the request's own
// closure, so two updates in flight each get their own answer. The point sent is the same value
// that went into the hash.
void FunctionsController::SendUpdateTournament(int point, Callback<UpdateTournamentResponseDTO> onAnswer) {
    engine::Log::Debug("UpdateTournamentRequest");
    TakeControllers();
    const std::string salt = platform::GetSalt();
    SendTyped<UpdateTournamentResponseDTO>(
        {{"userId", AccountId()},
         {"tournamentId", userController->GetTournamentId()},
         {"hash", GameUtilities::GetHash(point, salt, userController->GetUserId())},
         {"point", point},
         {"salt", salt}},
        "updateTournament",
        [onAnswer = std::move(onAnswer)](bool success, const std::optional<UpdateTournamentResponseDTO>& response) {
            engine::Log::Debug("UpdateTournamentResponse: {}", TrueFalse(success));
            onAnswer(success, response);
        });
}

// The argument is not used: SendPointAfter reads the wave from the user controller once the delay
// is over.
void FunctionsController::SendTournamentPoint(int /*point*/) {
    StartRoutine(SendPointAfter(FIRST_POINT_DELAY));
}

// One attempt of the report. It waits in real time, sends the wave and, if the attempt fails,
// starts a new routine with twice the delay, so the waits run d, 2d, 4d and so on. The wave is
// read after each wait, so a retry sends the latest best: with the current wave back at 1 and a
// highest of 12, it sends 12.
engine::Routine FunctionsController::SendPointAfter(double delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    TakeControllers();
    // A new run puts TournamentWave back to 1 while a report may still be retrying; the best wave is kept
    // in HighestTournamentWave, so the larger of the two is sent or a best whose first report failed is lost.
    const int wave =
        std::max(userController->GetTournamentWave(), userController->GetHighestTournamentWave());
    // The retries keep their own callback rather than the request kind's slot: a progress report sent
    // while an attempt is out would otherwise take its answer, and a failed attempt would never retry.
    SendUpdateTournament(
        wave, [this, delay](bool success, const std::optional<UpdateTournamentResponseDTO>& response) {
            // A call that got through can still be refused, so the answer's own success flag
            // counts too. A failure at exactly LAST_RETRIED_DELAY still earns one more attempt, at
            // twice that delay; a failure after that ends the chain.
            const bool accepted = success && response && response->success;
            if (!accepted && delay <= LAST_RETRIED_DELAY) {
                StartRoutine(SendPointAfter(delay * 2.0));
            }
        });
}

// Sends the nickname as given and does not touch the user's record; what to do with the answer is
// left to onComplete.
void FunctionsController::SetNicknameRequest(const std::string& nickname,
                                             Callback<SetNicknameResponseDTO> onComplete) {
    engine::Log::Debug("SetNicknameRequest");
    setNicknameComplete = std::move(onComplete);
    SendTyped<SetNicknameResponseDTO>(
        {{"userId", AccountId()}, {"nickname", nickname}}, "userSetNickname",
        [this](bool success, const std::optional<SetNicknameResponseDTO>& response) {
            engine::Log::Debug("SetNicknameResponse: {}", TrueFalse(success));
            if (setNicknameComplete) setNicknameComplete(success, response);
        });
}

// Follows the nickname request, with the index sent under "badge" and a slot of its own, so the
// two can be out together without taking each other's callback.
void FunctionsController::SetBadgeRequest(int index, Callback<SetBadgeResponseDTO> onComplete) {
    engine::Log::Debug("SetBadgeRequest");
    setBadgeComplete = std::move(onComplete);
    SendTyped<SetBadgeResponseDTO>({{"userId", AccountId()}, {"badge", index}}, "userSetBadge",
                                   [this](bool success, const std::optional<SetBadgeResponseDTO>& response) {
                                       // The badge answer shares the nickname's log text.
                                       engine::Log::Debug("SetNicknameResponse: {}", TrueFalse(success));
                                       if (setBadgeComplete) setBadgeComplete(success, response);
                                   });
}

}  // namespace game
