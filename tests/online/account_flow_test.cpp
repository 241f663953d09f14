// Accounts end to end: the game's account popup and authentication service against brassmoor-backend's
// real server and storage, started in this process on a free loopback port, with two data directories
// standing for two devices of one player.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_server.h"
#include "backend/sqlite_storage.h"
#include "engine/log.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_query.h"
#include "online/cloud_save_found_popup.h"
#include "online/cloud_save_popup.h"
#include "online/online_fixture.h"
#include "platform/auth_session.h"
#include "shell/launch_options.h"

namespace {

using game::CloudSavePopup;
using game::CloudSaveState;

// Shared by the tests and SignUpThroughThePopup, so a log-in with this pair reaches the account
// that helper created.
constexpr const char* EMAIL = "rook.player@mail.co";
constexpr const char* PASSWORD = "brass-and-steam-7";

// Reads in binary and in one piece, so database files can be searched as well as text. A file that
// can't be opened gives an empty string, which the JSON parsing of session.json below would then
// reject by throwing.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Keeps just the nine permission bits, so a regular file's 0100600 becomes 0600. A failed stat
// gives 0, so a missing file also fails a comparison with 0600.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Each test gets its own server, storage and pair of device directories. The game side lives in
// process-wide objects such as AuthSession and LaunchOptions, so SetUp points them at this server
// and TearDown restores the launch options. Helpers that act on the interface settle before they
// return, and a test can check the outcome at once.
class AccountFlowTest : public online_test::OnlineTest {
protected:
    void SetUp() override {
        // The test's name and the process id keep parallel runs from sharing a directory;
        // leftovers under a reused id are removed before anything is created.
        dir = std::filesystem::path(testing::TempDir()) /
              ("account_flow_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        for (const char* device : {"device-a", "device-b"}) std::filesystem::create_directories(dir / device);

        backend::ServerOptions options;
        std::string why;
        // Port 0 leaves the choice of port to the system, so server->Url() is read further down,
        // after Start has succeeded.
        options.Listen = *backend::ListenAddress::Parse("127.0.0.1:0", why);
        options.RemoteConfigFile = BRASSMOOR_SOURCE_DIR "/data/backend/remote_config.json";
        options.CurrencyRatesFile = BRASSMOOR_SOURCE_DIR "/data/backend/currency_rates.json";
        options.BadgeCatalogueFile = BRASSMOOR_SOURCE_DIR "/data/catalogue/assets.json";
        options.OutboxDir = dir / "outbox";
        // Reads backendNow on each call, so a test moves the backend's time by changing that
        // field, without sleeping.
        options.Clock = [this] { return backendNow.load(); };
        // The sink may be called on a thread other than the test's, hence the lock around the
        // shared vector.
        options.LogSink = [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            backendLog.push_back(line);
        };
        server = std::make_unique<backend::BackendServer>(
            std::move(options), backend::SqliteStorage::OpenInDirectory(dir / "cloud"));
        ASSERT_TRUE(server->Start(why)) << why;

        OnlineTest::SetUp();
        // The sink captures this, so its number is kept for TearDown to remove it while the
        // fixture still exists.
        gameLogSink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            gameLog.emplace_back(line);
        });
        // Copied before UseDevice below overwrites dataDir in the shared options.
        savedOptions = game::LaunchOptions::Current();
        const std::string url = server->Url() + "/";
        Network().BaseUrl = url;
        Functions().BaseUrl = url;
        Functions().Init();
        Popups().CloudSavePopup = CloudSavePopup::Template();
        // The fixture's stand-in account goes; these tests sign in for real.
        platform::AuthSession::Instance().SignOut();
        UseDevice("device-a");
        Settle();
    }
    void TearDown() override {
        OnlineTest::TearDown();  // the game's requests end before the server does
        // Must go before the fixture is destroyed: a later log line would otherwise write into a
        // dead gameLog.
        engine::Log::RemoveSink(gameLogSink);
        game::LaunchOptions::Current() = savedOptions;
        // server is still null if SetUp ended before creating it. Stopping comes before the
        // directory is deleted, since a running backend could still write there.
        if (server) server->Stop();
        std::filesystem::remove_all(dir);
    }

    // The game as it runs on a device of its own: that device's data directory, record and kept session.
    void UseDevice(const std::string& name) {
        const std::filesystem::path data = dir / name;
        game::LaunchOptions::Current().dataDir = data;
        // ASSERT macros need a function returning void, and on failure they leave just that
        // function; the caller runs on. That is why this helper, Type, Press and
        // SignUpThroughThePopup return nothing.
        ASSERT_TRUE(engine->Prefs().Open(data / "preferences.db"));
        // Gives the device a fresh record: the second device starts at episode 1 although the
        // first had reached 7 in the same process.
        User().ResetUser();
        platform::AuthSession::Instance().Configure(&Http(), &engine->Dispatcher(), server->Url() + "/",
                                                    data / "session.json");
    }

    // Gives null when the active popup is of another type or there is none, so callers check the
    // result before they type or press anything.
    CloudSavePopup* OpenAccountPopup() {
        Popups().ShowPopup(Popups().CloudSavePopup);
        Settle();
        return dynamic_cast<CloudSavePopup*>(Popups().ActivePopup());
    }
    void Type(const char* field, const std::string& text) {
        engine::GameObject* object = engine::FindUi(*engine, field);
        ASSERT_NE(object, nullptr) << field;
        object->GetComponent<engine::UiInputField>()->SetText(text);
    }
    // For buttons whose outcome is read right after settling. Where a popup has to close or give
    // way to another, the tests call engine::PressButton themselves and then advance the time.
    void Press(const char* button) {
        ASSERT_TRUE(engine::PressButton(*engine, button)) << button;
        Settle();
    }
    void LogIn(const std::string& email, const std::string& password) {
        Type("LoginEmailInput", email);
        Type("LoginPasswordInput", password);
        Press("LoginButton");
    }
    // Empty means that no error is visible; text left in a hidden label doesn't count.
    std::string Error() {
        return engine::IsShown(*engine, "CloudSaveErrorText") ? engine::TextOf(*engine, "CloudSaveErrorText")
                                                              : std::string();
    }
    // Uses the error_code form because the directory may not exist yet: that gives an empty list
    // instead of an exception. The order of the files is unspecified, so the test checks that
    // there is exactly one before it takes the first.
    std::vector<std::filesystem::path> Outbox() const {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "outbox", error))
            files.push_back(entry.path());
        return files;
    }
    // Returns the 64 hex digits without the "token=" in front, or an empty string if the message
    // has none.
    static std::string ResetTokenIn(const std::string& message) {
        std::smatch match;
        return std::regex_search(message, match, std::regex("token=([0-9a-f]{64})")) ? match[1].str() : "";
    }
    // Posts to the backend directly, past the game's own client, and returns the HTTP status. 0
    // means that no reply came, which matches neither the 200 nor the 400 the test expects.
    int ResetPassword(const std::string& token, const std::string& password) {
        httplib::Client client("127.0.0.1", server->Port());
        const auto reply = client.Post("/auth/resetPassword",
                                       nlohmann::json{{"token", token}, {"newPassword", password}}.dump(),
                                       "application/json");
        return reply ? reply->status : 0;
    }
    // Signs up through the popup, which then shows the account.
    void SignUpThroughThePopup() {
        ASSERT_NE(OpenAccountPopup(), nullptr);
        Press("SwitchToSignUpButton");
        Type("SignUpEmailInput", EMAIL);
        Type("SignUpPasswordInput", PASSWORD);
        Press("SignUpButton");
        // Looks the popup up again after the presses instead of relying on the pointer from before
        // them. It stays open on success, so callers close it or log out from it.
        auto* popup = dynamic_cast<CloudSavePopup*>(Popups().ActivePopup());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->State(), CloudSaveState::LoggedIn) << Error();
    }

    std::filesystem::path dir;
    std::unique_ptr<backend::BackendServer> server;
    // Atomic because the server's clock callback may read it while the test's thread changes it.
    std::atomic<std::int64_t> backendNow{1'798'632'000};  // 2026-12-30 12:00 UTC
    game::LaunchOptions savedOptions;
    // Guards both backendLog and gameLog.
    std::mutex logMutex;
    std::vector<std::string> backendLog;
    std::vector<std::string> gameLog;
    int gameLogSink = 0;
};

TEST_F(AccountFlowTest, ASecondDeviceLogsInAndChoosesTheCloudCopyOfTheFirst) {
    // Set before signing up and syncing, so that the first device's record differs from a fresh
    // one and the two can be told apart later.
    User().SetHighestEpisode(7);
    SignUpThroughThePopup();
    const std::string account = User().GetUserId();
    EXPECT_EQ(User().GetEmail(), EMAIL);
    EXPECT_TRUE(game::AnalyticsController::IsUserSignedIn);
    ASSERT_TRUE(engine::PressButton(*engine, "CloudSaveCloseButton"));
    Advance(0.5);
    // The menu syncs each time it starts: the first device's record becomes the cloud copy.
    Functions().SyncRequest();
    Settle();
    // Proves that the sync finished; without a cloud copy the second device would have no conflict
    // to show.
    ASSERT_GT(User().GetLastSyncedTime(), 0);

    // The same player on another device, with a record of its own and nobody signed in.
    platform::AuthSession::Instance().SignOut();
    UseDevice("device-b");
    Settle();
    ASSERT_FALSE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_EQ(User().GetHighestEpisode(), 1);

    ASSERT_NE(OpenAccountPopup(), nullptr);
    LogIn(EMAIL, PASSWORD);
    // The same id as on the first device shows that this was a log-in to the existing account, not
    // a new one.
    EXPECT_EQ(User().GetUserId(), account);
    Advance(0.5);
    auto* conflict = dynamic_cast<game::CloudSaveFoundPopup*>(Popups().ActivePopup());
    ASSERT_NE(conflict, nullptr) << "the log-in's sync finds the other device's copy";
    EXPECT_EQ(engine::TextOf(*engine, "CloudEpisodeText"), "Episode: 7");
    ASSERT_TRUE(engine::PressButton(*engine, "UseCloudButton"));
    Advance(1.5);
    EXPECT_EQ(User().GetHighestEpisode(), 7);
    EXPECT_EQ(gameplayLoads, 1);

    // The session outlives the run through its file, owner-only, on this device only.
    EXPECT_EQ(ModeOf(dir / "device-b" / "session.json"), 0600u);
    // The sign-out ran while the session was still configured with device-a's file, before the
    // switch to device-b.
    EXPECT_FALSE(std::filesystem::exists(dir / "device-a" / "session.json")) << "signed out there";
}

TEST_F(AccountFlowTest, WrongPasswordsAreRefusedAlikeUntilTheLimitAsksToWait) {
    SignUpThroughThePopup();
    Press("LogOutButton");
    Press("ConfirmLogOutButton");
    Advance(0.5);

    ASSERT_NE(OpenAccountPopup(), nullptr);
    LogIn("nobody@mail.co", "whatever1");
    // The reply for an address without an account, kept to compare with the first wrong password
    // below.
    const std::string unknown = Error();
    EXPECT_FALSE(unknown.empty());
    std::string last;
    // Stops at the first reply that asks to wait, so the exact limit isn't fixed here. Twelve
    // refusals without such a reply fail the check after the loop. The limit must not strike on
    // the first pass, where the text has to equal the one for the unknown address.
    for (int attempt = 0; attempt < 12 && last.find("Too many attempts") == std::string::npos; ++attempt) {
        LogIn(EMAIL, "not-the-password");
        last = Error();
        if (attempt == 0) EXPECT_EQ(last, unknown) << "an unknown address and a wrong password read alike";
    }
    EXPECT_NE(last.find("Too many attempts. Try again in"), std::string::npos) << last;

    // Even the right password waits out the delay; afterwards it signs in.
    LogIn(EMAIL, PASSWORD);
    EXPECT_NE(Error().find("Too many attempts"), std::string::npos);
    // Ten minutes in seconds: the backend's clock goes from 12:00 to 12:10, which must outlast the
    // delay.
    backendNow += 600;
    LogIn(EMAIL, PASSWORD);
    auto* popup = dynamic_cast<CloudSavePopup*>(Popups().ActivePopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), CloudSaveState::LoggedIn) << Error();
}

TEST_F(AccountFlowTest, APasswordResetThroughTheOutboxEndsTheOldSessionsAndNothingSecretIsLeftAbout) {
    SignUpThroughThePopup();
    ASSERT_TRUE(engine::PressButton(*engine, "CloudSaveCloseButton"));
    Advance(0.5);
    Functions().SyncRequest();
    Settle();
    const std::string keptRefresh =
        nlohmann::json::parse(ReadAll(dir / "device-a" / "session.json")).value("refreshToken", "");
    ASSERT_EQ(keptRefresh.size(), 64u);

    // The player forgot the password elsewhere; this device stays signed in meanwhile.
    platform::AuthResult sent;
    // The callback writes to a local by reference, so Settle has to deliver the answer before sent
    // is read.
    platform::AuthSession::Instance().SendPasswordResetEmail(EMAIL, [&](platform::AuthResult r) { sent = r; });
    Settle();
    ASSERT_TRUE(sent.Succeeded());
    const auto messages = Outbox();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(ModeOf(messages[0]), 0600u);
    const std::string message = ReadAll(messages[0]);
    const std::string token = ResetTokenIn(message);
    ASSERT_FALSE(token.empty()) << message;
    constexpr const char* NEW_PASSWORD = "copper-gears-9";
    EXPECT_EQ(ResetPassword(token, NEW_PASSWORD), 200);
    // Tries a different password, so a token accepted twice would also break the later log-in with
    // NEW_PASSWORD.
    EXPECT_EQ(ResetPassword(token, "another-one-1"), 400) << "a reset token works once";

    // The device's session was revoked: its next call refreshes, is refused and signs it out.
    Functions().SyncRequest();
    Settle();
    EXPECT_FALSE(platform::AuthSession::Instance().HasUser());
    EXPECT_FALSE(game::AnalyticsController::IsUserSignedIn);

    ASSERT_NE(OpenAccountPopup(), nullptr);
    LogIn(EMAIL, PASSWORD);
    EXPECT_FALSE(Error().empty()) << "the old password is gone";
    LogIn(EMAIL, NEW_PASSWORD);
    auto* popup = dynamic_cast<CloudSavePopup*>(Popups().ActivePopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), CloudSaveState::LoggedIn) << Error();
    const std::string newRefresh =
        nlohmann::json::parse(ReadAll(dir / "device-a" / "session.json")).value("refreshToken", "");
    // A new log-in must bring a new refresh token. Both values are then searched for below.
    EXPECT_NE(newRefresh, keptRefresh);

    // The passwords are nowhere; the tokens only in their owner-only files.
    std::vector<std::pair<std::string, std::string>> stores;
    // Covers both devices' files, the backend's storage and the outbox, each read whole.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) stores.emplace_back(entry.path().string(), ReadAll(entry.path()));
    }
    {
        // The sinks are still registered and may append, so the lines are copied under the lock
        // and searched after it is released.
        std::lock_guard lock(logMutex);
        for (const std::string& line : backendLog) stores.emplace_back("backend log", line);
        for (const std::string& line : gameLog) stores.emplace_back("game log", line);
    }
    for (const auto& [where, text] : stores) {
        SCOPED_TRACE(where);
        EXPECT_EQ(text.find(PASSWORD), std::string::npos);
        EXPECT_EQ(text.find(NEW_PASSWORD), std::string::npos);
        // Log entries carry a label instead of a path, so both flags are false for them: they may
        // hold no token, and no file mode is checked.
        const bool sessionFile = where.ends_with("session.json");
        const bool outbox = where.find("/outbox/") != std::string::npos;
        // Each token is allowed in one kind of place: refresh tokens in session.json, the reset
        // token in the outbox. A refresh token in a mail or a reset token in session.json fails,
        // as does either one in readable form in the backend's storage.
        if (!sessionFile) {
            EXPECT_EQ(text.find(keptRefresh), std::string::npos);
            EXPECT_EQ(text.find(newRefresh), std::string::npos);
        }
        if (!outbox) EXPECT_EQ(text.find(token), std::string::npos);
        if (sessionFile || outbox) EXPECT_EQ(ModeOf(where), 0600u);
    }
}

}  // namespace
