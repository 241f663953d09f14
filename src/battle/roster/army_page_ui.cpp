/*
 * Keeps the army panel in step with the run: a card per unit model, the army size against its cap,
 * and the tile that unlocks a new unit. Events for game state, spawns, deaths, gold and unlocks
 * lead to a few refresh methods, which read the current values again instead of keeping copies.
 * The cards are built on GameState::Loaded, so the world's unit models have to be there by then.
 * Opening the unlock popup pauses the battle, and the popup's callback lifts that pause.
 */
#include "battle/roster/army_page_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/game_controller.h"
#include "battle/roster/unit_ui.h"
#include "battle/roster/unlock_unit_popup.h"
#include "battle/world_controller.h"
#include "economy/catalogue_types.h"
#include "economy/economy_controller.h"
#include "economy/game_utilities.h"
#include "economy/methods.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "units/character.h"

namespace game {

// Adds up the units in each model, so two models with 3 and 4 units count as 7, not 2.
int ArmyPageUI::GetUnitCount(const std::vector<UnitModel>& unitModels) {
    int count = 0;
    for (const UnitModel& model : unitModels) count += model.UnitCount();
    return count;
}

// Turns the cap from a double into an int without an out-of-range cast, which would be undefined.
// 7.9 gives 7, -3 gives 0, 1e12 and positive infinity give the largest int, and NaN gives 0
// because it fails cap > 0.
int ArmyPageUI::GetMaxUnitCount(const EconomyController& economy) {
    const double cap = economy.MaxUnitCount;
    if (!std::isfinite(cap)) return cap > 0 ? std::numeric_limits<int>::max() : 0;
    return static_cast<int>(
        std::clamp(std::trunc(cap), 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

bool ArmyPageUI::CanSpawn(const std::vector<UnitModel>& unitModels, const EconomyController& economy) {
    return GetUnitCount(unitModels) < GetMaxUnitCount(economy);
}

void ArmyPageUI::Awake() {
    subscriptions +=
        GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    // Characters that are not home leave the panel untouched. The tile is refreshed too because a
    // full army blocks the unlock.
    const auto onHomeUnit = [this](Character* character) {
        if (!character || !character->IsHome) return;
        RefreshArmySize();
        RefreshUnlockTile();
    };
    subscriptions += Character::CharacterSpawned.Subscribe(onHomeUnit);
    subscriptions += Character::CharacterDied.Subscribe(onHomeUnit);
    subscriptions += WorldController::GoldChanged.Subscribe([this](BigNumber) { RefreshUnlockTile(); });
    subscriptions +=
        UnlockUnitPopup::NewUnitUnlocked.Subscribe([this](int unitId) { OnNewUnitUnlocked(unitId); });
    if (UnlockNewUnitButton)
        unlockClicked = UnlockNewUnitButton->OnClick.Subscribe([this] { OnUnlockNewUnitClicked(); });
}

void ArmyPageUI::OnDestroy() {
    subscriptions.Clear();
    unlockClicked.Unsubscribe();
}

void ArmyPageUI::Init(GameController* game) {
    isInitialised = true;
    gameController = game;
    worldController = game ? game->WorldController : nullptr;
    economyController = game ? game->EconomyController : nullptr;
    if (!worldController || !economyController)
        engine::Log::Error("ArmyPageUI: no run state or economy; the army panel stays empty");
}

void ArmyPageUI::OnStateChanged(GameState state) {
    // The panel may be built without the display handing it the battle; the battle's own controller
    // is then the one that runs.
    if (!isInitialised && GameController::Instance) Init(GameController::Instance);
    switch (state) {
        case GameState::Loaded:
            // Has to be cleared before RefreshUnlockTile, which keeps the button off while it is
            // set.
            isEnded = false;
            CreateUnitUIs();
            RefreshArmySize();
            RefreshUnlockTile();
            break;
        case GameState::Playing:
            RefreshUnlockTile();
            break;
        case GameState::EndGame:
            // The flag keeps the button off when later gold or death events refresh the tile.
            isEnded = true;
            if (UnlockNewUnitButton) UnlockNewUnitButton->Interactable = false;
            break;
        default:
            break;
    }
}

// Rebuilds the list from nothing, one card per unit model in model order. Without a world the old
// cards still go.
void ArmyPageUI::CreateUnitUIs() {
    for (UnitUI* unitUI : _unitUIs) {
        if (unitUI) Object().Owner().Destroy(&unitUI->Object());
    }
    _unitUIs.clear();
    WorldController* world = worldController.Get();
    if (!world) return;
    for (const UnitModel& model : world->GetUnitModels()) AddUnitUI(model.UnitId);
    LayoutContent();
}

// Adds the card to the end of the list without placing it, so callers run LayoutContent
// afterwards. On failure the list is unchanged.
void ArmyPageUI::AddUnitUI(int unitId) {
    if (!ContentTransform || !UnitCardTemplate.build) {
        engine::Log::Error("ArmyPageUI: no card template or content; unit {} gets no card", unitId);
        return;
    }
    engine::GameObject* card = Object().Owner().Instantiate(UnitCardTemplate, ContentTransform);
    UnitUI* unitUI = card ? card->GetComponent<UnitUI>() : nullptr;
    if (!unitUI) {
        engine::Log::Error("ArmyPageUI: the card template makes no UnitUI");
        // Otherwise an object without a UnitUI would stay in the content, outside the list that
        // CreateUnitUIs clears.
        if (card) Object().Owner().Destroy(card);
        return;
    }
    unitUI->Init(unitId);
    _unitUIs.push_back(unitUI);
}

// Stacks the cards from the top, with the tile last. Three cards 190 high with spacing s sit at 0,
// -(190 + s) and -(380 + 2s), and with the tile hidden the content is 570 + 2s high.
void ArmyPageUI::LayoutContent() {
    if (!ContentTransform) return;
    float y = 0.0f;
    auto place = [&y](engine::GameObject* element) {
        auto* rect = element ? element->GetComponent<engine::UiRect>() : nullptr;
        if (!rect) return;
        rect->AnchorMin = {0.5f, 1.0f};
        rect->AnchorMax = {0.5f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
        rect->AnchoredPosition = {0.0f, -y};
        y += rect->SizeDelta.y + CARD_SPACING;
    };
    for (UnitUI* unitUI : _unitUIs) place(&unitUI->Object());
    if (UnlockNewUnitTransform) {
        UnlockNewUnitTransform->SetAsLastSibling();
        if (UnlockNewUnitTransform->ActiveSelf()) place(UnlockNewUnitTransform);
    }
    // The content grows with the cards so the scroll view can reach the last one.
    if (auto* content = ContentTransform->GetComponent<engine::UiRect>()) {
        // Takes off the spacing after the last element; max covers the empty list, where y is
        // still 0.
        content->SizeDelta.y = std::max(0.0f, y - CARD_SPACING);
    }
}

// The price follows the number of unit models owned, not the number of units in the army.
BigNumber ArmyPageUI::UnlockCost() const {
    const WorldController* world = worldController.Get();
    const int owned = world ? static_cast<int>(world->WorldModel.UnitModels.size()) : 0;
    return GameUtilities::GetNewUnitUnlockCost(owned);
}

bool ArmyPageUI::ArmyCanSpawn() const {
    WorldController* world = worldController.Get();
    const EconomyController* economy = economyController.Get();
    return world && economy && CanSpawn(world->GetUnitModels(), *economy);
}

void ArmyPageUI::RefreshArmySize() {
    WorldController* world = worldController.Get();
    const EconomyController* economy = economyController.Get();
    if (!world || !economy || !MaxUnitCountText) return;
    MaxUnitCountText->Text =
        fmt::format("{}/{}", GetUnitCount(world->GetUnitModels()), GetMaxUnitCount(*economy));
}

void ArmyPageUI::RefreshUnlockTile() {
    const WorldController* world = worldController.Get();
    if (!world) return;
    const bool allOwned = static_cast<int>(world->WorldModel.UnitModels.size()) >= TOTAL_UNIT;
    // True when the tile shows although all units are owned, or is hidden although some are left.
    // Comparing first avoids a new layout on every gold change.
    if (UnlockNewUnitTransform && UnlockNewUnitTransform->ActiveSelf() == allOwned) {
        UnlockNewUnitTransform->SetActive(!allOwned);
        LayoutContent();
    }
    const BigNumber cost = UnlockCost();
    const bool affordable = world->Gold() >= cost;
    const bool canSpawn = ArmyCanSpawn();
    // The cost turns red for lack of gold and the title for a full army, so the player can see
    // which condition blocks the button.
    if (UnlockNewUnitButton) UnlockNewUnitButton->Interactable = affordable && canSpawn && !isEnded;
    if (UnlockNewUnitCostText) {
        UnlockNewUnitCostText->Text = "$" + Methods::NotateFloat(cost, 2);
        UnlockNewUnitCostText->Color = affordable ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
    }
    if (UnlockNewUnitText)
        UnlockNewUnitText->Color = canSpawn ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
}

// Checks the conditions again, since the button's state dates from the last refresh.
void ArmyPageUI::OnUnlockNewUnitClicked() {
    const WorldController* world = worldController.Get();
    GameController* game = gameController.Get();
    if (!world || !game || isEnded) return;
    if (static_cast<int>(world->WorldModel.UnitModels.size()) >= TOTAL_UNIT) return;
    if (world->Gold() < UnlockCost() || !ArmyCanSpawn()) return;
    PWPopupController* popups =
        ControllerManager::Instance ? ControllerManager::Instance->PopupController : nullptr;
    // Checked before pausing, because without a popup nothing would call back to resume the
    // battle.
    if (!popups) {
        engine::Log::Error("ArmyPageUI: no popup controller; the unlock popup cannot open");
        return;
    }
    game->PauseGame(true);
    // A handle rather than a raw pointer, as the controller may be gone by the time the popup
    // calls back.
    const engine::Handle<GameController> resumeOn(game);
    popups->ShowUnlockBallPopup([resumeOn] {
        // Only a pause of ours ends here: a run that ended meanwhile stays ended.
        GameController* paused = resumeOn.Get();
        if (paused && paused->CurrentState() == GameState::Paused) paused->PauseGame(false);
    });
}

void ArmyPageUI::OnNewUnitUnlocked(int unitId) {
    // The unit may already have a card, for example from CreateUnitUIs, and must not get a second
    // one.
    const bool known = std::any_of(_unitUIs.begin(), _unitUIs.end(), [unitId](const UnitUI* unitUI) {
        return unitUI && unitUI->UnitId() == unitId;
    });
    if (!known) AddUnitUI(unitId);
    LayoutContent();
    RefreshArmySize();
    RefreshUnlockTile();
}

}  // namespace game
