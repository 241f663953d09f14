// The endpoints outside the callable protocol: the episode report, the time and currency services, the
// remote configuration and the health check.
#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>
#include <thread>

#include "backend_fixture.h"

namespace {

using PlainEndpointsTest = test::BackendTest;
// What the storage keeps or answers, on each storage.
using StoringEndpointsTest = test::StorageTest;

nlohmann::json Report(const std::string& episode) {
    return {{"episodeId", episode},
            {"isCompleted", true},
            {"isPurchased", false},
            {"isFirstAttempt", true},
            {"remoteConfigVersion", "7"}};
}

TEST_P(StoringEndpointsTest, AnEpisodeReportIsStoredAsSent) {
    const test::Reply reply = Post("/updateEpisode", Report("3").dump());
    ASSERT_EQ(reply.Status, 200) << reply.Text;
    EXPECT_EQ(reply.Body["success"], true);
    EXPECT_TRUE(reply.Body["result"].is_string());

    const std::vector<backend::EpisodeReport> reports = Storage().RecentEpisodeReports(10);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].EpisodeId, "3");
    EXPECT_TRUE(reports[0].IsCompleted);
    EXPECT_FALSE(reports[0].IsPurchased);
    EXPECT_TRUE(reports[0].IsFirstAttempt);
    EXPECT_EQ(reports[0].RemoteConfigVersion, "7");
    EXPECT_NEAR(static_cast<double>(reports[0].ReceivedAt), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST_P(StoringEndpointsTest, AMalformedEpisodeReportIsRefusedAndNotStored) {
    nlohmann::json numberId = Report("3");
    numberId["episodeId"] = 3;
    nlohmann::json missing = Report("3");
    missing.erase("isPurchased");
    nlohmann::json textFlag = Report("3");
    textFlag["isCompleted"] = "true";
    for (const std::string& body :
         {std::string("{"), std::string("[]"), numberId.dump(), missing.dump(), textFlag.dump(),
          Report("").dump(), Report(std::string(1000, '9')).dump()}) {
        const test::Reply reply = Post("/updateEpisode", body);
        EXPECT_EQ(reply.Status, 400) << body;
        EXPECT_EQ(reply.Body.value("success", true), false) << reply.Text;
    }
    EXPECT_TRUE(Storage().RecentEpisodeReports(10).empty());
}

TEST_P(StoringEndpointsTest, EpisodeReportsAreLimitedPerClientAddress) {
    backend::ServerOptions options = DefaultOptions();
    options.EpisodeLimit = {2.0, 0.001};
    Start(options);
    EXPECT_EQ(Post("/updateEpisode", Report("1").dump()).Status, 200);
    EXPECT_EQ(Post("/updateEpisode", Report("2").dump()).Status, 200);
    const test::Reply limited = Post("/updateEpisode", Report("3").dump());
    EXPECT_EQ(limited.Status, 429);
    EXPECT_EQ(limited.Body.value("success", true), false);
    EXPECT_EQ(Storage().RecentEpisodeReports(10).size(), 2u);
}

// Seconds since 1970 of an ISO-8601 date-time with fractional seconds and an offset, honouring the
// offset; nullopt for any other text.
std::optional<double> ParseIsoWithOffset(const std::string& text) {
    static const std::regex FORMAT(
        R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?([+-])(\d{2}):(\d{2}))");
    std::smatch m;
    if (!std::regex_match(text, m, FORMAT)) return std::nullopt;
    std::tm parts{};
    parts.tm_year = std::stoi(m[1]) - 1900;
    parts.tm_mon = std::stoi(m[2]) - 1;
    parts.tm_mday = std::stoi(m[3]);
    parts.tm_hour = std::stoi(m[4]);
    parts.tm_min = std::stoi(m[5]);
    parts.tm_sec = std::stoi(m[6]);
    const double fraction = m[7].matched ? std::stod("0" + m[7].str()) : 0.0;
    const int offset = (std::stoi(m[9]) * 3600 + std::stoi(m[10]) * 60) * (m[8] == "-" ? -1 : 1);
    return static_cast<double>(timegm(&parts)) + fraction - offset;
}

TEST_F(PlainEndpointsTest, TheTimeIsIso8601WithOffsetAndFractionalSeconds) {
    const double before =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const test::Reply reply = Get("/api/timezone/Etc/UTC");
    const double after =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_EQ(reply.Status, 200);
    const std::string datetime = reply.Body["datetime"].get<std::string>();
    EXPECT_NE(datetime.find('.'), std::string::npos) << datetime;
    const std::optional<double> seconds = ParseIsoWithOffset(datetime);
    ASSERT_TRUE(seconds) << datetime;
    EXPECT_GE(*seconds, before - 0.001);
    EXPECT_LE(*seconds, after + 0.001);
}

TEST_F(PlainEndpointsTest, ConversionUsesTheShippedRatesAndRefusesWhatItCannotConvert) {
    const test::Reply dollars = Get("/convert?from=USD&to=USD&amount=4.99");
    ASSERT_EQ(dollars.Status, 200);
    EXPECT_EQ(dollars.Body["success"], true);
    EXPECT_DOUBLE_EQ(dollars.Body["result"].get<double>(), 4.99);

    const test::Reply euros = Get("/convert?from=EUR&to=USD&amount=9.2");
    ASSERT_EQ(euros.Status, 200);
    EXPECT_EQ(euros.Body["success"], true);
    EXPECT_NEAR(euros.Body["result"].get<double>(), 10.0, 1e-9);  // the table's 0.92 euros per dollar

    for (const char* query : {"/convert?from=XXX&to=USD&amount=1", "/convert?from=EUR&to=XXX&amount=1",
                              "/convert?from=eur&to=USD&amount=1", "/convert?to=USD&amount=1"}) {
        const test::Reply unknown = Get(query);
        EXPECT_EQ(unknown.Status, 200) << query;
        EXPECT_EQ(unknown.Body["success"], false) << query;
        EXPECT_EQ(unknown.Body["result"], 0.0) << query;
    }
    for (const char* query :
         {"/convert?from=EUR&to=USD", "/convert?from=EUR&to=USD&amount=ten",
          "/convert?from=EUR&to=USD&amount=1e999", "/convert?from=EUR&to=USD&amount=nan"}) {
        const test::Reply bad = Get(query);
        EXPECT_EQ(bad.Status, 400) << query;
        EXPECT_EQ(bad.Body["success"], false) << query;
    }
}

TEST_F(PlainEndpointsTest, RemoteConfigurationFollowsTheOperatorsFileAndSurvivesABrokenEdit) {
    const std::filesystem::path file = dataDir_.Path() / "remote_config.json";
    int edits = 0;
    auto write = [&](const std::string& text) {
        std::ofstream(file, std::ios::trunc) << text;
        // A later modification time than the last read, however coarse the file system's clock.
        std::filesystem::last_write_time(
            file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++edits));
    };
    write(R"({"TIER_LOOP_KEY": true, "RC_VERSION_KEY": "4"})");
    backend::ServerOptions options = DefaultOptions();
    options.RemoteConfigFile = file;
    Start(options);

    EXPECT_EQ(Get("/remoteConfig").Body,
              nlohmann::json::parse(R"({"TIER_LOOP_KEY": true, "RC_VERSION_KEY": "4"})"));
    write(R"({"TIER_LOOP_KEY": false})");
    EXPECT_EQ(Get("/remoteConfig").Body, nlohmann::json::parse(R"({"TIER_LOOP_KEY": false})"));
    write(R"({"TIER_LOOP_KEY": tru)");
    EXPECT_EQ(Get("/remoteConfig").Body, nlohmann::json::parse(R"({"TIER_LOOP_KEY": false})"));
    std::filesystem::remove(file);
    EXPECT_EQ(Get("/remoteConfig").Status, 200);
}

TEST_F(PlainEndpointsTest, TheShippedRemoteConfigurationHoldsTheGamesSwitches) {
    const test::Reply reply = Get("/remoteConfig");
    ASSERT_EQ(reply.Status, 200);
    std::ifstream defaults(std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "config_defaults.json");
    const nlohmann::json keys = nlohmann::json::parse(defaults, nullptr, false);
    ASSERT_TRUE(keys.is_object());
    for (const auto& [key, value] : keys.items()) {
        ASSERT_TRUE(reply.Body.contains(key)) << key;
        EXPECT_EQ(reply.Body[key].type(), value.type()) << key;
    }
}

TEST_F(PlainEndpointsTest, WithoutAnyGoodConfigurationTheEndpointSaysSo) {
    backend::ServerOptions options = DefaultOptions();
    options.RemoteConfigFile = dataDir_.Path() / "missing.json";
    Start(options);
    const test::Reply reply = Get("/remoteConfig");
    EXPECT_EQ(reply.Status, 503);
    EXPECT_EQ(reply.Body.value("success", true), false);
}

TEST_P(StoringEndpointsTest, HealthAnswersWhileTheStorageDoesAndUnknownPathsAre404) {
    const test::Reply health = Get("/health");
    EXPECT_EQ(health.Status, 200);
    EXPECT_EQ(health.Body["status"], "ok");
    const test::Reply missing = Get("/no/such/thing");
    EXPECT_EQ(missing.Status, 404);
    EXPECT_TRUE(missing.Body.is_object()) << missing.Text;
}

BACKEND_ON_EVERY_STORAGE(StoringEndpointsTest);

}  // namespace
