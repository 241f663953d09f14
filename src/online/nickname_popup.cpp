/*
 * Lets the player enter a name, checks it on the device, sends it to the backend and stores it in
 * the user record only once the backend accepts it. A click on the done button leads through
 * CheckNickname and Send to OnAnswer, with `isWaiting` barring a second click in between. The
 * warning and the loading indicator share the room that opens when the content grows, so showing
 * either sets the taller size. Init must run before use, as it subscribes the buttons and records
 * the resting size.
 */
#include "online/nickname_popup.h"

#include <cassert>
#include <regex>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/functions_controller.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"

namespace game {

// nullopt means the name may be sent. Length is tested first, so a short name with a forbidden
// character gets the too-short warning.
std::optional<std::string> NicknamePopup::CheckNickname(const std::string& nickname) {
    if (engine::Utf8Length(nickname) < static_cast<std::size_t>(MIN_LENGTH)) return TOO_SHORT_WARNING;
    // Compiled once, for the first name long enough to get here. regex_match wants the whole text
    // to fit the pattern, not just a part of it.
    static const std::regex pattern(NICKNAME_PATTERN);
    if (!std::regex_match(nickname, pattern)) return INVALID_WARNING;
    return std::nullopt;
}

void NicknamePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "NicknamePopup");
    // Clearing first keeps a repeated Init from leaving two handlers on one button.
    subscriptions.Clear();
    if (DoneButton) subscriptions += DoneButton->OnClick.Subscribe([this] { OnDoneButtonClicked(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    // Must be read while the content has its resting size, since RestoreSize goes back to whatever
    // is stored here.
    if (Content) defaultSize = Content->SizeDelta;
    HideLoading();
    HideWarning();
}

void NicknamePopup::OnDestroy() {
    // The click handlers capture a bare `this`, so they must not outlive the popup.
    subscriptions.Clear();
    spin.Kill();
}

void NicknamePopup::OnDoneButtonClicked() {
    // One name at a time: a second answer would land on the same callback.
    if (isWaiting) return;
    // Takes away the traces of the last try, so this one starts from the resting look.
    HideWarning();
    RestoreSize();
    HideLoading();
    assert(InputField);
    const std::string entered = InputField->Text();
    // An empty field stands for the present name, which is put into the field and sent without
    // CheckNickname. With no user controller that name is empty.
    if (entered.empty()) {
        ControllerManager* registry = ControllerManager::Instance;
        UserController* user = registry ? registry->UserController : nullptr;
        const std::string current = user ? user->GetNickname() : std::string();
        wasInputEmpty = true;
        InputField->SetText(current);
        ShowLoading();
        Send(current);
        return;
    }
    // A name refused here is not sent; the popup stays open for another try.
    if (const auto refusal = CheckNickname(entered)) {
        ShowWarning(*refusal);
        return;
    }
    wasInputEmpty = false;
    ShowLoading();
    Send(entered);
}

void NicknamePopup::OnCloseButtonClicked() {
    CloseWithCallback();
}

void NicknamePopup::Send(const std::string& nickname) {
    ControllerManager* registry = ControllerManager::Instance;
    FunctionsController* functions = registry ? registry->FunctionsController : nullptr;
    // Signed out, nothing is sent and no answer would ever stop the indicator.
    if (!functions || !functions->CanSend()) {
        HideLoading();
        ShowWarning(NETWORK_WARNING);
        return;
    }
    // Kept for OnAnswer, because the text in the field may have changed by the time the answer
    // comes.
    sentNickname = nickname;
    // Set only after CanSend has passed: OnAnswer is what clears it, so a request that gets no
    // answer would leave the done button dead.
    isWaiting = true;
    if (DoneButton) DoneButton->Interactable = false;
    // The handle lets the answer come after the popup is destroyed; it is then ignored.
    functions->SetNicknameRequest(nickname,
                                  [self = engine::Handle<NicknamePopup>(this)](
                                      bool success, const std::optional<SetNicknameResponseDTO>& response) {
                                      if (self) self->OnAnswer(success, response);
                                  });
}

void NicknamePopup::OnAnswer(bool success, const std::optional<SetNicknameResponseDTO>& response) {
    // The waiting state ends whatever the answer says, so the player can try again after a
    // failure.
    isWaiting = false;
    if (DoneButton) DoneButton->Interactable = true;
    HideLoading();
    // A call that went through may still be a refusal (a name taken or not allowed): only the answer's
    // own `success` says the backend holds the name now.
    if (success && response && response->success) {
        UserController* user = ControllerManager::Instance->UserController;
        user->SetIsNicknameSet(true);
        // With an empty input the name sent came from the user record, so there is nothing to
        // write back.
        if (!wasInputEmpty) user->SetNickname(sentNickname);
        HideWarning();
        CloseWithCallback();
        return;
    }
    // A refusal with a message shows the backend's own words. A failed call, an unreadable answer
    // and a refusal without a message all show the network warning.
    const bool refused = success && response && !response->message.empty();
    if (refused) engine::Log::Warning("The backend refused the nickname: {}", response->message);
    ShowWarning(refused ? response->message : std::string(NETWORK_WARNING));
}

void NicknamePopup::ShowWarning(const std::string& text) {
    warning = text;
    if (WarningText) {
        WarningText->Text = text;
        WarningText->Object().SetActive(true);
    }
    ShowInformationSize();
}

// Leaves the size alone; OnDoneButtonClicked calls RestoreSize for that.
void NicknamePopup::HideWarning() {
    warning.clear();
    if (WarningText) WarningText->Object().SetActive(false);
}

void NicknamePopup::ShowLoading() {
    ShowInformationSize();
    spin.Show(LoadingIndicator);
}

void NicknamePopup::HideLoading() {
    spin.Hide(LoadingIndicator);
}

// Only the height changes; the width comes from the size Init recorded.
void NicknamePopup::ShowInformationSize() {
    if (Content) Content->SizeDelta = {defaultSize.x, INFORMATION_HEIGHT};
}

void NicknamePopup::RestoreSize() {
    if (Content) Content->SizeDelta = defaultSize;
}

namespace {

constexpr engine::Vec2 CONTENT_SIZE{860.0f, 470.0f};
using popup_colors::PANEL_COLOR;
constexpr engine::Color FIELD_COLOR{0.1f, 0.11f, 0.16f, 1.0f};
using popup_colors::TEXT_COLOR;
using popup_colors::LABEL_COLOR;
constexpr engine::Color DONE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
using popup_colors::INDICATOR_COLOR;
using popup_colors::WARNING_COLOR;
using popup_colors::CLOSE_COLOR;

}  // namespace

// Builds the object tree first and adds the popup component last, when the parts it points to
// exist. Init is not called here.
engine::Prefab NicknamePopup::Template() {
    return {"NicknamePopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::UiImage* content =
                    engine::CreateUiPanel(root, "Content", PANEL_COLOR, {}, CONTENT_SIZE);
                engine::GameObject& panel = content->Object();
                // Pinned to the top, so a taller content opens room below the done button.
                auto top = [&](engine::GameObject& object, float fromTop) {
                    auto* rect = object.GetComponent<engine::UiRect>();
                    rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
                    rect->AnchoredPosition = {0.0f, -fromTop};
                };
                engine::UiText* title = engine::CreateUiLabel(panel, "NicknameHeader", "NICKNAME", 56.0f,
                                                              TEXT_COLOR, {}, {700.0f, 90.0f}, true);
                top(title->Object(), 70.0f);
                engine::UiText* hint =
                    engine::CreateUiLabel(panel, "NicknameDescription", "Your name in the tournaments", 34.0f,
                                          LABEL_COLOR, {}, {700.0f, 60.0f});
                top(hint->Object(), 145.0f);
                engine::UiImage* fieldLook =
                    engine::CreateUiPanel(panel, "NicknameInputField", FIELD_COLOR, {}, {640.0f, 100.0f});
                top(fieldLook->Object(), 240.0f);
                auto* field = fieldLook->Object().AddComponent<engine::UiInputField>();
                // The field caps the length while typing; CheckNickname tests the minimum and the
                // pattern.
                field->CharacterLimit = MAX_LENGTH;
                engine::UiButton* done = engine::CreateUiButton(panel, "DoneButton", "DONE", 44.0f,
                                                                DONE_COLOR, TEXT_COLOR, {}, {300.0f, 100.0f});
                top(done->Object(), 370.0f);
                engine::UiButton* close = engine::CreateUiButton(panel, "CloseButton", "X", 48.0f,
                                                                 CLOSE_COLOR, TEXT_COLOR, {}, {90.0f, 90.0f});
                top(close->Object(), 55.0f);
                // Replaces the position just set by `top`, which centres horizontally; the anchor
                // stays at the top centre. The button goes 370 to the right, in a panel whose half
                // width is 430.
                close->Object().GetComponent<engine::UiRect>()->AnchoredPosition = {370.0f, -55.0f};
                engine::UiText* warningText = engine::CreateUiLabel(panel, "NicknameWarningText", "", 34.0f,
                                                                    WARNING_COLOR, {}, {760.0f, 60.0f});
                // 480 lies past the resting height of 470, so this text and the indicator, placed
                // at the same spot, rely on the room that ShowInformationSize opens.
                top(warningText->Object(), 480.0f);
                engine::GameObject* indicator =
                    &engine::CreateUiPanel(panel, "LoadingIndicator", INDICATOR_COLOR, {}, {70.0f, 70.0f})
                         ->Object();
                top(*indicator, 480.0f);

                root.AddComponentWith<NicknamePopup>([&](NicknamePopup& popup) {
                    popup.canvasGroup = group;
                    popup.Content = content->Object().GetComponent<engine::UiRect>();
                    popup.InputField = field;
                    popup.WarningText = warningText;
                    popup.LoadingIndicator = indicator;
                    popup.DoneButton = done;
                    popup.CloseButton = close;
                });
            }};
}

}  // namespace game
