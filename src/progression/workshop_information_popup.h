#pragma once

#include <functional>

#include "economy/catalogue_records.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class PWPopupController;

// What a workshop upgrade does: its title, description, current level and maximum level. The opener
// writes Data and Level before Init.
class WorkshopInformationPopup : public Popup {
public:
    static constexpr const char* CLOSE_BUTTON_NAME = "WorkshopInfoCloseButton";

    WorkshopUpgradeData Data;
    int Level = 0;
    engine::UiText* TitleText = nullptr;
    engine::UiText* DescriptionText = nullptr;
    engine::UiText* CurrentLevelText = nullptr;
    engine::UiText* MaxLevelText = nullptr;
    engine::UiText* ValueText = nullptr;  // optional: the value at the current level
    engine::UiButton* CloseButton = nullptr;
    engine::UiButton* OkButton = nullptr;  // optional second way to close

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    // Element tree on the 1080x1920 canvas.
    static engine::Prefab Template();

private:
    engine::SubscriptionBag clicks;
};

// Opens the information popup of `data` at `level` from the registry's WorkshopInformationPopup template.
void OpenWorkshopInformationPopup(PWPopupController& popups, const WorkshopUpgradeData& data, int level,
                                  std::function<void()> onComplete = {});

}  // namespace game
