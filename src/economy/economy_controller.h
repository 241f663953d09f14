#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace game {

class GameController;

// The scene's economy: for now the current game speed that every battle timer and movement follows.
// The cost and value formulas join it with the economy work.
class EconomyController : public engine::Component {
public:
    static inline engine::Event<float> GameSpeedChanged;
    static void ResetStatics() { GameSpeedChanged.Clear(); }

    // 1 normal; higher runs the battle faster.
    float GameSpeed = 1.0f;

    void Init(GameController* gameController);
    // Stores the speed and raises GameSpeedChanged. A negative or non-finite speed is refused.
    void SetGameSpeed(float gameSpeed);

private:
    GameController* gameController = nullptr;
};

}  // namespace game
