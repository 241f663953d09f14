#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_events.h"
#include "app/autoplay_tournament.h"
#include "engine/component.h"
#include "engine/event.h"
#include "shell/big_number.h"

namespace game {

class EconomyController;
class WorldController;

// What one run of the bot came to.
struct AutoplayRun {
    int Number = 0;
    int Episode = 1;
    int LevelReached = 0;
    BigNumber CrownsEarned;
    BigNumber GoldSpent;
    double GameTime = 0.0;
    // The player's permanent progress when the run ended: workshop levels bought (all upgrades
    // together), card copies owned.
    int WorkshopLevels = 0;
    int Cards = 0;
};

// Plays the game through its interface as a player would: presses play in the menu, spends the run's
// gold on whatever adds the most strength to the army per gold (upgrades, unit copies, new kinds through
// the roulette), leaves through the end-of-run popup and plays again, until it has played its runs.
// Between runs it spends crowns and gems on the workshop and card pages by strength per currency
// (MetaSpending; off, the crowns and gems pile up). It only presses buttons that are shown and can be
// pressed, and reads what a player could read.
class AutoplayBot : public engine::Component {
public:
    // Seconds of real time between two looks at the screen.
    static constexpr double DECISION_INTERVAL = 0.25;

    int RunsWanted = 1;
    bool MetaSpending = true;
    // Event runs after the ordinary ones, as long as an event open today can be entered.
    int EventRunsWanted = 0;
    // Tournament runs after the ordinary ones, each ended at the wave cap; the account and the name the
    // bot signs up with when it has none.
    int TournamentRunsWanted = 0;
    int TournamentWaveCap = 10;
    std::string AccountEmail;
    std::string AccountPassword;
    std::string Nickname;
    // Receives one line per run and the summary at the end.
    std::function<void(const std::string&)> Print;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool IsFinished() const { return finished; }
    const std::vector<AutoplayRun>& Runs() const { return runs; }

    // "run 2: episode 1, level 7, crowns 120, gold spent 3.4K, game time 215.3 s, workshop levels 4,
    // cards 2"
    static std::string RunLine(const AutoplayRun& run);
    static std::string SummaryLine(const std::vector<AutoplayRun>& runs);

private:
    void Decide();
    void InMenu();
    void InBattle();
    bool BuyBest(EconomyController& economy, WorldController& world);
    void PlayRoulette();
    // One step of spending between runs; false when there is nothing (more) to do now.
    bool SpendBetweenRuns();
    void StartRun();
    void EndRun();
    // The menu after the ordinary runs; true while the events still have something for the bot.
    bool EventsInMenu();
    void EndEventRun();
    // The menu after the ordinary and event runs; true while the tournament still has something for the
    // bot.
    bool TournamentInMenu();
    void EndTournamentRun();
    void Finish();

    // Presses on the meta pages in one visit of the menu, beyond which the bot stops shopping: a page that
    // disagrees with the bot's reading must not keep it from playing.
    static constexpr int MAX_META_STEPS_PER_VISIT = 400;
    // Seconds of real time a press of play may take to open the battle before the bot presses again.
    static constexpr double PLAY_PRESS_TIMEOUT = 5.0;
    // Seconds after a tournament run before the bot looks at the tournament again: its score report
    // goes out a second after the run and is answered meanwhile.
    static constexpr double REPORT_WAIT = 3.0;

    bool finished = false;
    bool inRun = false;
    int metaSteps = 0;
    // The run's battle has opened; back in the menu after it, the run is over.
    bool battleSeen = false;
    double playPressedAt = 0.0;
    double nextDecision = 0.0;
    double runStartTime = 0.0;
    AutoplayRun current;
    BigNumber crownsAtStart;
    BigNumber lastGold;
    bool haveGold = false;
    std::vector<AutoplayRun> runs;
    AutoplayEvents events;
    std::vector<AutoplayEventRun> eventRuns;
    AutoplayEventRun currentEvent;
    bool inEventRun = false;
    bool eventsOver = false;  // no entry left, or all wanted event runs played
    std::optional<AutoplayTournament> tournament;
    std::vector<AutoplayTournamentRun> tournamentRuns;
    bool inTournamentRun = false;
    bool tournamentOver = false;  // no entry left, or the place has been read
    double tournamentLookAfter = 0.0;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
