#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/world_model.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "shell/big_number.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class PWPopupController;
class SpawnController;
class WorldController;

// A unit kind's statistics in this run: its units alive and bought, attack speed, power and health, the
// damage it dealt and its share of the army's damage, and a button that takes one of its units off the
// field. The popup controller writes UnitId before Init.
class UnitPopup : public Popup {
public:
    int UnitId = 0;
    engine::UiText* TitleText = nullptr;
    engine::UiText* DescriptionText = nullptr;
    engine::UiText* DamageDealtText = nullptr;
    engine::UiText* CountText = nullptr;
    engine::UiText* SpeedText = nullptr;
    engine::UiText* PowerText = nullptr;
    engine::UiText* HealthText = nullptr;
    engine::UiText* DamagePercentageText = nullptr;
    engine::UiButton* DestroyButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::UiImage* IconImage = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    void Refresh();
    // Takes the kind's first living unit off the field.
    void OnDestroyButtonClicked();

    // The army is down to its last unit unless, walking the kinds in order, the units beyond each
    // kind's first add up to more than one.
    static bool IsDownToLastUnit(const std::vector<UnitModel>& unitModels);
    // At least two units of the kind alive and the army not down to its last unit.
    static bool CanDestroy(const std::vector<UnitModel>& unitModels, int unitId);
    // "%" then the kind's share of all damage in percent with 2 decimals.
    static std::string DamageShareText(const WorldModel& worldModel, int unitId);

    // Element tree on the 1080x1920 canvas; the elements carry the field names.
    static engine::Prefab Template();

private:
    engine::Handle<WorldController> worldController;
    engine::Handle<EconomyController> economyController;
    engine::Handle<SpawnController> spawnController;
    engine::SubscriptionBag subscriptions;
};

// Opens the unit popup of `unitId` from the registry's UnitPopup template.
void OpenUnitPopup(PWPopupController& popups, int unitId, std::function<void()> onComplete = {});

}  // namespace game
