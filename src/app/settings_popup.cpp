/*
 * Connects the buttons and toggles of a settings popup to the user controller, the popup
 * controller and the link opener. A shared base handles the effects switch and the community link
 * with its timed web fallback; the in-battle popup adds its own controls on top. The base's setup
 * clears the subscription bag that both use, so it has to run before the derived class binds
 * anything. Effects changes and the end of a round leave the popup as static events, and the
 * template builds the elements the handlers work on.
 */
#include "app/settings_popup.h"

#include <string>
#include <utility>

#include "app/game_settings.h"
#include "battle/end_game_popup.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "platform/url_opener.h"
#include "profile/user_controller.h"
#include "shell/audio_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/pw_popup_controller.h"

namespace game {

// ---- shared ----

void SettingsPopupCommon::InitCommon(std::function<void()> onComplete, const char* className) {
    BeginInit(std::move(onComplete), className);
    // Without a registry both pointers keep their earlier values, null at first, so the handlers
    // test them before use.
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        popupController = registry->PopupController;
    }
    // Has to come before any binding, here or in the derived Init: clearing later would drop the
    // new handlers, and not clearing would let a repeated Init run them twice per click.
    subscriptions_.Clear();
    if (FxButton) subscriptions_ += FxButton->OnClick.Subscribe([this] { OnFxButtonClicked(); });
    if (CommunityButton)
        subscriptions_ += CommunityButton->OnClick.Subscribe([this] { OnCommunityButtonClicked(); });
    // An app that took over the link sends us to the background: the web page is then not needed.
    subscriptions_ += ApplicationPaused.Subscribe([this](bool paused) {
        // Only going to the background cancels; coming back (false) leaves a pending timer alone.
        if (paused) CancelCommunityFallback();
    });
    UpdateFxText();
}

void SettingsPopupCommon::UpdateFxText() {
    if (FxText == nullptr) return;
    // A missing controller counts as effects on, which agrees with the text the template starts
    // with.
    const bool on = userController == nullptr || userController->IsFXEnabled();
    FxText->Text = on ? FX_ON_TEXT : FX_OFF_TEXT;
}

// The text is read back from the controller rather than flipped, so it shows the state the
// controller reports. Without a controller it stays at FX ON, and OnFxChanged still runs.
void SettingsPopupCommon::OnFxButtonClicked() {
    if (userController) userController->SetFXEnabled(!userController->IsFXEnabled());
    UpdateFxText();
    OnFxChanged();
}

void SettingsPopupCommon::OnCommunityButtonClicked() {
    const GameSettings& settings = GameSettings::Get();
    // A second tap replaces the waiting timer instead of adding one. With taps at 0 and 0.10
    // seconds, the timer due at 0.15 is stopped and only the one due at 0.25 can open the web
    // page.
    CancelCommunityFallback();
    platform::UrlOpener::Open(settings.CommunityUrl);
    // Copied into the callback, so the later call does not rely on the settings reference held
    // here.
    const std::string webUrl = settings.CommunityWebUrl;
    // Counted in real time, so that a paused game clock does not hold the fallback back.
    fallbackTimer_ = Invoke(
        COMMUNITY_FALLBACK_DELAY,
        [this, webUrl] {
            // Emptied before the link opens: the timer has fired, so it no longer counts as
            // pending, and a pause caused by opening the page finds nothing to stop.
            fallbackTimer_ = {};
            platform::UrlOpener::Open(webUrl);
        },
        engine::TimeKind::Real);
}

void SettingsPopupCommon::CancelCommunityFallback() {
    // Only a valid handle is stopped, and the handle ends up empty either way, so this may be
    // called when no timer is waiting.
    if (fallbackTimer_.Valid()) StopRoutine(fallbackTimer_);
    fallbackTimer_ = {};
}

// ---- in-battle popup ----

void SettingsPopup::Init(std::function<void()> onComplete) {
    InitCommon(std::move(onComplete), "SettingsPopup");
    if (MusicToggle)
        subscriptions_ +=
            MusicToggle->OnValueChanged.Subscribe([this](bool on) { OnMusicToggleChanged(on); });
    if (VibrationToggle)
        subscriptions_ +=
            VibrationToggle->OnValueChanged.Subscribe([this](bool on) { OnVibrationToggleChanged(on); });
    if (RateButton) subscriptions_ += RateButton->OnClick.Subscribe([this] { OnRateButtonClicked(); });
    if (WriteUsButton)
        subscriptions_ += WriteUsButton->OnClick.Subscribe([this] { OnWriteUsButtonClicked(); });
    if (NicknameButton)
        subscriptions_ += NicknameButton->OnClick.Subscribe([this] { OnNicknameButtonClicked(); });
    if (EndRoundButton)
        subscriptions_ += EndRoundButton->OnClick.Subscribe([this] { OnEndRoundButtonClicked(); });
    if (CloseButton) subscriptions_ += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    // DEVICE SETTINGS: the toggles show the settings controller's sound and vibration state once it
    // joins the registry; until then they start on.
    if (MusicToggle) MusicToggle->SetIsOn(true, false);
    if (VibrationToggle) VibrationToggle->SetIsOn(true, false);
    // Comes after the toggles are set, as the texts are made from their state. The template labels
    // them just "MUSIC" and "VIBRATION"; this call turns them into "MUSIC ON" and "VIBRATION ON".
    UpdateToggleTexts();
}

// Each text needs both its label and its toggle; if either is missing, that pair is skipped and
// the other is still updated.
void SettingsPopup::UpdateToggleTexts() {
    if (MusicText && MusicToggle) MusicText->Text = MusicToggle->IsOn() ? "MUSIC ON" : "MUSIC OFF";
    if (VibrationText && VibrationToggle)
        VibrationText->Text = VibrationToggle->IsOn() ? "VIBRATION ON" : "VIBRATION OFF";
}

// The base calls this after updating the FX text, so listeners to the event find the controller
// already switched.
void SettingsPopup::OnFxChanged() {
    SettingsChanged.Raise();
}

void SettingsPopup::OnMusicToggleChanged(bool on) {
    // DEVICE SETTINGS: the single call site of the settings controller's MuteSound.
    engine::Log::Debug(on ? "Sound on" : "Sound off");
    UpdateToggleTexts();
}

void SettingsPopup::OnVibrationToggleChanged(bool on) {
    // DEVICE SETTINGS: the single call site of the settings controller's ToggleVibrate.
    engine::Log::Debug(on ? "Vibration on" : "Vibration off");
    UpdateToggleTexts();
}

void SettingsPopup::OnRateButtonClicked() {
    engine::Log::Debug("Open Rate Us");
    // Opening the rate-us popup closes this one with its callback, so the battle resumes exactly once.
    if (popupController) {
        popupController->ShowRateUsPopup();
    } else {
        // With no controller there is no other popup whose opening would close this one, so it has
        // to close itself for the callback to run.
        CloseWithCallback();
    }
}

void SettingsPopup::OnWriteUsButtonClicked() {
    engine::Log::Debug("Open Write Us");
    CloseWithCallback();
}

void SettingsPopup::OnNicknameButtonClicked() {
    // As with rate-us, opening the nickname popup closes this one with its callback, so the battle
    // resumes exactly once; without the nickname popup the button only closes.
    if (popupController && popupController->NicknamePopup.build) {
        popupController->ShowPopup(popupController->NicknamePopup);
    } else {
        CloseWithCallback();
    }
}

void SettingsPopup::OnEndRoundButtonClicked() {
    // Set before the event is raised, so a listener that reads the status already sees Exit.
    // Unlike the close button, this handler does not close the popup itself.
    EndGamePopup::EpisodeStatus = EpisodeStatus::Exit;
    EndRoundButtonClicked.Raise();
}

void SettingsPopup::OnCloseButtonClicked() {
    // Looked up at the click rather than kept from Init. If the registry or its audio controller
    // is missing, the popup closes without a sound.
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->AudioController)
        registry->AudioController->PlayAudioClick();
    CloseWithCallback();
}

// ---- template ----

namespace {

using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
using popup_colors::BUTTON_COLOR;
constexpr engine::Color END_ROUND_COLOR{0.75f, 0.25f, 0.22f, 1.0f};
constexpr engine::Color CLOSE_COLOR{0.38f, 0.4f, 0.47f, 1.0f};
// Columns at -200 and 200 leave a gap of 20 between buttons 380 wide, with outer edges at 390,
// inside the panel's half width of 450. Rows 140 apart leave 30 between buttons 110 high.
constexpr engine::Vec2 BUTTON_SIZE{380.0f, 110.0f};

// The label's name is the toggle's name plus "Text", so "MusicToggle" gets "MusicToggleText". The
// template finds the labels by these names, so the two places must change together.
engine::UiToggle* Toggle(engine::GameObject& parent, const char* name, const char* text,
                         engine::Vec2 position) {
    engine::UiImage* look = engine::CreateUiPanel(parent, name, BUTTON_COLOR, position, BUTTON_SIZE);
    engine::CreateUiLabel(look->Object(), std::string(name) + "Text", text, 42.0f, TEXT_COLOR, {},
                          BUTTON_SIZE, true);
    auto* toggle = look->Object().AddComponent<engine::UiToggle>();
    toggle->SetIsOn(true, false);
    return toggle;
}

}  // namespace

engine::Prefab SettingsPopup::Template() {
    return {
        "SettingsPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject* panel =
                &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, {900.0f, 1240.0f})->Object();
            engine::CreateUiLabel(*panel, "Title", "SETTINGS", 64.0f, TEXT_COLOR, {0.0f, 520.0f},
                                  {820.0f, 110.0f}, true);
            auto button = [&](const char* name, const char* text, engine::Color color, engine::Vec2 at) {
                return engine::CreateUiButton(*panel, name, text, 42.0f, color, TEXT_COLOR, at, BUTTON_SIZE);
            };
            engine::UiButton* fx = button("FxButton", FX_ON_TEXT, BUTTON_COLOR, {-200.0f, 360.0f});
            // The button's text element is found under the name "Label", so this lookup has to
            // come before the rename below; afterwards that name no longer finds it.
            engine::UiText* fxText = fx->Object().Find("Label")->GetComponent<engine::UiText>();
            fx->Object().Find("Label")->SetName("FxText");
            engine::UiToggle* music = Toggle(*panel, "MusicToggle", "MUSIC", {200.0f, 360.0f});
            engine::UiToggle* vibration = Toggle(*panel, "VibrationToggle", "VIBRATION", {-200.0f, 220.0f});
            engine::UiButton* rate = button("RateButton", "RATE US", BUTTON_COLOR, {200.0f, 220.0f});
            engine::UiButton* writeUs = button("WriteUsButton", "WRITE US", BUTTON_COLOR, {-200.0f, 80.0f});
            engine::UiButton* nickname = button("NicknameButton", "NICKNAME", BUTTON_COLOR, {200.0f, 80.0f});
            engine::UiButton* community =
                button("CommunityButton", "COMMUNITY", BUTTON_COLOR, {0.0f, -60.0f});
            // Placed 200 below the community button instead of the usual 140, which sets it apart
            // from the ordinary settings.
            engine::UiButton* endRound =
                button("EndRoundButton", "END ROUND", END_ROUND_COLOR, {0.0f, -260.0f});
            engine::UiButton* close = button("CloseButton", "CLOSE", CLOSE_COLOR, {0.0f, -480.0f});
            // Runs once the elements exist, since it stores pointers to them. FxText, FxButton,
            // CommunityButton and CloseButton belong to the base; InitCommon binds the first two
            // buttons, while Init binds the close button.
            root.AddComponentWith<SettingsPopup>([&](SettingsPopup& popup) {
                popup.canvasGroup = group;
                popup.FxText = fxText;
                popup.FxButton = fx;
                popup.MusicToggle = music;
                popup.VibrationToggle = vibration;
                popup.MusicText = music->Object().Find("MusicToggleText")->GetComponent<engine::UiText>();
                popup.VibrationText =
                    vibration->Object().Find("VibrationToggleText")->GetComponent<engine::UiText>();
                popup.RateButton = rate;
                popup.WriteUsButton = writeUs;
                popup.NicknameButton = nickname;
                popup.CommunityButton = community;
                popup.EndRoundButton = endRound;
                popup.CloseButton = close;
            });
        }};
}

}  // namespace game
