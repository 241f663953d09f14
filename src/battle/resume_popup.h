#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class UserController;

// Offers to resume an interrupted episode run. Resuming opens the battle, which restores the run from
// the level save; closing drops the level save for good.
class ResumePopup : public Popup {
public:
    engine::UiText* LevelText = nullptr;
    engine::UiButton* ResumeButton = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void()> onComplete) override;

    void OnResumeButtonClicked();
    void OnCloseButtonClicked();

    // A panel with "ResumeLevelText", "ResumeButton" and "ResumeCloseButton".
    static engine::Prefab Template();

private:
    UserController* userController = nullptr;
    // A second tap while the popup fades must not act twice.
    bool done = false;
    engine::SubscriptionBag clicks;
};

}  // namespace game
