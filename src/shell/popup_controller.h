#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/tween.h"

namespace engine {
class UiImage;
}

namespace game {

class AnalyticsController;
class Popup;
class UserController;

// Shows the game's dialogs one at a time over a dimmed screen. Lives in the registry, so the canvas,
// the overlay and an open popup survive scene changes. Opening a popup first closes the active one;
// every step is timed in real time.
class PopupController : public engine::Component {
public:
    // The back key (Escape) was pressed with no popup open; the screen underneath decides what back means.
    static inline engine::Event<> BackPressed;
    static void ResetStatics() { BackPressed.Clear(); }

    static constexpr float DARK_ALPHA = 0.49f;
    static constexpr double DARK_FADE_DURATION = 0.2;

    // Parent of every popup.
    engine::GameObject* PopupCanvas = nullptr;
    // The full-screen dark overlay; a tap on it (its UiButton, added when missing) calls OnDarkImageClicked.
    engine::UiImage* DarkImage = nullptr;
    // The rate-us popup's template, set by the registry.
    engine::Prefab RateUsPopup;

    void Start() override;
    // The back key closes the active popup as a tap beside it does, or is passed on as BackPressed.
    void Update() override;

    // The open popup; none while nothing is open (a closing popup stays active until its fade ends).
    Popup* ActivePopup() const;

    void ShowRateUsPopup(std::function<void()> onComplete = {});
    // Fades the overlay out and hides the active popup; onComplete runs when it has gone, or at once when
    // nothing is open. Asked again while a close is under way, it waits for that close to end first.
    void CloseActivePopup(std::function<void()> onComplete = {});
    // Closes the active popup with its own callback, unless it ignores taps on the overlay.
    void OnDarkImageClicked();

protected:
    // Closes the active popup (running its own callback once it has gone), then shows the overlay, makes
    // the popup from the template under the canvas, lets writeValue fill in what it needs, calls Init,
    // makes it active and shows it with a pulse. onComplete becomes the popup's callback. A template that
    // is empty or makes no Popup is reported and opens nothing; onComplete then runs at once. An empty
    // template is caught before anything closes; one without a Popup only after the active one has gone.
    void Open(const engine::Prefab& popupTemplate, std::function<void()> onComplete,
              std::function<void(engine::GameObject&)> writeValue = {});

    UserController* userController = nullptr;
    AnalyticsController* analyticsController = nullptr;  // may be absent

private:
    struct PendingClose {
        std::function<void()> onComplete;
        bool runPopupCallback;
    };

    void Close(std::function<void()> onComplete, bool runPopupCallback);
    void FinishClose();
    void OpenNow(const engine::Prefab& popupTemplate, const std::function<void()>& onComplete,
                 const std::function<void(engine::GameObject&)>& writeValue);
    void ShowOverlay();
    void HideOverlay();
    void BindOverlay();

    engine::Handle<Popup> activePopup_;
    bool closing_ = false;
    std::vector<PendingClose> pendingCloses_;
    engine::TweenHandle overlayFade_;
    engine::Subscription overlayClick_;
};

}  // namespace game
