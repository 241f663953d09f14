/*
 * Turns gameplay reports into debug log lines and static events. Callers use the static report
 * methods, listeners subscribe to the events, and the status names from ToString go into the log
 * text only, while the events carry the enum values. No report is stored here, so there is no
 * history to ask for later.
 */
#include "analytics/game_events.h"

#include <fmt/format.h>

#include "engine/log.h"

namespace game {

// A number outside the enumerators, such as one cast from an integer, matches no case and gives
// "Unknown".
const char* ToString(EpisodeStatus status) {
    switch (status) {
        case EpisodeStatus::Completed:
            return "Completed";
        case EpisodeStatus::Failed:
            return "Failed";
        case EpisodeStatus::Exit:
            return "Exit";
    }
    return "Unknown";
}

// A level has no Exit status; leaving early is reported for the run.
const char* ToString(LevelStatus status) {
    switch (status) {
        case LevelStatus::Completed:
            return "Completed";
        case LevelStatus::Failed:
            return "Failed";
    }
    return "Unknown";
}

// Listeners receive a reference to the caller's string, so one that keeps the id must copy it.
void GameEvents::EpisodeStarted(const std::string& runId, int episodeId) {
    engine::Log::Debug(fmt::format("EpisodeStarted: {} {}", runId, episodeId));
    OnEpisodeStarted.Raise(runId, episodeId);
}

// Covers failed and abandoned runs as well as completed ones; the status tells them apart. Run
// "r1" of episode 2, failed after 3 attempts at level 7 and not completed before, logs
// "EpisodeCompleted: r1 2 3 7 Failed False".
void GameEvents::EpisodeCompleted(const std::string& runId, int episodeId, int totalAttempts,
                                  int highestLevelReached, EpisodeStatus episodeStatus,
                                  bool priorCompletion) {
    engine::Log::Debug(fmt::format("EpisodeCompleted: {} {} {} {} {} {}", runId, episodeId, totalAttempts,
                                   highestLevelReached, ToString(episodeStatus),
                                   priorCompletion ? "True" : "False"));
    OnEpisodeCompleted.Raise(runId, episodeId, totalAttempts, highestLevelReached, episodeStatus,
                             priorCompletion);
}

void GameEvents::LevelStarted(const std::string& runId, int episodeId, int levelId) {
    engine::Log::Debug(fmt::format("LevelStarted: {} {} {}", runId, episodeId, levelId));
    OnLevelStarted.Raise(runId, episodeId, levelId);
}

void GameEvents::LevelCompleted(const std::string& runId, int episodeId, int levelId,
                                LevelStatus levelStatus) {
    engine::Log::Debug(
        fmt::format("LevelCompleted: {} {} {} {}", runId, episodeId, levelId, ToString(levelStatus)));
    OnLevelCompleted.Raise(runId, episodeId, levelId, levelStatus);
}

// Like the other reports, this keeps no flag or count: calling it twice raises it twice, so the
// caller decides when a milestone is due.
void GameEvents::PlayTime30Seconds() {
    engine::Log::Debug("PlayTime30Seconds");
    OnPlayTime30Seconds.Raise();
}

void GameEvents::FirstSessionRCFetched() {
    engine::Log::Debug("FirstSessionRCFetched");
    OnFirstSessionRCFetched.Raise();
}

void GameEvents::FirstPurchase() {
    engine::Log::Debug("FirstPurchase");
    OnFirstPurchase.Raise();
}

void GameEvents::AdWatched5() {
    engine::Log::Debug("AdWatched5");
    OnAdWatched5.Raise();
}

void GameEvents::Episode1Completed() {
    engine::Log::Debug("Episode1Completed");
    OnEpisode1Completed.Raise();
}

void GameEvents::InterstitialWatched(int episode) {
    engine::Log::Debug(fmt::format("InterstitialWatched: {}", episode));
    OnInterstitialWatched.Raise(episode);
}

// A new event needs a line here too, or its subscribers would survive the reset.
void GameEvents::ResetStatics() {
    OnEpisodeStarted.Clear();
    OnEpisodeCompleted.Clear();
    OnLevelStarted.Clear();
    OnLevelCompleted.Clear();
    OnPlayTime30Seconds.Clear();
    OnFirstSessionRCFetched.Clear();
    OnFirstPurchase.Clear();
    OnAdWatched5.Clear();
    OnEpisode1Completed.Clear();
    OnInterstitialWatched.Clear();
}

}  // namespace game
