// The game's own clients against the real backend: brassmoor-backend's server and storage, started in
// this process on a free loopback port. The fixture's stand-in answers what the real one cannot be made
// to answer (faults, held replies); these tests show the two speak the same protocol.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/backend_server.h"
#include "backend/secure_token.h"
#include "backend/sqlite_storage.h"
#include "engine/clock.h"
#include "engine/ui/ui_query.h"
#include "online/cloud_save_found_popup.h"
#include "online/functions_controller.h"
#include "online/network_controller.h"
#include "online/online_fixture.h"
#include "platform/auth_session.h"
#include "profile/sync_dto.h"

namespace {

// The time service's routine runs on its caller.
class TimeCaller : public engine::Component {};

// Swaps the fixture's backend for a real server while keeping its engine, registry and waiting
// helpers. The server starts first, then the base builds the controllers, and only then can their
// addresses and the sign-in be replaced.
class RealBackendTest : public online_test::OnlineTest {
protected:
    void SetUp() override {
        // The test name and process id keep runs side by side out of each other's files, and
        // anything left under the same name is removed before use.
        dir = std::filesystem::path(testing::TempDir()) /
              ("real_backend_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "player");
        backend::ServerOptions options;
        std::string why;
        // Port 0 lets the system pick a free port, so the real one has to be read from the server
        // after it has started.
        options.Listen = *backend::ListenAddress::Parse("127.0.0.1:0", why);
        options.RemoteConfigFile = BRASSMOOR_SOURCE_DIR "/data/backend/remote_config.json";
        options.CurrencyRatesFile = BRASSMOOR_SOURCE_DIR "/data/backend/currency_rates.json";
        options.LogSink = [](const std::string&) {};
        server = std::make_unique<backend::BackendServer>(
            std::move(options), backend::SqliteStorage::OpenInDirectory(dir / "cloud"));
        // Start puts its reason into why, which becomes the failure message. A failure here skips
        // the test body.
        ASSERT_TRUE(server->Start(why)) << why;

        // This builds the controllers with the address of the fixture's own backend, so the real
        // URL is set after it.
        OnlineTest::SetUp();
        // Saved preferences go into this test's directory, apart from the cloud database.
        ASSERT_TRUE(engine->Prefs().Open(dir / "player" / "preferences.db"));
        const std::string url = server->Url() + "/";
        Network().BaseUrl = url;
        Functions().BaseUrl = url;
        Functions().Init();
        // The account and token come from this server's own storage and replace the ones the base
        // signed in with.
        accountId = server->GetStorage().CreateAccount();
        token = backend::IssueToken(server->GetStorage(), accountId);
        online_test::SignInAs(accountId, token, "");
        Settle();
    }
    void TearDown() override {
        OnlineTest::TearDown();  // the game's requests end before the server does
        // gtest calls TearDown even when SetUp failed, so the server may not exist yet.
        if (server) server->Stop();
        // The database lies under this directory, so it is deleted after the server has stopped.
        std::filesystem::remove_all(dir);
    }

    // Another device of the same account syncing its own copy over the same protocol.
    int OtherDeviceSyncs(int syncVersion, const std::string& userData) {
        // A separate HTTP client is used so that the game's own controllers learn nothing of this
        // sync.
        httplib::Client client("127.0.0.1", server->Port());
        const nlohmann::ordered_json body = {{"data",
                                              {{"syncVersion", syncVersion},
                                               {"userId", accountId},
                                               {"isOverride", false},
                                               {"userData", userData}}}};
        const auto reply = client.Post("/functions/syncData", {{"Authorization", "Bearer " + token}},
                                       body.dump(), "application/json");
        // -1 covers both a missing reply and a failed HTTP status, and cannot be mistaken for the
        // response codes the tests expect.
        if (!reply || reply->status != 200) return -1;
        // The result field holds JSON as text, so it is parsed a second time: {"result":
        // "{\"responseCode\": 200}"} gives 200.
        return nlohmann::json::parse(
            nlohmann::json::parse(reply->body)["result"].get<std::string>())["responseCode"];
    }
    // Empty when the account has no stored record yet.
    std::string CloudCopy() {
        const auto record = server->GetStorage().FindSyncRecord(accountId);
        return record ? record->UserData : std::string();
    }
    // Null when no popup is active or the active one is of another type.
    game::CloudSaveFoundPopup* Conflict() {
        return dynamic_cast<game::CloudSaveFoundPopup*>(Popups().ActivePopup());
    }

    std::filesystem::path dir;
    std::unique_ptr<backend::BackendServer> server;
    std::string accountId;
    std::string token;
};

TEST_F(RealBackendTest, ASyncIsAcceptedAndTheNextOneFollowsItsVersion) {
    User().SetHighestEpisode(4);
    Functions().SyncRequest();
    Settle();
    // The version after the first accepted sync, against which the next one is measured.
    const int held = User().GetSyncVersion();
    EXPECT_GT(User().GetLastSyncedTime(), 0);
    const auto cloud = game::ReadSyncUserResponse(CloudCopy());
    ASSERT_TRUE(cloud) << CloudCopy();
    EXPECT_EQ(cloud->HighestEpisode, 4);

    // The device holds the version the backend keeps, so its next copy is taken too.
    User().SetHighestEpisode(5);
    Functions().SyncRequest();
    Settle();
    // An accepted sync moves the version on by exactly one.
    EXPECT_EQ(User().GetSyncVersion(), held + 1);
    EXPECT_EQ(game::ReadSyncUserResponse(CloudCopy())->HighestEpisode, 5);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
}

TEST_F(RealBackendTest, AConflictIsResolvedFromThePopupEitherWay) {
    // This first sync creates the cloud record, which the loop below dereferences without a check.
    Functions().SyncRequest();
    Settle();
    const int held = User().GetSyncVersion();

    // Both choices run on one account, so the second round starts from the version and data the
    // first one left behind.
    for (const std::string choice : {"UseCloudButton", "OverrideButton"}) {
        SCOPED_TRACE(choice);
        // Another device took the cloud copy, moved on and synced: this device is behind.
        game::SyncUserResponseDTO other;
        other.Nickname = "Other";
        other.HighestEpisode = 9;
        const int cloudVersion = server->GetStorage().FindSyncRecord(accountId)->Version;
        // The other device names the version after the stored one and is accepted with 200. The
        // device under test has not heard of that step, so its next sync meets a conflict.
        ASSERT_EQ(OtherDeviceSyncs(cloudVersion + 1, game::WriteUserDictionaryJson(other).dump()), 200);

        User().SetNickname("This");
        User().SetHighestEpisode(3);
        Functions().SyncRequest();
        Settle();
        game::CloudSaveFoundPopup* popup = Conflict();
        ASSERT_NE(popup, nullptr) << "a 201 opens the conflict popup";
        EXPECT_EQ(engine::TextOf(*engine, "CloudEpisodeText"), "Episode: 9");

        if (choice == "UseCloudButton") {
            ASSERT_TRUE(engine::PressButton(*engine, "UseCloudButton"));
            Advance(1.5);
            // The local "This" and episode 3 set above must have been replaced by the other
            // device's copy.
            EXPECT_EQ(User().GetNickname(), "Other");
            EXPECT_EQ(User().GetHighestEpisode(), 9);
        } else {
            // Overriding takes two presses in this order: choosing the local copy, then confirming
            // the override.
            ASSERT_TRUE(engine::PressButton(*engine, "UseLocalButton"));
            ASSERT_TRUE(engine::PressButton(*engine, "OverrideButton"));
            Advance(1.0);
            EXPECT_EQ(Popups().ActivePopup(), nullptr);
            const auto cloud = game::ReadSyncUserResponse(CloudCopy());
            ASSERT_TRUE(cloud);
            EXPECT_EQ(cloud->Nickname, "This") << "the override stored this device's copy";
        }
        // Either way the device is level with the cloud again: its next sync is accepted.
        Functions().SyncRequest();
        Settle();
        EXPECT_EQ(Popups().ActivePopup(), nullptr);
        // The version the backend keeps is the one an up-to-date device holds.
        EXPECT_EQ(User().GetSyncVersion(), server->GetStorage().FindSyncRecord(accountId)->Version);
    }
    // Compared with the version from before the loop, so the two resolved conflicts must have
    // moved it forward and not reset it.
    EXPECT_GT(User().GetSyncVersion(), held);
}

TEST_F(RealBackendTest, TheTimeEpisodeReportAndConversionAnswer) {
    int unixTime = 0;
    auto* caller = engine->CreateObject("TimeCaller")->AddComponent<TimeCaller>();
    caller->StartRoutine(Network().GetUnixTime([&](int seconds) { unixTime = seconds; }));
    Settle();
    Advance(0.1);
    // The server runs in this process and shares its system clock, so five seconds only have to
    // cover the delay of the call.
    EXPECT_NEAR(unixTime, static_cast<double>(std::time(nullptr)), 5.0);

    // The optional stays empty until the callback runs, which separates a missing answer from one
    // that reports failure.
    std::optional<game::UpdateEpisodeResponseDTO> report;
    Network().UpdateEpisodeRequest(3, true, false,
                                   [&](const game::UpdateEpisodeResponseDTO& r) { report = r; });
    Settle();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->success);
    // Read from the server's storage, so the report is known to have been kept and not merely
    // acknowledged. Episode 3 is stored as the text "3".
    const auto stored = server->GetStorage().RecentEpisodeReports(1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].EpisodeId, "3");

    std::optional<game::ConvertCurrencyResponseDTO> converted;
    Network().ConvertCurrencyRequest("EUR", 10.0,
                                     [&](const game::ConvertCurrencyResponseDTO& r) { converted = r; });
    Settle();
    ASSERT_TRUE(converted);
    EXPECT_TRUE(converted->success);
    // The rate comes from a data file, so the check asks for a positive amount and does not depend
    // on the figures in it.
    EXPECT_GT(converted->result, 0.0f);
}

}  // namespace
