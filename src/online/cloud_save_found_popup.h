#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "online/loading_spin.h"
#include "profile/sync_dto.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class PWPopupController;

// The sync found a different record in the cloud: the player keeps one. Taking the cloud copy replaces
// this device's record (kept aside first as a dated copy, as refused records are) and starts a run;
// keeping this device's record overrides the cloud copy after a confirmation. The opener writes Response
// before Init.
class CloudSaveFoundPopup : public Popup {
public:
    static constexpr double SPIN_DURATION = LoadingSpin::LOADING_SPIN_DURATION;
    static constexpr const char* ERASE_ERROR = "Erase error!";
    static constexpr const char* CLOUD_UNREADABLE =
        "The cloud save cannot be read, so it cannot replace this device's progress.";
    static constexpr const char* LOCAL_NOT_KEPT =
        "This device's progress could not be kept aside, so the cloud save was not taken.";
    static constexpr const char* KEPT_REASON = "replaced by the cloud save";

    SyncResponseDTO Response;

    engine::UiText* LocalEpisodeText = nullptr;
    engine::UiText* CloudEpisodeText = nullptr;
    engine::UiButton* UseCloudButton = nullptr;
    engine::UiButton* UseLocalButton = nullptr;
    engine::GameObject* OverridePanel = nullptr;
    engine::UiButton* OverrideButton = nullptr;
    engine::UiButton* OverrideCloseButton = nullptr;
    engine::GameObject* LoadingIndicator = nullptr;
    engine::UiText* ErrorText = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    // The cloud copy as read from Response, when it is a player record.
    const std::optional<SyncUserResponseDTO>& CloudUser() const { return cloudUser; }
    const std::string& ErrorMessage() const { return errorMessage; }
    bool IsLoading() const { return spin.IsActive(); }

    void UseCloud();
    void UseLocal();
    void CloseOverridePanel();
    void Override();

    // A cloud copy may replace the record only when it is a JSON object holding at least one member of
    // the record: anything else would read as a default record and wipe the player's progress.
    static std::optional<SyncUserResponseDTO> ReadCloudCopy(const std::string& userData);

    static engine::Prefab Template();

private:
    void OnOverrideAnswer(bool success, const std::optional<SyncResponseDTO>& response);
    bool KeepLocalRecord();
    void ShowError(const std::string& message);
    void HideError();
    void ShowLoading();
    void HideLoading();

    std::optional<SyncUserResponseDTO> cloudUser;
    std::string errorMessage;
    LoadingSpin spin;
    engine::SubscriptionBag subscriptions;
};

// Opens the conflict popup with the sync answer, from the registry's CloudSaveFoundPopup template.
void OpenCloudSaveFoundPopup(PWPopupController& popups, const SyncResponseDTO& response,
                             std::function<void()> onComplete = {});

}  // namespace game
