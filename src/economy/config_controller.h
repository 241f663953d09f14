#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "economy/catalogue_records.h"
#include "engine/component.h"
#include "engine/event.h"
#include "platform/remote_config.h"

namespace game {

// Every tunable the remote configuration may override, with its built-in default. The defaults file
// (data/config_defaults.json) tunes the defaults before they are handed to the remote-configuration
// service; once the service reports ready, the values it holds in force replace the fields. Readers use
// the fields, so they always see the value in force.
class ConfigController : public engine::Component {
public:
    // The build version, stored as the player's first-open version.
    static constexpr int VERSION = 30;
    static constexpr const char* DEFAULTS_FILE = "config_defaults.json";
    // The same room as an operator's remote configuration file, which holds the same keys.
    static constexpr std::size_t MAX_DEFAULTS_FILE_BYTES = 4u * 1024u * 1024u;

    static constexpr const char* EGF_KEY = "EGF_KEY";
    static constexpr const char* LGF_KEY = "LGF_KEY";
    static constexpr const char* P_VAL_GRWTH_FCTR_KEY = "P_VAL_GRWTH_FCTR_KEY";
    static constexpr const char* H_VAL_GRWTH_FCTR_KEY = "H_VAL_GRWTH_FCTR_KEY";
    static constexpr const char* AS_VAL_GRWTH_FCTR_KEY = "AS_VAL_GRWTH_FCTR_KEY";
    static constexpr const char* P_CST_GRWTH_FCTR_KEY = "P_CST_GRWTH_FCTR_KEY";
    static constexpr const char* H_CST_GRWTH_FCTR_KEY = "H_CST_GRWTH_FCTR_KEY";
    static constexpr const char* AS_CST_GRWTH_FCTR_KEY = "AS_CST_GRWTH_FCTR_KEY";
    static constexpr const char* U_CST_GRWTH_FCTR_KEY = "U_CST_GRWTH_FCTR_KEY";
    static constexpr const char* U_ORDR_CST_MUL_KEY = "U_ORDR_CST_MUL_KEY";
    static constexpr const char* U_ORDR_VAL_MUL_KEY = "U_ORDR_VAL_MUL_KEY";
    static constexpr const char* BASE_U_CST_KEY = "BASE_U_CST_KEY";
    static constexpr const char* BASE_PWR_COST_KEY = "BASE_PWR_COST_KEY";
    static constexpr const char* BASE_HP_COST_KEY = "BASE_HP_COST_KEY";
    static constexpr const char* BASE_AS_COST_KEY = "BASE_AS_COST_KEY";
    static constexpr const char* WS2_CST_GRWTH_FCTR_KEY = "WS2_CST_GRWTH_FCTR_KEY";
    static constexpr const char* WS2_CST_EXP_KEY = "WS2_CST_EXP_KEY";
    static constexpr const char* WS2_CST_BASE_KEY = "WS2_CST_BASE_KEY";
    static constexpr const char* EP_CR_GRWTH_FCTR_KEY = "EP_CR_GRWTH_FCTR_KEY";
    static constexpr const char* RW_OFFER_MUL_KEY = "RW_OFFER_MUL_KEY";
    static constexpr const char* RW_OFFER_INTRVL_KEY = "RW_OFFER_INTRVL_KEY";
    static constexpr const char* RW_OFFER_FRST_INTRVL_KEY = "RW_OFFER_FRST_INTRVL_KEY";
    static constexpr const char* RW_OFFER_SHW_DUR_KEY = "RW_OFFER_SHW_DUR_KEY";
    static constexpr const char* RW_GME_SPD_DUR_KEY = "RW_GME_SPD_DUR_KEY";
    static constexpr const char* WS_INIT_RWRD_KEY = "WS_INIT_RWRD_KEY";
    static constexpr const char* ONBOARDING_KEY = "ONBOARDING_KEY";
    static constexpr const char* DAILY_TASK_KEY = "DAILY_TASK_KEY";
    static constexpr const char* INTER_FILL_KEY = "INTER_FILL_KEY";
    static constexpr const char* RC_VERSION_KEY = "RC_VERSION_KEY";
    static constexpr const char* DIFF_JSON_KEY = "DIFF_JSON_KEY";
    static constexpr const char* RMV_ADS_KEY = "RMV_ADS_KEY";
    static constexpr const char* TIER_LOOP_KEY = "TIER_LOOP_KEY";
    // Opens the menu's events tab; the built-in value keeps it locked.
    static constexpr const char* EVENTS_KEY = "EVENTS_KEY";
    // Reserved on the server; nothing reads it.
    static constexpr const char* LVL_GRW_LIST_KEY = "LVL_GRW_LIST_KEY";

    // Where the tuned defaults are read from when the component wakes; empty: built-in values only.
    std::filesystem::path DefaultsFile;

    float EpisodeGrowthFactor = 1.4f;
    float LevelGrowthFactor = 1.1f;
    float PowerValueGrowthFactor = 1.22f;
    float HealthValueGrowthFactor = 1.18f;
    float AttackSpeedValueGrowthFactor = 1.05f;
    float PowerCostGrowthFactor = 1.48f;
    float HealthCostGrowthFactor = 1.48f;
    float AttackSpeedCostGrowthFactor = 1.62f;
    float UnitCostGrowthFactor = 1.4f;
    float UnitOrderCostMultiplier = 25.0f;
    float UnitOrderValueMultiplier = 10.0f;
    float BaseUnitCost = 3.0f;
    float BasePowerCost = 4.0f;
    float BaseHealthCost = 5.0f;
    float BaseAttackSpeedCost = 6.0f;
    float WsUpgradeCostGrowthFactor = 80.0f;
    float WsUpgradeCostExponential = 1.2f;
    float WsUpgradeCostBase = 50.0f;
    float EpisodeCrownGrowthFactor = 0.8f;
    float RewardedOfferMultiplier = 4.0f;
    float RewardedOfferInterval = 60.0f;
    float RewardedOfferFirstInterval = 60.0f;
    float RewardedOfferShowDuration = 15.0f;
    float RewardedGameSpeedDuration = 300.0f;
    float WorkshopInitialRewarded = 100.0f;
    // The switches start off; the defaults file turns on the ones the build ships with.
    bool IsOnboardingEnabled = false;
    bool IsDailyTaskEnabled = false;
    bool IsInterstitialFillEnabled = false;
    std::string RemoteConfigVersion = "1";
    std::string DifficultyJSONData;
    bool IsRemoveAdsEnabled = false;
    bool IsTierLoopEnabled = false;
    bool IsEventsEnabled = false;

    // Seconds: the HTTP client's request and connection time-outs.
    int Timeout = 10;
    int ConnectionTimeout = 10;

    // Entry n - 1 holds the growth factors of episode n; empty until a table arrives.
    game::DifficultyJSON DifficultyJSON;

    // Key to default, in the order the service expects them; built when the component wakes.
    platform::ConfigEntries RemoteConfigDefaultsDictionary;

    void Awake() override;
    void OnDestroy() override;

    // Gathers the fields' current values into RemoteConfigDefaultsDictionary.
    void SetRemoteConfigDefaults();
    // Copies the service's values in force into the fields; keys the service lacks keep their fields.
    // A value of the wrong kind or out of range is logged and skipped. Null: nothing happens.
    void UpdateRemoteConfigDefaults(const platform::RemoteConfig* service);
    // Applies the service's values whether or not the fetch brought new ones: the defaults or an earlier
    // run's activated values still hold.
    void OnRemoteConfigFetched(bool isFetched);
    void SetDefaultValues();

    // The growth factors of an episode (1-based) from the difficulty table; nullptr when the table has
    // no entry for it, so the caller falls back to EpisodeGrowthFactor and LevelGrowthFactor.
    const EpisodeDifficultyJSON* FindEpisodeDifficulty(int episode) const;

    // {"Episodes": [{"EGF": number, "LGF": number}, ...]} with positive factors; nullopt otherwise.
    static std::optional<game::DifficultyJSON> ParseDifficultyJSON(const std::string& text);
    // A factor of the difficulty table multiplies every enemy's health and power (the level factor once
    // per level): 0 leaves enemies without health, which the game divides by, and a thousand per episode
    // or level already ends every run, while 3e38 would overflow to infinity. The table takes (0, 1000].
    static constexpr float MAX_DIFFICULTY_FACTOR = 1000.0f;

private:
    void LoadDefaultsFile();
    void ApplyDifficultyText(const std::string& text);

    // The difficulty text last parsed, so that reading the same values again neither re-parses nor
    // repeats its log line.
    std::optional<std::string> parsedDifficultyText;
    engine::Subscription remoteConfigReady;
};

}  // namespace game
