#include "profile/user_controller.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"

namespace game {
namespace {

using nlohmann::ordered_json;

ordered_json ToJson(const User& u) {
    ordered_json j;
    j["UserId"] = u.UserId;
    j["Nickname"] = u.Nickname;
    j["Gold"] = u.Gold;
    j["SessionCount"] = u.SessionCount;
    j["Level"] = u.Level;
    j["IsFirstSession"] = u.IsFirstSession;
    j["FirstOpenVersion"] = u.FirstOpenVersion;
    j["IsRateUsSubmitted"] = u.IsRateUsSubmitted;
    j["IsUserInGame"] = u.IsUserInGame;
    j["Gem"] = u.Gem;
    j["Crown"] = u.Crown.ToJson<ordered_json>();
    j["RunCount"] = u.RunCount;
    j["HighestEpisode"] = u.HighestEpisode;
    j["CurrentEpisode"] = u.CurrentEpisode;
    j["EventDungeonLevel"] = u.EventDungeonLevel;
    j["EventBossLevel"] = u.EventBossLevel;
    j["HighestEventBossTier"] = u.HighestEventBossTier;
    j["HighestEventDungeonTier"] = u.HighestEventDungeonTier;
    j["HighestEventDungeonLevels"] = u.HighestEventDungeonLevels;
    j["HighestEventBossLevels"] = u.HighestEventBossLevels;
    j["Potion"] = u.Potion.ToJson<ordered_json>();
    j["TournamentWave"] = u.TournamentWave;
    j["HighestTournamentWave"] = u.HighestTournamentWave;
    j["TournamentFinishTime"] = u.TournamentFinishTime;
    return j;
}

// Overwrites only the members present with the right type, so an older or partial record keeps the
// defaults for everything else.
void ReadInto(const nlohmann::json& j, User& u) {
    auto read = [&](const char* key, auto& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        using T = std::decay_t<decltype(out)>;
        try {
            out = it->template get<T>();
        } catch (const nlohmann::json::exception&) {
            engine::Log::Warning(
                fmt::format("Player record member '{}' has the wrong type; kept its default", key));
        }
    };
    auto readBig = [&](const char* key, BigNumber& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (auto value = BigNumber::FromJson(*it)) out = *value;
    };
    read("UserId", u.UserId);
    read("Nickname", u.Nickname);
    read("Gold", u.Gold);
    read("SessionCount", u.SessionCount);
    read("Level", u.Level);
    read("IsFirstSession", u.IsFirstSession);
    read("FirstOpenVersion", u.FirstOpenVersion);
    read("IsRateUsSubmitted", u.IsRateUsSubmitted);
    read("IsUserInGame", u.IsUserInGame);
    read("Gem", u.Gem);
    readBig("Crown", u.Crown);
    read("RunCount", u.RunCount);
    read("HighestEpisode", u.HighestEpisode);
    read("CurrentEpisode", u.CurrentEpisode);
    read("EventDungeonLevel", u.EventDungeonLevel);
    read("EventBossLevel", u.EventBossLevel);
    read("HighestEventBossTier", u.HighestEventBossTier);
    read("HighestEventDungeonTier", u.HighestEventDungeonTier);
    read("HighestEventDungeonLevels", u.HighestEventDungeonLevels);
    read("HighestEventBossLevels", u.HighestEventBossLevels);
    readBig("Potion", u.Potion);
    read("TournamentWave", u.TournamentWave);
    read("HighestTournamentWave", u.HighestTournamentWave);
    read("TournamentFinishTime", u.TournamentFinishTime);
}

}  // namespace

void UserController::ResetStatics() {
    GemChanged.Clear();
    CrownChanged.Clear();
    PotionChanged.Clear();
    GoldUpdated.Clear();
}

void UserController::InitUser() {
    user_ = User{};
    auto& prefs = engine::Engine::Current().Prefs();
    const std::string text = prefs.GetString(USER_KEY);
    if (!text.empty()) {
        const auto json = nlohmann::json::parse(text, nullptr, false);
        // An unreadable record starts a default one without a message to the player.
        if (json.is_object()) {
            ReadInto(json, user_);
        } else {
            engine::Log::Warning("Stored player record could not be read; starting a new one");
        }
    }
    user_.IsFirstSession = user_.SessionCount == 0;
}

void UserController::SaveCurrentUser(bool forceSave) {
    auto& prefs = engine::Engine::Current().Prefs();
    prefs.SetString(USER_KEY, ToJson(user_).dump());
    if (forceSave) prefs.Save();
}

void UserController::IncreaseSessionCount() {
    ++user_.SessionCount;
    Store(true);
}
void UserController::SetRunCount(int count) {
    user_.RunCount = count;
    Store(true);
}
void UserController::SetLevel(int level) {
    user_.Level = level;
    Store(true);
}
void UserController::SetCurrentEpisode(int episode) {
    user_.CurrentEpisode = episode;
    Store(true);
}
void UserController::SetUserInGame(bool inGame) {
    user_.IsUserInGame = inGame;
    Store(true);
}
void UserController::SetRateUsSubmitted(bool submitted) {
    user_.IsRateUsSubmitted = submitted;
    Store(false);
}
void UserController::SetGem(int gem) {
    user_.Gem = gem;
    Store(true);
    GemChanged.Raise();
}
void UserController::SetGold(int gold) {
    user_.Gold = gold;
    Store(false);
    GoldUpdated.Raise(gold);
}
void UserController::SetCrown(BigNumber crown) {
    user_.Crown = crown;
    Store(true);
    CrownChanged.Raise();
}
void UserController::SetPotion(BigNumber potion) {
    user_.Potion = potion;
    Store(true);
    PotionChanged.Raise();
}
void UserController::SetEventDungeonLevel(int level) {
    user_.EventDungeonLevel = level;
    Store(true);
}
void UserController::SetEventBossLevel(int level) {
    user_.EventBossLevel = level;
    Store(true);
}
void UserController::SetHighestEventDungeonTier(int tier) {
    user_.HighestEventDungeonTier = tier;
    Store(true);
}
void UserController::SetHighestEventBossTier(int tier) {
    user_.HighestEventBossTier = tier;
    Store(true);
}
void UserController::SetHighestEventDungeonLevels(const std::vector<std::int32_t>& levels) {
    if (&levels != &user_.HighestEventDungeonLevels) user_.HighestEventDungeonLevels = levels;
    Store(true);
}
void UserController::SetHighestEventBossLevels(const std::vector<std::int32_t>& levels) {
    if (&levels != &user_.HighestEventBossLevels) user_.HighestEventBossLevels = levels;
    Store(true);
}
void UserController::SetTournamentWave(int wave) {
    user_.TournamentWave = wave;
    Store(true);
}
void UserController::SetHighestTournamentWave(int wave) {
    user_.HighestTournamentWave = wave;
    Store(true);
}
void UserController::SetTournamentFinishTime(int unixSeconds) {
    user_.TournamentFinishTime = unixSeconds;
    Store(true);
}

}  // namespace game
