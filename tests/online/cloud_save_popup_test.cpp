#include "online/cloud_save_popup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/crash_log.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "online/cloud_save_warning_popup.h"
#include "online/online_fixture.h"
#include "platform/url_opener.h"
#include "profile/record_backup.h"
#include "profile/user_dictionary.h"
#include "shell/launch_options.h"
#include "shell/popup_template.h"

namespace {

using game::CloudSavePopup;
using game::CloudSaveState;
using online_test::BackendFixture;
using online_test::LogLines;
using online_test::OnlineTest;

constexpr std::int64_t NOW = 1'798'632'000;  // 2026-12-30 12:00:00 UTC
constexpr const char* EMAIL = "player@mail.co";
constexpr const char* PASSWORD = "secret1";
constexpr const char* ACCOUNT = "account-3141";
constexpr const char* TERMS = "https://terms.test/brassmoor";

// Matches a whole breadcrumb line, so a longer line that merely contains the text does not count.
bool HasBreadcrumb(const std::string& line) {
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    return std::find(crumbs.begin(), crumbs.end(), line) != crumbs.end();
}

// The account popup over a signed-out device whose authentication service talks to the stand-in
// backend, with a data directory on disk for the kept copies of wiped records.
class CloudSavePopupTest : public OnlineTest {
protected:
    // The order matters here: the base fixture provides engine and backend, the options are saved
    // before dataDir is changed, and the session is configured before it signs out, so that
    // signing out works on the session this test will use.
    void SetUp() override {
        OnlineTest::SetUp();
        engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(NOW)));
        // The menu scene is registered as a mere counter, which lets a test see that a log-out led
        // back to the menu.
        engine->Scenes().Register(game::MENU_SCENE, [this](engine::Engine&) { ++menuLoads; });
        dir = std::filesystem::path(testing::TempDir()) /
              ("cloud_save_popup_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        savedOptions = game::LaunchOptions::Current();
        game::LaunchOptions::Current().dataDir = dir;

        // The template is given its terms address before a popup is made from it, so the ones
        // opened later carry TERMS.
        Popups().CloudSavePopup = game::TemplateWithValue<CloudSavePopup>(
            CloudSavePopup::Template(), [](CloudSavePopup& popup) { popup.TermsOfServiceUrl = TERMS; });
        Popups().CloudSaveWarningPopup = game::CloudSaveWarningPopup::Template();

        platform::AuthSession::Instance().Configure(&Http(), &engine->Dispatcher(), backend.BaseUrl(),
                                                    dir / "session.json");
        // The fixture's own account goes: these tests sign in through the popup.
        platform::AuthSession::Instance().SignOut();
        // This account is the one that log-ins with EMAIL and PASSWORD reach; a sign-up with the
        // same address is refused because of it.
        backend.AddAccount(EMAIL, PASSWORD, ACCOUNT);
        User().SetGold(500);
        User().SetNickname("Local");
        Settle();
        ASSERT_FALSE(game::AnalyticsController::IsUserSignedIn);
    }
    void TearDown() override {
        // The base fixture is taken down while the folder and this test's options still stand;
        // only then are the options and clock of the process put back.
        OnlineTest::TearDown();
        game::LaunchOptions::Current() = savedOptions;
        engine::Clock::UseSystemTime();
        std::filesystem::remove_all(dir);
    }

    // Settles after showing, so the panel matches the session by the time a test looks. The
    // pointer is nullptr when some other popup is active.
    CloudSavePopup* Open(std::function<void()> onComplete = {}) {
        Popups().ShowPopup(Popups().CloudSavePopup, std::move(onComplete));
        Settle();
        return dynamic_cast<CloudSavePopup*>(Popups().ActivePopup());
    }
    // A popup opened over a session of ACCOUNT that the backend knows.
    CloudSavePopup* OpenSignedIn(std::function<void()> onComplete = {}) {
        // The session is handed over ready-made in place of a log-in through the form, so a test
        // of the signed-in popup starts without the sync a log-in brings.
        platform::AuthSession::Instance().Adopt(
            {ACCOUNT, EMAIL},
            {BackendFixture::AUTH_ACCESS_TOKEN, NOW + 900, BackendFixture::AUTH_REFRESH_TOKEN});
        User().SetEmail(EMAIL);
        Settle();
        return Open(std::move(onComplete));
    }
    // SetText replaces what the field held, which lets a retry type over a refused password. A
    // missing field ends only this helper: the assertion returns from here and the test goes on.
    void Type(const char* field, const std::string& text) {
        engine::GameObject* object = engine::FindUi(*engine, field);
        ASSERT_NE(object, nullptr) << field;
        object->GetComponent<engine::UiInputField>()->SetText(text);
    }
    bool Press(const char* name) { return engine::PressButton(*engine, name); }
    bool Shown(const char* name) { return engine::IsShown(*engine, name); }
    // Reads as empty while the error text is hidden, so a message left over in the hidden element
    // is not mistaken for a current one.
    std::string Error() {
        return Shown("CloudSaveErrorText") ? engine::TextOf(*engine, "CloudSaveErrorText") : "";
    }
    std::vector<std::filesystem::path> Backups() const {
        std::vector<std::filesystem::path> files;
        // With an error_code the iterator becomes the end iterator when the backups folder does
        // not exist, so that case gives an empty list and no exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "backups", error))
            files.push_back(entry.path());
        return files;
    }

    std::filesystem::path dir;
    game::LaunchOptions savedOptions;
    int menuLoads = 0;
};

TEST_F(CloudSavePopupTest, OpensOnTheLogInPanelWhenSignedOutAndOnTheAccountWhenSignedIn) {
    CloudSavePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), CloudSaveState::Login);
    EXPECT_TRUE(Shown("LoginPanel"));
    EXPECT_FALSE(Shown("SignUpPanel"));
    EXPECT_FALSE(Shown("LoggedInPanel"));
    EXPECT_FALSE(Shown("LogOutConfirmPanel"));
    EXPECT_FALSE(Shown("CloudSaveErrorText"));
    EXPECT_FALSE(Shown("LoadingIndicator"));
    EXPECT_TRUE(HasBreadcrumb("CloudSavePopup Opened"));
    ASSERT_TRUE(Press("CloudSaveCloseButton"));
    Advance(0.3);

    User().SetLastSyncedTime(static_cast<int>(NOW - 185));
    popup = OpenSignedIn();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), CloudSaveState::LoggedIn);
    EXPECT_TRUE(Shown("LoggedInPanel"));
    EXPECT_FALSE(Shown("LoginPanel"));
    EXPECT_EQ(engine::TextOf(*engine, "EmailText"), EMAIL);
    EXPECT_EQ(engine::TextOf(*engine, "LastSyncedText"), "Synced 3m 05s ago");
}

// Needs no fixture because the current time is passed in. For 185 s, 185 / 60 is 3 and the
// remainder 5 is padded to 05; with 180 s the remainder is 0 and the seconds part is left out. -1
// stands for a record that was never synced.
TEST(CloudSavePopupText, LastSyncedReadsTheMinutesAndSecondsOfTheAge) {
    struct Case {
        int lastSynced;
        const char* text;
    };
    const Case cases[] = {
        {-1, "Not Synced"},
        {static_cast<int>(NOW), "Synced 0m ago"},
        {static_cast<int>(NOW - 180), "Synced 3m ago"},
        {static_cast<int>(NOW - 185), "Synced 3m 05s ago"},
        {static_cast<int>(NOW - 59), "Synced 0m 59s ago"},
        // Only the minutes part of the age: an hour and two minutes read as two minutes.
        {static_cast<int>(NOW - 3725), "Synced 2m 05s ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSavePopup::LastSyncedTextFor(c.lastSynced, NOW), c.text) << c.lastSynced;
}

// Every address and password the checks refuse never reaches the backend; the ones they pass do.
TEST_F(CloudSavePopupTest, TheChecksRefuseBeforeAnyRequest) {
    struct Case {
        const char* email;
        const char* password;
        const char* refusal;  // nullptr: sent
    };
    // The refusals mark the edges of the checks: the last part of the address takes letters only
    // and at least two of them, a space is refused even at the end, and a password needs six
    // characters, so 12345 fails where 123456 passes.
    const Case cases[] = {
        {"player@mail.co", "secret1", nullptr},  // a two-letter last part passes
        {"first.last+tag@sub.mail-host.org", "123456", nullptr},
        {"player@mail.c", "secret1", CloudSavePopup::INVALID_EMAIL},
        {"play er@mail.com", "secret1", CloudSavePopup::INVALID_EMAIL},
        {"player@mail.com ", "secret1", CloudSavePopup::INVALID_EMAIL},
        {"player@mail.c0m", "secret1", CloudSavePopup::INVALID_EMAIL},
        {"playermail.com", "secret1", CloudSavePopup::INVALID_EMAIL},
        {"", "", CloudSavePopup::INVALID_EMAIL},
        {"bad", "123", CloudSavePopup::INVALID_EMAIL},  // the address is checked first
        {"player@mail.com", "12345", CloudSavePopup::INVALID_PASSWORD},
        {"player@mail.com", "", CloudSavePopup::INVALID_PASSWORD},
    };
    struct Panel {
        const char* emailField;
        const char* passwordField;
        const char* button;
        const char* path;
    };
    // Both panels go through all the cases, as each has its own fields, button and backend path.
    const Panel panels[] = {{"LoginEmailInput", "LoginPasswordInput", "LoginButton", "/auth/signIn"},
                            {"SignUpEmailInput", "SignUpPasswordInput", "SignUpButton", "/auth/signUp"}};
    for (const Panel& panel : panels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(panel.button) + " " + c.email + " / " + c.password);
            CloudSavePopup* popup = Open();
            ASSERT_NE(popup, nullptr);
            if (std::string(panel.button) == "SignUpButton") {
                ASSERT_TRUE(Press("SwitchToSignUpButton"));
            }
            // The backend keeps its calls from one case to the next, so a case is judged by the
            // increase over this count.
            const std::size_t before = backend.AuthCalls(panel.path).size();
            Type(panel.emailField, c.email);
            Type(panel.passwordField, c.password);
            ASSERT_TRUE(Press(panel.button));
            Settle();
            if (c.refusal) {
                EXPECT_EQ(backend.AuthCalls(panel.path).size(), before);
                EXPECT_EQ(Error(), c.refusal);
                EXPECT_FLOAT_EQ(popup->Content->SizeDelta.y, CloudSavePopup::MESSAGE_CONTENT_HEIGHT);
                EXPECT_TRUE(Shown(panel.button));
                EXPECT_FALSE(Shown("LoadingIndicator"));
            } else {
                // Only the sending is checked, as the answers differ: the first address can log in
                // but cannot sign up, since its account exists already.
                ASSERT_EQ(backend.AuthCalls(panel.path).size(), before + 1);
                EXPECT_EQ(backend.AuthCalls(panel.path).back().body["email"], c.email);
            }
            // A case that logged in would otherwise make the next popup open on the account panel,
            // where these fields are hidden.
            platform::AuthSession::Instance().SignOut();
            Popups().CloseActivePopup({});
            Advance(0.3);
        }
    }

    // The reset needs only the address, and refuses a bad one the same way.
    Open();
    Type("LoginEmailInput", "player@mail.c");
    ASSERT_TRUE(Press("ForgotPasswordButton"));
    Settle();
    EXPECT_EQ(Error(), CloudSavePopup::INVALID_EMAIL);
    EXPECT_TRUE(backend.AuthCalls("/auth/sendPasswordReset").empty());
}

TEST_F(CloudSavePopupTest, AWrongPasswordShowsTheBackendsMessageAndLogsIt) {
    LogLines log;
    CloudSavePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Read before any message shows, since a message sets the content to MESSAGE_CONTENT_HEIGHT.
    const float defaultHeight = popup->Content->SizeDelta.y;
    Type("LoginEmailInput", EMAIL);
    Type("LoginPasswordInput", "wrong-password");
    ASSERT_TRUE(Press("LoginButton"));
    Settle();

    EXPECT_TRUE(popup->HasError());
    EXPECT_EQ(Error(), BackendFixture::WRONG_CREDENTIALS);
    EXPECT_TRUE(
        log.Contains(std::string("SignIn encountered an error: ") + BackendFixture::WRONG_CREDENTIALS));
    EXPECT_EQ(popup->State(), CloudSaveState::Login);
    EXPECT_TRUE(Shown("LoginButton")) << "the player may try again";
    EXPECT_FALSE(Shown("LoadingIndicator"));
    EXPECT_FALSE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_TRUE(backend.Calls("syncData").empty());

    // Trying again hides the last error and gives the content its size back.
    Type("LoginPasswordInput", "12345");
    ASSERT_TRUE(Press("LoginButton"));
    // No Settle before this check: the local refusal is there as soon as the press returns.
    EXPECT_EQ(Error(), CloudSavePopup::INVALID_PASSWORD);
    Type("LoginPasswordInput", PASSWORD);
    ASSERT_TRUE(Press("LoginButton"));
    // Checked before Settle lets the answer in, so it is the press itself that clears the message
    // and the height.
    EXPECT_FALSE(Shown("CloudSaveErrorText"));
    EXPECT_FLOAT_EQ(popup->Content->SizeDelta.y, defaultHeight);
    EXPECT_NE(defaultHeight, CloudSavePopup::MESSAGE_CONTENT_HEIGHT);
    Settle();
    EXPECT_EQ(popup->State(), CloudSaveState::LoggedIn);
}

TEST_F(CloudSavePopupTest, ALogInStoresTheAccountAndItsSyncFindsTheCloudCopy) {
    LogLines log;
    game::SyncUserResponseDTO cloud;
    cloud.Nickname = "Cloudy";
    cloud.HighestEpisode = 7;
    // A copy at version 6, unknown to this device, is what the sync after the log-in has to run
    // into.
    backend.StoreSync(6, game::WriteUserDictionaryJson(cloud).dump());
    backend.Hold("/auth/signIn");
    CloudSavePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Type("LoginEmailInput", EMAIL);
    Type("LoginPasswordInput", PASSWORD);
    // Counted after the popup has opened, so the wait ends with the log-in request at the backend
    // and its answer held.
    const std::size_t sent = backend.Requests() + 1;
    ASSERT_TRUE(Press("LoginButton"));
    ASSERT_TRUE(backend.WaitForRequests(sent));

    // While the backend thinks: the button is gone and the indicator turns once every 0.3 s.
    EXPECT_FALSE(Shown("LoginButton"));
    EXPECT_TRUE(Shown("LoadingIndicator"));
    // The address is stored at the press, before the backend has agreed to it.
    EXPECT_EQ(User().GetEmail(), EMAIL);
    engine::GameObject* indicator = popup->LoadingIndicator;
    for (int frame = 0; frame < 9; ++frame) engine->Step();  // 0.15 s
    // 9 frames at 60 a second are 0.15 s, half of a 0.3 s turn, hence -180 degrees.
    const float half = indicator->LocalRotation();
    EXPECT_NEAR(half, -180.0f, 13.0f);
    for (int frame = 0; frame < 18; ++frame) engine->Step();  // 0.3 s more: one full turn
    // After a total of 0.45 s the angle is that of the half turn again: it starts over with each
    // turn, and an indicator that stopped after one would be half a turn off.
    EXPECT_NEAR(indicator->LocalRotation(), half, 1.0f) << "it keeps turning, a turn every 0.3 s";
    EXPECT_TRUE(backend.Calls("syncData").empty());

    backend.Release();
    Settle();
    EXPECT_TRUE(log.Contains(std::string("User signed in successfully: ") + EMAIL));
    EXPECT_FALSE(popup->HasError());
    EXPECT_EQ(User().GetEmail(), EMAIL);
    EXPECT_EQ(User().GetUserId(), ACCOUNT);
    EXPECT_TRUE(game::AnalyticsController::IsUserSignedIn);
    ASSERT_EQ(backend.Calls("syncData").size(), 1u);
    EXPECT_EQ(backend.Calls("syncData")[0].data["userId"], ACCOUNT);

    Advance(0.5);
    auto* conflict = dynamic_cast<game::CloudSaveFoundPopup*>(Popups().ActivePopup());
    ASSERT_NE(conflict, nullptr) << "the cloud copy is offered";
    EXPECT_EQ(engine::TextOf(*engine, "CloudEpisodeText"), "Episode: 7");
}

TEST_F(CloudSavePopupTest, TheLoggedInPanelShowsTheAccountAfterALogIn) {
    // -1 marks a record never synced; the backend has been given no copy either, so the sync after
    // the log-in meets no conflict.
    User().SetLastSyncedTime(-1);
    CloudSavePopup* popup = Open();
    Type("LoginEmailInput", EMAIL);
    Type("LoginPasswordInput", PASSWORD);
    ASSERT_TRUE(Press("LoginButton"));
    Settle();
    ASSERT_EQ(popup, Popups().ActivePopup()) << "a first sync is accepted, no popup opens";
    EXPECT_TRUE(Shown("LoggedInPanel"));
    EXPECT_FALSE(Shown("LoginPanel"));
    EXPECT_EQ(engine::TextOf(*engine, "EmailText"), EMAIL);
    // The panel is drawn when the log-in succeeds and is not redrawn by the sync, so text and
    // stored time differ here.
    EXPECT_EQ(engine::TextOf(*engine, "LastSyncedText"), "Not Synced") << "drawn before the sync answered";
    EXPECT_NE(User().GetLastSyncedTime(), -1) << "the sync went through";
}

TEST_F(CloudSavePopupTest, ASignUpMakesTheAccountWithoutASync) {
    CloudSavePopup* popup = Open();
    ASSERT_TRUE(Press("SwitchToSignUpButton"));
    EXPECT_EQ(popup->State(), CloudSaveState::SignUp);
    EXPECT_TRUE(Shown("SignUpPanel"));
    EXPECT_FALSE(Shown("LoginPanel"));

    // An address that has an account already: the backend's words.
    Type("SignUpEmailInput", EMAIL);
    Type("SignUpPasswordInput", "another1");
    ASSERT_TRUE(Press("SignUpButton"));
    Settle();
    EXPECT_EQ(Error(), BackendFixture::ACCOUNT_EXISTS);
    EXPECT_EQ(popup->State(), CloudSaveState::SignUp);
    EXPECT_TRUE(Shown("SignUpButton"));

    // Only the address changes; the password typed before stays in its field and is sent with it.
    Type("SignUpEmailInput", "new@mail.io");
    ASSERT_TRUE(Press("SignUpButton"));
    Settle();
    EXPECT_FALSE(popup->HasError());
    EXPECT_FALSE(Shown("CloudSaveErrorText"));
    EXPECT_EQ(popup->State(), CloudSaveState::LoggedIn);
    EXPECT_TRUE(Shown("LoggedInPanel"));
    EXPECT_EQ(User().GetEmail(), "new@mail.io");
    EXPECT_FALSE(User().GetUserId().empty());
    // The new account's id is not known beforehand, so it is compared with the one the session
    // holds.
    EXPECT_EQ(User().GetUserId(), platform::AuthSession::Instance().CurrentUser()->AccountId);
    EXPECT_TRUE(backend.HasAccount("new@mail.io"));
    // A full second gives a sync started in error time to reach the backend before its absence is
    // checked.
    Advance(1.0);
    EXPECT_TRUE(backend.Calls("syncData").empty());
    EXPECT_EQ(User().GetLastSyncedTime(), -1);
}

TEST_F(CloudSavePopupTest, ForgotPasswordSaysTheMailWasSentOrWhyNot) {
    LogLines log;
    CloudSavePopup* popup = Open();
    // Both sides are kept: a message changes the height alone, and the width has to stay.
    const engine::Vec2 defaultSize = popup->Content->SizeDelta;
    Type("LoginEmailInput", EMAIL);
    ASSERT_TRUE(Press("ForgotPasswordButton"));
    Settle();
    ASSERT_EQ(backend.AuthCalls("/auth/sendPasswordReset").size(), 1u);
    EXPECT_EQ(backend.AuthCalls("/auth/sendPasswordReset")[0].body["email"], EMAIL);
    EXPECT_TRUE(log.Contains("Password reset email sent successfully."));
    EXPECT_TRUE(Shown("CloudSaveInformationText"));
    EXPECT_EQ(engine::TextOf(*engine, "CloudSaveInformationText"), "Password reset mail sent!");
    EXPECT_FALSE(Shown("CloudSaveErrorText"));
    EXPECT_FALSE(Shown("LoadingIndicator"));
    EXPECT_FLOAT_EQ(popup->Content->SizeDelta.y, CloudSavePopup::MESSAGE_CONTENT_HEIGHT);
    EXPECT_FLOAT_EQ(popup->Content->SizeDelta.x, defaultSize.x);

    // Going to the sign-up panel hides the message again.
    ASSERT_TRUE(Press("SwitchToSignUpButton"));
    EXPECT_FALSE(Shown("CloudSaveInformationText"));
    EXPECT_FLOAT_EQ(popup->Content->SizeDelta.y, defaultSize.y);
    Popups().CloseActivePopup({});
    Advance(0.3);

    const std::string refusal = "Too many requests. Try again in 30 seconds.";
    // The popup puts its own words in front of the backend's message, while the log line carries
    // the same message after a different opening.
    backend.RefuseAuth("/auth/sendPasswordReset", 429, "RESOURCE_EXHAUSTED", refusal);
    popup = Open();
    Type("LoginEmailInput", EMAIL);
    ASSERT_TRUE(Press("ForgotPasswordButton"));
    Settle();
    EXPECT_TRUE(popup->HasError());
    EXPECT_EQ(Error(), "Password reset error! " + refusal);
    EXPECT_TRUE(log.Contains("SendPasswordResetEmailAsync encountered an error: " + refusal));
    EXPECT_FALSE(Shown("CloudSaveInformationText"));
    EXPECT_FALSE(Shown("LoadingIndicator"));
}

// A request whose session ended meanwhile is cancelled; each kind says so in its own words.
TEST_F(CloudSavePopupTest, ACancelledRequestShowsItsError) {
    struct Case {
        const char* path;
        const char* button;
        const char* error;
        const char* logLine;  // nullptr: none
    };
    const Case cases[] = {
        {"/auth/signIn", "LoginButton", "Sign in error!", nullptr},
        {"/auth/signUp", "SignUpButton", "Sign up error!", "SignUp was canceled."},
        {"/auth/sendPasswordReset", "ForgotPasswordButton", "Password reset error!",
         "SendPasswordResetEmailAsync was canceled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh collector for each case, so a line logged by the one before cannot satisfy this
        // one.
        LogLines log;
        CloudSavePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        if (std::string(c.button) == "SignUpButton") {
            ASSERT_TRUE(Press("SwitchToSignUpButton"));
            Type("SignUpEmailInput", "new@mail.io");
            Type("SignUpPasswordInput", PASSWORD);
        } else {
            Type("LoginEmailInput", EMAIL);
            Type("LoginPasswordInput", PASSWORD);
        }
        backend.Hold(c.path);
        const std::size_t sent = backend.Requests() + 1;
        ASSERT_TRUE(Press(c.button));
        // The request has to be at the backend before the session is detached; only then is there
        // an answer on its way that can be cancelled.
        ASSERT_TRUE(backend.WaitForRequests(sent));
        // The device ends the session while the answer is on its way.
        platform::AuthSession::Instance().Detach();
        // Set up again before the answer is released, so the late answer meets a newly configured
        // session, and the sign-out and the next case have one to work with.
        platform::AuthSession::Instance().Configure(&Http(), &engine->Dispatcher(), backend.BaseUrl(),
                                                    dir / "session.json");
        backend.Release();
        Settle();
        EXPECT_TRUE(popup->HasError());
        EXPECT_EQ(Error(), c.error);
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
        EXPECT_FALSE(Shown("LoadingIndicator"));
        EXPECT_NE(popup->State(), CloudSaveState::LoggedIn);
        EXPECT_FALSE(Shown("CloudSaveInformationText"));
        platform::AuthSession::Instance().SignOut();
        Popups().CloseActivePopup({});
        Advance(0.3);
    }
}

TEST_F(CloudSavePopupTest, ALogInThatAnswersAfterThePopupClosedStillTakesTheAccount) {
    backend.Hold("/auth/signIn");
    Open();
    Type("LoginEmailInput", EMAIL);
    Type("LoginPasswordInput", PASSWORD);
    const std::size_t sent = backend.Requests() + 1;
    ASSERT_TRUE(Press("LoginButton"));
    ASSERT_TRUE(backend.WaitForRequests(sent));
    ASSERT_TRUE(Press("CloudSaveCloseButton"));
    // 20 frames are a third of a second, enough for the popup to hide while the log-in is still
    // held.
    for (int frame = 0; frame < 20; ++frame) engine->Step();
    ASSERT_EQ(Popups().ActivePopup(), nullptr);

    backend.Release();
    Settle();
    EXPECT_TRUE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_EQ(User().GetEmail(), EMAIL);
    EXPECT_EQ(User().GetUserId(), ACCOUNT);
    EXPECT_EQ(backend.Calls("syncData").size(), 1u);
}

TEST_F(CloudSavePopupTest, LoggingOutOfASyncedAccountKeepsTheRecordAsideThenStartsANewOne) {
    LogLines log;
    // A stored sync time is what makes the log-out wipe the record; 60 s reads as 1m.
    User().SetLastSyncedTime(static_cast<int>(NOW - 60));
    User().SetHighestEpisode(4);
    // Dumped before the log-out changes anything; the backup must equal this text character for
    // character.
    const std::string before = User().GetUserDictionary().dump();
    int closed = 0;
    ASSERT_NE(OpenSignedIn([&closed] { ++closed; }), nullptr);
    EXPECT_EQ(engine::TextOf(*engine, "LastSyncedText"), "Synced 1m ago");

    ASSERT_TRUE(Press("LogOutButton"));
    EXPECT_TRUE(Shown("LogOutConfirmPanel"));
    EXPECT_FALSE(Shown("LoggedInPanel"));
    ASSERT_TRUE(Press("CancelLogOutButton"));
    EXPECT_FALSE(Shown("LogOutConfirmPanel"));
    EXPECT_TRUE(Shown("LoggedInPanel"));
    EXPECT_TRUE(platform::AuthSession::Instance().HasUser());

    ASSERT_TRUE(Press("LogOutButton"));
    ASSERT_TRUE(Press("ConfirmLogOutButton"));
    EXPECT_TRUE(log.Contains("User has been signed out."));
    EXPECT_FALSE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_FALSE(platform::AuthSession::Instance().HasUser());
    EXPECT_EQ(User().GetEmail(), "");
    EXPECT_EQ(User().GetGold(), 0);
    EXPECT_EQ(User().GetHighestEpisode(), game::User{}.HighestEpisode);
    EXPECT_EQ(User().GetLastSyncedTime(), -1);
    // rfind with position 0 matches at the start only, so this asks for a name that begins with
    // Guest.
    EXPECT_EQ(User().GetNickname().rfind("Guest", 0), 0u) << User().GetNickname();

    // The wiped record, as it was, in a dated file only its owner can read.
    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    // The name is taken from the pinned clock in UTC, so it can be compared as a whole.
    EXPECT_EQ(backups[0].filename(), "user-20261230-120000.json");
    struct stat info {};
    ASSERT_EQ(::stat(backups[0].c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions, here read and write
    // for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(backups[0]);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, before);
    EXPECT_EQ(nlohmann::json::parse(kept)["Nickname"], "Local");

    const engine::Color fade = registry->SceneLoadingController->DarkImage->Color;
    // Colour parts are not negative, so a sum of 0 means each of them is 0.
    EXPECT_EQ(fade.r + fade.g + fade.b, 0.0f) << "the black transition";
    Advance(1.5);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(backend.AuthCalls("/auth/signOut").size(), 1u) << "the backend revokes the session";
}

TEST_F(CloudSavePopupTest, LoggingOutWithoutASyncKeepsTheRecord) {
    // Without a sync the backend has no copy of the record, so the log-out clears the address and
    // the session but wipes nothing and writes no backup.
    User().SetLastSyncedTime(-1);
    ASSERT_NE(OpenSignedIn(), nullptr);
    EXPECT_EQ(engine::TextOf(*engine, "LastSyncedText"), "Not Synced");
    ASSERT_TRUE(Press("LogOutButton"));
    ASSERT_TRUE(Press("ConfirmLogOutButton"));
    EXPECT_FALSE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_FALSE(platform::AuthSession::Instance().HasUser());
    EXPECT_EQ(User().GetEmail(), "");
    EXPECT_EQ(User().GetGold(), 500);
    EXPECT_EQ(User().GetNickname(), "Local");
    EXPECT_TRUE(Backups().empty());
    Advance(1.5);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
}

TEST_F(CloudSavePopupTest, AKeptCopyNeverReplacesAnotherAndOneThatCannotBeWrittenStopsTheLogOut) {
    // Two log-outs in one second: the second copy takes the next name.
    const std::filesystem::path first =
        game::RecordBackup::Write(dir, "{\"first\":1}", engine::Clock::UtcNow());
    // The clock is pinned, so both copies ask for the same name and the second gets -2 added.
    const std::filesystem::path second =
        game::RecordBackup::Write(dir, "{\"second\":2}", engine::Clock::UtcNow());
    EXPECT_EQ(first.filename(), "user-20261230-120000.json");
    EXPECT_EQ(second.filename(), "user-20261230-120000-2.json");
    std::ifstream in(first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "{\"first\":1}");

    // Where the backups folder cannot be, the player stays logged in with the record untouched.
    const std::filesystem::path blocked = dir / "blocked";
    // The temporary stream closes at the end of the statement, so a regular file stands at blocked
    // and no backups folder can be made under it.
    std::ofstream(blocked) << "a file where the folder would go";
    game::LaunchOptions::Current().dataDir = blocked;
    // The record has to count as synced: without a sync time no copy would be needed and the
    // log-out would go ahead.
    User().SetLastSyncedTime(static_cast<int>(NOW - 60));
    CloudSavePopup* popup = OpenSignedIn();
    ASSERT_TRUE(Press("LogOutButton"));
    ASSERT_TRUE(Press("ConfirmLogOutButton"));
    EXPECT_EQ(Error(), CloudSavePopup::BACKUP_FAILED);
    EXPECT_TRUE(platform::AuthSession::Instance().HasUser());
    EXPECT_TRUE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_EQ(User().GetEmail(), EMAIL);
    EXPECT_EQ(User().GetGold(), 500);
    // A second is enough for a menu load started in error to show up.
    Advance(1.0);
    EXPECT_EQ(menuLoads, 0);
    EXPECT_EQ(Popups().ActivePopup(), popup);
}

TEST_F(CloudSavePopupTest, TermsOfServiceOpenTheSetAddressAndCloseRunsTheCallbackOnce) {
    int closed = 0;
    Open([&closed] { ++closed; });
    ASSERT_TRUE(Press("SwitchToSignUpButton"));
    ASSERT_TRUE(Press("TermsOfServiceButton"));
    ASSERT_EQ(platform::UrlOpener::Opened().size(), 1u);
    EXPECT_EQ(platform::UrlOpener::Opened()[0], TERMS);

    ASSERT_TRUE(Press("CloudSaveCloseButton"));
    EXPECT_EQ(closed, 0) << "after the hide";
    Advance(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
}

TEST_F(CloudSavePopupTest, TheWarningClosesOrLeadsToTheAccountPopup) {
    int closed = 0;
    Popups().ShowPopup(Popups().CloudSaveWarningPopup, [&closed] { ++closed; });
    Settle();
    ASSERT_NE(dynamic_cast<game::CloudSaveWarningPopup*>(Popups().ActivePopup()), nullptr);
    EXPECT_TRUE(HasBreadcrumb("CloudSaveWarningPopup Opened"));
    ASSERT_TRUE(Press("CloudSaveWarningCloseButton"));
    Advance(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);

    Popups().ShowPopup(Popups().CloudSaveWarningPopup, [&closed] { ++closed; });
    Settle();
    ASSERT_TRUE(Press("CloudSaveWarningButton"));
    Advance(0.3);
    auto* account = dynamic_cast<CloudSavePopup*>(Popups().ActivePopup());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->State(), CloudSaveState::Login);
    EXPECT_EQ(closed, 2) << "the replaced warning still reports its close";
    // The account popup took the warning's place without being given its callback, so closing it
    // leaves the count at 2.
    ASSERT_TRUE(Press("CloudSaveCloseButton"));
    Advance(0.3);
    EXPECT_EQ(closed, 2) << "once";
}

}  // namespace
