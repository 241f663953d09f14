/*
 * Checks that every GameEvents call used here writes its log line before raising its event, and
 * that handlers receive the arguments unchanged. Each handler records the latest log line together
 * with its own parameters in one string. A single comparison at the end then covers log text,
 * arguments, order and number of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/game_events.h"
#include "engine/log.h"

namespace {

using game::GameEvents;

// The events are static and shared by the whole test program, so they are reset on both sides of a
// test to keep subscriptions and state from leaking between tests.
class GameEventsTest : public ::testing::Test {
protected:
    void SetUp() override { GameEvents::ResetStatics(); }
    void TearDown() override { GameEvents::ResetStatics(); }

    std::vector<std::string> heard;
    engine::SubscriptionBag subs;
};

TEST_F(GameEventsTest, EachRaiseLogsItsLineFirstThenRaisesWithItsParameters) {
    engine::LogCapture log;
    // Every handler checks that the log line was already written when it runs.
    auto note = [&](std::string what) {
        // The last captured line should belong to the event being handled. If the raise came
        // before the log, the first event would record "<no line>" and a later one would record
        // the previous event's line, and either breaks the final comparison.
        const std::vector<std::string> lines = log.Lines();
        heard.push_back((lines.empty() ? std::string("<no line>") : lines.back()) + " | " + what);
    };
    subs += GameEvents::OnEpisodeStarted.Subscribe(
        [&](const std::string& run, int episode) { note(fmt::format("{} {}", run, episode)); });
    subs +=
        GameEvents::OnEpisodeCompleted.Subscribe([&](const std::string& run, int episode, int attempts,
                                                     int highest, game::EpisodeStatus status, bool prior) {
            // The status is noted as a number and the flag in fmt's lower case, so the two halves
            // of an entry differ in form: "Exit True" in the log stands beside "2 true" from the
            // handler.
            note(fmt::format("{} {} {} {} {} {}", run, episode, attempts, highest, static_cast<int>(status),
                             prior));
        });
    subs += GameEvents::OnLevelStarted.Subscribe([&](const std::string& run, int episode, int level) {
        note(fmt::format("{} {} {}", run, episode, level));
    });
    subs += GameEvents::OnLevelCompleted.Subscribe(
        [&](const std::string& run, int episode, int level, game::LevelStatus status) {
            note(fmt::format("{} {} {} {}", run, episode, level, static_cast<int>(status)));
        });
    // Events without parameters note a fixed word of their own, so a call that raised the wrong
    // event would show.
    subs += GameEvents::OnPlayTime30Seconds.Subscribe([&] { note("play time"); });
    subs += GameEvents::OnFirstSessionRCFetched.Subscribe([&] { note("rc"); });
    subs += GameEvents::OnFirstPurchase.Subscribe([&] { note("purchase"); });
    subs += GameEvents::OnAdWatched5.Subscribe([&] { note("ads"); });
    subs += GameEvents::OnEpisode1Completed.Subscribe([&] { note("episode 1"); });
    subs += GameEvents::OnInterstitialWatched.Subscribe([&](int episode) { note(std::to_string(episode)); });

    GameEvents::EpisodeStarted("run-a", 2);
    // The numbers 2, 5 and 17 all differ, so swapped arguments cannot go unnoticed; the next call
    // covers another status and a false flag.
    GameEvents::EpisodeCompleted("run-a", 2, 5, 17, game::EpisodeStatus::Exit, true);
    GameEvents::EpisodeCompleted("run-b", 1, 1, 30, game::EpisodeStatus::Completed, false);
    GameEvents::LevelStarted("run-a", 2, 9);
    GameEvents::LevelCompleted("run-a", 2, 9, game::LevelStatus::Failed);
    GameEvents::LevelCompleted("run-a", 2, 10, game::LevelStatus::Completed);
    GameEvents::PlayTime30Seconds();
    GameEvents::FirstSessionRCFetched();
    GameEvents::FirstPurchase();
    GameEvents::AdWatched5();
    GameEvents::Episode1Completed();
    GameEvents::InterstitialWatched(3);

    // Twelve calls must give exactly twelve entries, so a handler that is skipped or runs twice
    // fails here too.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "EpisodeStarted: run-a 2 | run-a 2",
                         "EpisodeCompleted: run-a 2 5 17 Exit True | run-a 2 5 17 2 true",
                         "EpisodeCompleted: run-b 1 1 30 Completed False | run-b 1 1 30 0 false",
                         "LevelStarted: run-a 2 9 | run-a 2 9",
                         "LevelCompleted: run-a 2 9 Failed | run-a 2 9 1",
                         "LevelCompleted: run-a 2 10 Completed | run-a 2 10 0",
                         "PlayTime30Seconds | play time",
                         "FirstSessionRCFetched | rc",
                         "FirstPurchase | purchase",
                         "AdWatched5 | ads",
                         "Episode1Completed | episode 1",
                         "InterstitialWatched: 3 | 3",
                     }));
}

}  // namespace
