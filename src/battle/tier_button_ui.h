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

class GameResources;
class PWPopupController;
class UserController;

// The main page's tier button: the current tier, its best level and crown factor. Tapping opens the tier
// chooser. Shown only while the tier loop is on.
class TierButtonUI : public engine::Component {
public:
    engine::UiButton* Button = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* HighestLevelText = nullptr;
    engine::UiText* CrownMultiplierText = nullptr;
    engine::UiImage* TierImage = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Called by the main page when it starts.
    void Init();
    void Refresh();
    void OnButtonClicked();

    // "TierButton" with "TierButtonTitle", "TierButtonHighestLevel", "TierButtonCrownMultiplier" and
    // "TierButtonImage".
    static TierButtonUI* Create(engine::GameObject& parent, engine::Vec2 position);

private:
    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
    const GameResources* gameResources = nullptr;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
