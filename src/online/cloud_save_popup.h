#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "online/loading_spin.h"
#include "platform/auth_session.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiInputField;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

// The panel the account popup shows.
enum class CloudSaveState : std::int32_t { SignUp = 0, Login = 1, LoggedIn = 2 };

// The cloud-save account popup: sign up, log in, reset the password, log out, and how long ago the
// record was last synced. Requests complete on the HTTP worker; there only their outcome is read, and
// every change of screen or record happens on the main thread through the dispatcher.
class CloudSavePopup : public Popup {
public:
    static constexpr double SPIN_DURATION = LoadingSpin::LOADING_SPIN_DURATION;
    // The content grows to make room for an error or information line; its width stays.
    static constexpr float MESSAGE_CONTENT_HEIGHT = 848.32f;
    static constexpr const char* EMAIL_PATTERN = R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)";
    static constexpr std::size_t MIN_PASSWORD_LENGTH = 6;

    static constexpr const char* INVALID_EMAIL = "Email is not valid!";
    static constexpr const char* INVALID_PASSWORD = "Passwords must be at least 6 characters long!";
    static constexpr const char* SIGN_IN_ERROR = "Sign in error!";
    static constexpr const char* SIGN_UP_ERROR = "Sign up error!";
    static constexpr const char* PASSWORD_RESET_ERROR = "Password reset error!";
    static constexpr const char* PASSWORD_RESET_SENT = "Password reset mail sent!";
    static constexpr const char* NOT_SYNCED = "Not Synced";
    static constexpr const char* BACKUP_FAILED =
        "This device's progress could not be kept aside, so you were not logged out.";

    // The terms-of-service page, an operator setting the app writes in when it opens the popup.
    std::string TermsOfServiceUrl;

    engine::UiRect* Content = nullptr;
    engine::GameObject* SignUpPanel = nullptr;
    engine::GameObject* LoginPanel = nullptr;
    engine::GameObject* LoggedInPanel = nullptr;
    engine::GameObject* LogOutConfirmPanel = nullptr;
    engine::UiInputField* SignUpEmailInput = nullptr;
    engine::UiInputField* SignUpPasswordInput = nullptr;
    engine::UiInputField* LoginEmailInput = nullptr;
    engine::UiInputField* LoginPasswordInput = nullptr;
    // What the password fields show instead of the password.
    engine::UiText* SignUpPasswordMask = nullptr;
    engine::UiText* LoginPasswordMask = nullptr;
    engine::UiText* EmailText = nullptr;
    engine::UiText* LastSyncedText = nullptr;
    engine::UiText* ErrorText = nullptr;
    engine::UiText* InformationText = nullptr;
    engine::GameObject* LoadingIndicator = nullptr;
    engine::UiButton* LoginButton = nullptr;
    engine::UiButton* SignUpButton = nullptr;
    engine::UiButton* ForgotPasswordButton = nullptr;
    engine::UiButton* SwitchToSignUpButton = nullptr;
    engine::UiButton* TermsOfServiceButton = nullptr;
    engine::UiButton* LogOutButton = nullptr;
    engine::UiButton* ConfirmLogOutButton = nullptr;
    engine::UiButton* CancelLogOutButton = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    CloudSaveState State() const { return state; }
    bool HasError() const { return hasError; }
    const std::string& ErrorMessage() const { return errorText; }
    bool IsLoading() const { return spin.IsActive(); }

    // Shows the panel of the state with the account's e-mail and last sync, the error when there is one,
    // and the request buttons again; the loading indicator stops.
    void UpdateUI();

    void OnLoginButtonClicked();
    void OnSignUpButtonClicked();
    void OnForgotPasswordButtonClicked();
    void OnSwitchToSignUpButtonClicked();
    void OnTermsOfServiceButtonClicked();
    void OnLogOutButtonClicked();
    void OnConfirmLogOutButtonClicked();
    void OnCancelLogOutButtonClicked();
    void OnCloseButtonClicked();

    static bool IsValidEmail(const std::string& email);
    static bool IsValidPassword(const std::string& password);
    // "Not Synced" for -1, else "Synced 3m ago" or "Synced 3m 04s ago" (the minutes part of the age).
    static std::string LastSyncedTextFor(int lastSyncedTime, std::int64_t now);

    static engine::Prefab Template();

private:
    // What a request's outcome did to the popup, read on the worker thread.
    struct Outcome {
        platform::AuthOutcome kind = platform::AuthOutcome::Faulted;
        bool hasError = false;
        std::string errorText;
    };
    // Validates the e-mail (and the password) of a panel; shows the refusal and returns false.
    bool Validate(const std::string& email, const std::string* password);
    void ApplySignIn(const Outcome& outcome);
    void ApplySignUp(const Outcome& outcome);
    void ApplyPasswordReset(const Outcome& outcome);
    // The signed-in account's e-mail and id into the record; false without an account (or a record).
    static bool StoreAccount();
    static void StartSync();

    void ShowError();
    void ShowInformation(const std::string& text);
    void HideErrorAndInformation();
    void ShowMessageSpace();
    void ShowLoading();
    void HideLoading();
    void ShowPanel(engine::GameObject* panel);
    void SetRequestButtonsShown(bool shown);

    CloudSaveState state = CloudSaveState::Login;
    bool hasError = false;
    std::string errorText;
    engine::Vec2 contentDefaultSize{};
    LoadingSpin spin;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
