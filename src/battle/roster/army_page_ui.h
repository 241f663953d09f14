#pragma once

#include <vector>

#include "battle/world_model.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "shell/big_number.h"
#include "shell/game_types.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class GameController;
class UnitUI;
class WorldController;

// The army panel of the battle: one card per unit kind the run owns, the army size against its cap,
// and a last tile that buys a new kind through the unlock popup (the battle pauses while it is open).
class ArmyPageUI : public engine::Component {
public:
    // Object names the bot and tests look for.
    static constexpr const char* UNLOCK_TILE_NAME = "UnlockNewUnit";
    static constexpr const char* UNLOCK_BUTTON_NAME = "UnlockNewUnitButton";
    static constexpr const char* UNLOCK_COST_TEXT_NAME = "UnlockNewUnitCostText";
    static constexpr const char* UNLOCK_TEXT_NAME = "UnlockNewUnitText";
    static constexpr const char* MAX_UNIT_COUNT_TEXT_NAME = "MaxUnitCountText";
    // Canvas units between neighbouring cards in the content.
    static constexpr float CARD_SPACING = 12.0f;

    // Builds one card (a UnitUI and its four upgrade buttons).
    engine::Prefab UnitCardTemplate;
    engine::UiText* UnlockNewUnitCostText = nullptr;
    engine::GameObject* HeaderTransform = nullptr;
    // The cards and, last, the unlock tile.
    engine::GameObject* ContentTransform = nullptr;
    engine::GameObject* UnlockNewUnitTransform = nullptr;
    engine::UiButton* UnlockNewUnitButton = nullptr;
    engine::UiText* MaxUnitCountText = nullptr;
    engine::UiText* UnlockNewUnitText = nullptr;

    // Units of the army: per kind, the extra units bought minus the dead, plus the first one.
    static int GetUnitCount(const std::vector<UnitModel>& unitModels);
    // The cap, MaxUnitCount without its fraction.
    static int GetMaxUnitCount(const EconomyController& economy);
    static bool CanSpawn(const std::vector<UnitModel>& unitModels, const EconomyController& economy);

    void Awake() override;
    void OnDestroy() override;

    // Takes the run state and the economy of the battle.
    void Init(GameController* gameController);

    void RefreshArmySize();
    void RefreshUnlockTile();
    // Pauses the battle and opens the unlock popup when the gold covers the price.
    void OnUnlockNewUnitClicked();

    const std::vector<UnitUI*>& UnitUIs() const { return _unitUIs; }
    // The gold a new kind costs now.
    BigNumber UnlockCost() const;

private:
    void OnStateChanged(GameState state);
    void OnNewUnitUnlocked(int unitId);
    void CreateUnitUIs();
    void AddUnitUI(int unitId);
    // Stacks the cards from the top and keeps the unlock tile last.
    void LayoutContent();
    bool ArmyCanSpawn() const;

    std::vector<UnitUI*> _unitUIs;
    bool isInitialised = false;
    bool isEnded = false;
    engine::Handle<GameController> gameController;
    engine::Handle<WorldController> worldController;
    engine::Handle<EconomyController> economyController;
    engine::SubscriptionBag subscriptions;
    engine::Subscription unlockClicked;
};

}  // namespace game
