/*
 * Drives the online functions controller against a test backend that records each request and can
 * answer from a script or hold its replies. A test prepares the session and the record, sends
 * requests, lets frames and replies run with Settle or Advance, then checks the recorded payloads,
 * the callbacks and the changed record. The sync tests follow the version number between device
 * and backend. The tournament point tests follow a retry routine that runs on engine time, so the
 * seconds they advance are chosen around its waits. One group needs no controller and checks how a
 * raw HTTP reply is turned into a result or a fault.
 */
#include "online/functions_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/game_utilities_tournament.h"
#include "engine/clock.h"
#include "online/online_fixture.h"
#include "profile/user_save.h"

namespace {

using online_test::BackendFixture;
using online_test::LogLines;
using online_test::OnlineTest;
using Answer = BackendFixture::Answer;
using Strings = std::vector<std::string>;

// Whole seconds, so the stored sync time can be compared exactly.
constexpr std::int64_t NOW = 1'798'632'000;

// Any other popup, to be open when the conflict arrives.
class PlainPopup : public game::Popup {
public:
    // Passing the callback on to BeginInit is what lets a test count the closing of this popup.
    void Init(std::function<void()> onComplete) override { BeginInit(std::move(onComplete), "PlainPopup"); }
    // The rect is added before the popup component, so the root already has its layout when the
    // popup is attached. Tests recognise the open popup by casting to the component's type.
    static engine::Prefab Template() {
        return {"PlainPopup", [](engine::GameObject& root) {
                    root.AddComponent<engine::UiRect>()->StretchToParent();
                    root.AddComponent<PlainPopup>();
                }};
    }
};

class FunctionsControllerTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Comes after the base SetUp so that this time holds whatever the base has set.
        engine::Clock::Set(engine::Clock::TimePoint(std::chrono::seconds(NOW)));
    }

    // Every request kind once, each counting its callback.
    void SendEveryKind(int& callbacks) {
        // The generic second parameter lets one lambda accept every response type. SyncRequest and
        // SendTournamentPoint take no callback, so a full round could count six at most.
        auto count = [&callbacks](bool, const auto&) { ++callbacks; };
        Functions().SyncRequest();
        Functions().GetTournamentRequest("t-1", count);
        Functions().JoinTournamentRequest(count);
        Functions().ClaimTournamentRequest(count);
        Functions().UpdateTournamentRequest(5, count);
        Functions().SetNicknameRequest("Rook", count);
        Functions().SetBadgeRequest(2, count);
        Functions().SendTournamentPoint(5);
        // The tournament point goes out only after a wait of one second. Two seconds make sure
        // that it had its chance to send.
        Advance(2.0);
    }

    // Loads the record from the preferences instead of asking the live one, so it tells whether a
    // change was really saved.
    int StoredSyncVersion() { return game::UserSave::Load(engine->Prefs()).SyncVersion; }
};

// 0.9 s is still too early and 1.1 s is past the start, which brackets the one-second delay.
TEST_F(FunctionsControllerTest, StartsASecondAfterTheServicesOrAtTheFirstRequest) {
    EXPECT_FALSE(Functions().IsInitialized());
    Advance(0.9);
    EXPECT_FALSE(Functions().IsInitialized());
    Advance(0.2);
    EXPECT_TRUE(Functions().IsInitialized());
}

TEST_F(FunctionsControllerTest, TheFirstRequestStartsTheClientAtOnce) {
    ASSERT_FALSE(Functions().IsInitialized());
    Functions().SyncRequest();
    EXPECT_TRUE(Functions().IsInitialized());
    Settle();
    // The request that starts the client must itself go out, and only once.
    EXPECT_EQ(backend.Calls("syncData").size(), 1u);
}

TEST_F(FunctionsControllerTest, NothingIsSentWhenNobodyIsSignedIn) {
    struct Case {
        const char* name;
        bool sessionUser;
        bool analyticsSignedIn;
    };
    // Both the session user and the analytics flag are required. Each row lacks at least one, and
    // a blocked request must not call its callback even to report failure.
    for (const Case c : {Case{"signed out", false, false}, Case{"analytics not told", true, false},
                         Case{"session gone", false, true}}) {
        if (c.sessionUser) {
            online_test::SignInAs(BackendFixture::ACCOUNT_ID, BackendFixture::TOKEN, "");
        } else {
            platform::AuthSession::Instance().SignOut();
        }
        // Written after the sign-in or sign-out above, because both change this flag themselves
        // and would overwrite the value of the case.
        game::AnalyticsController::IsUserSignedIn = c.analyticsSignedIn;
        int callbacks = 0;
        SendEveryKind(callbacks);
        EXPECT_EQ(backend.Requests(), 0u) << c.name;
        EXPECT_EQ(callbacks, 0) << c.name;
    }
}

TEST_F(FunctionsControllerTest, SignOutClearsTheSignedInFlag) {
    ASSERT_TRUE(game::AnalyticsController::IsUserSignedIn);
    platform::AuthSession::Instance().SignOut();
    EXPECT_FALSE(game::AnalyticsController::IsUserSignedIn);
    online_test::SignInAs("other", "t", "rook@example.org");
    EXPECT_TRUE(game::AnalyticsController::IsUserSignedIn);
    EXPECT_EQ(User().GetEmail(), "rook@example.org");
}

TEST_F(FunctionsControllerTest, EveryCallSendsItsPayloadInOrder) {
    // Deliberately different from the session's account id: the payloads carry the account, while
    // the hashes are computed with this one.
    User().SetUserId("123456789012345");
    User().SetTournamentLeague(3);
    User().SetTournamentId("cup-9");
    User().SetSyncVersion(4);
    // Taken once the record is set up and before the sync is sent, since an accepted sync changes
    // the record.
    const std::string dictionary = User().GetUserDictionary().dump();
    auto ignore = [](bool, const auto&) {};
    Functions().SyncRequest();
    Functions().GetTournamentRequest("cup-9", ignore);
    Functions().JoinTournamentRequest(ignore);
    Functions().ClaimTournamentRequest(ignore);
    Functions().UpdateTournamentRequest(41, ignore);
    Functions().SetNicknameRequest("Rook", ignore);
    Functions().SetBadgeRequest(2, ignore);
    Settle();

    struct Case {
        const char* callable;
        Strings keys;
    };
    const Case cases[] = {
        {"syncData", {"syncVersion", "userId", "isOverride", "userData"}},
        {"getTournament", {"userId", "tournamentId"}},
        {"joinTournament", {"userId", "league", "hash", "salt"}},
        {"claimTournament", {"userId"}},
        {"updateTournament", {"userId", "tournamentId", "hash", "point", "salt"}},
        {"userSetNickname", {"userId", "nickname"}},
        {"userSetBadge", {"userId", "badge"}},
    };
    for (const Case& c : cases) {
        const auto calls = backend.Calls(c.callable);
        ASSERT_EQ(calls.size(), 1u) << c.callable;
        // Compares the order of the keys as well as their names.
        EXPECT_EQ(calls[0].Keys(), c.keys) << c.callable;
        // The account of the session, not the record's user id.
        EXPECT_EQ(calls[0].data["userId"], BackendFixture::ACCOUNT_ID) << c.callable;
    }
    const auto sync = backend.Calls("syncData")[0].data;
    // The record holds version 4, and a sync sends the next one.
    EXPECT_EQ(sync["syncVersion"], 5);
    EXPECT_EQ(sync["isOverride"], false);
    EXPECT_EQ(sync["userData"], dictionary);

    const auto join = backend.Calls("joinTournament")[0].data;
    EXPECT_EQ(join["league"], 3);
    // The salt differs from call to call, so the hash is recomputed from the salt that was sent.
    // It covers the number, here league 3, then the salt and the record's user id; the update
    // below does the same with point 41.
    EXPECT_EQ(join["hash"],
              game::GameUtilities::GetHash(3, join["salt"].get<std::string>(), "123456789012345"));
    const auto update = backend.Calls("updateTournament")[0].data;
    EXPECT_EQ(update["tournamentId"], "cup-9");
    EXPECT_EQ(update["point"], 41);
    EXPECT_EQ(update["hash"],
              game::GameUtilities::GetHash(41, update["salt"].get<std::string>(), "123456789012345"));
    // The salt travels as decimal text, and its upper bound is one below the largest 32-bit signed
    // integer. Text that is not a number would make stoll throw and fail the test.
    const long long salt = std::stoll(update["salt"].get<std::string>());
    EXPECT_GE(salt, 0);
    EXPECT_LE(salt, 2147483646);
    EXPECT_EQ(backend.Calls("userSetNickname")[0].data["nickname"], "Rook");
    EXPECT_EQ(backend.Calls("userSetBadge")[0].data["badge"], 2);
}

// With the services not ready the request is dropped without a callback, so a caller cannot count
// on an answer.
TEST_F(FunctionsControllerTest, TournamentNeedsTheServicesReady) {
    game::AnalyticsController::IsServicesReady = false;
    int callbacks = 0;
    Functions().GetTournamentRequest("cup-9", [&](bool, const auto&) { ++callbacks; });
    Settle();
    EXPECT_EQ(backend.Requests(), 0u);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(FunctionsControllerTest, TypedAnswersReachTheirCallback) {
    backend.AnswerWith("getTournament",
                       {Answer{200,
                               {{"success", true},
                                {"message", "ok"},
                                {"serverTime", 77},
                                {"isRemoved", false},
                                {"Tournament",
                                 {{"users", {{{"userId", "a"}, {"nickname", "Ann"}, {"point", 12}}}},
                                  {"league", 2},
                                  {"finishTime", 99},
                                  {"tournamentId", "cup-9"}}}}}});
    backend.AnswerWith("claimTournament", {Answer{401, {}, "UNAUTHENTICATED"}});
    std::optional<game::GetTournamentResponseDTO> tournament;
    std::vector<bool> claims;
    Functions().GetTournamentRequest("cup-9", [&](bool ok, const auto& dto) {
        EXPECT_TRUE(ok);
        tournament = dto;
    });
    // Created before the claim is sent so that it catches the lines logged for the failure.
    LogLines log;
    // A refusal by the backend does reach the caller, with false and no response object, unlike a
    // request that was never sent.
    Functions().ClaimTournamentRequest([&](bool ok, const auto& dto) {
        claims.push_back(ok);
        EXPECT_FALSE(dto.has_value());
    });
    Settle();
    // The response and the tournament inside it are both optional, so both are checked before the
    // fields are read.
    ASSERT_TRUE(tournament && tournament->Tournament);
    EXPECT_EQ(tournament->serverTime, 77);
    ASSERT_EQ(tournament->Tournament->users.size(), 1u);
    EXPECT_EQ(tournament->Tournament->users[0].nickname, "Ann");
    EXPECT_EQ(tournament->Tournament->users[0].badge, -1) << "an absent badge means none";
    EXPECT_EQ(tournament->Tournament->league, 2);
    EXPECT_EQ(claims, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Error in claimTournament request UNAUTHENTICATED refused by the test"));
    EXPECT_TRUE(log.Contains("ClaimTournamentResponse: False"));
}

// The result must itself be text that holds JSON, and the caller gets that inner text unparsed. An
// object in its place, a missing result or a body that is not JSON becomes INTERNAL, even with
// status 200. UNAVAILABLE is for a request that got no reply at all.
TEST(CallableAnswer, OnlyTheProtocolsAnswerCarriesAResult) {
    struct Case {
        const char* name;
        platform::HttpResponse response;
        const char* code;  // nullptr: a result
        const char* text;  // the result, or the fault's message
    };
    const Case cases[] = {
        {"result", {true, 200, R"({"result": "{\"success\":true}"})", ""}, nullptr, R"({"success":true})"},
        {"backend error",
         {true, 401, R"({"error": {"status": "UNAUTHENTICATED", "message": "who?"}})", ""},
         "UNAUTHENTICATED",
         "who?"},
        {"error without a body", {true, 502, "Bad Gateway", ""}, "INTERNAL", "HTTP status 502"},
        {"result not text", {true, 200, R"({"result": {"success": true}})", ""}, "INTERNAL", nullptr},
        {"no result", {true, 200, R"({"data": "x"})", ""}, "INTERNAL", nullptr},
        {"not JSON", {true, 200, "<html>", ""}, "INTERNAL", nullptr},
        {"no reply", {false, 0, "", "Connection refused"}, "UNAVAILABLE", "Connection refused"},
    };
    for (const Case& c : cases) {
        const platform::CallableResult result = platform::CallableFunctions::ReadAnswer(c.response);
        if (!c.code) {
            EXPECT_TRUE(result.Ok()) << c.name;
            EXPECT_EQ(result.Data, c.text) << c.name;
            continue;
        }
        ASSERT_TRUE(result.Fault) << c.name;
        EXPECT_EQ(result.Fault->Code, c.code) << c.name;
        // Rows without a text leave the message open and fix only the code.
        if (c.text) {
            EXPECT_EQ(result.Fault->Message, c.text) << c.name;
        }
    }
}

// The controller keeps one nickname callback, and the second request replaces the first. Both
// answers therefore go to the second caller, and the first hears nothing.
TEST_F(FunctionsControllerTest, TwoNicknameRequestsBothAnswerTheSecondCaller) {
    int first = 0;
    int second = 0;
    Functions().SetNicknameRequest("Ann", [&](bool, const auto&) { ++first; });
    // Adds only successful answers, so a total of 2 also shows that both requests were accepted.
    Functions().SetNicknameRequest("Bea", [&](bool ok, const auto&) { second += ok; });
    Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(FunctionsControllerTest, AcceptedSyncTakesTheNextVersionAndTheTime) {
    ASSERT_EQ(User().GetSyncVersion(), 1);
    Functions().SyncRequest();
    Settle();
    // The backend stored version 2 and answered 1; the device lands on 2.
    EXPECT_EQ(backend.StoredSyncVersion(), 2);
    EXPECT_EQ(User().GetSyncVersion(), 2);
    EXPECT_EQ(User().GetLastSyncedTime(), NOW);
    EXPECT_EQ(StoredSyncVersion(), 2) << "saved at once";

    Functions().SyncRequest();
    Settle();
    EXPECT_EQ(backend.Calls("syncData").back().data["syncVersion"], 3);
    EXPECT_EQ(User().GetSyncVersion(), 3);

    // The device takes its version from the answer, not from its own count. It sends 4 here, is
    // told 7 and lands on 8, so the following sync sends 9.
    backend.AnswerWith("syncData",
                       {Answer{200, {{"success", true}, {"responseCode", 200}, {"syncVersion", 7}}}});
    Functions().SyncRequest();
    Settle();
    EXPECT_EQ(User().GetSyncVersion(), 8);
    Functions().SyncRequest();
    Settle();
    EXPECT_EQ(backend.Calls("syncData").back().data["syncVersion"], 9);
}

// None of these answers may touch the version, the sync time or the popups, which is why the cases
// can share one record. The last row shows that success alone is not enough: the response code
// inside the answer has to agree.
TEST_F(FunctionsControllerTest, FailedSyncChangesNothing) {
    struct Case {
        const char* name;
        Answer answer;
        const char* logged;
    };
    const Case cases[] = {
        {"refused", Answer{403, {}, "PERMISSION_DENIED"}, "Error in syncData request PERMISSION_DENIED"},
        {"not an object", Answer{200, "oops"}, "not a JSON object"},
        {"another code", Answer{200, {{"success", true}, {"responseCode", 500}, {"syncVersion", 40}}}, ""},
    };
    for (const Case& c : cases) {
        backend.AnswerWith("syncData", {c.answer});
        LogLines log;
        Functions().SyncRequest();
        Settle();
        EXPECT_EQ(User().GetSyncVersion(), 1) << c.name;
        EXPECT_EQ(User().GetLastSyncedTime(), -1) << c.name;
        EXPECT_EQ(Popups().ActivePopup(), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
    // A token the backend does not know.
    online_test::SignInAs(BackendFixture::ACCOUNT_ID, "stale-token", "");
    // The empty list removes the scripted answer, so the backend's own token check replies.
    backend.AnswerWith("syncData", {});
    LogLines log;
    Functions().SyncRequest();
    Settle();
    EXPECT_EQ(User().GetSyncVersion(), 1);
    EXPECT_TRUE(log.Contains("Error in syncData request UNAUTHENTICATED"));
}

TEST_F(FunctionsControllerTest, ACloudCopyClosesTheOpenPopupAndShowsTheConflict) {
    // Version 6 in the cloud is ahead of the 2 that the device is about to send, which makes this
    // a conflict instead of an accepted sync.
    backend.StoreSync(6, R"({"HighestEpisode": 4})");
    int plainClosed = 0;
    Popups().ShowPopup(PlainPopup::Template(), [&] { ++plainClosed; });
    Advance(0.5);
    ASSERT_NE(dynamic_cast<PlainPopup*>(Popups().ActivePopup()), nullptr);

    Functions().SyncRequest();
    Advance(0.5);
    // The open popup must be closed through its normal callback, exactly once, before the conflict
    // takes its place.
    EXPECT_EQ(plainClosed, 1);
    auto* conflict = dynamic_cast<game::CloudSaveFoundPopup*>(Popups().ActivePopup());
    ASSERT_NE(conflict, nullptr);
    EXPECT_EQ(conflict->Response.syncVersion, 6);
    EXPECT_EQ(User().GetSyncVersion(), 1) << "nothing changes until the player chooses";
}

TEST_F(FunctionsControllerTest, TournamentPointRetriesWithDoublingWaitsAndTheWaveOfTheMoment) {
    backend.AnswerWith("updateTournament", {Answer{200, {{"success", false}}}, Answer{500, {}, "INTERNAL"}});
    User().SetTournamentWave(3);
    // The 99 is never sent: each attempt reads the wave when it goes out, so the first one carries
    // 3.
    Functions().SendTournamentPoint(99);

    std::vector<double> sentAt;
    std::vector<int> waves;
    std::size_t seen = 0;
    while (engine::Time::RealTime() < 200.0) {
        engine->Step();
        // Settling in every frame brings the answer in at once, so reply time does not add to the
        // waits being measured.
        Settle();
        const auto calls = backend.Calls("updateTournament");
        // Most frames send nothing. Only a grown call count marks a new attempt and records its
        // time and wave.
        if (calls.size() == seen) continue;
        seen = calls.size();
        sentAt.push_back(engine::Time::RealTime());
        waves.push_back(calls.back().data["point"].get<int>());
        // The player clears more waves while the report waits.
        User().SetTournamentWave(User().GetTournamentWave() + 2);
    }
    // The waits are 1, 2, 4, 8, 16, 32 and 64 s, and these are their running sums. Another
    // doubling to 128 s would end at 255 s, after the loop has stopped.
    const std::vector<double> expected = {1, 3, 7, 15, 31, 63, 127};
    ASSERT_EQ(sentAt.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Attempts start on frame boundaries, so two frames at 60 per second are allowed either
        // way.
        EXPECT_NEAR(sentAt[i], expected[i], 2.0 / 60.0) << "attempt " << i + 1;
        EXPECT_EQ(waves[i], 3 + 2 * static_cast<int>(i)) << "attempt " << i + 1;
    }
}

TEST_F(FunctionsControllerTest, ARetryAfterANewRunStartedStillSendsTheBestWave) {
    backend.AnswerWith("updateTournament", {Answer{500, {}, "INTERNAL"}, Answer{200, {{"success", true}}}});
    User().SetTournamentWave(34);
    // The best wave is what protects the report: the retry sends 34 although the current wave has
    // dropped to 1.
    User().SetHighestTournamentWave(34);
    Functions().SendTournamentPoint(34);
    Advance(1.5);
    ASSERT_EQ(backend.Calls("updateTournament").size(), 1u);
    // The next run starts from wave 1 while the retry waits.
    User().SetTournamentWave(1);
    // The first attempt failed at about 1 s and the second is due at about 3 s, so this reaches
    // 4.5 s and covers it.
    Advance(3.0);
    const auto calls = backend.Calls("updateTournament");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].data["point"], 34);
    EXPECT_EQ(calls[1].data["hash"],
              game::GameUtilities::GetHash(34, calls[1].data["salt"].get<std::string>(), User().GetUserId()));
}

TEST_F(FunctionsControllerTest, TournamentPointStopsRetryingOnceAccepted) {
    // An answer with status 200 but success false counts as a failed attempt and is retried.
    backend.AnswerWith("updateTournament",
                       {Answer{200, {{"success", false}}}, Answer{200, {{"success", true}}}});
    Functions().SendTournamentPoint(1);
    // A third attempt would be due at about 7 s, so 150 s leaves ample room for an unwanted one to
    // show.
    Advance(150.0);
    EXPECT_EQ(backend.Calls("updateTournament").size(), 2u);
}

// The progress report uses the same callable as the retry routine. It must neither cancel that
// routine nor take over its answer, or the failed end-of-run report would be lost.
TEST_F(FunctionsControllerTest, AProgressReportDuringARetryLeavesTheRetriesGoing) {
    backend.AnswerWith("updateTournament", {Answer{500, {}, "INTERNAL"}, Answer{500, {}, "INTERNAL"},
                                            Answer{200, {{"success", true}}}});
    User().SetTournamentWave(20);
    backend.Hold("updateTournament");
    Functions().SendTournamentPoint(20);
    // Frames without settling, since the held answer would never let a frame settle.
    while (engine::Time::RealTime() < 1.1) engine->Step();
    ASSERT_TRUE(backend.WaitForRequests(1));
    // The level flow reports the next wave while the end-of-run report is still out.
    Functions().UpdateTournamentRequest(21, [](bool, const auto&) {});
    ASSERT_TRUE(backend.WaitForRequests(2));
    backend.Release();
    Settle();
    Advance(3.0);
    // The first attempt, the progress report and one retry make three. The scripted success goes
    // to the retry and ends the routine.
    EXPECT_EQ(backend.Calls("updateTournament").size(), 3u) << "the failed attempt is tried again";
}

TEST_F(FunctionsControllerTest, ControllerGoneWithARequestInFlightCallsNobody) {
    backend.Hold("userSetNickname");
    int callbacks = 0;
    Functions().SetNicknameRequest("Ann", [&](bool, const auto&) { ++callbacks; });
    // Still in its first one-second wait when the controller is destroyed, so no update call has
    // gone out by then.
    Functions().SendTournamentPoint(1);
    // The nickname request must have reached the backend before the controller goes, otherwise
    // nothing would be in flight.
    ASSERT_TRUE(backend.WaitForRequests(1));
    engine->Destroy(&Functions().Object());
    // The registry must not keep pointing at the destroyed controller. The step after it gives the
    // destruction a frame to take effect before the held answer is released.
    registry->FunctionsController = nullptr;
    engine->Step();
    backend.Release();
    Settle();
    // Well past the one second after which the tournament point would have been sent.
    Advance(3.0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(backend.Calls("updateTournament").empty()) << "its retry routine died with it";
}

}  // namespace
