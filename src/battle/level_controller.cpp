/*
 * Runs the sequence of levels within one run. LoadLevel turns the run kind and the run's level
 * counter into a layout path, and PlaceLevel swaps that layout onto the field. The placed Level
 * answers through its static events, subscribed to in Awake: the completion handler for the run
 * kind updates counters, records and rewards, places the next level and raises this class's own
 * LevelCompleted, or raises EpisodeCompleted when the run is won. In a boss event, Update adds a
 * countdown that forces the current level to complete. Init has to supply the controllers before a
 * completion can be handled.
 */
#include "battle/level_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "analytics/game_events.h"
#include "battle/camera_controller.h"
#include "battle/dungeon_mob_spawner.h"
#include "battle/game_controller.h"
#include "battle/gameplay_ui.h"
#include "battle/level.h"
#include "battle/level_layouts.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "online/functions_controller.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "units/character.h"

namespace game {
namespace {

// The player's best level per tier, long enough to hold `tier`: a record that lost entries must not
// make the tier's entry unreachable.
std::vector<std::int32_t> LevelsReaching(const std::vector<std::int32_t>& levels, int tier,
                                         const char* what) {
    std::vector<std::int32_t> copy = levels;
    // Callers index with tier - 1, so the list needs at least `tier` entries. With {10, 4} and
    // tier 4, two zeros are appended and index 3 becomes valid.
    if (static_cast<int>(copy.size()) < tier) {
        engine::Log::Warning(
            fmt::format("{}: {} entries for tier {}; missing entries start at 0", what, copy.size(), tier));
        copy.resize(static_cast<std::size_t>(tier), 0);
    }
    return copy;
}

}  // namespace

// With 500 seconds left, wave 40 is due (40 % 20 is 0) and wave 41 is not; with 119 left both are
// due. Either way the wave must beat highestWave. Exactly 120 seconds is still outside the window,
// while 0 seconds counts as in time.
bool ShouldReportTournamentProgress(long remainingSeconds, int wave, int highestWave) {
    if (remainingSeconds < 0) return false;
    const bool dueNow = remainingSeconds < LevelController::TOURNAMENT_REPORT_WINDOW ||
                        wave % LevelController::TOURNAMENT_REPORT_EVERY == 0;
    return dueNow && wave > highestWave;
}

void LevelController::ResetStatics() {
    LevelLoaded.Clear();
    LevelCompleted.Clear();
    EpisodeCompleted.Clear();
}

void LevelController::Awake() {
    // The run kind is read once here, so a later change of GameController::GameType does not reach
    // this controller.
    gameType = GameController::GameType;
    if (ControllerManager::Instance) userController = ControllerManager::Instance->UserController;
    levelLoaded = Level::LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    levelCompleted = Level::LevelCompleted.Subscribe([this] { OnLevelCompleted(); });
    stateChanged = GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

// The three callbacks capture `this`, so they must be gone before the controller is.
void LevelController::OnDestroy() {
    levelLoaded.Unsubscribe();
    levelCompleted.Unsubscribe();
    stateChanged.Unsubscribe();
}

void LevelController::Init(GameController* gameController) {
    this->gameController = gameController;
    worldController = gameController->WorldController;
    cameraController = gameController->CameraController;
    spawnController = gameController->SpawnController;
    economyController = gameController->EconomyController;
    gameplayUI = gameController->GameplayUI;
    // Dungeon enemies need their spawner; a scene that did not bring one gets it here, next to the levels.
    if (!DungeonMobSpawner::Instance) Object().AddComponent<DungeonMobSpawner>();
}

game::Level* LevelController::Level() const {
    return level.Get();
}

void LevelController::Update() {
    // The countdown runs only on the ordinary levels of a boss event. Testing loadBossLevel stops
    // an expired timer from forcing a second completion before OnBossLevelCompleted has consumed
    // the flag.
    if (gameType != GameType::EventBoss || isBossLevel || loadBossLevel || !isPlaying) return;
    const float gameSpeed = economyController ? economyController->GameSpeed : 1.0f;
    // The countdown follows game speed: at a speed of 2, the 45 seconds are used up after 22.5
    // seconds of DeltaTime.
    bossRemainingTime -= engine::Time::DeltaTime() * gameSpeed;
    if (bossRemainingTime <= 0.0f) {
        // The flag must be set before CompleteLevel, because OnBossLevelCompleted reads it to
        // choose the boss layout over another ordinary level.
        loadBossLevel = true;
        CompleteLevel();
    }
}

void LevelController::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Playing:
            isPlaying = true;
            break;
        case GameState::Paused:
        case GameState::EndGame:
            isPlaying = false;
            break;
        // Other states leave isPlaying as it was.
        default:
            break;
    }
}

// Level loading.

void LevelController::LoadLevel() {
    switch (gameType) {
        case GameType::Default:
            LoadDefaultLevel();
            break;
        case GameType::EventDungeon:
            LoadDungeonLevel();
            break;
        case GameType::EventBoss:
            LoadBossProgressLevel();
            break;
        case GameType::Tournament:
            LoadTournamentLevel();
            break;
    }
}

void LevelController::LoadDefaultLevel() {
    // The index is the level counter minus 1, so adding 1 restores it: counter 5 loads
    // "Levels/Level5". The start event is sent only if the layout was really placed.
    const int number = GetNextLevelIndex() + 1;
    // The creative controller's custom level takes this place when creative mode enables it; it joins
    // with the creative work.
    if (PlaceLevel(fmt::format("Levels/Level{}", number))) SendLevelStartEvent(number);
}

void LevelController::LoadDungeonLevel() {
    PlaceLevel("DungeonLevel/Level1");
}

void LevelController::LoadBossProgressLevel() {
    // Clearing the flag lets the countdown in Update run again after a boss fight.
    isBossLevel = false;
    int number = GetNextLevelIndex() + 1;
    // Only 30 numbered layouts exist; a long boss event replays them in random order.
    if (number > EPISODE_LEVELS) number = engine::Random::Range(1, EPISODE_LEVELS);
    PlaceLevel(fmt::format("Levels/Level{}", number));
}

void LevelController::LoadTournamentLevel() {
    PlaceLevel("TournamentLevel/Level1");
}

void LevelController::LoadBossLevel() {
    // Set while the boss is on the field: it halts the countdown and makes the next completion
    // count as a boss victory.
    isBossLevel = true;
    // The stored value counts beaten bosses, so 0 leads to "BossLevel/Level1".
    const int boss = (userController ? userController->GetEventBossLevel() : 0) + 1;
    PlaceLevel(fmt::format("BossLevel/Level{}", boss));
}

bool LevelController::PlaceLevel(const std::string& path) {
    const engine::Prefab* layout = LevelLayouts::Find(path);
    if (!layout) {
        engine::Log::Error(fmt::format("Level layout {} not found; the level on the field stays", path));
        return false;
    }
    engine::Engine& engine = Object().Owner();
    engine::GameObject* object = engine.Instantiate(*layout);
    // The Level component has to sit on the layout's root object; otherwise the new object is
    // discarded again.
    game::Level* placed = object->GetComponent<game::Level>();
    if (!placed) {
        engine::Log::Error(fmt::format("Level layout {} has no Level; the level on the field stays", path));
        engine.Destroy(object);
        return false;
    }
    // The old level goes only after the new one has proved usable, so both failure paths above
    // leave the field untouched.
    if (game::Level* previous = level.Get()) engine.Destroy(&previous->Object());
    object->SetPosition(cameraController ? cameraController->GetLevelPosition() : engine::Vec2{});
    level = placed;
    isLevelLoaded = true;
    return true;
}

void LevelController::OnLevelLoaded() {
    // The counter is 1 on the first level and again when a boss is placed, so the countdown is
    // refilled there and otherwise carries over from level to level. During the boss fight it
    // stands still, so the ordinary level that follows, with counter 2, starts with the full 45
    // seconds.
    if (gameType == GameType::EventBoss && worldController && worldController->WorldModel.Level == 1) {
        bossRemainingTime = BOSS_DURATION;
    }
    LevelLoaded.Raise();
}

// Level completion.

void LevelController::CompleteLevel() {
    game::Level* current = level.Get();
    if (!current) return;
    // Enemies still alive at a forced completion lose their HP display here, before the report
    // below can lead to the level being replaced. Stale handles and dead enemies are skipped.
    for (const engine::Handle<Character>& handle : current->Characters) {
        Character* character = handle.Get();
        if (character && !character->IsDead && gameplayUI) gameplayUI->RemoveHpUI(character);
    }
    current->CompleteLevel();
}

int LevelController::GetNextLevelIndex() const {
    return worldController ? worldController->WorldModel.Level - 1 : 0;
}

void LevelController::SendLevelStartEvent(int level) {
    GameEvents::LevelStarted(worldController ? worldController->WorldModel.RunId : std::string(),
                             userController ? userController->GetCurrentEpisode() : 1, level);
}

void LevelController::SendLevelEndEvent(int level) {
    GameEvents::LevelCompleted(worldController ? worldController->WorldModel.RunId : std::string(),
                               userController ? userController->GetCurrentEpisode() : 1, level,
                               LevelStatus::Completed);
}

// A missing game controller also counts as over, which makes the completion handlers do nothing.
bool LevelController::IsRunOver() const {
    // A run that has already failed or ended cannot also clear a level.
    return !gameController || gameController->CurrentState() == GameState::EndGame;
}

void LevelController::OnLevelCompleted() {
    // The handlers below and AddPotions use both pointers without testing them, so this check has
    // to come first.
    if (!worldController || !userController) {
        engine::Log::Error("LevelController: a level was cleared before the battle was wired; ignored");
        return;
    }
    switch (gameType) {
        case GameType::Default:
            OnDefaultLevelCompleted();
            break;
        case GameType::EventDungeon:
            OnDungeonLevelCompleted();
            break;
        case GameType::EventBoss:
            OnBossLevelCompleted();
            break;
        case GameType::Tournament:
            OnTournamentLevelCompleted();
            break;
    }
}

void LevelController::AddPotions(int amount) {
    worldController->SetPotion(worldController->Potion + BigNumber(amount));
    userController->SetPotion(userController->GetPotion() + BigNumber(amount));
}

void LevelController::OnDefaultLevelCompleted() {
    if (IsRunOver()) return;
    game::Level* cleared = level.Get();
    // Sent before LoadLevel, while `level` still refers to the cleared one.
    SendLevelEndEvent(cleared ? cleared->No : GetNextLevelIndex() + 1);
    // The last level ends the episode: no next level, no save, no level bonus. A record that somehow
    // went past the last level ends the episode too instead of asking for layouts that do not exist.
    if (worldController->WorldModel.Level >= EPISODE_LEVELS) {
        EpisodeCompleted.Raise();
        return;
    }
    // LoadLevel builds its path from this counter, so it has to go up first: clearing level 4
    // makes it 5 and places "Levels/Level5".
    worldController->WorldModel.Level += 1;
    LoadLevel();
    userController->SetLevel(worldController->WorldModel.Level);
    worldController->SaveWorldData();
    // Raised last, so listeners find the next level and the saved progress already in place.
    LevelCompleted.Raise();
}

void LevelController::OnDungeonLevelCompleted() {
    if (IsRunOver()) return;
    const int previous = userController->GetEventDungeonLevel();
    const int tier = std::max(1, userController->GetHighestEventDungeonTier());
    std::vector<std::int32_t> best =
        LevelsReaching(userController->GetHighestEventDungeonLevels(), tier, "HighestEventDungeonLevels");
    const int next = previous + 1;
    const bool firstTimeThisFar = best[tier - 1] < next;
    // Rewards are paid only for beating the tier's best. In tier 2 with a best of 2, going from
    // level 3 to 4 pays 2 * 4 * 10 = 80 potions and 4 gems.
    if (firstTimeThisFar) {
        AddPotions(tier * next * 10);
        worldController->EventRewardGem += next;
    }
    userController->SetEventDungeonLevel(next);
    // The tenth level wins the event; a record already past it counts as won too.
    if (previous >= DUNGEON_LEVELS - 1) {
        // A new tier opens only from the newest one. Tier 1 with {7} becomes {10, 0} and tier 2 on
        // the tenth clear; a tier that already has a successor in the list just gets its best
        // written.
        if (tier == static_cast<int>(best.size())) {
            best.push_back(0);
            userController->SetHighestEventDungeonTier(tier + 1);
        }
        best[tier - 1] = next;
        userController->SetHighestEventDungeonLevels(best);
        EpisodeCompleted.Raise();
        return;
    }
    if (firstTimeThisFar) best[tier - 1] = next;
    userController->SetHighestEventDungeonLevels(best);
    // The dungeon places the same layout each time; progress lives in the event dungeon level, and
    // WorldModel.Level is not touched.
    LoadLevel();
    LevelCompleted.Raise();
}

void LevelController::OnBossLevelCompleted() {
    if (IsRunOver()) return;
    const int previous = userController->GetEventBossLevel();
    const int tier = std::max(1, userController->GetHighestEventBossTier());
    std::vector<std::int32_t> best =
        LevelsReaching(userController->GetHighestEventBossLevels(), tier, "HighestEventBossLevels");
    const int next = previous + 1;
    // Ordinary levels pay nothing here. Beating the third boss in tier 1 with a best of 2 pays 3
    // gems and 1 * 3 * 10 = 30 potions.
    if (isBossLevel && best[tier - 1] < next) {
        worldController->EventRewardGem += next;
        AddPotions(tier * next * 10);
    }
    // With 7 bosses, a previous count of 0 to 5 records the win and goes on; 6 or more falls to
    // the branch that ends the event.
    if (isBossLevel && previous < BOSS_LEVELS - 1) {
        if (previous >= best[tier - 1]) best[tier - 1] = next;
        userController->SetHighestEventBossLevels(best);
        userController->SetEventBossLevel(next);
    } else if (isBossLevel) {
        // The last boss is beaten (or the record is already past it): the event is won and a new tier
        // opens. The tier's own best stays where it was.
        best.push_back(0);
        userController->SetHighestEventBossTier(tier + 1);
        userController->SetHighestEventBossLevels(best);
        EpisodeCompleted.Raise();
        return;
    }
    // The flag is set only when the countdown ran out. Otherwise an ordinary level follows,
    // whether the cleared one was ordinary or a boss.
    if (loadBossLevel) {
        loadBossLevel = false;
        // Resetting the counter to 1 before the boss is placed is what makes OnLevelLoaded refill
        // the countdown.
        worldController->WorldModel.Level = 1;
        LoadBossLevel();
    } else {
        worldController->WorldModel.Level += 1;
        LoadBossProgressLevel();
    }
    LevelCompleted.Raise();
}

void LevelController::OnTournamentLevelCompleted() {
    if (IsRunOver()) return;
    // Clearing with the counter at 19 gives 20, and that number is both stored as the wave and
    // offered for the report.
    const int wave = worldController->WorldModel.Level + 1;
    worldController->WorldModel.Level = wave;
    LoadLevel();
    userController->SetTournamentWave(wave);
    LevelCompleted.Raise();

    // Negative once the finish time has passed, which ShouldReportTournamentProgress turns down.
    const long remaining =
        static_cast<long>(userController->GetTournamentFinishTime() - engine::Clock::UnixSeconds());
    if (ShouldReportTournamentProgress(remaining, wave, userController->GetHighestTournamentWave())) {
        // Only a progress report: the end of the run sends the best wave with retries, so the answer and
        // any failure are ignored here.
        ControllerManager* registry = ControllerManager::Instance;
        if (registry && registry->FunctionsController)
            registry->FunctionsController->UpdateTournamentRequest(wave, [](bool, const auto&) {});
        else
            engine::Log::Warning("LevelController: no backend functions; wave {} is not reported", wave);
    }
}

}  // namespace game
