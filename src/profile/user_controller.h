#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/big_number.h"
#include "engine/component.h"
#include "engine/event.h"
#include "profile/user.h"

namespace game {

// The one way to read and change the player record: a getter and a setter per member. Setters store
// the record; those that matter for progress also write it to disk.
class UserController : public engine::Component {
public:
    static constexpr const char* USER_KEY = "current_user";

    static inline engine::Event<> GemChanged;
    static inline engine::Event<> CrownChanged;
    static inline engine::Event<> PotionChanged;
    static inline engine::Event<int> GoldUpdated;
    static void ResetStatics();

    // Session flags, not stored.
    bool IsRateUsRequestedCurrentSession = false;
    bool IsPlayedGameInSession = false;
    bool IsLastPlayedLevelFailed = false;

    // Loads the stored record, or starts a default one when there is none or it cannot be read.
    void InitUser();
    const User& CurrentUser() const { return user_; }

    int GetSessionCount() const { return user_.SessionCount; }
    void IncreaseSessionCount();
    bool IsFirstSession() const { return user_.IsFirstSession; }
    int GetRunCount() const { return user_.RunCount; }
    void SetRunCount(int count);
    int GetLevel() const { return user_.Level; }
    void SetLevel(int level);
    int GetCurrentEpisode() const { return user_.CurrentEpisode; }
    void SetCurrentEpisode(int episode);
    bool IsUserInGame() const { return user_.IsUserInGame; }
    void SetUserInGame(bool inGame);
    bool IsRateUsSubmitted() const { return user_.IsRateUsSubmitted; }
    void SetRateUsSubmitted(bool submitted);

    int GetGem() const { return user_.Gem; }
    void SetGem(int gem);
    int GetGold() const { return user_.Gold; }
    void SetGold(int gold);
    BigNumber GetCrown() const { return user_.Crown; }
    void SetCrown(BigNumber crown);
    BigNumber GetPotion() const { return user_.Potion; }
    void SetPotion(BigNumber potion);

    int GetEventDungeonLevel() const { return user_.EventDungeonLevel; }
    void SetEventDungeonLevel(int level);
    int GetEventBossLevel() const { return user_.EventBossLevel; }
    void SetEventBossLevel(int level);
    int GetHighestEventDungeonTier() const { return user_.HighestEventDungeonTier; }
    void SetHighestEventDungeonTier(int tier);
    int GetHighestEventBossTier() const { return user_.HighestEventBossTier; }
    void SetHighestEventBossTier(int tier);
    // Lists are handed out live; pass them back to the setter to store them.
    std::vector<std::int32_t>& GetHighestEventDungeonLevels() { return user_.HighestEventDungeonLevels; }
    void SetHighestEventDungeonLevels(const std::vector<std::int32_t>& levels);
    std::vector<std::int32_t>& GetHighestEventBossLevels() { return user_.HighestEventBossLevels; }
    void SetHighestEventBossLevels(const std::vector<std::int32_t>& levels);

    int GetTournamentWave() const { return user_.TournamentWave; }
    void SetTournamentWave(int wave);
    int GetHighestTournamentWave() const { return user_.HighestTournamentWave; }
    void SetHighestTournamentWave(int wave);
    int GetTournamentFinishTime() const { return user_.TournamentFinishTime; }
    void SetTournamentFinishTime(int unixSeconds);

    // Stores the record under USER_KEY; with forceSave the preferences are also written to disk.
    void SaveCurrentUser(bool forceSave = false);
    void ForceSaveCurrentUser() { SaveCurrentUser(true); }

private:
    void Store(bool flush) { SaveCurrentUser(flush); }
    User user_;
};

}  // namespace game
