#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace game {

class CameraController;
class EconomyController;
class GameController;
class LevelController;
class WorldController;

// Puts the army on the field and decides when the round is over. For now it carries the two ways a run
// ends from the battlefield; spawning, the physics step and the round checks join with the spawning work.
class SpawnController : public engine::Component {
public:
    // The last home unit has died.
    static inline engine::Event<> RunFailed;
    // The player ended the round from the in-battle settings.
    static inline engine::Event<> OnEndRoundButtonClicked;
    static void ResetStatics();

    void Init(GameController* gameController, WorldController* worldController,
              LevelController* levelController, EconomyController* economyController,
              CameraController* cameraController);

    // Closes the active popup (the in-battle settings) and raises OnEndRoundButtonClicked.
    void EndRoundButtonClicked();

private:
    GameController* gameController = nullptr;
    WorldController* worldController = nullptr;
    LevelController* levelController = nullptr;
    EconomyController* economyController = nullptr;
    CameraController* cameraController = nullptr;
};

}  // namespace game
