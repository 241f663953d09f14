/*
 * Shows this device's record and the cloud's side by side and carries out the player's choice
 * between them. Init reads the cloud copy out of Response once, and that result decides both what
 * is displayed and whether the cloud may be chosen at all. Loading the cloud copy first keeps the
 * local record aside, then replaces it, opens the gameplay scene and closes. Keeping the local
 * record goes through a confirmation panel to a backend request, and only an accepted answer
 * updates the sync data and closes the popup. Failures on either path leave the popup open with a
 * message.
 */
#include "online/cloud_save_found_popup.h"

#include <cassert>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/functions_controller.h"
#include "profile/user_controller.h"
#include "profile/user_save.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {

// Parses without exceptions: malformed text yields a discarded value, which is not an object and
// so ends at the first check, as do arrays, numbers and null.
std::optional<SyncUserResponseDTO> CloudSaveFoundPopup::ReadCloudCopy(const std::string& userData) {
    const auto json = nlohmann::json::parse(userData, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    // A default record is written out just for its member names, so the check follows the record's
    // own writer and needs no second list to keep in step.
    const nlohmann::ordered_json members = WriteUserDictionaryJson(SyncUserResponseDTO{});
    bool holdsRecord = false;
    for (const auto& [key, value] : members.items()) {
        // One shared name is enough. An empty object, or one with unrelated keys alone, has none
        // and is refused below.
        if (json.contains(key)) {
            holdsRecord = true;
            break;
        }
    }
    if (!holdsRecord) return std::nullopt;
    // The original text goes to the record's own reader; the parse above served only to decide
    // whether it may be read.
    return ReadSyncUserResponse(userData);
}

void CloudSaveFoundPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "CloudSaveFoundPopup");
    subscriptions.Clear();
    if (UseCloudButton) subscriptions += UseCloudButton->OnClick.Subscribe([this] { UseCloud(); });
    if (UseLocalButton) subscriptions += UseLocalButton->OnClick.Subscribe([this] { UseLocal(); });
    if (OverrideButton) subscriptions += OverrideButton->OnClick.Subscribe([this] { Override(); });
    if (OverrideCloseButton)
        subscriptions += OverrideCloseButton->OnClick.Subscribe([this] { CloseOverridePanel(); });

    // The confirmation starts closed, so the erase button is out of reach until UseLocal opens it.
    if (OverridePanel) OverridePanel->SetActive(false);
    HideLoading();
    HideError();

    ControllerManager* registry = ControllerManager::Instance;
    UserController* user = registry ? registry->UserController : nullptr;
    // Response must be filled in by now. UseCloud relies on this result later and does not read
    // the text again.
    cloudUser = ReadCloudCopy(Response.userData);
    if (LocalEpisodeText && user)
        LocalEpisodeText->Text = "Episode: " + std::to_string(user->GetHighestEpisode());
    // An unreadable copy shows a question mark instead of a number that would look like real
    // progress.
    if (CloudEpisodeText)
        CloudEpisodeText->Text =
            cloudUser ? "Episode: " + std::to_string(cloudUser->HighestEpisode) : "Episode: ?";
    if (!cloudUser) {
        engine::Log::Warning("The cloud save is not a player record; only this device's record is offered");
        // Only the cloud choice is taken away; the player can still keep this device's record.
        if (UseCloudButton) UseCloudButton->Interactable = false;
        // Has to come after the HideError above, which would wipe the message.
        ShowError(CLOUD_UNREADABLE);
    }
}

void CloudSaveFoundPopup::OnDestroy() {
    // The handlers hold this popup's address, so they must not outlive it.
    subscriptions.Clear();
    spin.Kill();
}

// Returns false only when a copy was due and could not be written; UseCloud then changes nothing.
// Preferences without a file count as success, because there is no folder to put a copy in.
bool CloudSaveFoundPopup::KeepLocalRecord() {
    UserController* user = ControllerManager::Instance->UserController;
    engine::Preferences& prefs = Object().Owner().Prefs();
    // The stored text is the record as it stands, members kept in memory only included.
    user->SaveCurrentUser(false);
    if (prefs.File().empty()) {
        engine::Log::Info("The preferences live in memory only; no copy of the replaced record is kept");
        return true;
    }
    // Takes the stored text and its hash as they are, after the save above has brought them up to
    // date, so the two belong together in the copy.
    const std::string text = prefs.GetString(UserSave::USER_KEY);
    // A missing hash is passed as no value, which keeps it apart from a hash that is stored but
    // empty.
    const std::optional<std::string> hash = prefs.HasKey(UserSave::USER_HASH_KEY)
                                                ? std::optional(prefs.GetString(UserSave::USER_HASH_KEY))
                                                : std::nullopt;
    // The copy goes into the folder that holds the preferences file.
    const auto kept = UserSave::KeepCopy(prefs.File().parent_path(), text, hash, KEPT_REASON);
    // An empty path is how a failed write is reported.
    if (kept.empty()) return false;
    engine::Log::Info("Kept this device's player record as {} before taking the cloud save", kept.string());
    return true;
}

void CloudSaveFoundPopup::UseCloud() {
    // Checked here as well as through the disabled button, since this method is public and can be
    // called without a press.
    if (!cloudUser) {
        ShowError(CLOUD_UNREADABLE);
        return;
    }
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->UserController && registry->SceneLoadingController);
    // Must come before SetUserJSON, which replaces the record that is being kept. On failure the
    // method leaves with the record, the scene and the popup unchanged.
    if (!KeepLocalRecord()) {
        ShowError(LOCAL_NOT_KEPT);
        return;
    }
    // The whole answer is handed over, not cloudUser, which serves for the check and the episode
    // text.
    registry->UserController->SetUserJSON(Response);
    // The cloud record starts an episode run, whatever kind of run was played last.
    BattleSession::GameType = GameType::Default;
    registry->SceneLoadingController->OpenScene(GAMEPLAY_SCENE, SceneTransition::Black);
    CloseWithCallback();
}

// Changes no data yet: it merely opens the confirmation, and Override does the work.
void CloudSaveFoundPopup::UseLocal() {
    if (OverridePanel) OverridePanel->SetActive(true);
}

void CloudSaveFoundPopup::CloseOverridePanel() {
    if (OverridePanel) OverridePanel->SetActive(false);
}

void CloudSaveFoundPopup::Override() {
    // Removes the message of an earlier failed try before the new one starts.
    HideError();
    ShowLoading();
    ControllerManager* registry = ControllerManager::Instance;
    FunctionsController* functions = registry ? registry->FunctionsController : nullptr;
    // Nothing would be sent, so no answer would ever stop the indicator.
    if (!functions || !functions->CanSend()) {
        // ShowError also stops the indicator started above and leaves the confirmation open for
        // another try.
        ShowError(ERASE_ERROR);
        return;
    }
    // If the popup is destroyed before the answer comes, the handle is empty and the answer is
    // ignored.
    functions->OverrideSyncRequest([self = engine::Handle<CloudSaveFoundPopup>(this)](
                                       bool success, const std::optional<SyncResponseDTO>& response) {
        if (self) self->OnOverrideAnswer(success, response);
    });
}

void CloudSaveFoundPopup::OnOverrideAnswer(bool success, const std::optional<SyncResponseDTO>& response) {
    // An answer that arrived is not enough: its code must also say that the override was accepted.
    // Otherwise the local sync data stays as it was.
    if (!success || !response || response->responseCode != FunctionsController::SYNC_ACCEPTED) {
        ShowError(ERASE_ERROR);
        return;
    }
    UserController* user = ControllerManager::Instance->UserController;
    // The device moves one past the version the backend answered with: an answer of 7 stores 8.
    user->SetSyncVersion(response->syncVersion + 1);
    // Stored in whole Unix seconds, the unit in which the account popup works out how long ago the
    // last sync was.
    user->SetLastSyncedTime(static_cast<int>(engine::Clock::UnixSeconds()));
    HideError();
    HideLoading();
    CloseWithCallback();
}

void CloudSaveFoundPopup::ShowError(const std::string& message) {
    // An error ends the waiting, so callers need not stop the indicator themselves.
    HideLoading();
    // Kept even when there is no text object, so ErrorMessage() still tells what went wrong.
    errorMessage = message;
    if (ErrorText) {
        ErrorText->Text = message;
        ErrorText->Object().SetActive(true);
    }
}

void CloudSaveFoundPopup::HideError() {
    errorMessage.clear();
    if (ErrorText) ErrorText->Object().SetActive(false);
}

void CloudSaveFoundPopup::ShowLoading() {
    spin.Show(LoadingIndicator);
}

void CloudSaveFoundPopup::HideLoading() {
    spin.Hide(LoadingIndicator);
}

// The answer is captured by value, so the template does not depend on the caller's reference
// staying valid. It is written into the popup as Response, which Init reads.
void OpenCloudSaveFoundPopup(PWPopupController& popups, const SyncResponseDTO& response,
                             std::function<void()> onComplete) {
    popups.ShowPopup(TemplateWithValue<CloudSaveFoundPopup>(
                         popups.CloudSaveFoundPopup,
                         [response](CloudSaveFoundPopup& popup) { popup.Response = response; }),
                     std::move(onComplete));
}

namespace {

// Also used for the confirmation panel, which therefore covers the main panel completely.
constexpr engine::Vec2 PANEL_SIZE{900.0f, 1000.0f};
using popup_colors::PANEL_COLOR;
constexpr engine::Color CARD_COLOR{0.1f, 0.11f, 0.16f, 1.0f};
using popup_colors::TEXT_COLOR;
using popup_colors::LABEL_COLOR;
constexpr engine::Color CLOUD_COLOR{0.36f, 0.55f, 0.78f, 1.0f};
constexpr engine::Color LOCAL_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
using popup_colors::WARNING_COLOR;
using popup_colors::CLOSE_COLOR;

}  // namespace

engine::Prefab CloudSaveFoundPopup::Template() {
    return {"CloudSaveFoundPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
                engine::CreateUiLabel(*panel, "CloudSaveFoundHeader", "CLOUD SAVE FOUND", 60.0f, TEXT_COLOR,
                                      {0.0f, 410.0f}, {800.0f, 100.0f}, true);
                engine::CreateUiLabel(*panel, "CloudSaveFoundDescription",
                                      "Another save of this account is in the cloud. Which one do you keep?",
                                      36.0f, LABEL_COLOR, {0.0f, 290.0f}, {800.0f, 120.0f});

                // The two cards are 380 wide and centred at -210 and 210, so they span -400 to -20
                // and 20 to 400: a gap of 40 between them and 50 to the panel's edges.
                engine::GameObject* local = &engine::CreateUiPanel(*panel, "LocalSave", CARD_COLOR,
                                                                   {-210.0f, 50.0f}, {380.0f, 300.0f})
                                                 ->Object();
                engine::CreateUiLabel(*local, "LocalSaveTitle", "THIS DEVICE", 40.0f, TEXT_COLOR,
                                      {0.0f, 90.0f}, {360.0f, 70.0f}, true);
                // Both episode texts start empty and are filled by Init.
                engine::UiText* localEpisode = engine::CreateUiLabel(
                    *local, "LocalEpisodeText", "", 40.0f, LABEL_COLOR, {0.0f, 0.0f}, {360.0f, 70.0f});
                engine::UiButton* useLocal =
                    engine::CreateUiButton(*local, "UseLocalButton", "KEEP", 44.0f, LOCAL_COLOR, TEXT_COLOR,
                                           {0.0f, -95.0f}, {300.0f, 100.0f});

                engine::GameObject* cloud =
                    &engine::CreateUiPanel(*panel, "CloudSave", CARD_COLOR, {210.0f, 50.0f}, {380.0f, 300.0f})
                         ->Object();
                engine::CreateUiLabel(*cloud, "CloudSaveTitle", "CLOUD", 40.0f, TEXT_COLOR, {0.0f, 90.0f},
                                      {360.0f, 70.0f}, true);
                engine::UiText* cloudEpisode = engine::CreateUiLabel(
                    *cloud, "CloudEpisodeText", "", 40.0f, LABEL_COLOR, {0.0f, 0.0f}, {360.0f, 70.0f});
                engine::UiButton* useCloud =
                    engine::CreateUiButton(*cloud, "UseCloudButton", "LOAD", 44.0f, CLOUD_COLOR, TEXT_COLOR,
                                           {0.0f, -95.0f}, {300.0f, 100.0f});

                // Made after the cards and on top of them with the same size as the panel, so the
                // two choices are hidden behind it while it is open.
                engine::GameObject* overridePanel =
                    &engine::CreateUiPanel(*panel, "OverridePanel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
                engine::CreateUiLabel(*overridePanel, "OverrideText",
                                      "The cloud save will be erased and replaced by this device's progress.",
                                      40.0f, TEXT_COLOR, {0.0f, 200.0f}, {800.0f, 200.0f});
                engine::UiButton* overrideButton =
                    engine::CreateUiButton(*overridePanel, "OverrideButton", "ERASE CLOUD SAVE", 44.0f,
                                           WARNING_COLOR, TEXT_COLOR, {0.0f, -100.0f}, {520.0f, 120.0f});
                engine::UiButton* overrideClose =
                    engine::CreateUiButton(*overridePanel, "OverrideCloseButton", "X", 48.0f, CLOSE_COLOR,
                                           TEXT_COLOR, {390.0f, 440.0f}, {100.0f, 100.0f});
                // A child of the confirmation panel, so it can only be seen while that panel is
                // open, which is where the request starts.
                engine::GameObject* indicator =
                    &engine::CreateUiPanel(*overridePanel, "LoadingIndicator", CLOUD_COLOR, {0.0f, -280.0f},
                                           {90.0f, 90.0f})
                         ->Object();
                // Made last, so it shows over the confirmation panel too.
                engine::UiText* error = engine::CreateUiLabel(
                    root, "CloudSaveErrorText", "", 34.0f, WARNING_COLOR, {0.0f, -200.0f}, {800.0f, 110.0f});

                // Comes last because the fields it fills point at the objects built above.
                root.AddComponentWith<CloudSaveFoundPopup>([&](CloudSaveFoundPopup& popup) {
                    popup.canvasGroup = group;
                    popup.LocalEpisodeText = localEpisode;
                    popup.CloudEpisodeText = cloudEpisode;
                    popup.UseCloudButton = useCloud;
                    popup.UseLocalButton = useLocal;
                    popup.OverridePanel = overridePanel;
                    popup.OverrideButton = overrideButton;
                    popup.OverrideCloseButton = overrideClose;
                    popup.LoadingIndicator = indicator;
                    popup.ErrorText = error;
                });
            }};
}

}  // namespace game
