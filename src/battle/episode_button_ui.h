#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class GameResources;
class PWPopupController;
class UserController;

// The main page's episode button: the current episode, its best level and crown factor. Tapping opens
// the episode chooser. Shown only while the tier loop is off.
class EpisodeButtonUI : public engine::Component {
public:
    engine::UiButton* Button = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* HighestLevelText = nullptr;
    engine::UiText* CrownMultiplierText = nullptr;
    engine::UiImage* EpisodeImage = nullptr;
    // The menu's economy controller; taken from the menu scene when not set.
    EconomyController* Economy = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Called by the main page when it starts.
    void Init();
    void Refresh();
    void OnButtonClicked();

    // "EpisodeButton" with "EpisodeButtonTitle", "EpisodeButtonHighestLevel",
    // "EpisodeButtonCrownMultiplier" and "EpisodeButtonImage".
    static EpisodeButtonUI* Create(engine::GameObject& parent, engine::Vec2 position);

private:
    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
    const GameResources* gameResources = nullptr;
    engine::Subscription clicked;
};

}  // namespace game
