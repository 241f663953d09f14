#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "shell/game_types.h"
#include "units/battle_events.h"

namespace game {

class CameraController;
class EconomyController;
class GameController;
class GameplayUI;
class Level;
class SpawnController;
class UserController;
class WorldController;

// Whether a cleared tournament wave is reported to the backend: only before the finish time, only for
// a new best, and only near the end or every 20th wave, so the backend is not asked on every wave.
bool ShouldReportTournamentProgress(long remainingSeconds, int wave, int highestWave);

// The level sequence inside a run: picks and places the layout for the run kind, runs the boss-event
// timer, and decides what a cleared level leads to (next level, next wave, boss fight, end of the run).
class LevelController : public engine::Component, public LevelEvents {
public:
    static constexpr int EPISODE_LEVELS = 30;
    // Seconds of game time before the boss level is loaded in a boss event.
    static constexpr float BOSS_DURATION = 45.0f;
    // Dungeon levels in one dungeon event; clearing the last one wins it.
    static constexpr int DUNGEON_LEVELS = 10;
    // Boss layouts; beating the last one opens a new boss tier.
    static constexpr int BOSS_LEVELS = 7;
    // Waves that are reported to the backend whatever the time left.
    static constexpr int TOURNAMENT_REPORT_EVERY = 20;
    // Seconds before the finish time from which every new best wave is reported.
    static constexpr long TOURNAMENT_REPORT_WINDOW = 120;

    static inline engine::Event<> EpisodeCompleted;
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init(GameController* gameController);

    // Places the first or next level of the run kind.
    void LoadLevel();
    // Forces completion of the level on the field (the boss timer).
    void CompleteLevel();
    // The run's level number minus 1.
    int GetNextLevelIndex() const;
    void SendLevelStartEvent(int level);
    void SendLevelEndEvent(int level);

    // The level now on the field, or null.
    game::Level* Level() const;
    bool IsLevelLoaded() const { return isLevelLoaded; }
    bool IsBossLevel() const { return isBossLevel; }
    float BossRemainingTime() const { return bossRemainingTime; }

private:
    void LoadDefaultLevel();
    void LoadDungeonLevel();
    void LoadBossProgressLevel();
    void LoadTournamentLevel();
    void LoadBossLevel();
    // Replaces the level on the field with the layout at `path`. A missing layout is reported and
    // leaves the level on the field in place.
    bool PlaceLevel(const std::string& path);

    void OnLevelLoaded();
    void OnLevelCompleted();
    void OnDefaultLevelCompleted();
    void OnDungeonLevelCompleted();
    void OnBossLevelCompleted();
    void OnTournamentLevelCompleted();
    void OnStateChanged(GameState state);
    bool IsRunOver() const;
    // Adds to the run's and to the player's potions.
    void AddPotions(int amount);

    engine::Handle<game::Level> level;
    bool isLevelLoaded = false;
    bool isPlaying = false;
    bool loadBossLevel = false;
    bool isBossLevel = false;
    float bossRemainingTime = BOSS_DURATION;
    GameType gameType = GameType::Default;

    WorldController* worldController = nullptr;
    GameController* gameController = nullptr;
    CameraController* cameraController = nullptr;
    SpawnController* spawnController = nullptr;
    EconomyController* economyController = nullptr;
    GameplayUI* gameplayUI = nullptr;
    UserController* userController = nullptr;

    engine::Subscription levelLoaded;
    engine::Subscription levelCompleted;
    engine::Subscription stateChanged;
};

}  // namespace game
