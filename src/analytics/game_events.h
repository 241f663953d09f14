#pragma once

#include <cstdint>
#include <string>

#include "engine/event.h"

namespace game {

// How a run ended, as reported when the end-of-run popup opens.
enum class EpisodeStatus : std::int32_t { Completed = 0, Failed = 1, Exit = 2 };
// How one level ended.
enum class LevelStatus : std::int32_t { Completed = 0, Failed = 1 };

// "Completed", "Failed", "Exit": the names analytics and the log use.
const char* ToString(EpisodeStatus status);
const char* ToString(LevelStatus status);

// The one place gameplay reports what happened, without knowing who listens. Each raise operation logs
// one line first, then raises its event synchronously. Subscribing is the add; dropping the returned
// Subscription is the remove.
class GameEvents {
public:
    static inline engine::Event<const std::string&, int> OnEpisodeStarted;
    // runId, episodeId, totalAttempts, highestLevelReached, episodeStatus, priorCompletion
    static inline engine::Event<const std::string&, int, int, int, EpisodeStatus, bool> OnEpisodeCompleted;
    // runId, episodeId, levelId
    static inline engine::Event<const std::string&, int, int> OnLevelStarted;
    // runId, episodeId, levelId, levelStatus
    static inline engine::Event<const std::string&, int, int, LevelStatus> OnLevelCompleted;
    static inline engine::Event<> OnPlayTime30Seconds;
    static inline engine::Event<> OnFirstSessionRCFetched;
    static inline engine::Event<> OnFirstPurchase;
    static inline engine::Event<> OnAdWatched5;
    // The first time episode 1 is completed.
    static inline engine::Event<> OnEpisode1Completed;
    // episode
    static inline engine::Event<int> OnInterstitialWatched;
    // OnRewardedWatched(rewardedType, episode) joins with the advertising work, which owns RewardedType.

    static void EpisodeStarted(const std::string& runId, int episodeId);
    static void EpisodeCompleted(const std::string& runId, int episodeId, int totalAttempts,
                                 int highestLevelReached, EpisodeStatus episodeStatus, bool priorCompletion);
    static void LevelStarted(const std::string& runId, int episodeId, int levelId);
    static void LevelCompleted(const std::string& runId, int episodeId, int levelId, LevelStatus levelStatus);
    static void PlayTime30Seconds();
    static void FirstSessionRCFetched();
    static void FirstPurchase();
    static void AdWatched5();
    static void Episode1Completed();
    static void InterstitialWatched(int episode);

    static void ResetStatics();
};

}  // namespace game
