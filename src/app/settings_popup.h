#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "shell/popup.h"
#include "shell/settings_popup_events.h"

namespace engine {
class UiButton;
class UiText;
class UiToggle;
}  // namespace engine

namespace game {

class PWPopupController;
class UserController;

// What both settings popups share: the effects switch and its text, and the community button, which
// tries the community app first and falls back to the web page when the app does not take over.
class SettingsPopupCommon : public Popup {
public:
    // How long the app link gets to send the app to the background before the web link opens.
    static constexpr double COMMUNITY_FALLBACK_DELAY = 0.15;
    static constexpr const char* FX_ON_TEXT = "FX ON";
    static constexpr const char* FX_OFF_TEXT = "FX OFF";

    // Raised by the front end when the app goes to the background (true) or comes back (false).
    static inline engine::Event<bool> ApplicationPaused;
    static void ResetStatics() { ApplicationPaused.Clear(); }

    engine::UiText* FxText = nullptr;
    engine::UiButton* FxButton = nullptr;
    engine::UiButton* CommunityButton = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void OnFxButtonClicked();
    void OnCommunityButtonClicked();
    bool IsCommunityFallbackPending() const { return fallbackTimer_.Valid(); }

protected:
    // Takes the controllers, binds the shared buttons and writes the FX text.
    void InitCommon(std::function<void()> onComplete, const char* className);
    void UpdateFxText();
    virtual void OnFxChanged() {}

    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
    engine::SubscriptionBag subscriptions_;

private:
    void CancelCommunityFallback();

    engine::RoutineHandle fallbackTimer_;
};

// The in-battle settings: effects, music and vibration, rating, writing to us, ending the round.
// The battle pauses while it is open; its callback resumes it.
class SettingsPopup : public SettingsPopupCommon, public SettingsPopupEvents {
public:
    static void ResetStatics() {
        EndRoundButtonClicked.Clear();
        SettingsChanged.Clear();
    }

    engine::UiToggle* MusicToggle = nullptr;
    engine::UiToggle* VibrationToggle = nullptr;
    // "MUSIC ON" / "MUSIC OFF" and "VIBRATION ON" / "VIBRATION OFF".
    engine::UiText* MusicText = nullptr;
    engine::UiText* VibrationText = nullptr;
    engine::UiButton* RateButton = nullptr;
    engine::UiButton* WriteUsButton = nullptr;
    engine::UiButton* NicknameButton = nullptr;
    engine::UiButton* EndRoundButton = nullptr;

    void Init(std::function<void()> onComplete) override;

    void OnMusicToggleChanged(bool on);
    void OnVibrationToggleChanged(bool on);
    void OnRateButtonClicked();
    void OnWriteUsButtonClicked();
    void OnNicknameButtonClicked();
    void OnEndRoundButtonClicked();
    void OnCloseButtonClicked();

    // A panel with "FxButton" (text "FxText"), "MusicToggle", "VibrationToggle", "RateButton",
    // "WriteUsButton", "NicknameButton", "CommunityButton", "EndRoundButton" and "CloseButton".
    static engine::Prefab Template();

protected:
    void OnFxChanged() override;

private:
    void UpdateToggleTexts();
};

}  // namespace game
