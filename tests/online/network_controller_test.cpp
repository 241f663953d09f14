/*
 * The tests send requests through the network controller to a loopback backend, then compare what
 * the backend received with what the callbacks were told. A test starts a request, lets Settle run
 * frames until nothing is in flight, and reads the answers its callback stored in test locals.
 * Those locals are captured by reference, so a request has to be answered or dropped before they
 * go out of scope. Failures are staged by failing or holding a backend path, or by pointing
 * BaseUrl at a closed address. The time call runs as a routine on a component, while reports and
 * conversions belong to the controller itself, which decides whose destruction silences them.
 */
#include "online/network_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crash_log.h"
#include "online/online_fixture.h"
#include "platform/crypto.h"

namespace {

using online_test::LogLines;
using online_test::OnlineTest;

// The component that asks for the time and owns the wait for it.
class TimeCaller : public engine::Component {};

class NetworkControllerTest : public OnlineTest {
protected:
    // The time-service answer as the callback saw it; every call of the callback is kept.
    std::vector<int> FetchTime() {
        // The callback writes into this local, so Settle has to finish before the function
        // returns.
        std::vector<int> answers;
        auto* caller = engine->CreateObject("TimeCaller")->AddComponent<TimeCaller>();
        caller->StartRoutine(Network().GetUnixTime([&answers](int seconds) { answers.push_back(seconds); }));
        Settle();
        return answers;
    }
};

TEST_F(NetworkControllerTest, TimeHonoursTheOffsetAndTruncatesFractions) {
    struct Case {
        const char* datetime;
        int expected;
    };
    // 2026-12-30T10:00:00Z is 1798624800.
    const Case cases[] = {
        {"2026-12-30T10:00:00Z", 1'798'624'800},
        {"2026-12-30T12:00:00+02:00", 1'798'624'800},
        {"2026-12-30T12:00:00.123456+02:00", 1'798'624'800},
        {"2026-12-30T10:00:00.999999+00:00", 1'798'624'800},
        {"2026-12-30T04:30:59.5-05:30", 1'798'624'859},
        {"1970-01-01T00:00:00Z", 0},
    };
    for (const Case& c : cases) {
        backend.SetDatetime(c.datetime);
        // Comparing the whole vector checks the value and also that the callback ran exactly once.
        EXPECT_EQ(FetchTime(), std::vector<int>{c.expected}) << c.datetime;
    }
}

TEST_F(NetworkControllerTest, TimeFailuresCallBackOnceWithMinusOne) {
    {
        // This sink ends with its block, so the line logged for the 503 cannot satisfy the same
        // check on the closed address further down.
        LogLines log;
        backend.FailPath("/api/timezone/Etc/UTC", 503, "down");
        EXPECT_EQ(FetchTime(), std::vector<int>{-1});
        EXPECT_TRUE(log.Contains("Error fetching time: "));
    }
    // The rejected texts include a time without an offset, month 13, a one-digit offset hour and
    // trailing characters. The last one is well formed but lies at 4102444800 seconds, beyond the
    // 2147483647 a 32-bit int can hold.
    for (const char* text :
         {"", "yesterday", "2026-12-30T12:00:00", "2026-13-01T00:00:00Z", "2026-12-30T12:00:00+2:00",
          "2026-12-30T12:00:00Zjunk", "2100-01-01T00:00:00Z"}) {
        EXPECT_FALSE(game::NetworkController::ParseUnixSeconds(text)) << text;
    }
    // Status 200 is not enough: a body that cannot be read as JSON ends in the same -1.
    backend.FailPath("/api/timezone/Etc/UTC", 200, "not json");
    EXPECT_EQ(FetchTime(), std::vector<int>{-1});

    LogLines log;
    // Here no HTTP status exists at all, because the connection itself fails. BaseUrl stays
    // changed afterwards, so this case comes last.
    Network().BaseUrl = online_test::ClosedBaseUrl();
    EXPECT_EQ(FetchTime(), std::vector<int>{-1});
    EXPECT_TRUE(log.Contains("Error fetching time: "));
}

TEST_F(NetworkControllerTest, TimeCallerGoneBeforeTheReplyHearsNothing) {
    backend.Hold("/api/timezone/Etc/UTC");
    int calls = 0;
    auto* caller = engine->CreateObject("TimeCaller")->AddComponent<TimeCaller>();
    caller->StartRoutine(Network().GetUnixTime([&calls](int) { ++calls; }));
    // The request must have reached the backend before the caller is destroyed, or the test would
    // cover a call that was never sent.
    ASSERT_TRUE(backend.WaitForRequests(1));
    engine->Destroy(&caller->Object());
    engine->Step();
    backend.Release();
    Settle();
    // A failure report of -1 would count here too, so the callback must not run even to announce
    // the loss.
    EXPECT_EQ(calls, 0);
}

TEST_F(NetworkControllerTest, EpisodeReportSendsTheRecordItDescribes) {
    struct Case {
        bool starter, epic, purchased;
    };
    Config().RemoteConfigVersion = "17";
    // isPurchased is true when at least one of the two packs was bought, and these four cases are
    // the full truth table.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, true}}) {
        User().SetStarterPackBought(c.starter);
        User().SetEpicPackBought(c.epic);
        std::vector<game::UpdateEpisodeResponseDTO> answers;
        Network().UpdateEpisodeRequest(3, true, false, [&](const auto& dto) { answers.push_back(dto); });
        Settle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(answers[0].success);
        EXPECT_EQ(answers[0].result, "recorded");
        // One report is sent and settled per round, so the last one stored belongs to this case.
        const nlohmann::ordered_json sent = nlohmann::ordered_json::parse(backend.EpisodeReports().back());
        const nlohmann::ordered_json expected = {{"episodeId", "3"},
                                                 {"isCompleted", true},
                                                 {"isPurchased", c.purchased},
                                                 {"isFirstAttempt", false},
                                                 {"remoteConfigVersion", "17"}};
        // Comparing the dumped text of ordered objects also fixes the order of the keys, and that
        // episode 3 travels as the string "3".
        EXPECT_EQ(sent.dump(), expected.dump()) << "starter " << c.starter << ", epic " << c.epic;
    }
    EXPECT_EQ(backend.EpisodeContentTypes().back(), "application/json; charset=UTF-8");
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "UpdateEpisodeRequest"), crumbs.end());
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "UpdateEpisodeResponse"), crumbs.end());
}

TEST_F(NetworkControllerTest, EpisodeReportFailuresPassADefaultRecordOnce) {
    LogLines log;
    backend.FailPath("/updateEpisode", 500, "backend broke");
    std::vector<game::UpdateEpisodeResponseDTO> answers;
    Network().UpdateEpisodeRequest(1, false, true, [&](const auto& dto) { answers.push_back(dto); });
    Settle();
    // A fatal check, since the lines below index the vector.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    EXPECT_FALSE(answers[0].result.has_value());
    EXPECT_TRUE(log.Contains("UpdateEpisode Failed in NetworkController"));
    EXPECT_TRUE(log.Contains("500"));
    EXPECT_TRUE(log.Contains("backend broke"));

    // The second failure has no HTTP reply behind it, yet must also deliver one record with
    // success false.
    Network().BaseUrl = online_test::ClosedBaseUrl();
    Network().UpdateEpisodeRequest(1, false, true, [&](const auto& dto) { answers.push_back(dto); });
    Settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].success);
}

// The second request takes over the callback while both are in flight, so both replies go to the
// later caller and the first hears nothing. The results are 12.5 * 1.25 = 15.625 and 1250, and
// their sum of 1265.625 does not depend on which came first.
TEST_F(NetworkControllerTest, TwoConversionsInARowBothAnswerTheSecondCaller) {
    int first = 0;
    std::vector<game::ConvertCurrencyResponseDTO> second;
    Network().ConvertCurrencyRequest("EUR", 12.5, [&](const auto&) { ++first; });
    Network().ConvertCurrencyRequest("JPY", 1000, [&](const auto& dto) { second.push_back(dto); });
    Settle();
    EXPECT_EQ(first, 0);
    ASSERT_EQ(second.size(), 2u);
    for (const auto& dto : second) EXPECT_TRUE(dto.success);
    // The two travel side by side, so they may reach the backend in either order.
    auto conversions = backend.Conversions();
    ASSERT_EQ(conversions.size(), 2u);
    std::sort(conversions.begin(), conversions.end(),
              [](const auto& a, const auto& b) { return a.from < b.from; });
    EXPECT_EQ(conversions[0].from, "EUR");
    EXPECT_EQ(conversions[0].to, "USD");
    EXPECT_EQ(conversions[0].amount, "12.5");
    EXPECT_EQ(conversions[1].from, "JPY");
    EXPECT_EQ(conversions[1].amount, "1000");
    // Both answers are there, in whichever order they came.
    EXPECT_FLOAT_EQ(second[0].result + second[1].result, 12.5f * 1.25f + 1250.0f);
}

TEST_F(NetworkControllerTest, ConversionTimesOutAfterTheConfiguredTimeout) {
    backend.Hold("/convert");
    Config().Timeout = 1;  // read when the request is made
    std::vector<game::ConvertCurrencyResponseDTO> answers;
    const auto start = std::chrono::steady_clock::now();
    Network().ConvertCurrencyRequest("EUR", 10.0, [&](const auto& dto) { answers.push_back(dto); });
    // Raised after the call to show that the request kept its 1 s. If the setting were read later,
    // the wait would run towards 10 s and break the 5 s bound below.
    Config().Timeout = 10;
    Settle();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The wait is measured on the real clock, since Settle does not move the virtual one; 900 ms
    // leaves some slack below the full second.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // The reply is still held at this point, so the failed answer comes from the timeout and not
    // from the backend.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].result, 0.0f);
    backend.Release();
}

TEST_F(NetworkControllerTest, ControllerGoneWithARequestInFlightCallsNobody) {
    backend.Hold("/convert");
    backend.Hold("/updateEpisode");
    int calls = 0;
    Network().ConvertCurrencyRequest("EUR", 1.0, [&](const auto&) { ++calls; });
    Network().UpdateEpisodeRequest(2, true, true, [&](const auto&) { ++calls; });
    // Both requests must be at the backend before their owner goes away.
    ASSERT_TRUE(backend.WaitForRequests(2));
    engine->Destroy(&Network().Object());
    // The registry would otherwise keep a pointer to the destroyed controller. Network()
    // dereferences it, so it cannot be used from here on.
    registry->NetworkController = nullptr;
    engine->Step();
    backend.Release();
    Settle();
    EXPECT_EQ(calls, 0);
}

TEST_F(NetworkControllerTest, RequestHashAndBase64) {
    User().SetUserId("123456789012345");
    platform::HttpRequest request;
    Network().AddHashToRequest(request, "payload", "4242");
    ASSERT_EQ(request.Headers.size(), 1u);
    EXPECT_EQ(request.Headers[0].first, "hash");
    // prefix + salt + user id + data, in that order.
    EXPECT_EQ(request.Headers[0].second, platform::GetSha256Hash("123456789012345payload", "4242"));
    // Swapping the user id and the data must change the hash, which shows that the order matters.
    EXPECT_NE(request.Headers[0].second, platform::GetSha256Hash("payload123456789012345", "4242"));

    EXPECT_EQ(game::NetworkController::Base64Encode(""), "");
    // The encoder works on UTF-8 bytes: é takes two, so these five characters are six bytes and
    // fill eight output characters without padding. The two bytes of "ab" need one "=".
    EXPECT_EQ(game::NetworkController::Base64Encode("héllo"), "aMOpbGxv");
    EXPECT_EQ(game::NetworkController::Base64Encode("ab"), "YWI=");
}

}  // namespace
