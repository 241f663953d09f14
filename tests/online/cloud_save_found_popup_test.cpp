#include "online/cloud_save_found_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/clock.h"
#include "engine/crash_log.h"
#include "engine/preferences.h"
#include "engine/ui/ui_query.h"
#include "online/online_fixture.h"
#include "profile/user_json.h"
#include "profile/user_save.h"
#include "shell/battle_session.h"

namespace {

using online_test::BackendFixture;
using online_test::OnlineTest;
using Answer = BackendFixture::Answer;

constexpr std::int64_t NOW = 1'798'632'000;
constexpr int CLOUD_VERSION = 6;

// A player with some progress on a store on disk, so a replaced record has somewhere to be kept.
class CloudSaveFoundPopupTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The clock is pinned so that the time of a successful sync can be compared with NOW
        // exactly.
        engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(NOW)));
        // Test name and process id together keep tests that run in parallel processes out of each
        // other's folders; the folder is emptied first in case an earlier run left one behind.
        dir = std::filesystem::path(testing::TempDir()) /
              ("cloud_save_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The store is opened before the record is changed and saved, so SaveCurrentUser writes it
        // to this file and a kept copy can later be compared with it.
        ASSERT_TRUE(engine->Prefs().Open(dir / "preferences.db"));
        User().SetHighestEpisode(3);
        User().SetGold(500);
        User().SetNickname("Local");
        User().SaveCurrentUser(true);
    }
    void TearDown() override {
        OnlineTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // Built with the game's own writer, so the popup gets a record in the form it reads. Episode 7
    // and 9000 gold stand against 3 and 500 on the device.
    static std::string CloudRecord() {
        game::SyncUserResponseDTO cloud;
        cloud.Nickname = "Cloudy";
        cloud.Gold = 9000;
        cloud.HighestEpisode = 7;
        cloud.CurrentEpisode = 7;
        return game::WriteUserDictionaryJson(cloud).dump();
    }

    // Syncs against a backend that holds `userData` at CLOUD_VERSION, which the device does not know.
    game::CloudSaveFoundPopup* Conflict(const std::string& userData = CloudRecord()) {
        // The cloud copy has to be in place before the sync, since the sync's answer is what opens
        // the popup. The result is nullptr if something else is active after 0.5 s.
        backend.StoreSync(CLOUD_VERSION, userData);
        Functions().SyncRequest();
        Advance(0.5);
        return dynamic_cast<game::CloudSaveFoundPopup*>(Popups().ActivePopup());
    }

    bool Press(const char* name) { return engine::PressButton(*engine, name); }
    bool Shown(const char* name) { return engine::IsShown(*engine, name); }

    std::filesystem::path dir;
};

TEST_F(CloudSaveFoundPopupTest, ShowsBothEpisodes) {
    ASSERT_NE(Conflict(), nullptr);
    EXPECT_EQ(engine::TextOf(*engine, "LocalEpisodeText"), "Episode: 3");
    EXPECT_EQ(engine::TextOf(*engine, "CloudEpisodeText"), "Episode: 7");
    EXPECT_FALSE(Shown("OverridePanel"));
    EXPECT_FALSE(Shown("LoadingIndicator"));
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "CloudSaveFoundPopup Opened"), crumbs.end());
}

TEST_F(CloudSaveFoundPopupTest, TakingTheCloudCopyKeepsTheLocalOneAndStartsAnEpisodeRun) {
    // Read before the cloud's record replaces it: the kept copy must hold this exact text, along
    // with its hash.
    const std::string localText = engine->Prefs().GetString(game::UserSave::USER_KEY);
    // Set to something other than Default, so the switch to an episode run is visible below.
    game::BattleSession::GameType = game::GameType::Tournament;
    ASSERT_NE(Conflict(), nullptr);
    ASSERT_TRUE(Press("UseCloudButton"));

    EXPECT_EQ(User().GetNickname(), "Cloudy");
    EXPECT_EQ(User().GetGold(), 9000);
    EXPECT_EQ(User().GetHighestEpisode(), 7);
    EXPECT_EQ(User().GetSyncVersion(), CLOUD_VERSION);
    EXPECT_EQ(game::BattleSession::GameType, game::GameType::Default);
    const engine::Color fade = registry->SceneLoadingController->DarkImage->Color;
    EXPECT_EQ(fade.r + fade.g + fade.b, 0.0f) << "the black transition";
    Advance(1.5);
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);

    // The replaced record is kept as a refused one is, so `save restore` can put it back.
    const auto kept = game::UserSave::KeptCopies(dir);
    ASSERT_EQ(kept.size(), 1u);
    engine::Preferences copy;
    ASSERT_TRUE(copy.Open(kept[0]));
    EXPECT_EQ(copy.GetString(game::UserSave::USER_KEY), localText);
    EXPECT_EQ(copy.GetString(game::UserSave::USER_HASH_KEY), game::UserSave::Hash(localText));
    EXPECT_EQ(copy.GetString(game::UserSave::KEPT_REASON_KEY), game::CloudSaveFoundPopup::KEPT_REASON);
    const auto local = game::ReadUserText(localText);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Gold, 500);

    // The device now follows the cloud's version.
    Functions().SyncRequest();
    Settle();
    // Having taken version 6, the device proposes 7 and holds 7 once the backend accepts.
    EXPECT_EQ(backend.Calls("syncData").back().data["syncVersion"], CLOUD_VERSION + 1);
    EXPECT_EQ(User().GetSyncVersion(), CLOUD_VERSION + 1);
}

TEST_F(CloudSaveFoundPopupTest, ACloudCopyThatIsNoRecordIsRefused) {
    // The texts include broken JSON, valid JSON that is not an object, and objects without a
    // single known field; a record wrapped in an array does not count either.
    for (const char* userData : {"", "null", "[]", R"("text")", "42", "{}", R"({"Unrelated": 1})",
                                 "{not json", R"([{"Gold": 1}])"}) {
        game::CloudSaveFoundPopup* popup = Conflict(userData);
        ASSERT_NE(popup, nullptr) << userData;
        EXPECT_EQ(popup->ErrorMessage(), game::CloudSaveFoundPopup::CLOUD_UNREADABLE) << userData;
        EXPECT_TRUE(Shown("CloudSaveErrorText")) << userData;
        EXPECT_EQ(engine::TextOf(*engine, "CloudEpisodeText"), "Episode: ?") << userData;
        EXPECT_FALSE(Press("UseCloudButton")) << userData;
        // Called directly because the button does not take the press: the popup must refuse by
        // itself, with gold, name, version and files left as they were.
        popup->UseCloud();
        Advance(1.0);
        EXPECT_EQ(User().GetGold(), 500) << userData;
        EXPECT_EQ(User().GetNickname(), "Local") << userData;
        EXPECT_EQ(User().GetSyncVersion(), 1) << userData;
        EXPECT_EQ(gameplayLoads, 0) << userData;
        EXPECT_EQ(Popups().ActivePopup(), popup) << userData;
        EXPECT_TRUE(game::UserSave::KeptCopies(dir).empty()) << userData;
        // Keeping this device's record is still offered.
        EXPECT_TRUE(Press("UseLocalButton")) << userData;
        EXPECT_TRUE(Shown("OverridePanel")) << userData;
        Popups().CloseActivePopup();
        Advance(0.5);
    }
}

TEST_F(CloudSaveFoundPopupTest, KeepingTheLocalRecordAsksFirst) {
    ASSERT_NE(Conflict(), nullptr);
    ASSERT_TRUE(Press("UseLocalButton"));
    EXPECT_TRUE(Shown("OverridePanel"));
    ASSERT_TRUE(Press("OverrideCloseButton"));
    EXPECT_FALSE(Shown("OverridePanel"));
    EXPECT_NE(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(backend.Calls("syncData").size(), 1u) << "nothing is sent before the override";
}

TEST_F(CloudSaveFoundPopupTest, OverrideReplacesTheCloudCopy) {
    game::CloudSaveFoundPopup* popup = Conflict();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Press("UseLocalButton"));
    backend.Hold("syncData");
    ASSERT_TRUE(Press("OverrideButton"));
    // The first request is the sync that met the conflict, the second the override now being held.
    ASSERT_TRUE(backend.WaitForRequests(2));
    // A full turn every 0.3 s while the answer is out.
    EXPECT_TRUE(popup->IsLoading());
    EXPECT_TRUE(Shown("LoadingIndicator"));
    for (int frame = 0; frame < 10; ++frame) engine->Step();
    const float degrees = popup->LoadingIndicator->LocalRotation();
    // 10 frames are 1/6 s, and 360 degrees per 0.3 s makes that -200 degrees. One frame turns 20
    // degrees, so the tolerance of 25 allows a frame more or less.
    EXPECT_NEAR(degrees, -360.0f * (10.0f / 60.0f) / 0.3f, 25.0f);

    backend.Release();
    Settle();
    const auto sent = backend.Calls("syncData").back();
    EXPECT_EQ(sent.data["isOverride"], true);
    // The override proposes the device's 1 + 1 = 2 although the cloud stands at 6; sent with
    // isOverride, the lower number is accepted.
    EXPECT_EQ(sent.data["syncVersion"], 2);
    EXPECT_EQ(backend.StoredUserData(), sent.data["userData"].get<std::string>());
    EXPECT_EQ(User().GetSyncVersion(), 2);
    EXPECT_EQ(User().GetLastSyncedTime(), NOW);
    EXPECT_EQ(User().GetGold(), 500);
    Advance(0.5);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(gameplayLoads, 0);
}

TEST_F(CloudSaveFoundPopupTest, AFailedOverrideSaysSoAndCanBeTriedAgain) {
    // The second answer claims success and still counts as a failure with its responseCode 201;
    // its version 9 must not be taken over, so the device stays at 1.
    const Answer failures[] = {
        Answer{500, {}, "INTERNAL"},
        Answer{200, {{"success", true}, {"responseCode", 201}, {"syncVersion", 9}}},
        Answer{200, "not a record"},
    };
    game::CloudSaveFoundPopup* popup = Conflict();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Press("UseLocalButton"));
    for (const Answer& failure : failures) {
        backend.AnswerWith("syncData", {failure});
        ASSERT_TRUE(Press("OverrideButton"));
        Settle();
        EXPECT_EQ(popup->ErrorMessage(), "Erase error!");
        EXPECT_EQ(engine::TextOf(*engine, "CloudSaveErrorText"), "Erase error!");
        EXPECT_FALSE(popup->IsLoading());
        EXPECT_FALSE(Shown("LoadingIndicator"));
        EXPECT_EQ(User().GetSyncVersion(), 1);
        EXPECT_EQ(Popups().ActivePopup(), popup);
    }
    // Signed out meanwhile: nothing could answer, so it says so at once.
    const std::size_t sent = backend.Calls("syncData").size();
    platform::AuthSession::Instance().SignOut();
    ASSERT_TRUE(Press("OverrideButton"));
    EXPECT_EQ(popup->ErrorMessage(), "Erase error!");
    EXPECT_FALSE(popup->IsLoading());
    Settle();
    EXPECT_EQ(backend.Calls("syncData").size(), sent);

    online_test::SignInAs(BackendFixture::ACCOUNT_ID, BackendFixture::TOKEN, "");
    backend.AnswerWith("syncData", {});
    ASSERT_TRUE(Press("OverrideButton"));
    Settle();
    EXPECT_EQ(popup->ErrorMessage(), "");
    EXPECT_FALSE(Shown("CloudSaveErrorText"));
    // Still 1 + 1: the failed attempts before did not raise the version.
    EXPECT_EQ(User().GetSyncVersion(), 2);
    Advance(0.5);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
}

}  // namespace
