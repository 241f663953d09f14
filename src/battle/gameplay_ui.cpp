#include "battle/gameplay_ui.h"

#include <fmt/format.h>

#include "battle/game_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_text.h"
#include "units/character.h"

namespace game {

void GameplayUI::Awake() {
    stateChanged = GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

void GameplayUI::OnDestroy() {
    stateChanged.Unsubscribe();
}

void GameplayUI::Init(GameController* gameController) {
    this->gameController = gameController;
    worldController = gameController->WorldController;
    levelController = gameController->LevelController;
}

void GameplayUI::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Playing:
            isPlaying = true;
            break;
        case GameState::Paused:
        case GameState::EndGame:
            isPlaying = false;
            break;
        default:
            break;
    }
}

void GameplayUI::AddHpUI(Character* character) {
    if (!character || hpUIs.count(character->GetLifeId())) return;
    engine::GameObject* label = Object().Owner().CreateObject("HpUI", &Object());
    label->AddComponent<engine::UiText>();
    hpUIs.emplace(character->GetLifeId(), engine::Handle<engine::GameObject>(label));
}

void GameplayUI::RemoveHpUI(Character* character) {
    if (!character) return;
    const auto it = hpUIs.find(character->GetLifeId());
    if (it == hpUIs.end()) {
        engine::Log::Warning(fmt::format("{} not contained in HpUIs dictionary", character->Object().Name()));
        return;
    }
    if (engine::GameObject* label = it->second.Get()) Object().Owner().Destroy(label);
    hpUIs.erase(it);
}

bool GameplayUI::HasHpUI(const Character* character) const {
    return character && hpUIs.count(character->GetLifeId()) != 0;
}

}  // namespace game
