#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "online/functions_dto.h"
#include "platform/callable_functions.h"

namespace game {

class ConfigController;
class NetworkController;
class PWPopupController;
class UserController;

// The client of the backend's callable functions: the sync of the player record and its conflict popup,
// tournaments, nickname and badge. Every request runs under the signed-in account and is dropped, with
// no callback, when nobody is signed in. Answers are handled on the main thread.
//
// One callback slot per request kind: a second request of a kind before the first has answered takes
// the slot, and both answers go to the second caller. A typed callback gets (true, record) when the call
// went through, whatever the record's `success` says, and (false, nullopt) when it did not.
class FunctionsController : public engine::Component {
public:
    static constexpr double INIT_DELAY = 1.0;  // after the analytics services are ready
    static constexpr int EMULATOR_PORT = 5001;
    static constexpr double FIRST_POINT_DELAY = 1.0;
    // A failed score report waits twice as long as the last time, while that wait was at most this.
    static constexpr double LAST_RETRIED_DELAY = 59.0;
    static constexpr std::int32_t SYNC_ACCEPTED = 200;
    static constexpr std::int32_t SYNC_CLOUD_COPY_FOUND = 201;

    template <class T>
    using Callback = std::function<void(bool, const std::optional<T>&)>;

    // The backend's HTTP address; set by the wiring before the first request.
    std::string BaseUrl;
    // Points the client at a functions emulator on this machine instead.
    bool isDev = false;

    UserController* userController = nullptr;
    NetworkController* networkController = nullptr;
    PWPopupController* popupController = nullptr;
    ConfigController* configController = nullptr;

    Callback<GetTournamentResponseDTO> getTournamentComplete;
    Callback<JoinTournamentResponseDTO> joinTournamentComplete;
    Callback<ClaimTournamentResponseDTO> claimTournamentComplete;
    Callback<UpdateTournamentResponseDTO> updateTournamentComplete;
    Callback<SetNicknameResponseDTO> setNicknameComplete;
    Callback<SetBadgeResponseDTO> setBadgeComplete;

    void Awake() override;
    void Start() override;

    void Init();
    bool IsInitialized() const { return isInitialized; }
    // Signed in as far as both the analytics state and the authentication service say.
    bool CanSend() const;

    // The one transport: `callback` gets (true, the result's JSON text) or (false, "") on the main thread,
    // never when nothing was sent.
    void SendRequest(const nlohmann::ordered_json& data, const std::string& callable,
                     std::function<void(bool, const std::string&)> callback);

    void SyncRequest();
    void SyncResponse(bool success, const std::optional<SyncResponseDTO>& response);
    void ShowSyncPopup(const SyncResponseDTO& response);
    // The sync that replaces the cloud copy with this device's record (the conflict popup's choice).
    void OverrideSyncRequest(Callback<SyncResponseDTO> onComplete);

    void GetTournamentRequest(const std::string& tournamentId, Callback<GetTournamentResponseDTO> onComplete);
    void JoinTournamentRequest(Callback<JoinTournamentResponseDTO> onComplete);
    void ClaimTournamentRequest(Callback<ClaimTournamentResponseDTO> onComplete);
    void UpdateTournamentRequest(int point, Callback<UpdateTournamentResponseDTO> onComplete);
    // Reports the tournament wave, retrying after 1, 2, 4 ... 64 s while it fails; each attempt sends the
    // best wave reached by then (the current or the highest), not `point`.
    void SendTournamentPoint(int point);
    void SetNicknameRequest(const std::string& nickname, Callback<SetNicknameResponseDTO> onComplete);
    void SetBadgeRequest(int index, Callback<SetBadgeResponseDTO> onComplete);

private:
    void TakeControllers();
    std::string AccountId() const;
    nlohmann::ordered_json SyncPayload(bool isOverride) const;
    template <class T>
    void SendTyped(const nlohmann::ordered_json& data, const std::string& callable,
                   std::function<void(bool, const std::optional<T>&)> onAnswer);
    engine::Routine SendPointAfter(double delay);
    // "updateTournament" with the value hash; the answer goes to `onAnswer` alone.
    void SendUpdateTournament(int point, Callback<UpdateTournamentResponseDTO> onAnswer);

    bool isInitialized = false;
    std::unique_ptr<platform::CallableFunctions> functions;
    engine::Subscription servicesReady;
};

}  // namespace game
