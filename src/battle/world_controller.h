#pragma once

#include "battle/game_types.h"
#include "battle/world_model.h"
#include "economy/big_number.h"
#include "engine/component.h"
#include "engine/event.h"

namespace game {

class EconomyController;
class GameController;
class GameplayUI;
class SpawnController;
class UserController;

// The state of one run: its level-save record and what the run has earned. Saving and restoring the
// record across app launches, the army and the rewards join it with the run-state work.
class WorldController : public engine::Component {
public:
    static constexpr const char* WORLD_KEY = "world";

    static inline engine::Event<BigNumber> CrownChanged;
    static inline engine::Event<BigNumber> PotionChanged;
    static void ResetStatics();

    // Earned in this run; not part of the saved record.
    BigNumber Crown;
    BigNumber Potion;
    int EventRewardGem = 0;

    game::WorldModel WorldModel;

    void Awake() override;
    void OnDestroy() override;

    // Takes the economy controller, heads-up display, spawn controller and run kind.
    void Init(GameController* gameController);
    // Starts the run's record.
    void LoadLevelData();
    // Stores the record as JSON under WORLD_KEY (in memory; the scene change writes it to disk).
    void SaveWorldData();

    void SetCrown(BigNumber crown);
    void SetPotion(BigNumber potion);

    bool IsPlaying() const { return isPlaying; }

private:
    void OnStateChanged(GameState state);

    bool isPlaying = false;
    GameType gameType = GameType::Default;
    EconomyController* economyController = nullptr;
    GameplayUI* gameplayUI = nullptr;
    SpawnController* spawnController = nullptr;
    UserController* userController = nullptr;
    engine::Subscription stateChanged;
};

}  // namespace game
