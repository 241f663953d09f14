/*
 * Drives the account popup: signing in, signing up, resetting a password and logging out. The
 * state field picks the page, and UpdateUI redraws it from state, hasError and errorText. A
 * request button checks its input, shows the indicator and starts an authentication call whose
 * callback runs on a worker; that callback packs the result into an Outcome and queues it on the
 * dispatcher, where an Apply method changes the popup. If the popup has closed meanwhile, a
 * successful sign-in or sign-up still stores the account. Logging out keeps a synced record aside
 * before resetting it and returns to the menu.
 */
#include "online/cloud_save_popup.h"

#include <cassert>
#include <regex>
#include <utility>

#include "analytics/analytics_controller.h"
#include "economy/util.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/functions_controller.h"
#include "platform/url_opener.h"
#include "profile/record_backup.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/launch_options.h"
#include "shell/popup_colors.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
namespace {

// Joins the errors for the log, as in "first; second"; an empty list gives an empty text.
std::string AllErrors(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) {
        if (!text.empty()) text += "; ";
        text += error;
    }
    return text;
}

// The backend's message for the player: the last one is the most telling.
std::string LastError(const platform::AuthResult& result, const char* fallback) {
    return result.Errors.empty() ? std::string(fallback) : result.Errors.back();
}

// Empty when nobody is signed in.
std::string CurrentEmail() {
    const auto user = platform::AuthSession::Instance().CurrentUser();
    return user ? user->Email : std::string();
}

// For paths that cannot work without the player's record. StoreAccount tests its pointers instead,
// because it can also run after the popup has closed.
UserController& Record() {
    assert(ControllerManager::Instance && ControllerManager::Instance->UserController);
    return *ControllerManager::Instance->UserController;
}

// Accepts null, so a template that lacks a part still works.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The same for a component, acting on the object it sits on. A GameObject pointer fits the plain
// overload above exactly, so it does not end up here.
template <class T>
void SetShown(T* component, bool shown) {
    if (component) component->Object().SetActive(shown);
}

// Draws one dot per character rather than per byte: a five-letter password with one accented
// letter takes six bytes in UTF-8 but shows five dots.
std::string Mask(const std::string& password) {
    std::string dots;
    for (std::size_t i = 0, n = engine::Utf8Length(password); i < n; ++i) dots += "\u2022";
    return dots;
}

}  // namespace

bool CloudSavePopup::IsValidEmail(const std::string& email) {
    // Static, so the pattern is compiled once, on the first call, and reused afterwards.
    static const std::regex pattern(EMAIL_PATTERN);
    // The whole text has to match, so an address with extra words around it is refused.
    return std::regex_match(email, pattern);
}

bool CloudSavePopup::IsValidPassword(const std::string& password) {
    // Counts characters, not bytes, so accented letters do not make a short password pass.
    return engine::Utf8Length(password) >= MIN_PASSWORD_LENGTH;
}

// The current time is passed in, so the result depends on the arguments alone. A stamp of 1000
// with now at 1090 gives an age of 90 seconds.
std::string CloudSavePopup::LastSyncedTextFor(int lastSyncedTime, std::int64_t now) {
    // -1 marks a record that was never synced. Without this case it would be shown as an enormous
    // age.
    if (lastSyncedTime == -1) return NOT_SYNCED;
    const double age = static_cast<double>(now - static_cast<std::int64_t>(lastSyncedTime));
    return "Synced " + Util::GetMinutesSecondsFromSecondsSync(age) + " ago";
}

void CloudSavePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "CloudSavePopup");
    // Lets Init run again without handlers piling up on the buttons.
    subscriptions.Clear();
    // Takes the handler as a member pointer, so one helper serves all the buttons; a missing
    // button is skipped.
    auto bind = [this](engine::UiButton* button, void (CloudSavePopup::*handler)()) {
        if (button) subscriptions += button->OnClick.Subscribe([this, handler] { (this->*handler)(); });
    };
    bind(LoginButton, &CloudSavePopup::OnLoginButtonClicked);
    bind(SignUpButton, &CloudSavePopup::OnSignUpButtonClicked);
    bind(ForgotPasswordButton, &CloudSavePopup::OnForgotPasswordButtonClicked);
    bind(SwitchToSignUpButton, &CloudSavePopup::OnSwitchToSignUpButtonClicked);
    bind(TermsOfServiceButton, &CloudSavePopup::OnTermsOfServiceButtonClicked);
    bind(LogOutButton, &CloudSavePopup::OnLogOutButtonClicked);
    bind(ConfirmLogOutButton, &CloudSavePopup::OnConfirmLogOutButtonClicked);
    bind(CancelLogOutButton, &CloudSavePopup::OnCancelLogOutButtonClicked);
    bind(CloseButton, &CloudSavePopup::OnCloseButtonClicked);
    // Redraws the dots whenever the field's text changes. The label is captured by pointer value,
    // as the parameter itself is gone by the time the event fires.
    auto mask = [this](engine::UiInputField* field, engine::UiText* shown) {
        if (!field || !shown) return;
        subscriptions += field->OnValueChanged.Subscribe(
            [shown](const std::string& password) { shown->Text = Mask(password); });
    };
    mask(SignUpPasswordInput, SignUpPasswordMask);
    mask(LoginPasswordInput, LoginPasswordMask);

    // Must be read before UpdateUI: without an error to show, that call writes this size back to
    // the panel, and the message space takes its width from it.
    if (Content) contentDefaultSize = Content->SizeDelta;
    // The popup opens on the login or the account page; sign-up is reached through its button.
    state = AnalyticsController::IsUserSignedIn ? CloudSaveState::LoggedIn : CloudSaveState::Login;
    hasError = false;
    errorText.clear();
    UpdateUI();
}

// Requests still out are not stopped here. Their queued functions find an empty handle and leave
// the popup alone.
void CloudSavePopup::OnDestroy() {
    subscriptions.Clear();
    spin.Kill();
}

// Brings the whole popup in line with the fields, so callers set state, hasError and errorText
// first. It also ends a request visually by stopping the indicator and bringing back the button
// that was hidden.
void CloudSavePopup::UpdateUI() {
    switch (state) {
        case CloudSaveState::SignUp:
            ShowPanel(SignUpPanel);
            break;
        case CloudSaveState::Login:
            ShowPanel(LoginPanel);
            break;
        case CloudSaveState::LoggedIn:
            ShowPanel(LoggedInPanel);
            break;
    }
    // The texts are worked out on each redraw, so the age of the last sync stands still while the
    // page is simply left open.
    if (state == CloudSaveState::LoggedIn) {
        UserController& user = Record();
        if (EmailText) EmailText->Text = user.GetEmail();
        if (LastSyncedText)
            LastSyncedText->Text = LastSyncedTextFor(user.GetLastSyncedTime(), engine::Clock::UnixSeconds());
    }
    // Either branch settles both message lines, so no message from an earlier request stays
    // visible.
    if (hasError) {
        ShowError();
    } else {
        HideErrorAndInformation();
    }
    HideLoading();
    SetRequestButtonsShown(true);
}

// The address is judged first, so with both inputs wrong just the address is reported. A null
// password means that none is needed, as for a reset mail.
bool CloudSavePopup::Validate(const std::string& email, const std::string* password) {
    if (!IsValidEmail(email)) {
        errorText = INVALID_EMAIL;
    } else if (password && !IsValidPassword(*password)) {
        errorText = INVALID_PASSWORD;
    } else {
        return true;
    }
    // Shows the message directly and leaves hasError alone, which carries the outcome of requests.
    ShowError();
    return false;
}

void CloudSavePopup::OnLoginButtonClicked() {
    // Clears the last message before the input is checked, and has to precede ShowLoading because
    // it stops the indicator too.
    HideErrorAndInformation();
    const std::string email = LoginEmailInput ? LoginEmailInput->Text() : std::string();
    const std::string password = LoginPasswordInput ? LoginPasswordInput->Text() : std::string();
    if (!Validate(email, &password)) return;
    // With the button hidden, no second sign-in can be started from it while the first is out.
    // UpdateUI brings it back.
    SetShown(LoginButton, false);
    ShowLoading();
    // Stored as typed for now; after a success StoreAccount replaces it with the address the
    // account itself holds.
    Record().SetEmail(email);
    // The callback gets a handle and the dispatcher instead of this, because the popup may be
    // destroyed before the answer and must not be touched from the worker.
    platform::AuthSession::Instance().SignIn(
        email, password,
        [self = engine::Handle<CloudSavePopup>(this),
         dispatcher = &Object().Owner().Dispatcher()](platform::AuthResult result) {
            // On the worker: only the outcome is read and logged here.
            Outcome outcome{result.Outcome};
            // A cancelled call is shown to the player as an error with the fixed text; the error
            // list is not consulted.
            if (result.Outcome == platform::AuthOutcome::Cancelled) {
                outcome.hasError = true;
                outcome.errorText = SIGN_IN_ERROR;
            } else if (result.Outcome == platform::AuthOutcome::Faulted) {
                outcome.hasError = true;
                // The player sees the last error alone, or the fixed text if the list is empty,
                // while the log gets all of them.
                outcome.errorText = LastError(result, SIGN_IN_ERROR);
                engine::Log::Warning("SignIn encountered an error: {}", AllErrors(result.Errors));
            } else {
                engine::Log::Info("User signed in successfully: " + CurrentEmail());
            }
            // The outcome is copied into the queued function, since the local one ends with this
            // callback. The handle is resolved there and not on the worker.
            dispatcher->Enqueue([self, outcome] {
                if (CloudSavePopup* popup = self.Get()) {
                    popup->ApplySignIn(outcome);
                } else if (outcome.kind == platform::AuthOutcome::Succeeded && StoreAccount()) {
                    // Closed meanwhile: the account is signed in all the same, so the record follows it.
                    StartSync();
                }
            });
        });
}

// Runs from the dispatcher's queue, so it may touch the popup.
void CloudSavePopup::ApplySignIn(const Outcome& outcome) {
    hasError = outcome.hasError;
    errorText = outcome.errorText;
    const bool succeeded = outcome.kind == platform::AuthOutcome::Succeeded;
    // The page changes only after the account is in the record, because the account page shows the
    // address stored there.
    if (succeeded && StoreAccount()) state = CloudSaveState::LoggedIn;
    UpdateUI();
    // Comes after the redraw, so the account page is already up when the sync starts.
    if (succeeded) StartSync();
}

void CloudSavePopup::StartSync() {
    // The cloud may hold another record of this account: the sync finds out and may ask the player.
    ControllerManager* registry = ControllerManager::Instance;
    // Does not depend on the popup, which lets the queued function call it after the popup has
    // closed. Without a controller it does nothing.
    if (registry && registry->FunctionsController) registry->FunctionsController->SyncRequest();
}

void CloudSavePopup::OnSignUpButtonClicked() {
    HideErrorAndInformation();
    const std::string email = SignUpEmailInput ? SignUpEmailInput->Text() : std::string();
    const std::string password = SignUpPasswordInput ? SignUpPasswordInput->Text() : std::string();
    // Stops here with the message on screen; no request is sent and the button stays visible.
    if (!Validate(email, &password)) return;
    // Blocks a second sign-up for the same input until UpdateUI shows the button again.
    SetShown(SignUpButton, false);
    ShowLoading();
    Record().SetEmail(email);
    // Follows the same path as the sign-in: the result is read on the worker and applied through
    // the dispatcher.
    platform::AuthSession::Instance().CreateUser(
        email, password,
        [self = engine::Handle<CloudSavePopup>(this),
         dispatcher = &Object().Owner().Dispatcher()](platform::AuthResult result) {
            Outcome outcome{result.Outcome};
            if (result.Outcome == platform::AuthOutcome::Cancelled) {
                engine::Log::Info("SignUp was canceled.");
                outcome.hasError = true;
                outcome.errorText = SIGN_UP_ERROR;
            } else if (result.Outcome == platform::AuthOutcome::Faulted) {
                outcome.hasError = true;
                // Falls back to the fixed text when the error list is empty.
                outcome.errorText = LastError(result, SIGN_UP_ERROR);
                engine::Log::Warning("SignUp encountered an error: {}", AllErrors(result.Errors));
            } else {
                engine::Log::Info("User signed up successfully: " + CurrentEmail());
            }
            dispatcher->Enqueue([self, outcome] {
                // Resolved at the moment the queued function runs, so a popup closed while the
                // call was out is noticed.
                if (CloudSavePopup* popup = self.Get()) {
                    popup->ApplySignUp(outcome);
                } else if (outcome.kind == platform::AuthOutcome::Succeeded) {
                    // The popup is gone but the account exists, so its address and id still go
                    // into the record. As with an open popup, no sync follows.
                    StoreAccount();
                }
            });
        });
}

void CloudSavePopup::ApplySignUp(const Outcome& outcome) {
    hasError = outcome.hasError;
    errorText = outcome.errorText;
    // A new account has no cloud copy yet, so there is nothing to sync against.
    if (outcome.kind == platform::AuthOutcome::Succeeded && StoreAccount()) state = CloudSaveState::LoggedIn;
    // Needed after a failure as well: it shows the error and returns the sign-up button.
    UpdateUI();
}

// Copies the signed-in account's address and id into the record. Everything needed is checked
// before the first write, so the two are written together or not at all; false means nothing was
// changed.
bool CloudSavePopup::StoreAccount() {
    const auto account = platform::AuthSession::Instance().CurrentUser();
    ControllerManager* registry = ControllerManager::Instance;
    if (!account || !registry || !registry->UserController) return false;
    registry->UserController->SetEmail(account->Email);
    registry->UserController->SetUserId(account->AccountId);
    return true;
}

void CloudSavePopup::OnForgotPasswordButtonClicked() {
    HideErrorAndInformation();
    // The address is taken from the login page's field, so the player need not type it again.
    const std::string email = LoginEmailInput ? LoginEmailInput->Text() : std::string();
    // Null skips the password check, so the password field may be empty or too short.
    if (!Validate(email, nullptr)) return;
    ShowLoading();
    platform::AuthSession::Instance().SendPasswordResetEmail(
        email, [self = engine::Handle<CloudSavePopup>(this),
                dispatcher = &Object().Owner().Dispatcher()](platform::AuthResult result) {
            Outcome outcome{result.Outcome};
            if (result.Outcome == platform::AuthOutcome::Cancelled) {
                outcome.hasError = true;
                outcome.errorText = PASSWORD_RESET_ERROR;
                engine::Log::Info("SendPasswordResetEmailAsync was canceled.");
            } else if (result.Outcome == platform::AuthOutcome::Faulted) {
                const std::string full = AllErrors(result.Errors);
                outcome.hasError = true;
                // Unlike sign-in, the player gets every error here, put after the fixed text.
                outcome.errorText = std::string(PASSWORD_RESET_ERROR) + " " + full;
                engine::Log::Warning("SendPasswordResetEmailAsync encountered an error: {}", full);
            } else {
                engine::Log::Info("Password reset email sent successfully.");
            }
            dispatcher->Enqueue([self, outcome] {
                // A reset changes nothing in the record, so there is nothing left to do when the
                // popup has closed.
                if (CloudSavePopup* popup = self.Get()) popup->ApplyPasswordReset(outcome);
            });
        });
}

void CloudSavePopup::ApplyPasswordReset(const Outcome& outcome) {
    hasError = outcome.hasError;
    errorText = outcome.errorText;
    // A failure takes the usual redraw, which shows errorText.
    if (outcome.kind != platform::AuthOutcome::Succeeded) {
        UpdateUI();
        return;
    }
    // Success avoids UpdateUI, because that would hide the message line again. The indicator
    // therefore has to be stopped here.
    HideLoading();
    ShowInformation(PASSWORD_RESET_SENT);
}

void CloudSavePopup::OnSwitchToSignUpButtonClicked() {
    HideErrorAndInformation();
    // Kept in step with the page, so that a later UpdateUI, for instance after a failed sign-up,
    // stays on it.
    state = CloudSaveState::SignUp;
    ShowPanel(SignUpPanel);
}

void CloudSavePopup::OnTermsOfServiceButtonClicked() {
    // An unset address is logged and nothing is handed to the platform.
    if (TermsOfServiceUrl.empty()) {
        engine::Log::Warning("No terms-of-service address is set; nothing opened");
        return;
    }
    platform::UrlOpener::Open(TermsOfServiceUrl);
}

// The confirmation is not a state of its own: state stays LoggedIn, so cancelling just swaps the
// two panels back.
void CloudSavePopup::OnLogOutButtonClicked() {
    SetShown(LoggedInPanel, false);
    SetShown(LogOutConfirmPanel, true);
}

void CloudSavePopup::OnCancelLogOutButtonClicked() {
    SetShown(LogOutConfirmPanel, false);
    SetShown(LoggedInPanel, true);
}

void CloudSavePopup::OnConfirmLogOutButtonClicked() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->SceneLoadingController);
    UserController& user = Record();
    // Read before anything changes, because it decides both whether a copy is kept and whether the
    // record is reset.
    const bool synced = user.GetLastSyncedTime() != -1;
    // The synced record is about to be wiped from the device. It is kept aside before anything changes,
    // so a copy that cannot be written leaves the player logged in with nothing lost.
    if (synced) {
        const std::filesystem::path& dataDir = LaunchOptions::Current().dataDir;
        // Without a data directory the logout goes on and no copy is kept; only a failed write
        // stops it.
        if (dataDir.empty()) {
            engine::Log::Info("No data directory; the record is not kept aside before it is reset");
        } else {
            // Writes the full record as JSON text, together with the current UTC time.
            const std::filesystem::path kept =
                RecordBackup::Write(dataDir, user.GetUserDictionary().dump(), engine::Clock::UtcNow());
            // An empty path reports a failed write. Returning here leaves the account signed in
            // and the confirmation open, so the player can try again or cancel.
            if (kept.empty()) {
                errorText = BACKUP_FAILED;
                ShowError();
                return;
            }
            engine::Log::Info("Kept the player record as {} before logging out", kept.string());
        }
    }

    // Done for an unsynced record too, which keeps its progress but no longer names the account.
    user.SetEmail("");
    platform::AuthSession::Instance().SignOut();
    // Init reads this flag, so the next opening starts on the login page.
    AnalyticsController::IsUserSignedIn = false;
    engine::Log::Info("User has been signed out.");
    // The next account starts clean; a record never synced has no cloud copy and stays.
    if (synced) user.ResetUser();
    // The menu is opened after the reset, so it starts from the record as it now stands.
    registry->SceneLoadingController->OpenScene(MENU_SCENE, SceneTransition::Black);
    CloseWithCallback();
}

void CloudSavePopup::OnCloseButtonClicked() {
    CloseWithCallback();
}

// Shows the page that was passed in and hides the others. The confirmation is hidden every time,
// so a redraw also leaves it.
void CloudSavePopup::ShowPanel(engine::GameObject* panel) {
    SetShown(SignUpPanel, panel == SignUpPanel);
    SetShown(LoginPanel, panel == LoginPanel);
    SetShown(LoggedInPanel, panel == LoggedInPanel);
    SetShown(LogOutConfirmPanel, false);
}

// Sets both buttons whatever the page; the one on a hidden page stays unseen anyway.
void CloudSavePopup::SetRequestButtonsShown(bool shown) {
    SetShown(LoginButton, shown);
    SetShown(SignUpButton, shown);
}

void CloudSavePopup::ShowMessageSpace() {
    // Only the height changes. HideErrorAndInformation puts the stored size back.
    if (Content) Content->SizeDelta = {contentDefaultSize.x, MESSAGE_CONTENT_HEIGHT};
}

// Shows what errorText holds, so callers set it first. The information line is hidden because both
// lines occupy the same place.
void CloudSavePopup::ShowError() {
    ShowMessageSpace();
    if (ErrorText) ErrorText->Text = errorText;
    SetShown(ErrorText, true);
    SetShown(InformationText, false);
}

// Takes its text as an argument and leaves errorText untouched.
void CloudSavePopup::ShowInformation(const std::string& text) {
    ShowMessageSpace();
    if (InformationText) InformationText->Text = text;
    SetShown(InformationText, true);
    SetShown(ErrorText, false);
}

// Stops the indicator as well, so a handler must call it before ShowLoading. It only affects the
// display: hasError and errorText keep their values.
void CloudSavePopup::HideErrorAndInformation() {
    if (Content) Content->SizeDelta = contentDefaultSize;
    SetShown(ErrorText, false);
    SetShown(InformationText, false);
    HideLoading();
}

void CloudSavePopup::ShowLoading() {
    spin.Show(LoadingIndicator);
}

void CloudSavePopup::HideLoading() {
    spin.Hide(LoadingIndicator);
}

namespace {

// The panel's resting size, with its bottom edge at -380. The message lines reach from -335 to
// -415, past that edge, and so need the extra height.
constexpr engine::Vec2 CONTENT_SIZE{900.0f, 760.0f};
constexpr engine::Vec2 PAGE_SIZE{860.0f, 560.0f};
constexpr engine::Vec2 FIELD_SIZE{700.0f, 90.0f};
constexpr engine::Vec2 WIDE_BUTTON{520.0f, 110.0f};
constexpr engine::Vec2 LINK_BUTTON{520.0f, 70.0f};
// These cap what can be typed. The least password length is checked on submit, in IsValidPassword.
constexpr std::size_t EMAIL_LIMIT = 254;
constexpr std::size_t PASSWORD_LIMIT = 128;
using popup_colors::PANEL_COLOR;
constexpr engine::Color FIELD_COLOR{0.08f, 0.09f, 0.13f, 1.0f};
using popup_colors::TEXT_COLOR;
using popup_colors::LABEL_COLOR;
constexpr engine::Color ACTION_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color LINK_COLOR{0.22f, 0.26f, 0.36f, 1.0f};
constexpr engine::Color CLOUD_COLOR{0.36f, 0.55f, 0.78f, 1.0f};
using popup_colors::WARNING_COLOR;
using popup_colors::CLOSE_COLOR;

// All pages get the same place and size, so they overlap and no two may be shown together.
engine::GameObject* Page(engine::GameObject& content, const char* name) {
    return engine::CreateUiElement(content, name, {0.0f, -20.0f}, PAGE_SIZE);
}

engine::UiInputField* Field(engine::GameObject& page, const std::string& name, const char* label, float y,
                            std::size_t limit) {
    // The caption sits 70 above the field's centre: a field at y 170 has it at 240. Its name is
    // derived from the field's, as in "LoginEmailInputLabel".
    engine::CreateUiLabel(page, name + "Label", label, 30.0f, LABEL_COLOR, {0.0f, y + 70.0f},
                          {FIELD_SIZE.x, 44.0f});
    engine::GameObject& object =
        engine::CreateUiPanel(page, name, FIELD_COLOR, {0.0f, y}, FIELD_SIZE)->Object();
    // The input sits on the same object as the coloured background, so callers reach both through
    // the field.
    auto* field = object.AddComponent<engine::UiInputField>();
    field->CharacterLimit = static_cast<int>(limit);
    return field;
}

// A password field draws dots through a label of its own instead of its text.
engine::UiText* MaskOf(engine::UiInputField& field) {
    // A child of the field, 40 narrower than it, which leaves 20 free on each side. It starts
    // empty and is filled by the handler Init subscribes.
    engine::UiText* mask = engine::CreateUiLabel(field.Object(), field.Object().Name() + "Mask", "", 40.0f,
                                                 TEXT_COLOR, {}, {FIELD_SIZE.x - 40.0f, FIELD_SIZE.y});
    mask->Alignment = engine::TextAlignment::Left;
    mask->RichText = false;
    return mask;
}

}  // namespace

// Builds all pages at once, side by side in the tree and none hidden here; the UpdateUI call in
// Init picks the one to show.
engine::Prefab CloudSavePopup::Template() {
    return {
        "CloudSavePopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::UiImage* contentImage =
                engine::CreateUiPanel(root, "Content", PANEL_COLOR, {}, CONTENT_SIZE);
            engine::GameObject& content = contentImage->Object();
            engine::CreateUiLabel(content, "CloudSaveHeader", "CLOUD SAVE", 60.0f, TEXT_COLOR, {0.0f, 310.0f},
                                  {700.0f, 100.0f}, true);
            engine::UiButton* close =
                engine::CreateUiButton(content, "CloudSaveCloseButton", "X", 48.0f, CLOSE_COLOR, TEXT_COLOR,
                                       {390.0f, 320.0f}, {100.0f, 100.0f});

            engine::GameObject* login = Page(content, "LoginPanel");
            engine::UiInputField* loginEmail =
                Field(*login, "LoginEmailInput", "E-MAIL", 170.0f, EMAIL_LIMIT);
            engine::UiInputField* loginPassword =
                Field(*login, "LoginPasswordInput", "PASSWORD", 10.0f, PASSWORD_LIMIT);
            // Needs the finished field, since the label hangs under it and takes its name from it.
            engine::UiText* loginMask = MaskOf(*loginPassword);
            engine::UiButton* loginButton =
                engine::CreateUiButton(*login, "LoginButton", "LOG IN", 44.0f, ACTION_COLOR, TEXT_COLOR,
                                       {0.0f, -110.0f}, WIDE_BUTTON);
            engine::UiButton* forgot =
                engine::CreateUiButton(*login, "ForgotPasswordButton", "Forgot password?", 32.0f, LINK_COLOR,
                                       TEXT_COLOR, {0.0f, -200.0f}, LINK_BUTTON);
            engine::UiButton* toSignUp =
                engine::CreateUiButton(*login, "SwitchToSignUpButton", "No account? Sign up", 32.0f,
                                       LINK_COLOR, TEXT_COLOR, {0.0f, -280.0f}, LINK_BUTTON);

            engine::GameObject* signUp = Page(content, "SignUpPanel");
            engine::UiInputField* signUpEmail =
                Field(*signUp, "SignUpEmailInput", "E-MAIL", 170.0f, EMAIL_LIMIT);
            // The caption states the least length in words, so it has to change along with
            // MIN_PASSWORD_LENGTH.
            engine::UiInputField* signUpPassword = Field(
                *signUp, "SignUpPasswordInput", "PASSWORD (6 CHARACTERS OR MORE)", 10.0f, PASSWORD_LIMIT);
            engine::UiText* signUpMask = MaskOf(*signUpPassword);
            engine::UiButton* signUpButton =
                engine::CreateUiButton(*signUp, "SignUpButton", "SIGN UP", 44.0f, ACTION_COLOR, TEXT_COLOR,
                                       {0.0f, -110.0f}, WIDE_BUTTON);
            engine::UiButton* terms =
                engine::CreateUiButton(*signUp, "TermsOfServiceButton", "Terms of Service", 32.0f, LINK_COLOR,
                                       TEXT_COLOR, {0.0f, -220.0f}, LINK_BUTTON);

            engine::GameObject* loggedIn = Page(content, "LoggedInPanel");
            engine::CreateUiLabel(*loggedIn, "LoggedInLabel", "Signed in as", 32.0f, LABEL_COLOR,
                                  {0.0f, 200.0f}, {800.0f, 50.0f});
            // The address and the sync text below stay empty until UpdateUI fills them on the
            // account page.
            engine::UiText* email = engine::CreateUiLabel(*loggedIn, "EmailText", "", 40.0f, TEXT_COLOR,
                                                          {0.0f, 140.0f}, {800.0f, 60.0f}, true);
            engine::UiText* lastSynced = engine::CreateUiLabel(*loggedIn, "LastSyncedText", "", 34.0f,
                                                               LABEL_COLOR, {0.0f, 50.0f}, {800.0f, 60.0f});
            engine::UiButton* logOut =
                engine::CreateUiButton(*loggedIn, "LogOutButton", "LOG OUT", 44.0f, CLOUD_COLOR, TEXT_COLOR,
                                       {0.0f, -120.0f}, WIDE_BUTTON);

            // A page like the others, though no state stands for it; ShowPanel hides it and the
            // log-out button shows it.
            engine::GameObject* confirm = Page(content, "LogOutConfirmPanel");
            engine::CreateUiLabel(*confirm, "LogOutConfirmText",
                                  "Log out? Progress saved to the cloud leaves this device.", 38.0f,
                                  TEXT_COLOR, {0.0f, 150.0f}, {800.0f, 160.0f});
            engine::UiButton* confirmLogOut =
                engine::CreateUiButton(*confirm, "ConfirmLogOutButton", "LOG OUT", 44.0f, WARNING_COLOR,
                                       TEXT_COLOR, {0.0f, -40.0f}, WIDE_BUTTON);
            engine::UiButton* cancelLogOut =
                engine::CreateUiButton(*confirm, "CancelLogOutButton", "CANCEL", 44.0f, CLOSE_COLOR,
                                       TEXT_COLOR, {0.0f, -170.0f}, WIDE_BUTTON);

            // Belongs to the panel rather than to a page, so it serves every page and stays
            // visible when pages change.
            engine::UiText* error = engine::CreateUiLabel(content, "CloudSaveErrorText", "", 32.0f,
                                                          WARNING_COLOR, {0.0f, -375.0f}, {820.0f, 80.0f});
            engine::UiText* information =
                engine::CreateUiLabel(content, "CloudSaveInformationText", "", 32.0f, ACTION_COLOR,
                                      {0.0f, -375.0f}, {820.0f, 80.0f});
            // Made last, so it turns over whichever panel shows.
            engine::GameObject* indicator = &engine::CreateUiPanel(content, "LoadingIndicator", CLOUD_COLOR,
                                                                   {330.0f, -110.0f}, {80.0f, 80.0f})
                                                 ->Object();

            // The rectangle that grows for a message; Init reads its resting size.
            auto* contentRect = content.GetComponent<engine::UiRect>();
            // Runs after everything is built, because the fields are pointers to the objects made
            // above. A part left unset here would be skipped silently by the null checks in the
            // methods.
            root.AddComponentWith<CloudSavePopup>([&](CloudSavePopup& popup) {
                popup.canvasGroup = group;
                popup.Content = contentRect;
                popup.SignUpPanel = signUp;
                popup.LoginPanel = login;
                popup.LoggedInPanel = loggedIn;
                popup.LogOutConfirmPanel = confirm;
                popup.SignUpEmailInput = signUpEmail;
                popup.SignUpPasswordInput = signUpPassword;
                popup.LoginEmailInput = loginEmail;
                popup.LoginPasswordInput = loginPassword;
                popup.SignUpPasswordMask = signUpMask;
                popup.LoginPasswordMask = loginMask;
                popup.EmailText = email;
                popup.LastSyncedText = lastSynced;
                popup.ErrorText = error;
                popup.InformationText = information;
                popup.LoadingIndicator = indicator;
                popup.LoginButton = loginButton;
                popup.SignUpButton = signUpButton;
                popup.ForgotPasswordButton = forgot;
                popup.SwitchToSignUpButton = toSignUp;
                popup.TermsOfServiceButton = terms;
                popup.LogOutButton = logOut;
                popup.ConfirmLogOutButton = confirmLogOut;
                popup.CancelLogOutButton = cancelLogOut;
                popup.CloseButton = close;
            });
        }};
}

}  // namespace game
