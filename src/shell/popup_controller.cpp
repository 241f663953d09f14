/*
 * Opens and closes dialogs so that a new one waits for the old one's fade. Open checks the
 * template and goes through Close, whose completion calls OpenNow to build the popup. While
 * closing_ is set, further requests wait in pendingCloses_, and FinishClose replays them in order.
 * Completions that run after a fade hold handles instead of bare pointers, because the controller,
 * popup or overlay may be destroyed in the meantime.
 */
#include "shell/popup_controller.h"

#include <string>
#include <utility>

#include "engine/crash_log.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "shell/controller_manager.h"
#include "shell/popup.h"

namespace game {
namespace {

std::string NameOf(const engine::Prefab& popupTemplate) {
    return popupTemplate.name.empty() ? "(unnamed)" : popupTemplate.name;
}

}  // namespace

void PopupController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        analyticsController = registry->AnalyticsController;
    }
    BindOverlay();
    // The overlay only shows behind a popup.
    if (DarkImage && !ActivePopup()) {
        DarkImage->Color.a = 0.0f;
        DarkImage->Object().SetActive(false);
    }
}

void PopupController::BindOverlay() {
    if (!DarkImage) return;
    auto* button = DarkImage->Object().GetComponent<engine::UiButton>();
    if (!button) button = DarkImage->Object().AddComponent<engine::UiButton>();
    overlayClick_ = button->OnClick.Subscribe([this] { OnDarkImageClicked(); });
}

Popup* PopupController::ActivePopup() const {
    Popup* popup = activePopup_.Get();
    // A popup already marked destroyed, as after Popup::Kill, counts as closed even if the handle
    // still reaches it.
    if (!popup || popup->IsDestroyed() || popup->Object().IsDestroyed()) return nullptr;
    return popup;
}

void PopupController::ShowRateUsPopup(std::function<void()> onComplete) {
    Open(RateUsPopup, std::move(onComplete));
}

void PopupController::CloseActivePopup(std::function<void()> onComplete) {
    engine::CrashLog::Breadcrumb("CloseActivePopup");
    // False because callers wanting the popup's own callback pass it as onComplete, as
    // OnDarkImageClicked does; true would run it twice.
    Close(std::move(onComplete), false);
}

void PopupController::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (ActivePopup() != nullptr) {
        // If the popup ignores overlay taps or is already closing, the key press is swallowed and
        // BackPressed is not raised.
        OnDarkImageClicked();
    } else {
        BackPressed.Raise();
    }
}

void PopupController::OnDarkImageClicked() {
    Popup* popup = ActivePopup();
    // Without the closing_ test, a second tap during the fade would queue another close, which
    // could hit the popup opened next.
    if (!popup || closing_ || !popup->CloseOnClickDark) return;
    CloseActivePopup(popup->Callback());
}

void PopupController::Open(const engine::Prefab& popupTemplate, std::function<void()> onComplete,
                           std::function<void(engine::GameObject&)> writeValue) {
    if (!popupTemplate.build) {
        engine::Log::Error("Popup template {} is empty; nothing opened", NameOf(popupTemplate));
        if (onComplete) onComplete();
        return;
    }
    engine::CrashLog::Breadcrumb("CloseActivePopup");
    // The controller may be gone by the time the close ends (a restart); the caller still hears back.
    engine::Handle<PopupController> self(this);
    // The template is captured by value, since the caller's reference may be gone when the fade
    // ends.
    Close(
        [self, popupTemplate, onComplete = std::move(onComplete), writeValue = std::move(writeValue)] {
            if (PopupController* controller = self.Get()) {
                controller->OpenNow(popupTemplate, onComplete, writeValue);
            } else if (onComplete) {
                onComplete();
            }
        },
        true);
}

void PopupController::Close(std::function<void()> onComplete, bool runPopupCallback) {
    if (closing_) {
        // Decided once the current close ends, against whatever is open then.
        pendingCloses_.push_back({std::move(onComplete), runPopupCallback});
        return;
    }
    Popup* popup = ActivePopup();
    if (!popup) {
        // The popup may have been killed behind our back: take its overlay away too.
        activePopup_.Reset();
        HideOverlay();
        if (onComplete) onComplete();
        return;
    }
    // Set before Hide, which calls OnHide right away: a close requested from there must queue, not
    // start a second Hide.
    closing_ = true;
    // A popup replaced by another still reports its own close, so its opener is never left waiting.
    std::function<void()> popupCallback = runPopupCallback ? popup->Callback() : nullptr;
    HideOverlay();
    engine::Handle<PopupController> self(this);
    popup->Hide(
        [self, popupCallback = std::move(popupCallback), onComplete = std::move(onComplete)] {
            if (PopupController* controller = self.Get()) {
                // Both are cleared before the callbacks run, so a callback that asks for a popup
                // is served at once and not queued behind a finished close.
                controller->activePopup_.Reset();
                controller->closing_ = false;
            }
            if (popupCallback) popupCallback();
            if (onComplete) onComplete();
            // Looked up again because either callback may have destroyed the controller.
            if (PopupController* controller = self.Get()) controller->FinishClose();
        },
        true);
}

void PopupController::FinishClose() {
    // Each request may open a popup, which the next one then closes; later ones queue again behind it.
    std::vector<PendingClose> pending = std::exchange(pendingCloses_, {});
    // Close may append to pendingCloses_ during this loop, so it walks the list taken out above.
    // With nothing open and Opens A, B and C waiting, A opens, B starts closing A, and C is queued
    // again until A has gone.
    for (PendingClose& request : pending) Close(std::move(request.onComplete), request.runPopupCallback);
}

void PopupController::OpenNow(const engine::Prefab& popupTemplate, const std::function<void()>& onComplete,
                              const std::function<void(engine::GameObject&)>& writeValue) {
    engine::Engine& engine = Object().Owner();
    engine::GameObject* object = engine.Instantiate(popupTemplate, PopupCanvas);
    Popup* popup = object->GetComponent<Popup>();
    if (!popup) {
        engine::Log::Error("Popup template {} makes no Popup component; nothing opened",
                           NameOf(popupTemplate));
        // Switched off as well as destroyed, so hiding it does not depend on when the destruction
        // takes effect.
        object->SetActive(false);
        engine.Destroy(object);
        HideOverlay();
        if (onComplete) onComplete();
        return;
    }
    ShowOverlay();
    // Runs before Init, which fills the popup's content and would miss values written later.
    if (writeValue) writeValue(*object);
    popup->Init(onComplete);
    // Assigned after Init, so during Init ActivePopup does not yet return this popup.
    activePopup_ = popup;
    popup->Show(true);
}

void PopupController::ShowOverlay() {
    if (!DarkImage) return;
    // A fade-out left running would go on to switch the overlay off beneath the new popup.
    overlayFade_.Kill();
    DarkImage->Object().SetActive(true);
    overlayFade_ = engine::FadeTo(DarkImage, DARK_ALPHA, DARK_FADE_DURATION).SetRealtime();
}

void PopupController::HideOverlay() {
    // An inactive overlay has nothing to fade, so repeated calls after it has gone do nothing.
    if (!DarkImage || !DarkImage->Object().ActiveSelf()) return;
    overlayFade_.Kill();
    engine::Handle<engine::UiImage> overlay(DarkImage);
    overlayFade_ = engine::FadeTo(DarkImage, 0.0f, DARK_FADE_DURATION).SetRealtime().OnComplete([overlay] {
        if (engine::UiImage* image = overlay.Get()) image->Object().SetActive(false);
    });
}

}  // namespace game
