/*
 * Checks how RemoteConfig takes values from a source to its readers. Fetch asks the source, the
 * answer comes back through a callback and takes effect on an engine step, and the caller then
 * gets one FetchOutcome. Fetched values stay aside until Activate lays them over the defaults, key
 * by key. HeldSource keeps the callbacks, so the tests choose the order and lateness of answers,
 * and they move the engine on with Step and Advance to bring about delivery and time-outs. The
 * last test covers the file-based source by itself.
 */
#include "platform/remote_config.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using platform::ConfigValue;
using platform::FetchOutcome;
using platform::RemoteConfig;

// Keeps every fetch's callback so the test decides when, and whether, the answer comes.
class HeldSource : public platform::RemoteConfigSource {
public:
    // Refers to the caller's vector instead of owning one, so the stored callbacks can still be
    // called when the source is gone. The vector must outlive the source.
    explicit HeldSource(std::vector<std::function<void(std::optional<nlohmann::json>)>>& calls)
        : calls_(calls) {}
    void Fetch(std::function<void(std::optional<nlohmann::json>)> done) override {
        // Only stores the callback, so the index in calls is the order in which the source was
        // asked.
        calls_.push_back(std::move(done));
    }

private:
    std::vector<std::function<void(std::optional<nlohmann::json>)>>& calls_;
};

// The order of the members matters: they are destroyed in reverse, so service and the source it
// was given go before calls, which that source refers to, and engine goes last.
class RemoteConfigTest : public ::testing::Test {
protected:
    // Fetches and answers at once; the answer reaches the main thread on the next frame.
    std::vector<FetchOutcome> FetchAnswering(std::optional<nlohmann::json> answer) {
        // The callback refers to this local vector, so the outcome is expected within the single
        // Step below, before the function returns.
        std::vector<FetchOutcome> outcomes;
        service.Fetch([&](FetchOutcome o) { outcomes.push_back(o); });
        calls.back()(std::move(answer));
        engine.Step();
        return outcomes;
    }

    engine::Engine engine;
    std::vector<std::function<void(std::optional<nlohmann::json>)>> calls;
    RemoteConfig service;

    void SetUp() override {
        service.SetSource(std::make_unique<HeldSource>(calls));
        service.SetFetchTimeoutMs(1000);
    }
};

TEST_F(RemoteConfigTest, ActivatedValuesOverrideDefaultsKeyByKey) {
    service.SetDefaults({{"EGF_KEY", 1.4}, {"TIER_LOOP_KEY", false}, {"RC_VERSION_KEY", std::string("1")}});
    EXPECT_EQ(FetchAnswering(nlohmann::json{{"EGF_KEY", 2}, {"NEW_KEY", "x"}}),
              std::vector<FetchOutcome>{FetchOutcome::Success});
    EXPECT_EQ(service.FindNumber("EGF_KEY"), 1.4) << "fetched values wait for activation";

    ASSERT_TRUE(service.Activate());
    EXPECT_FALSE(service.Activate()) << "nothing new to activate";
    EXPECT_EQ(service.FindNumber("EGF_KEY"), 2.0) << "an integer is read as a number";
    EXPECT_EQ(service.FindBool("TIER_LOOP_KEY"), false);
    EXPECT_EQ(service.FindString("NEW_KEY"), "x");
    // The union of defaults and activated values in sorted order; EGF_KEY is in both and is listed
    // once.
    EXPECT_EQ(service.Keys(),
              (std::vector<std::string>{"EGF_KEY", "NEW_KEY", "RC_VERSION_KEY", "TIER_LOOP_KEY"}));
    // The strict readers do not convert.
    EXPECT_EQ(service.FindBool("EGF_KEY"), std::nullopt);
    EXPECT_EQ(service.FindNumber("RC_VERSION_KEY"), std::nullopt);
    EXPECT_EQ(service.FindString("TIER_LOOP_KEY"), std::nullopt);
    EXPECT_EQ(service.FindNumber("NO_SUCH_KEY"), std::nullopt);
    EXPECT_FALSE(service.HasKey("NO_SUCH_KEY"));
}

TEST_F(RemoteConfigTest, FetchedValuesOfTheWrongKindAreIgnoredWithALogLine) {
    service.SetDefaults({{"EGF_KEY", 1.4}, {"TIER_LOOP_KEY", false}, {"RC_VERSION_KEY", std::string("1")}});
    // Must exist before the fetch to catch the lines written while the answer is examined.
    engine::LogCapture log;
    const nlohmann::json answer = {
        {"EGF_KEY", "2"},                          // text for a number
        {"TIER_LOOP_KEY", 1},                      // a number for a switch
        {"RC_VERSION_KEY", true},                  // a switch for text
        {"LIST_KEY", nlohmann::json::array({1})},  // no scalar at all
        {"NULL_KEY", nullptr},
        {"FREE_KEY", 3},  // no default to disagree with
    };
    EXPECT_EQ(FetchAnswering(answer), std::vector<FetchOutcome>{FetchOutcome::Success});
    // One usable value is enough: the refused entries do not void the rest of the answer, so
    // FREE_KEY can still be activated.
    ASSERT_TRUE(service.Activate());
    for (const char* key : {"'EGF_KEY'", "'TIER_LOOP_KEY'", "'RC_VERSION_KEY'", "'LIST_KEY'", "'NULL_KEY'"}) {
        EXPECT_EQ(log.Count(key), 1) << key << "\n" << testing::PrintToString(log.Lines());
    }
    // Five of the six entries are refused with one warning each, so this total also shows that
    // FREE_KEY caused none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
    EXPECT_EQ(service.GetValue("EGF_KEY"), ConfigValue{1.4}) << "the default stays in force";
    EXPECT_EQ(service.GetValue("TIER_LOOP_KEY"), ConfigValue{false});
    EXPECT_EQ(service.GetValue("RC_VERSION_KEY"), ConfigValue{std::string("1")});
    // Without a default there is nothing to fall back on, so a refused key does not exist at all.
    EXPECT_FALSE(service.HasKey("LIST_KEY"));
    EXPECT_EQ(service.FindNumber("FREE_KEY"), 3.0);
}

TEST_F(RemoteConfigTest, FailedOrNonObjectAnswersReportFailureAndChangeNothing) {
    service.SetDefaults({{"EGF_KEY", 1.4}});
    // The empty optional means the source had no answer; the array and the number are valid JSON
    // but not objects, and all three must end the same way.
    for (const std::optional<nlohmann::json>& answer :
         {std::optional<nlohmann::json>{}, std::optional<nlohmann::json>{nlohmann::json::array({1, 2})},
          std::optional<nlohmann::json>{nlohmann::json(7)}}) {
        SCOPED_TRACE(answer ? answer->dump() : "no answer");
        EXPECT_EQ(FetchAnswering(answer), std::vector<FetchOutcome>{FetchOutcome::Failure});
        EXPECT_FALSE(service.Activate());
        EXPECT_EQ(service.FindNumber("EGF_KEY"), 1.4);
    }
}

TEST_F(RemoteConfigTest, TimeOutReportsOnceAndLateOrSupersededAnswersAreDropped) {
    std::vector<FetchOutcome> first;
    service.Fetch([&](FetchOutcome o) { first.push_back(o); });
    // 50 ms past the 1000 ms limit set in SetUp, with the source still silent.
    engine.Advance(1.05);
    EXPECT_EQ(first, std::vector<FetchOutcome>{FetchOutcome::TimedOut});
    calls[0](nlohmann::json{{"EGF_KEY", 2}});
    engine.Step();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_FALSE(service.Activate()) << "a late answer is not kept";

    // Two fetches in flight: only the newer one's answer counts.
    std::vector<FetchOutcome> older, newer;
    service.Fetch([&](FetchOutcome o) { older.push_back(o); });
    service.Fetch([&](FetchOutcome o) { newer.push_back(o); });
    // calls[0] belongs to the timed-out fetch above, so calls[1] is the older and calls[2] the
    // newer of this pair. Both answer before the same step, and only the value 4 may survive.
    calls[1](nlohmann::json{{"EGF_KEY", 3}});
    calls[2](nlohmann::json{{"EGF_KEY", 4}});
    engine.Step();
    EXPECT_EQ(newer, std::vector<FetchOutcome>{FetchOutcome::Success});
    ASSERT_TRUE(service.Activate());
    EXPECT_EQ(service.FindNumber("EGF_KEY"), 4.0);
    // The older fetch did get an answer from its source, but a superseded answer does not count as
    // one, so its caller hears TimedOut once the limit has passed.
    engine.Advance(1.05);
    EXPECT_EQ(older, std::vector<FetchOutcome>{FetchOutcome::TimedOut}) << "still answered exactly once";
}

TEST_F(RemoteConfigTest, AnswerArrivingAfterTheServiceIsGoneIsDropped) {
    std::vector<FetchOutcome> outcomes;
    {
        // The service dies at the end of this block with its fetch open, while the callback lives
        // on in the fixture's calls. Calling it afterwards must do no harm, and the caller must
        // still hear TimedOut once 0.6 seconds have passed the 500 ms limit.
        RemoteConfig shortLived;
        shortLived.SetSource(std::make_unique<HeldSource>(calls));
        shortLived.SetFetchTimeoutMs(500);
        shortLived.Fetch([&](FetchOutcome o) { outcomes.push_back(o); });
    }
    calls.back()(nlohmann::json{{"EGF_KEY", 2}});
    engine.Advance(0.6);
    EXPECT_EQ(outcomes, std::vector<FetchOutcome>{FetchOutcome::TimedOut});
}

TEST(FileConfigSource, ReadsAJsonObjectAndRefusesAnythingElse) {
    const auto dir = std::filesystem::temp_directory_path() / ("remote_config_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "good.json") << R"({"EGF_KEY": 2, "TIER_LOOP_KEY": true})";
    std::ofstream(dir / "list.json") << "[1, 2]";
    std::ofstream(dir / "broken.json") << R"({"EGF_KEY": )";
    struct Case {
        const char* file;
        bool answers;
    };
    for (const Case& c : {Case{"good.json", true}, Case{"list.json", false}, Case{"broken.json", false},
                          Case{"missing.json", false}}) {
        SCOPED_TRACE(c.file);
        engine::LogCapture log;
        // The outer optional tells whether the callback ran at all, the inner one whether it
        // brought a value. A refused file must still call back, with an empty inner optional.
        std::optional<std::optional<nlohmann::json>> got;
        // The source is a temporary that is gone after this statement, so the answer has to come
        // during Fetch itself.
        platform::FileConfigSource(dir / c.file).Fetch([&](std::optional<nlohmann::json> answer) {
            got = answer;
        });
        ASSERT_TRUE(got.has_value()) << "answers exactly when asked";
        EXPECT_EQ(got->has_value(), c.answers);
        // A refusal leaves exactly one log line that names the file; a good file leaves none.
        EXPECT_EQ(log.Count(c.file), c.answers ? 0 : 1);
        if (c.answers) {
            EXPECT_EQ((**got)["EGF_KEY"], 2);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
