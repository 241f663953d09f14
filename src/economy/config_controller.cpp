#include "economy/config_controller.h"

#include <array>
#include <cmath>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/outside_file.h"
#include "profile/user.h"
#include "shell/remote_config_events.h"

namespace game {

// A new player record starts on this build's version.
static_assert(User::FIRST_OPEN_VERSION == ConfigController::VERSION);
namespace {

using FloatField = float ConfigController::*;
using BoolField = bool ConfigController::*;
using TextField = std::string ConfigController::*;

// The values a number tunable may take; a value outside is refused and the previous one stays.
struct Range {
    float low;
    float high;
};

// A base raised to a level or an episode: below 1 a later level would be cheaper or weaker than an
// earlier one (and 0 zeroes every cost and statistic, which the game then divides by); above 10 each
// level multiplies by more than ten and a few dozen levels pass any amount of gold.
constexpr Range GROWTH{1.0f, 10.0f};
// Raised to a unit kind's place in the army (0 to 4), so up to 1000^4 = 1e12: still a price.
constexpr Range ORDER_MULTIPLIER{1.0f, 1000.0f};
// A first price: 0 would make every purchase free; a million is already out of reach of a whole run.
constexpr Range BASE_COST{0.01f, 1e6f};
// The workshop's price per level, added to its base and its exponential part: 0 is a plain curve.
constexpr Range LINEAR_COST{0.0f, 1e6f};
// Added per episode to the crown multiplier; 100 per episode is far past any tuning.
constexpr Range PER_EPISODE_GROWTH{0.0f, 100.0f};
// Multiplies a reward; below 1 the "bonus" would take away.
constexpr Range REWARD_MULTIPLIER{1.0f, 1000.0f};
// Seconds between or of adverts and boosts: 0 would fire every frame or end at once; a day is the most
// any timer of a session can mean.
constexpr Range DURATION{1.0f, 86400.0f};
// Crowns handed out once.
constexpr Range REWARD_AMOUNT{0.0f, 1e6f};
// Not a number tunable.
constexpr Range ANY{0.0f, 0.0f};

struct Tunable {
    const char* key;
    std::variant<FloatField, BoolField, TextField> field;
    Range range = ANY;
};

using C = ConfigController;

// Every keyed tunable, in the order of the defaults table the service receives.
const std::array<Tunable, 33> TUNABLES = {{
    {C::EGF_KEY, &C::EpisodeGrowthFactor, GROWTH},
    {C::LGF_KEY, &C::LevelGrowthFactor, GROWTH},
    {C::P_VAL_GRWTH_FCTR_KEY, &C::PowerValueGrowthFactor, GROWTH},
    {C::H_VAL_GRWTH_FCTR_KEY, &C::HealthValueGrowthFactor, GROWTH},
    {C::AS_VAL_GRWTH_FCTR_KEY, &C::AttackSpeedValueGrowthFactor, GROWTH},
    {C::P_CST_GRWTH_FCTR_KEY, &C::PowerCostGrowthFactor, GROWTH},
    {C::H_CST_GRWTH_FCTR_KEY, &C::HealthCostGrowthFactor, GROWTH},
    {C::AS_CST_GRWTH_FCTR_KEY, &C::AttackSpeedCostGrowthFactor, GROWTH},
    {C::U_CST_GRWTH_FCTR_KEY, &C::UnitCostGrowthFactor, GROWTH},
    {C::U_ORDR_CST_MUL_KEY, &C::UnitOrderCostMultiplier, ORDER_MULTIPLIER},
    {C::U_ORDR_VAL_MUL_KEY, &C::UnitOrderValueMultiplier, ORDER_MULTIPLIER},
    {C::BASE_U_CST_KEY, &C::BaseUnitCost, BASE_COST},
    {C::BASE_PWR_COST_KEY, &C::BasePowerCost, BASE_COST},
    {C::BASE_HP_COST_KEY, &C::BaseHealthCost, BASE_COST},
    {C::BASE_AS_COST_KEY, &C::BaseAttackSpeedCost, BASE_COST},
    {C::WS2_CST_GRWTH_FCTR_KEY, &C::WsUpgradeCostGrowthFactor, LINEAR_COST},
    {C::WS2_CST_EXP_KEY, &C::WsUpgradeCostExponential, GROWTH},
    {C::WS2_CST_BASE_KEY, &C::WsUpgradeCostBase, BASE_COST},
    {C::EP_CR_GRWTH_FCTR_KEY, &C::EpisodeCrownGrowthFactor, PER_EPISODE_GROWTH},
    {C::RW_OFFER_MUL_KEY, &C::RewardedOfferMultiplier, REWARD_MULTIPLIER},
    {C::RW_OFFER_INTRVL_KEY, &C::RewardedOfferInterval, DURATION},
    {C::RW_OFFER_FRST_INTRVL_KEY, &C::RewardedOfferFirstInterval, DURATION},
    {C::RW_OFFER_SHW_DUR_KEY, &C::RewardedOfferShowDuration, DURATION},
    {C::RW_GME_SPD_DUR_KEY, &C::RewardedGameSpeedDuration, DURATION},
    {C::WS_INIT_RWRD_KEY, &C::WorkshopInitialRewarded, REWARD_AMOUNT},
    {C::ONBOARDING_KEY, &C::IsOnboardingEnabled},
    {C::DAILY_TASK_KEY, &C::IsDailyTaskEnabled},
    {C::INTER_FILL_KEY, &C::IsInterstitialFillEnabled},
    {C::RC_VERSION_KEY, &C::RemoteConfigVersion},
    {C::DIFF_JSON_KEY, &C::DifficultyJSONData},
    {C::RMV_ADS_KEY, &C::IsRemoveAdsEnabled},
    {C::TIER_LOOP_KEY, &C::IsTierLoopEnabled},
    {C::EVENTS_KEY, &C::IsEventsEnabled},
}};

bool IsDifficultyKey(const Tunable& tunable) {
    return std::string_view(tunable.key) == C::DIFF_JSON_KEY;
}

const char* ExpectedKind(const Tunable& tunable) {
    if (std::holds_alternative<FloatField>(tunable.field)) return "a number";
    if (std::holds_alternative<BoolField>(tunable.field)) return "a switch";
    return "text";
}

// Every number here is a factor, a cost, a duration or an amount: none may be negative, and a value
// beyond single precision would turn into infinity.
std::optional<float> ToSetting(double value) {
    const auto narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed) || narrowed < 0.0f) return std::nullopt;
    return narrowed;
}

// What is wrong with the value for this tunable, or nullopt when it can be stored.
std::optional<std::string> Problem(const Tunable& tunable, const platform::ConfigValue& value) {
    const bool kindMatches = (std::holds_alternative<FloatField>(tunable.field) && value.index() == 1) ||
                             (std::holds_alternative<BoolField>(tunable.field) && value.index() == 0) ||
                             (std::holds_alternative<TextField>(tunable.field) && value.index() == 2);
    if (!kindMatches) return fmt::format("is {}, not {}", platform::KindName(value), ExpectedKind(tunable));
    if (const double* number = std::get_if<double>(&value); number && !ToSetting(*number)) {
        return fmt::format("is {}, not a finite number of at least 0", *number);
    }
    if (const double* number = std::get_if<double>(&value)) {
        const Range range = tunable.range;
        const float narrowed = *ToSetting(*number);
        if (narrowed < range.low || narrowed > range.high)
            return fmt::format("is {}, outside [{}, {}]", *number, range.low, range.high);
    }
    return std::nullopt;
}

// The value must have passed Problem.
void Store(ConfigController& config, const Tunable& tunable, const platform::ConfigValue& value) {
    if (auto* f = std::get_if<FloatField>(&tunable.field)) {
        config.*(*f) = *ToSetting(std::get<double>(value));
    } else if (auto* b = std::get_if<BoolField>(&tunable.field)) {
        config.*(*b) = std::get<bool>(value);
    } else {
        config.*std::get<TextField>(tunable.field) = std::get<std::string>(value);
    }
}

std::optional<float> PositiveFactor(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_number()) return std::nullopt;
    auto factor = ToSetting(it->get<double>());
    if (!factor || *factor <= 0.0f || *factor > ConfigController::MAX_DIFFICULTY_FACTOR) return std::nullopt;
    return factor;
}

}  // namespace

void ConfigController::Awake() {
    remoteConfigReady = RemoteConfigEvents::RemoteConfigReady.Subscribe(
        [this](bool isFetched) { OnRemoteConfigFetched(isFetched); });
    SetDefaultValues();
    // Tuned values must be in the fields before the defaults table is taken from them.
    LoadDefaultsFile();
    SetRemoteConfigDefaults();
}

void ConfigController::OnDestroy() {
    remoteConfigReady.Unsubscribe();
}

void ConfigController::SetDefaultValues() {
    Timeout = 10;
    ConnectionTimeout = 10;
}

void ConfigController::SetRemoteConfigDefaults() {
    RemoteConfigDefaultsDictionary.clear();
    for (const Tunable& tunable : TUNABLES) {
        platform::ConfigValue value;
        if (auto* f = std::get_if<FloatField>(&tunable.field)) {
            value = static_cast<double>(this->*(*f));
        } else if (auto* b = std::get_if<BoolField>(&tunable.field)) {
            value = this->*(*b);
        } else {
            value = this->*std::get<TextField>(tunable.field);
        }
        RemoteConfigDefaultsDictionary.emplace_back(tunable.key, std::move(value));
    }
}

void ConfigController::UpdateRemoteConfigDefaults(const platform::RemoteConfig* service) {
    if (!service || service->Keys().empty()) return;
    for (const Tunable& tunable : TUNABLES) {
        const std::optional<platform::ConfigValue> value = service->GetValue(tunable.key);
        if (!value) continue;
        if (auto problem = Problem(tunable, *value)) {
            engine::Log::Warning(fmt::format("Remote configuration value '{}' {}; the previous value stays",
                                             tunable.key, *problem));
            continue;
        }
        Store(*this, tunable, *value);
        if (IsDifficultyKey(tunable)) ApplyDifficultyText(DifficultyJSONData);
    }
}

void ConfigController::OnRemoteConfigFetched(bool /*isFetched*/) {
    UpdateRemoteConfigDefaults(&platform::RemoteConfig::Instance());
}

const EpisodeDifficultyJSON* ConfigController::FindEpisodeDifficulty(int episode) const {
    if (episode < 1 || static_cast<std::size_t>(episode) > DifficultyJSON.Episodes.size()) return nullptr;
    return &DifficultyJSON.Episodes[static_cast<std::size_t>(episode) - 1];
}

std::optional<game::DifficultyJSON> ConfigController::ParseDifficultyJSON(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto episodes = json.find("Episodes");
    if (episodes == json.end() || !episodes->is_array()) return std::nullopt;
    game::DifficultyJSON table;
    for (const nlohmann::json& entry : *episodes) {
        if (!entry.is_object()) return std::nullopt;
        auto egf = PositiveFactor(entry, "EGF");
        auto lgf = PositiveFactor(entry, "LGF");
        if (!egf || !lgf) return std::nullopt;
        table.Episodes.push_back({*egf, *lgf});
    }
    return table;
}

void ConfigController::ApplyDifficultyText(const std::string& text) {
    // Empty means "no table sent": whatever table is in use stays.
    if (text.empty() || parsedDifficultyText == text) return;
    parsedDifficultyText = text;
    if (auto table = ParseDifficultyJSON(text)) {
        DifficultyJSON = std::move(*table);
    } else {
        engine::Log::Warning("Couldnt parse difficulty json");
    }
}

void ConfigController::LoadDefaultsFile() {
    if (DefaultsFile.empty()) return;
    const std::string file = DefaultsFile.string();
    const platform::OutsideFile read = platform::ReadOutsideFile(DefaultsFile, MAX_DEFAULTS_FILE_BYTES);
    if (!read) {
        engine::Log::Warning(fmt::format(
            "Config defaults file {} could not be read ({}); using built-in values", file, read.Reason));
        return;
    }
    const nlohmann::json json = nlohmann::json::parse(read.Text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning(
            fmt::format("Config defaults file {} is not a JSON object; using built-in values", file));
        return;
    }
    // Check every entry before taking any, so that a half-good file changes nothing.
    std::vector<std::pair<const Tunable*, platform::ConfigValue>> accepted;
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        auto reject = [&](const std::string& why) {
            engine::Log::Warning(
                fmt::format("Config defaults file {}: '{}' {}; using built-in values", file, key, why));
        };
        const Tunable* tunable = nullptr;
        for (const Tunable& t : TUNABLES) {
            if (key == t.key) tunable = &t;
        }
        if (!tunable) return reject("is not a configuration key");
        auto value = platform::ConfigValueFromJson(item.value());
        if (!value) return reject(fmt::format("must be {}", ExpectedKind(*tunable)));
        if (auto problem = Problem(*tunable, *value)) return reject(*problem);
        if (IsDifficultyKey(*tunable)) {
            const auto& text = std::get<std::string>(*value);
            if (!text.empty() && !ParseDifficultyJSON(text)) return reject("is not a valid difficulty table");
        }
        accepted.emplace_back(tunable, std::move(*value));
    }
    for (const auto& [tunable, value] : accepted) {
        Store(*this, *tunable, value);
        if (IsDifficultyKey(*tunable)) ApplyDifficultyText(DifficultyJSONData);
    }
}

}  // namespace game
