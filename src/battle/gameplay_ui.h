#pragma once

#include <map>

#include "battle/game_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"

namespace engine {
class GameObject;
}

namespace game {

class Character;
class GameController;
class LevelController;
class WorldController;

// The battle's heads-up display. For now it keeps the health labels of the units and follows the run
// state; the texts, buttons and pages join with the display work.
class GameplayUI : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Keeps the game, world and level controllers.
    void Init(GameController* gameController);

    // Gives the unit a health label (once; a second call keeps the first label).
    void AddHpUI(Character* character);
    // Destroys the unit's health label; a unit without one is reported.
    void RemoveHpUI(Character* character);
    bool HasHpUI(const Character* character) const;

    bool IsPlaying() const { return isPlaying; }

private:
    struct LifeIdLess {
        bool operator()(engine::LifeId a, engine::LifeId b) const {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }
    };

    void OnStateChanged(GameState state);

    bool isPlaying = false;
    GameController* gameController = nullptr;
    WorldController* worldController = nullptr;
    LevelController* levelController = nullptr;
    // Keyed by the unit's life id, so a unit that is gone never matches a new one at the same address.
    std::map<engine::LifeId, engine::Handle<engine::GameObject>, LifeIdLess> hpUIs;
    engine::Subscription stateChanged;
};

}  // namespace game
