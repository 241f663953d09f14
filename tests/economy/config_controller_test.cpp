/*
 * Drives ConfigController through the places its values can come from: fields tuned while the
 * component is being added, a JSON defaults file, and the remote config service. The fixture tests
 * create a controller in a new engine, then either check it at once or push an answer through
 * fetch, activation and the ready event before comparing fields, defaults table and log lines. The
 * service and the event are process-wide, so the fixture resets them around each test. Order
 * matters on the remote path: defaults go in before the fetch, and values are activated before the
 * event is raised.
 */
#include "economy/config_controller.h"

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
#include "platform/remote_config.h"
#include "shell/remote_config_events.h"
#include "support/game_statics.h"

namespace game {
namespace {

using platform::ConfigValue;

ConfigValue Number(float value) {
    return static_cast<double>(value);
}

// Answers every fetch at once with the same values.
class ImmediateSource : public platform::RemoteConfigSource {
public:
    explicit ImmediateSource(nlohmann::json answer) : answer_(std::move(answer)) {}
    // The callback runs on the caller's stack before Fetch returns and receives a copy of answer_,
    // so one source can answer repeated fetches. The optional is engaged each time, so this source
    // does not act out a fetch without an answer.
    void Fetch(std::function<void(std::optional<nlohmann::json>)> done) override { done(answer_); }

private:
    nlohmann::json answer_;
};

class ConfigControllerTest : public ::testing::Test {
protected:
    // Statics are reset before the engine exists, so a controller created later subscribes to an
    // event that holds no subscribers left over from another test.
    void SetUp() override {
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
    }
    // The engine goes first, so its components are destroyed while the statics they registered
    // with are still in place; resetting first would pull those away from live objects. Removing a
    // path that is already gone is not an error, which matters because files can hold the same
    // path more than once.
    void TearDown() override {
        engine.reset();
        test::ResetGameStatics();
        for (const auto& f : files) std::filesystem::remove(f);
    }

    // The configure callback is the only chance to influence the defaults table: the table is
    // already built when this returns, so a field changed through the returned pointer comes too
    // late for it. The engine owns the component, and the pointer is good only until the engine is
    // reset or the object is destroyed. With no argument the function is empty and the built-in
    // values stand.
    ConfigController* Create(const std::function<void(ConfigController&)>& configure = {}) {
        return engine->CreateObject("ConfigController")
            ->AddComponentWith<ConfigController>([&](ConfigController& c) {
                if (configure) configure(c);
            });
    }

    // What the analytics start-up does: install the defaults, fetch, activate, then report ready.
    void FetchAndReport(const ConfigController& config, const nlohmann::json& answer) {
        auto& service = platform::RemoteConfig::Instance();
        // The source must be replaced before Fetch, since a test may call this helper several
        // times with different answers.
        service.SetSource(std::make_unique<ImmediateSource>(answer));
        service.SetDefaults(config.RemoteConfigDefaultsDictionary);
        std::optional<platform::FetchOutcome> outcome;
        // outcome stays empty until the callback runs, so the check after the engine step fails
        // both for a wrong outcome and for a callback that did not come.
        service.Fetch([&](platform::FetchOutcome o) { outcome = o; });
        engine->Step();
        // A failing ASSERT leaves only this helper, not the test that called it. The ready event
        // is then not raised, and the caller's own checks go on against the old field values.
        ASSERT_EQ(outcome, platform::FetchOutcome::Success);
        ASSERT_TRUE(service.Activate());
        RemoteConfigEvents::RemoteConfigReady.Raise(true);
    }

    // The process id keeps test processes running in parallel apart, and the test name keeps tests
    // in one process apart. A second call within the same test overwrites the first file, so a
    // controller must have read it before the next call.
    std::filesystem::path WriteFile(const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("config_defaults_" + std::to_string(getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        files.push_back(path);
        return path;
    }

    std::unique_ptr<engine::Engine> engine;
    // Paths to delete at teardown, with a repeat for every further WriteFile call in the same
    // test.
    std::vector<std::filesystem::path> files;
};

// Pins the order as well as the content, because other tests address the table by position: 0 is
// EGF_KEY, 25 ONBOARDING_KEY, 28 RC_VERSION_KEY and 31 TIER_LOOP_KEY. A key inserted in the middle
// shifts those that follow, and the indexes have to move with it.
TEST_F(ConfigControllerTest, DefaultsTableListsEveryKeyInOrderWithItsBuiltInValue) {
    // The kind of a value counts too: numbers are double, switches bool and texts std::string. The
    // later tests on wrong kinds depend on this, since a value is judged against the kind of its
    // field.
    const std::vector<std::pair<std::string, ConfigValue>> expected = {
        {"EGF_KEY", Number(1.4f)},
        {"LGF_KEY", Number(1.1f)},
        {"P_VAL_GRWTH_FCTR_KEY", Number(1.22f)},
        {"H_VAL_GRWTH_FCTR_KEY", Number(1.18f)},
        {"AS_VAL_GRWTH_FCTR_KEY", Number(1.05f)},
        {"P_CST_GRWTH_FCTR_KEY", Number(1.48f)},
        {"H_CST_GRWTH_FCTR_KEY", Number(1.48f)},
        {"AS_CST_GRWTH_FCTR_KEY", Number(1.62f)},
        {"U_CST_GRWTH_FCTR_KEY", Number(1.4f)},
        {"U_ORDR_CST_MUL_KEY", Number(25.0f)},
        {"U_ORDR_VAL_MUL_KEY", Number(10.0f)},
        {"BASE_U_CST_KEY", Number(3.0f)},
        {"BASE_PWR_COST_KEY", Number(4.0f)},
        {"BASE_HP_COST_KEY", Number(5.0f)},
        {"BASE_AS_COST_KEY", Number(6.0f)},
        {"WS2_CST_GRWTH_FCTR_KEY", Number(80.0f)},
        {"WS2_CST_EXP_KEY", Number(1.2f)},
        {"WS2_CST_BASE_KEY", Number(50.0f)},
        {"EP_CR_GRWTH_FCTR_KEY", Number(0.8f)},
        {"RW_OFFER_MUL_KEY", Number(4.0f)},
        {"RW_OFFER_INTRVL_KEY", Number(60.0f)},
        {"RW_OFFER_FRST_INTRVL_KEY", Number(60.0f)},
        {"RW_OFFER_SHW_DUR_KEY", Number(15.0f)},
        {"RW_GME_SPD_DUR_KEY", Number(300.0f)},
        {"WS_INIT_RWRD_KEY", Number(100.0f)},
        {"ONBOARDING_KEY", false},
        {"DAILY_TASK_KEY", false},
        {"INTER_FILL_KEY", false},
        {"RC_VERSION_KEY", std::string("1")},
        {"DIFF_JSON_KEY", std::string()},
        {"RMV_ADS_KEY", false},
        {"TIER_LOOP_KEY", false},
        {"EVENTS_KEY", false},
    };
    const ConfigController& config = *Create();
    const auto& table = config.RemoteConfigDefaultsDictionary;
    // Must stop the test on a mismatch, because the loop below indexes table up to
    // expected.size().
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(table[i].first, expected[i].first) << "at position " << i;
        EXPECT_EQ(table[i].second, expected[i].second);
    }
    EXPECT_EQ(config.Timeout, 10);
    EXPECT_EQ(config.ConnectionTimeout, 10);
    EXPECT_TRUE(config.DifficultyJSON.Episodes.empty());
}

TEST_F(ConfigControllerTest, ValuesTunedOnTheComponentBecomeTheDefaults) {
    const ConfigController& config = *Create([](ConfigController& c) {
        c.EpisodeGrowthFactor = 1.5f;
        c.IsTierLoopEnabled = true;
        c.RemoteConfigVersion = "9";
    });
    const auto& table = config.RemoteConfigDefaultsDictionary;
    // The other entries are left to the full-table test; these three cover one number, one text
    // and one switch.
    EXPECT_EQ(table[0], (std::pair<std::string, ConfigValue>{"EGF_KEY", Number(1.5f)}));
    EXPECT_EQ(table[28], (std::pair<std::string, ConfigValue>{"RC_VERSION_KEY", std::string("9")}));
    EXPECT_EQ(table[31], (std::pair<std::string, ConfigValue>{"TIER_LOOP_KEY", true}));
}

// Expected values are read from the shipped file and not written out here, so flipping a switch in
// the data does not break the test. Dropping one of the keys does: at() throws on a missing key,
// and get<bool>() throws when the value is not a boolean.
TEST_F(ConfigControllerTest, ShippedDefaultsFileTunesTheSwitchesWithoutComplaint) {
    const auto file = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / ConfigController::DEFAULTS_FILE;
    const nlohmann::json shipped = nlohmann::json::parse(std::ifstream(file));
    // The capture has to start before Create, because the defaults file is read while the
    // component is being added and its warnings would otherwise be missed.
    engine::LogCapture log;
    const ConfigController& config = *Create([&](ConfigController& c) { c.DefaultsFile = file; });
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << testing::PrintToString(log.Lines());
    EXPECT_EQ(config.IsOnboardingEnabled, shipped.at("ONBOARDING_KEY").get<bool>());
    EXPECT_EQ(config.IsDailyTaskEnabled, shipped.at("DAILY_TASK_KEY").get<bool>());
    EXPECT_EQ(config.IsInterstitialFillEnabled, shipped.at("INTER_FILL_KEY").get<bool>());
    EXPECT_EQ(config.IsRemoveAdsEnabled, shipped.at("RMV_ADS_KEY").get<bool>());
    EXPECT_EQ(config.IsTierLoopEnabled, shipped.at("TIER_LOOP_KEY").get<bool>());
    EXPECT_EQ(config.IsEventsEnabled, shipped.at("EVENTS_KEY").get<bool>());
    // The tuned switch is what the service is handed as its default.
    EXPECT_EQ(
        config.RemoteConfigDefaultsDictionary[25],
        (std::pair<std::string, ConfigValue>{"ONBOARDING_KEY", shipped.at("ONBOARDING_KEY").get<bool>()}));
}

TEST_F(ConfigControllerTest, TheBackendsShippedConfigurationIsValidAndOpensTheEvents) {
    // The events stay locked in the game's own defaults; the configuration our backend serves opens them.
    const auto file = std::filesystem::path(BRASSMOOR_SOURCE_DIR) / "data" / "backend" / "remote_config.json";
    engine::LogCapture log;
    const ConfigController& config = *Create([&](ConfigController& c) { c.DefaultsFile = file; });
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(config.IsEventsEnabled);
    // A second controller, given no DefaultsFile, still has the switch off. That proves the true
    // above came from the file and not from a changed built-in value.
    EXPECT_FALSE(Create()->IsEventsEnabled);
}

// The difficulty table is JSON text stored inside a JSON string, hence the escaped quotes: the
// file is parsed once for its keys, then the text under DIFF_JSON_KEY is parsed again into
// episodes. The integer 2 for LGF_KEY also has to arrive as 2.0f.
TEST_F(ConfigControllerTest, DefaultsFileCanTuneAnyKeyIncludingTheDifficultyTable) {
    const auto file = WriteFile(R"({"LGF_KEY": 2, "RC_VERSION_KEY": "beta",
        "DIFF_JSON_KEY": "{\"Episodes\": [{\"EGF\": 1.5, \"LGF\": 1.2}]}"})");
    const ConfigController& config = *Create([&](ConfigController& c) { c.DefaultsFile = file; });
    EXPECT_EQ(config.LevelGrowthFactor, 2.0f);
    EXPECT_EQ(config.RemoteConfigVersion, "beta");
    ASSERT_NE(config.FindEpisodeDifficulty(1), nullptr);
    EXPECT_EQ(config.FindEpisodeDifficulty(1)->EGF, 1.5f);
}

// A defaults file is taken whole or not at all. With ONBOARDING_KEY true followed by TIER_LOOP_KEY
// 1, both switches stay false and one warning names TIER_LOOP_KEY, so code that assigned entries
// while still checking later ones would fail here. The value 1e39 is valid JSON and a valid
// double, but lies above the float maximum of about 3.4e38.
TEST_F(ConfigControllerTest, BadDefaultsFileKeepsEveryBuiltInValueWithOneLineNamingFileAndKey) {
    struct Case {
        const char* name;
        const char* text;   // nullptr: no file at all
        const char* named;  // what the line must name besides the file
    };
    // Each file also holds a good entry, which must not be taken either.
    const Case cases[] = {
        {"missing", nullptr, "could not be read"},
        {"not JSON", R"({"ONBOARDING_KEY": tru)", "not a JSON object"},
        {"an array", R"([true])", "not a JSON object"},
        {"unknown key", R"({"ONBOARDING_KEY": true, "ONBORDING_KEY": true})", "'ONBORDING_KEY'"},
        {"number for a switch", R"({"ONBOARDING_KEY": true, "TIER_LOOP_KEY": 1})", "'TIER_LOOP_KEY'"},
        {"text for a number", R"({"ONBOARDING_KEY": true, "EGF_KEY": "1.4"})", "'EGF_KEY'"},
        {"negative number", R"({"ONBOARDING_KEY": true, "BASE_U_CST_KEY": -3})", "'BASE_U_CST_KEY'"},
        {"beyond single precision", R"({"ONBOARDING_KEY": true, "LGF_KEY": 1e39})", "'LGF_KEY'"},
        {"null", R"({"ONBOARDING_KEY": true, "RC_VERSION_KEY": null})", "'RC_VERSION_KEY'"},
        {"broken difficulty table", R"({"ONBOARDING_KEY": true, "DIFF_JSON_KEY": "{\"Episodes\": 3}"})",
         "'DIFF_JSON_KEY'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases with text reuse one path, rewritten on every round; this works because each
        // controller has read its file by the time Create returns. Controllers from earlier rounds
        // stay alive in the engine but do not read the file again.
        const auto file = c.text ? WriteFile(c.text)
                                 : std::filesystem::temp_directory_path() / "no_such_config_defaults.json";
        // A new capture per case starts the counts from zero, so exactly one warning can be
        // demanded each time.
        engine::LogCapture log;
        const ConfigController& config = *Create([&](ConfigController& x) { x.DefaultsFile = file; });
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1) << testing::PrintToString(log.Lines());
        EXPECT_EQ(log.Count(file.string()), 1);
        EXPECT_EQ(log.Count(c.named), 1) << log.Lines().front();
        EXPECT_FALSE(config.IsOnboardingEnabled);
        EXPECT_FALSE(config.IsTierLoopEnabled);
        EXPECT_EQ(config.EpisodeGrowthFactor, 1.4f);
        EXPECT_EQ(config.LevelGrowthFactor, 1.1f);
        EXPECT_EQ(config.BaseUnitCost, 3.0f);
        EXPECT_EQ(config.RemoteConfigVersion, "1");
        EXPECT_TRUE(config.DifficultyJSON.Episodes.empty());
    }
}

TEST_F(ConfigControllerTest, ReadyEventCopiesTheValuesInForceIntoTheFields) {
    ConfigController& config = *Create();
    FetchAndReport(config, {{"EGF_KEY", 2},
                            {"WS2_CST_BASE_KEY", 75.5},
                            {"TIER_LOOP_KEY", true},
                            {"RC_VERSION_KEY", "12"},
                            {"SOME_FUTURE_KEY", "ignored by this build"}});
    EXPECT_EQ(config.EpisodeGrowthFactor, 2.0f) << "an integer is read as a number";
    EXPECT_EQ(config.WsUpgradeCostBase, 75.5f);
    EXPECT_TRUE(config.IsTierLoopEnabled);
    EXPECT_EQ(config.RemoteConfigVersion, "12");
    // Keys the fetch did not bring keep their defaults.
    EXPECT_EQ(config.LevelGrowthFactor, 1.1f);
    EXPECT_FALSE(config.IsInterstitialFillEnabled);

    // A later ready event reads the service again, and a failed fetch still applies what is in force.
    platform::RemoteConfig::Instance().SetSource(
        std::make_unique<ImmediateSource>(nlohmann::json{{"TIER_LOOP_KEY", false}}));
    // The defaults are not installed again, so those from the first round still lie beneath the
    // fetched values. Activating replaces the earlier fetched set instead of merging into it:
    // EGF_KEY goes from 1.4 to 2 and back to 1.4, because the second answer carries only
    // TIER_LOOP_KEY.
    platform::RemoteConfig::Instance().Fetch([](platform::FetchOutcome) {});
    engine->Step();
    ASSERT_TRUE(platform::RemoteConfig::Instance().Activate());
    // The flag is false although this source did answer. The controller has to read the service
    // whatever the flag says, or TIER_LOOP_KEY would stay true.
    RemoteConfigEvents::RemoteConfigReady.Raise(false);
    EXPECT_FALSE(config.IsTierLoopEnabled);
    EXPECT_EQ(config.EpisodeGrowthFactor, 1.4f) << "no longer fetched: the default is in force again";
}

TEST_F(ConfigControllerTest, OnlyKeysTheServiceHoldsChangeTheirFields) {
    // Both fields are set away from their built-in values, false and 1.4, so that a silent fall
    // back to those would show up as a change.
    ConfigController& config = *Create([](ConfigController& c) {
        c.IsInterstitialFillEnabled = true;
        c.EpisodeGrowthFactor = 1.7f;
    });
    engine::LogCapture log;
    // A null service is accepted and changes nothing.
    config.UpdateRemoteConfigDefaults(nullptr);
    // A locally built service, separate from Instance(), with neither defaults nor a source, so a
    // lookup of any key finds nothing.
    platform::RemoteConfig empty;
    config.UpdateRemoteConfigDefaults(&empty);
    EXPECT_TRUE(config.IsInterstitialFillEnabled);
    EXPECT_EQ(config.EpisodeGrowthFactor, 1.7f);

    // A service that never got this build's defaults and holds one other switch.
    platform::RemoteConfig partial;
    partial.SetDefaults({{"TIER_LOOP_KEY", true}});
    config.UpdateRemoteConfigDefaults(&partial);
    EXPECT_TRUE(config.IsTierLoopEnabled);
    EXPECT_TRUE(config.IsInterstitialFillEnabled) << "absent from the service: unchanged, not read as false";
    EXPECT_EQ(config.EpisodeGrowthFactor, 1.7f);
    // An absent key is a normal state and must not produce a log line, unlike a value that is
    // present but unusable.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigControllerTest, ValuesOfTheWrongKindOrRangeAreIgnoredWithALogLine) {
    ConfigController& config = *Create();
    engine::LogCapture log;
    // Remote values are judged one by one, unlike a defaults file, where one bad entry discards
    // the rest. Nothing is converted across kinds: 1 does not become true and 3 does not become
    // "3". The number -3 is below what a cost may be, and 1e300 does not fit a float, while
    // BASE_HP_COST_KEY still goes from 5 to 8.
    FetchAndReport(config, {{"EGF_KEY", "fast"},
                            {"ONBOARDING_KEY", 1},
                            {"RC_VERSION_KEY", 3},
                            {"LGF_KEY", nlohmann::json::array({1.2})},
                            {"BASE_U_CST_KEY", -3},
                            {"WS2_CST_BASE_KEY", 1e300},
                            {"BASE_HP_COST_KEY", 8}});
    for (const char* key : {"'EGF_KEY'", "'ONBOARDING_KEY'", "'RC_VERSION_KEY'", "'LGF_KEY'",
                            "'BASE_U_CST_KEY'", "'WS2_CST_BASE_KEY'"}) {
        EXPECT_EQ(log.Count(key), 1) << key << "\n" << testing::PrintToString(log.Lines());
    }
    EXPECT_EQ(config.EpisodeGrowthFactor, 1.4f);
    EXPECT_FALSE(config.IsOnboardingEnabled);
    EXPECT_EQ(config.RemoteConfigVersion, "1");
    EXPECT_EQ(config.LevelGrowthFactor, 1.1f);
    EXPECT_EQ(config.BaseUnitCost, 3.0f);
    EXPECT_EQ(config.WsUpgradeCostBase, 50.0f);
    EXPECT_EQ(config.BaseHealthCost, 8.0f) << "good values in the same set still apply";

    // A service whose default for a key has another kind than this build's field.
    platform::RemoteConfig foreign;
    // Here the default itself has the wrong kind, so the controller must check what it reads and
    // cannot count on the service holding the kinds of its own table. Even "2", which looks like a
    // number, is refused for a number field.
    foreign.SetDefaults({{"EGF_KEY", std::string("2")}, {"DAILY_TASK_KEY", 0.0}});
    // The first half already logged a line naming 'EGF_KEY'; clearing leaves only the lines of the
    // next call to be counted.
    log.Clear();
    config.UpdateRemoteConfigDefaults(&foreign);
    EXPECT_EQ(log.Count("'EGF_KEY' is text, not a number"), 1);
    EXPECT_EQ(log.Count("'DAILY_TASK_KEY' is a number, not a switch"), 1);
    EXPECT_EQ(config.EpisodeGrowthFactor, 1.4f);
    EXPECT_FALSE(config.IsDailyTaskEnabled);
}

// Values that parse but make no sense where they divide, multiply or are raised to a level.
TEST_F(ConfigControllerTest, ANumberOutsideItsKeysRangeIsRefusedAndThePreviousValueStays) {
    struct Case {
        const char* key;
        double value;
        // When false, the field must keep its earlier value and one log line must name the key;
        // when true, the field changes and no line names it.
        bool taken;
        // A pointer to member lets each row pick the field to inspect through config.*c.field,
        // which limits the table to keys stored in float fields.
        float ConfigController::*field;
    };
    // Ranges belong to the key. Zero is accepted for WS2_CST_GRWTH_FCTR_KEY and
    // EP_CR_GRWTH_FCTR_KEY but refused in the other rows that try it, and the upper end of
    // P_CST_GRWTH_FCTR_KEY is inclusive: 10 passes, 10.5 does not. The value 3e38 still fits a
    // float, so a check for float overflow alone would let it through.
    const Case cases[] = {
        {"EGF_KEY", 0, false, &ConfigController::EpisodeGrowthFactor},
        {"EGF_KEY", 3e38, false, &ConfigController::EpisodeGrowthFactor},
        {"LGF_KEY", 0.5, false, &ConfigController::LevelGrowthFactor},
        {"LGF_KEY", 1, true, &ConfigController::LevelGrowthFactor},
        {"P_CST_GRWTH_FCTR_KEY", 10, true, &ConfigController::PowerCostGrowthFactor},
        {"P_CST_GRWTH_FCTR_KEY", 10.5, false, &ConfigController::PowerCostGrowthFactor},
        {"U_ORDR_VAL_MUL_KEY", 3e38, false, &ConfigController::UnitOrderValueMultiplier},
        {"U_ORDR_CST_MUL_KEY", 0, false, &ConfigController::UnitOrderCostMultiplier},
        {"BASE_U_CST_KEY", 0, false, &ConfigController::BaseUnitCost},
        {"BASE_PWR_COST_KEY", 3e38, false, &ConfigController::BasePowerCost},
        {"WS2_CST_GRWTH_FCTR_KEY", 0, true, &ConfigController::WsUpgradeCostGrowthFactor},
        {"WS2_CST_EXP_KEY", 0, false, &ConfigController::WsUpgradeCostExponential},
        {"RW_OFFER_MUL_KEY", 0, false, &ConfigController::RewardedOfferMultiplier},
        {"RW_OFFER_INTRVL_KEY", 0, false, &ConfigController::RewardedOfferInterval},
        {"RW_GME_SPD_DUR_KEY", 3e38, false, &ConfigController::RewardedGameSpeedDuration},
        {"RW_GME_SPD_DUR_KEY", 86400, true, &ConfigController::RewardedGameSpeedDuration},
        {"EP_CR_GRWTH_FCTR_KEY", 0, true, &ConfigController::EpisodeCrownGrowthFactor},
        {"WS_INIT_RWRD_KEY", 3e38, false, &ConfigController::WorkshopInitialRewarded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        // A fresh controller and service each time, as the fixture sets them up.
        engine.reset();
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        ConfigController& config = *Create();
        // Read from the live field, so refused rows need no copy of the default. The accepted rows
        // all use a value different from the default, for example 86400 against 300, so that
        // taking it is visible.
        const float before = config.*c.field;
        engine::LogCapture log;
        FetchAndReport(config, {{c.key, c.value}});
        EXPECT_EQ(config.*c.field, c.taken ? static_cast<float>(c.value) : before);
        EXPECT_EQ(log.Count(std::string("'") + c.key + "'"), c.taken ? 0 : 1)
            << testing::PrintToString(log.Lines());
    }
}

// All six factors differ, so a lookup that lands on the wrong episode or swaps the two members
// gives a wrong number.
const char* const THREE_EPISODES =
    R"({"Episodes": [{"EGF": 1.0, "LGF": 1.05}, {"EGF": 1.3, "LGF": 1.07}, {"EGF": 1.9, "LGF": 1.09}]})";

// Episode numbers start at 1 while the list starts at 0: episode 3 is Episodes[2], with 1.9 and
// 1.09. Numbers outside 1 to 3 give a null pointer, which callers must test before use.
TEST_F(ConfigControllerTest, ThreeEpisodeTableServesEpisodesOneToThreeOnly) {
    ConfigController& config = *Create();
    FetchAndReport(config, {{"DIFF_JSON_KEY", THREE_EPISODES}});
    EXPECT_EQ(config.DifficultyJSONData, THREE_EPISODES);
    const EpisodeDifficultyJSON* third = config.FindEpisodeDifficulty(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->EGF, 1.9f);
    EXPECT_EQ(third->LGF, 1.09f);
    EXPECT_EQ(config.FindEpisodeDifficulty(1)->LGF, 1.05f);
    EXPECT_EQ(config.FindEpisodeDifficulty(4), nullptr) << "episode 4 falls back to the growth factors";
    // Taking 1 from 0 or -2 gives a negative index, so the lower bound needs its own check beside
    // the one against the list size.
    EXPECT_EQ(config.FindEpisodeDifficulty(0), nullptr);
    EXPECT_EQ(config.FindEpisodeDifficulty(-2), nullptr);
}

TEST_F(ConfigControllerTest, EmptyOrMalformedDifficultyTextKeepsThePreviousTable) {
    ConfigController& config = *Create();
    FetchAndReport(config, {{"DIFF_JSON_KEY", THREE_EPISODES}});
    ASSERT_EQ(config.DifficultyJSON.Episodes.size(), 3u);

    engine::LogCapture log;
    FetchAndReport(config, {{"DIFF_JSON_KEY", ""}});
    EXPECT_EQ(config.DifficultyJSON.Episodes.size(), 3u);
    EXPECT_TRUE(log.Lines().empty());

    // Valid JSON, but the single episode lacks LGF, so the table as a whole is refused.
    const std::string broken = R"({"Episodes": [{"EGF": 1.2}]})";
    FetchAndReport(config, {{"DIFF_JSON_KEY", broken}});
    EXPECT_EQ(log.Count("Couldnt parse difficulty json"), 1);
    EXPECT_EQ(config.DifficultyJSONData, broken) << "the text is kept, the table is not replaced";
    ASSERT_EQ(config.DifficultyJSON.Episodes.size(), 3u);
    EXPECT_EQ(config.FindEpisodeDifficulty(3)->EGF, 1.9f);

    // The same values read again (the start-up reads them twice) say nothing new.
    config.UpdateRemoteConfigDefaults(&platform::RemoteConfig::Instance());
    // The count runs from the start of the capture, so a total of 1 means the second read added
    // nothing. The controller has to recognise text it has already handled, even though that text
    // did not yield a table.
    EXPECT_EQ(log.Count("Couldnt parse difficulty json"), 1);

    FetchAndReport(config, {{"DIFF_JSON_KEY", R"({"Episodes": []})"}});
    EXPECT_TRUE(config.DifficultyJSON.Episodes.empty()) << "an explicit empty list clears the table";
}

// The parser is static and needs no engine or service, hence no fixture. One bad element refuses
// the whole table, as in the last rejected text, where a good episode is followed by null. The
// values 1000.5 and 3e38 fit a float and are refused for size alone, while 1e39 does not fit at
// all.
TEST(DifficultyJSONText, OnlyWellFormedTablesWithPositiveFactorsParse) {
    const char* const rejected[] = {
        "not json",
        "[]",
        "{}",
        R"({"Episodes": {"EGF": 1, "LGF": 1}})",
        R"({"Episodes": [3]})",
        R"({"Episodes": [{"EGF": 1.2}]})",
        R"({"Episodes": [{"EGF": "1.2", "LGF": 1.1}]})",
        R"({"Episodes": [{"EGF": 0, "LGF": 1.1}]})",
        R"({"Episodes": [{"EGF": 1.2, "LGF": -1.1}]})",
        R"({"Episodes": [{"EGF": 1e39, "LGF": 1.1}]})",
        R"({"Episodes": [{"EGF": 1.2, "LGF": 3e38}]})",
        R"({"Episodes": [{"EGF": 1000.5, "LGF": 1.1}]})",
        R"({"Episodes": [{"EGF": 1.2, "LGF": 1.1}, null]})",
    };
    // Refusal shows as an empty optional, which sets it apart from a parsed table that has no
    // episodes.
    for (const char* text : rejected) {
        EXPECT_FALSE(ConfigController::ParseDifficultyJSON(text).has_value()) << text;
    }
    // Whole numbers and members other than the two factors are fine.
    auto table =
        ConfigController::ParseDifficultyJSON(R"({"Episodes": [{"EGF": 2, "LGF": 1.1, "Note": "x"}]})");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->Episodes.size(), 1u);
    EXPECT_EQ(table->Episodes[0].EGF, 2.0f);
    EXPECT_EQ(table->Episodes[0].LGF, 1.1f);
}

TEST_F(ConfigControllerTest, DestroyedControllerNoLongerListensToTheReadyEvent) {
    ConfigController* config = Create();
    // Exactly one, because the statics were reset in SetUp and a single controller exists.
    EXPECT_EQ(RemoteConfigEvents::RemoteConfigReady.SubscriberCount(), 1u);
    engine->Destroy(&config->Object());
    // The subscription is checked only after a step has followed Destroy. From here on config may
    // dangle and must not be used.
    engine->Step();
    EXPECT_EQ(RemoteConfigEvents::RemoteConfigReady.SubscriberCount(), 0u);
    // Raising with no subscribers must be harmless; a subscription left behind would call into a
    // destroyed controller.
    RemoteConfigEvents::RemoteConfigReady.Raise(true);
}

}  // namespace
}  // namespace game
