/*
 * Plays the game through its own buttons, taking one decision per interval in whichever scene is
 * active. In the menu it ends the last run, closes popups, spends what was earned and presses
 * play; in battle it buys the upgrade with the best gain for its cost. A run opens in StartRun, is
 * confirmed by battleSeen once InBattle sees the battle, and closes in EndRun back in the menu.
 * Event runs and then tournament runs follow the same pattern after the normal ones, sharing
 * battleSeen and playPressedAt. Finish prints the totals and stops all further decisions.
 */
#include "app/autoplay_bot.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/menu_scene_controller.h"
#include "app/meta_spending.h"
#include "app/tab_bar_ui.h"
#include "app/tab_element_ui.h"
#include "battle/game_controller.h"
#include "battle/roster/army_page_ui.h"
#include "battle/roster/upgrade_button_ui.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/methods.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_names.h"
#include "units/character.h"

namespace game {
namespace {

constexpr const char* PLAY_BUTTON = "PlayButton";
constexpr const char* BATTLE_TAB = "BattleTab";
constexpr const char* TUTORIAL_HAND = "TutorialHand";
constexpr const char* END_OF_RUN_HOME_BUTTON = "HomeButton";
constexpr const char* UNLOCK_SKIP_BUTTON = "UnlockSkipButton";
// The bot looks at unit ids 0 to 4 only; the arrays in Army and the loops over kinds all rely on
// this bound.
constexpr int PLAYER_KINDS = 5;
constexpr UpgradeType UPGRADE_TYPES[] = {UpgradeType::Unit, UpgradeType::Power, UpgradeType::Health,
                                         UpgradeType::AttackSpeed};

// The army's strength as a player might judge it: for every kind, its units times their power, health
// and attack speed. Only the ratios matter.
struct Army {
    BigNumber kindStrength[PLAYER_KINDS];
    // Indexed by unit id. 0 means the world model does not contain the kind, which is how BuyBest
    // knows to skip it.
    int units[PLAYER_KINDS] = {};
    int kinds = 0;
    BigNumber total;
};

// Strength is a plain product: 3 living units with power 2, health 5 and attack speed 1 count as
// 30.
Army Measure(const EconomyController& economy, const SpawnController& spawner, const WorldController& world) {
    Army army;
    for (int unitId = 0; unitId < PLAYER_KINDS; ++unitId) {
        if (!world.WorldModel.ContainsUnitId(unitId)) continue;
        int living = 0;
        for (const Character* unit : spawner.GetCharactersOfUnitId(unitId, true))
            living += unit->IsDead ? 0 : 1;
        // A kind whose units are all dead still counts as one unit. Its upgrades keep some worth
        // that way, and Gain can divide by the number.
        army.units[unitId] = std::max(living, 1);
        army.kindStrength[unitId] = BigNumber(army.units[unitId]) *
                                    economy.GetUpgradeValue(unitId, UpgradeType::Power) *
                                    economy.GetUpgradeValue(unitId, UpgradeType::Health) *
                                    economy.GetUpgradeValue(unitId, UpgradeType::AttackSpeed);
        army.total = army.total + army.kindStrength[unitId];
        ++army.kinds;
    }
    return army;
}

// What one more level of the upgrade adds to the army's strength.
BigNumber Gain(const Army& army, int unitId, UpgradeType type, const ConfigController& config) {
    const BigNumber& kind = army.kindStrength[unitId];
    switch (type) {
        case UpgradeType::Unit:
            // One more unit adds one unit's share: a strength of 30 from 3 units gives 10.
            return kind / BigNumber(army.units[unitId]);
        case UpgradeType::Power:
            // The upgrade is taken to multiply the kind's strength by the growth factor, so the
            // gain is the part above 1: a factor of 1.2 on a strength of 30 adds 6. Health and
            // attack speed work the same way.
            return kind * BigNumber(config.PowerValueGrowthFactor - 1.0f);
        case UpgradeType::Health:
            return kind * BigNumber(config.HealthValueGrowthFactor - 1.0f);
        case UpgradeType::AttackSpeed:
            return kind * BigNumber(config.AttackSpeedValueGrowthFactor - 1.0f);
    }
    return BigNumber::Zero();
}

}  // namespace

void AutoplayBot::Awake() {
    // Spending is added up from falls in the balance, and the first report of a run only sets the
    // baseline. Reports of 100, 70, 90 and 60 add 30 twice, so GoldSpent ends at 60.
    subscriptions += WorldController::GoldChanged.Subscribe([this](BigNumber gold) {
        // inRun stays false during event and tournament runs, so their gold is not counted.
        if (!inRun) return;
        // Gold only falls when something is bought.
        if (haveGold && gold < lastGold) current.GoldSpent = current.GoldSpent + (lastGold - gold);
        lastGold = gold;
        haveGold = true;
    });
}

void AutoplayBot::OnDestroy() {
    // The event is static and outlives the component, while the callback holds this, so the
    // subscription must end here.
    subscriptions.Clear();
}

void AutoplayBot::Update() {
    if (finished) return;
    const double now = engine::Time::RealTime();
    if (now < nextDecision) return;
    // Counted from now and not from the missed time, so a long frame is not followed by a burst of
    // decisions.
    nextDecision = now + DECISION_INTERVAL;
    Decide();
}

void AutoplayBot::Decide() {
    const std::string& scene = Object().Owner().Scenes().ActiveSceneName();
    // In any other scene, such as the starter, the bot just waits for the next decision.
    if (scene == MENU_SCENE) {
        InMenu();
    } else if (scene == GAMEPLAY_SCENE) {
        InBattle();
    }
}

void AutoplayBot::InMenu() {
    // Must come before the wait below, which would otherwise hold back a run that ended within the
    // timeout.
    if (inRun && battleSeen) EndRun();
    // Play was pressed and the battle is on its way (the fade runs in the menu).
    if (inRun && engine::Time::RealTime() - playPressedAt < PLAY_PRESS_TIMEOUT) return;
    if (static_cast<int>(runs.size()) >= RunsWanted) {
        // The tournament is not looked at while events still have work, and Finish waits until
        // both have none. From here on the steps below no longer run, so there is no more spending
        // by SpendBetweenRuns.
        if (!EventsInMenu() && !TournamentInMenu()) Finish();
        return;
    }
    ControllerManager* registry = ControllerManager::Instance;
    // Offers and requests on the way in (resume, rating) are declined as a player closes them.
    if (registry && registry->PopupController && registry->PopupController->ActivePopup()) {
        registry->PopupController->CloseActivePopup();
        return;
    }
    engine::Engine& engine = Object().Owner();
    // A tutorial hand points at the tab the game wants visited first: follow it, then come back.
    if (engine::IsShown(engine, TUTORIAL_HAND)) {
        // The hand sits somewhere below the button it points at, so the walk goes up through the
        // parents to the first one with a UiButton. If there is none, the normal menu steps go on.
        for (engine::GameObject* at = engine::FindUi(engine, TUTORIAL_HAND); at != nullptr;
             at = at->Parent()) {
            if (at->GetComponent<engine::UiButton>() != nullptr) {
                engine::PressButton(engine, at->Name());
                return;
            }
        }
    }
    // Looked at afresh every time: a tutorial's reward may have just arrived.
    if (MetaSpending && SpendBetweenRuns()) return;
    // Another tab is open, for example after a purchase. This decision only goes back to the
    // battle tab; play is pressed in a later one.
    if (!engine::IsShown(engine, PLAY_BUTTON)) {
        engine::PressIfPressable(engine, BATTLE_TAB);
        return;
    }
    if (!engine::CanPress(engine, PLAY_BUTTON)) return;
    // If a press led to no battle within the timeout, inRun is still set and play is pressed
    // again. The run then keeps its number, start time and crown baseline.
    if (!inRun) StartRun();
    playPressedAt = engine::Time::RealTime();
    engine::PressButton(engine, PLAY_BUTTON);
}

void AutoplayBot::InBattle() {
    GameController* game = GameController::Instance;
    if (game == nullptr || game->WorldController == nullptr) return;
    // Lets the menu tell a run that was played from a press that has led nowhere yet. It stays
    // false in a battle that none of the bot's runs opened.
    battleSeen = inRun || inEventRun || inTournamentRun;
    engine::Engine& engine = Object().Owner();
    // This is also written in event and tournament battles, without harm to the records: EndRun
    // has already stored its copy, and StartRun begins with a fresh one.
    current.LevelReached = std::max(current.LevelReached, game->WorldController->WorldModel.Level);

    // Tested before the popup check, so that a finished run is left and not treated as an unlock
    // page.
    if (engine::CanPress(engine, END_OF_RUN_HOME_BUTTON)) {
        engine::PressButton(engine, END_OF_RUN_HOME_BUTTON);
        return;
    }
    // In its own battles the tournament helper goes first, and by returning true it takes up the
    // whole decision.
    if (inTournamentRun && tournament && tournament->InBattle(engine)) return;
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->PopupController && registry->PopupController->ActivePopup()) {
        PlayRoulette();
        return;
    }
    // BuyBest uses the spawn controller without testing it, so this check has to stay ahead of the
    // call.
    if (game->CurrentState() != GameState::Playing || !game->EconomyController || !game->SpawnController)
        return;
    BuyBest(*game->EconomyController, *game->WorldController);
}

// Ranks the buttons that can be pressed now by strength gained per unit of cost and presses only
// the best one, because a purchase changes the strengths and costs the next choice rests on. A
// gain of 10 for 50 (0.2) beats a gain of 6 for 40 (0.15).
bool AutoplayBot::BuyBest(EconomyController& economy, WorldController& world) {
    engine::Engine& engine = Object().Owner();
    const GameController* game = GameController::Instance;
    const ConfigController* config =
        ControllerManager::Instance ? ControllerManager::Instance->ConfigController : nullptr;
    if (game == nullptr || config == nullptr) return false;
    const Army army = Measure(economy, *game->SpawnController, world);

    std::string best;
    double bestValue = 0.0;
    const auto consider = [&](const std::string& button, const BigNumber& gain, const BigNumber& cost) {
        // A cost of zero or less is left out, which also keeps the division below defined.
        if (!(cost > BigNumber::Zero()) || !engine::CanPress(engine, button)) return;
        const double value = (gain / cost).ToDouble();
        // On a tie the earlier candidate stays: lower unit ids first, then the order of
        // UPGRADE_TYPES, with the unlock last. A gain of zero is not chosen, since bestValue
        // starts at 0.
        if (value > bestValue) {
            bestValue = value;
            best = button;
        }
    };
    for (int unitId = 0; unitId < PLAYER_KINDS; ++unitId) {
        if (army.units[unitId] == 0) continue;
        for (const UpgradeType type : UPGRADE_TYPES) {
            consider(UpgradeButtonUI::ButtonName(unitId, type), Gain(army, unitId, type, *config),
                     economy.GetUpgradeCost(unitId, type));
        }
    }
    // A new kind is worth an average kind of the army now, and opens upgrades of its own.
    if (const auto* page = engine.FindComponent<ArmyPageUI>(); page && army.kinds > 0) {
        // With a total strength of 90 over 3 kinds, the unlock counts as a gain of 30. The test
        // for kinds above 0 guards this division.
        consider(ArmyPageUI::UNLOCK_BUTTON_NAME, army.total / BigNumber(army.kinds), page->UnlockCost());
    }
    if (best.empty()) return false;
    return engine::PressButton(engine, best);
}

void AutoplayBot::PlayRoulette() {
    engine::Engine& engine = Object().Owner();
    // One press ends the decision. If neither the skip button nor a choice can be pressed, the
    // popup stays open and is looked at again next time.
    if (engine::CanPress(engine, UNLOCK_SKIP_BUTTON)) {
        engine::PressButton(engine, UNLOCK_SKIP_BUTTON);
        return;
    }
    // The choice page: the first kind offered.
    for (int unitId = 0; unitId < PLAYER_KINDS; ++unitId) {
        const std::string choose = fmt::format("UnlockUnitButton_{}", unitId);
        if (engine::CanPress(engine, choose)) {
            engine::PressButton(engine, choose);
            return;
        }
    }
}

// Takes one step towards the next purchase: opening the tab, opening the workshop category, or
// buying. True means a button was pressed and InMenu should stop for now; false means nothing more
// can be done on this visit, so InMenu goes on to play.
bool AutoplayBot::SpendBetweenRuns() {
    ControllerManager* registry = ControllerManager::Instance;
    MenuSceneController* menu = MenuSceneController::Instance;
    // The step is counted last, so a visit with a missing controller does not use any up. The cap
    // keeps a purchase that never takes effect from holding up the next run forever; EndRun sets
    // the count back to 0.
    if (!registry || !registry->UserController || !registry->GameResources || !menu ||
        !menu->EconomyController || !menu->TabBar || ++metaSteps > MAX_META_STEPS_PER_VISIT)
        return false;
    engine::Engine& engine = Object().Owner();
    const UserController& user = *registry->UserController;
    const TabBarUI& tabs = *menu->TabBar;
    // An index past the end of the list or an empty entry counts as a closed tab.
    const auto tabOpen = [&](int index) {
        return index < static_cast<int>(tabs.TabElements.size()) && tabs.TabElements[index] &&
               !tabs.TabElements[index]->IsLocked();
    };

    std::optional<MetaPurchase> next;
    if (tabOpen(TabBarUI::CARDS_TAB))
        next = BestCardMove(user.CurrentUser(), *registry->GameResources, user.GetGem());
    // Cards come first: the workshop is considered only when no card move was found.
    if (!next && tabOpen(TabBarUI::WORKSHOP_TAB)) {
        next = BestCrownPurchase(user.CurrentUser(), *registry->GameResources, *menu->EconomyController);
        // Too few crowns ends the visit without trying something cheaper, so the crowns add up
        // over the coming runs.
        if (next && user.GetCrown() < next->Cost) next.reset();  // saving for it
    }
    if (!next) return false;

    const int tab = next->OnWorkshopPage() ? TabBarUI::WORKSHOP_TAB : TabBarUI::CARDS_TAB;
    const std::string page = next->OnWorkshopPage() ? "WorkshopPage" : "CardsPage";
    const std::string tabButton = next->OnWorkshopPage() ? "WorkshopTab" : "CardsTab";
    // The purchase is not remembered across decisions; once the page is open, the next call works
    // it out again from the current profile.
    if (tabs.SelectedIndex() != tab || !engine::IsShown(engine, page)) {
        if (!engine::CanPress(engine, tabButton)) return false;
        engine::PressButton(engine, tabButton);
        return true;
    }
    if (next->OnWorkshopPage()) {
        const char* category = ToString(next->Category);
        // The workshop has tabs of its own, so a purchase there can take three decisions: page,
        // category, then the button.
        if (!engine::IsShown(engine, fmt::format("WorkshopContent_{}", category))) {
            const std::string categoryTab = fmt::format("WorkshopTab_{}", category);
            if (!engine::CanPress(engine, categoryTab)) return false;
            engine::PressButton(engine, categoryTab);
            return true;
        }
    }
    // The page disagrees with the bot's reading (the button is hidden or disabled): done for this visit.
    if (!engine::CanPress(engine, next->Button())) return false;
    engine::PressButton(engine, next->Button());
    return true;
}

void AutoplayBot::StartRun() {
    inRun = true;
    battleSeen = false;
    // Drops the last run's closing balance; a lower balance at the start of this run would
    // otherwise look like spending.
    haveGold = false;
    current = AutoplayRun{};
    // Numbers start at 1: with 2 runs recorded, this one is 3.
    current.Number = static_cast<int>(runs.size()) + 1;
    runStartTime = engine::Time::RealTime();
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->UserController) {
        current.Episode = registry->UserController->GetCurrentEpisode();
        crownsAtStart = registry->UserController->GetCrown();
    }
}

void AutoplayBot::EndRun() {
    inRun = false;
    metaSteps = 0;
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->UserController) {
        UserController& user = *registry->UserController;
        // EndRun is the first thing a menu decision does, before SpendBetweenRuns, so purchases
        // made after the run do not lower the figure.
        current.CrownsEarned = user.GetCrown() - crownsAtStart;
        // Workshop levels and cards are the totals owned at this point, not what the run added.
        // That is why SummaryLine takes them from the last run and does not add them up.
        for (const auto& [name, level] : user.GetWorkshopUpgradeDataLevels()) current.WorkshopLevels += level;
        for (const auto& [name, copies] : user.GetCardCounts()) current.Cards += copies;
    }
    current.GameTime = engine::Time::RealTime() - runStartTime;
    runs.push_back(current);
    if (Print) Print(RunLine(current));
}

bool AutoplayBot::EventsInMenu() {
    // As with normal runs, closing a played run comes before the wait for a battle to open.
    if (inEventRun && battleSeen) EndEventRun();
    if (inEventRun && engine::Time::RealTime() - playPressedAt < PLAY_PRESS_TIMEOUT) return true;
    // A press that timed out without a battle is dropped here unrecorded and the helper is asked
    // again, unlike a normal run, which stays open.
    inEventRun = false;
    if (eventsOver || static_cast<int>(eventRuns.size()) >= EventRunsWanted) return false;
    switch (events.InMenu(Object().Owner())) {
        case AutoplayEvents::Step::Working:
            return true;
        case AutoplayEvents::Step::RunStarted: {
            inEventRun = true;
            battleSeen = false;
            playPressedAt = engine::Time::RealTime();
            currentEvent = AutoplayEventRun{};
            currentEvent.Number = static_cast<int>(eventRuns.size()) + 1;
            currentEvent.Kind = GameController::GameType;
            if (ControllerManager* registry = ControllerManager::Instance;
                registry && registry->UserController) {
                const UserController& user = *registry->UserController;
                const bool boss = currentEvent.Kind == GameType::EventBoss;
                currentEvent.Tier = boss ? user.GetHighestEventBossTier() : user.GetHighestEventDungeonTier();
                // Until the run ends, Potions and Gems hold the opening balances; EndEventRun
                // replaces them with the difference. 40 potions before and 55 after leave 15.
                currentEvent.Potions = user.GetPotion();
                currentEvent.Gems = user.GetGem();
            }
            return true;
        }
        case AutoplayEvents::Step::NoEntry:
            if (Print) Print("events: no entry left (no event open today, or no free entry or ticket)");
            // Remembered, so that the helper is not asked again and the message is printed once.
            eventsOver = true;
            return false;
    }
    return false;
}

void AutoplayBot::EndEventRun() {
    inEventRun = false;
    metaSteps = 0;
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->UserController) {
        const UserController& user = *registry->UserController;
        const bool boss = currentEvent.Kind == GameType::EventBoss;
        currentEvent.LevelsCleared = boss ? user.GetEventBossLevel() : user.GetEventDungeonLevel();
        currentEvent.Potions = user.GetPotion() - currentEvent.Potions;
        currentEvent.Gems = user.GetGem() - currentEvent.Gems;
    }
    eventRuns.push_back(currentEvent);
    if (Print) Print(AutoplayEvents::RunLine(currentEvent));
}

bool AutoplayBot::TournamentInMenu() {
    if (TournamentRunsWanted <= 0 || tournamentOver) return false;
    if (inTournamentRun && battleSeen) EndTournamentRun();
    if (inTournamentRun && engine::Time::RealTime() - playPressedAt < PLAY_PRESS_TIMEOUT) return true;
    // The run's score report leaves a moment after the run; the board is read once it has arrived.
    if (engine::Time::RealTime() < tournamentLookAfter) return true;
    inTournamentRun = false;
    // Created at the first visit and then kept, since Finish still reads the last board from it.
    if (!tournament) tournament.emplace(AccountEmail, AccountPassword, Nickname, TournamentWaveCap);
    // With enough runs recorded the helper is still called, but with enter false, until it answers
    // that the place was read or that no entry is left.
    const bool enter = static_cast<int>(tournamentRuns.size()) < TournamentRunsWanted;
    switch (tournament->InMenu(Object().Owner(), enter)) {
        case AutoplayTournament::Step::Working:
            return true;
        case AutoplayTournament::Step::RunStarted:
            inTournamentRun = true;
            battleSeen = false;
            playPressedAt = engine::Time::RealTime();
            return true;
        case AutoplayTournament::Step::NoEntry:
            if (Print) Print("tournament: no entry left (no free entry, ticket or advert)");
            tournamentOver = true;
            return false;
        case AutoplayTournament::Step::PlaceRead:
            tournamentOver = true;
            return false;
    }
    return false;
}

void AutoplayBot::EndTournamentRun() {
    inTournamentRun = false;
    AutoplayTournamentRun run;
    run.Number = static_cast<int>(tournamentRuns.size()) + 1;
    if (ControllerManager* registry = ControllerManager::Instance; registry && registry->UserController) {
        run.Wave = registry->UserController->GetTournamentWave();
        run.BestWave = registry->UserController->GetHighestTournamentWave();
    }
    tournamentRuns.push_back(run);
    // Until this time TournamentInMenu reports that it is busy, which also holds back Finish.
    tournamentLookAfter = engine::Time::RealTime() + REPORT_WAIT;
    if (Print) Print(AutoplayTournament::RunLine(run));
}

void AutoplayBot::Finish() {
    // Update returns at once from now on, so the totals are printed a single time.
    finished = true;
    if (Print && !eventRuns.empty()) {
        int levels = 0;
        BigNumber potions;
        int gems = 0;
        for (const AutoplayEventRun& run : eventRuns) {
            levels += run.LevelsCleared;
            potions = potions + run.Potions;
            gems += run.Gems;
        }
        Print(fmt::format("events: {} runs, levels cleared {}, potions {}, gems {}", eventRuns.size(), levels,
                          Methods::Notate(potions, 2), gems));
    }
    if (Print && !tournamentRuns.empty()) {
        int best = 0;
        for (const AutoplayTournamentRun& run : tournamentRuns) best = std::max(best, run.BestWave);
        const auto board = tournament ? tournament->LastBoard() : std::nullopt;
        Print(fmt::format(
            "tournament: {} runs, best wave {}; leaderboard: {}", tournamentRuns.size(), best,
            board ? fmt::format("place {} of {}, wave {}", board->Place, board->Players, board->Wave)
                  : std::string("not read")));
    }
    if (Print) Print(SummaryLine(runs));
}

std::string AutoplayBot::RunLine(const AutoplayRun& run) {
    return fmt::format(
        "run {}: episode {}, level {}, crowns {}, gold spent {}, game time {:.1f} s, workshop levels {}, "
        "cards {}",
        run.Number, run.Episode, run.LevelReached, Methods::Notate(run.CrownsEarned, 2),
        Methods::Notate(run.GoldSpent, 2), run.GameTime, run.WorkshopLevels, run.Cards);
}

std::string AutoplayBot::SummaryLine(const std::vector<AutoplayRun>& runs) {
    int best = 0;
    BigNumber crowns;
    BigNumber gold;
    double time = 0.0;
    // Levels are combined as a maximum, while crowns, gold and time are added. Runs that reach
    // levels 7 and 5 with 30 and 20 crowns give a best level of 7 and 50 crowns.
    for (const AutoplayRun& run : runs) {
        best = std::max(best, run.LevelReached);
        crowns = crowns + run.CrownsEarned;
        gold = gold + run.GoldSpent;
        time += run.GameTime;
    }
    // With no runs a default record stands in, because back() must not be called on an empty
    // vector.
    const AutoplayRun last = runs.empty() ? AutoplayRun{} : runs.back();
    int bestEpisode = 0;
    for (const AutoplayRun& run : runs) bestEpisode = std::max(bestEpisode, run.Episode);
    return fmt::format(
        "summary: {} runs, best episode {}, best level {}, crowns {}, gold spent {}, game time {:.1f} s, "
        "workshop levels {}, cards {}",
        runs.size(), bestEpisode, best, Methods::Notate(crowns, 2), Methods::Notate(gold, 2), time,
        last.WorkshopLevels, last.Cards);
}

}  // namespace game
