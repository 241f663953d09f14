/*
 * Keeps one upgrade button in step with the battle and carries out its purchases. Events about
 * gold, home units and the game state lead to RefreshTexts, which rewrites value and price, and to
 * Evaluate, which sets the enabled state and the price colour. Taps and hold repeats both end in
 * OnButtonClicked, which checks the conditions afresh, raises the level, spawns the unit if one
 * was bought and then takes the gold. Until Init supplies a unit id, the texts stay untouched and
 * CanBuy refuses.
 */
#include "battle/roster/upgrade_button_ui.h"

#include <fmt/format.h>

#include <cstddef>

#include "battle/game_controller.h"
#include "battle/roster/army_page_ui.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_utilities.h"
#include "economy/methods.h"
#include "engine/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "shell/press_button_ui.h"
#include "units/character.h"

namespace game {

void UpgradeButtonUI::ResetStatics() {
    UpgradeButtonClicked.Clear();
}

std::string UpgradeButtonUI::ButtonName(int unitId, game::UpgradeType upgradeType) {
    return fmt::format("UpgradeButton_{}_{}", unitId, ToString(upgradeType));
}
std::string UpgradeButtonUI::CostTextName(int unitId, game::UpgradeType upgradeType) {
    return fmt::format("UpgradeCost_{}_{}", unitId, ToString(upgradeType));
}
std::string UpgradeButtonUI::ValueTextName(int unitId, game::UpgradeType upgradeType) {
    return fmt::format("UpgradeValue_{}_{}", unitId, ToString(upgradeType));
}

void UpgradeButtonUI::Awake() {
    subscriptions +=
        GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    subscriptions += WorldController::GoldChanged.Subscribe([this](BigNumber) {
        RefreshTexts();
        Evaluate();
    });
    // Only a Unit button depends on free army places, so the other types ignore spawns and deaths.
    subscriptions += Character::CharacterSpawned.Subscribe([this](Character* character) {
        if (UpgradeType == game::UpgradeType::Unit && character && character->IsHome) Evaluate();
    });
    // A death frees a place in the army. The spawner, which counts the death, was created before the
    // interface, so the count is current here.
    subscriptions += Character::CharacterDied.Subscribe([this](Character* character) {
        if (UpgradeType == game::UpgradeType::Unit && character && character->IsHome) Evaluate();
    });
}

void UpgradeButtonUI::OnDestroy() {
    subscriptions.Clear();
    clicked.Unsubscribe();
    held.Unsubscribe();
}

// Without a GameController all three handles become empty; the methods that use them test for that
// on each call.
void UpgradeButtonUI::FetchControllers() {
    GameController* game = GameController::Instance;
    worldController = game ? game->WorldController : nullptr;
    economyController = game ? game->EconomyController : nullptr;
    spawnController = game ? game->SpawnController : nullptr;
}

void UpgradeButtonUI::Init(int unitId) {
    _unitId = unitId;
    _fraction = UpgradeType == game::UpgradeType::Unit ? 0 : 2;
    FetchControllers();
    const GameController* game = GameController::Instance;
    // The state is read directly because a card created in mid-battle has missed the Playing
    // event; OnStateChanged keeps the flag current from here on.
    _isPlaying = game && game->CurrentState() == GameState::Playing;

    Object().SetName(ButtonName(unitId, UpgradeType));
    if (CostText) CostText->Object().SetName(CostTextName(unitId, UpgradeType));
    if (ValueText) ValueText->Object().SetName(ValueTextName(unitId, UpgradeType));
    if (Button) clicked = Button->OnClick.Subscribe([this] { OnButtonClicked(); });
    if (PressButtonUI) held = PressButtonUI->ButtonHoldDown.Subscribe([this] { OnButtonClicked(); });
    RefreshTexts();
    Evaluate();
}

BigNumber UpgradeButtonUI::Cost() const {
    const EconomyController* economy = economyController.Get();
    // With no economy the price becomes the largest number, so the upgrade reads as too dear and
    // never as free.
    return economy ? economy->GetUpgradeCost(_unitId, UpgradeType) : BigNumber::Largest();
}

void UpgradeButtonUI::RefreshTexts() {
    const EconomyController* economy = economyController.Get();
    const WorldController* world = worldController.Get();
    if (!economy || !world || _unitId < 0) return;
    if (ValueText) {
        if (UpgradeType == game::UpgradeType::Unit) {
            // The shown number is one above the stored level: level 0 shows 1, level 3 shows 4.
            ValueText->Text = Methods::Notate(BigNumber(world->GetUpgradeLevel(_unitId, UpgradeType) + 1), 0);
        } else {
            ValueText->Text = Methods::NotateFloat(economy->GetUpgradeValue(_unitId, UpgradeType), _fraction);
        }
    }
    if (CostText) CostText->Text = "$" + Methods::Notate(Cost(), 2);
}

bool UpgradeButtonUI::CanBuy(const BigNumber& cost) const {
    WorldController* world = worldController.Get();
    const EconomyController* economy = economyController.Get();
    if (!world || !economy || !_isPlaying || _unitId < 0) return false;
    // Gold equal to the price is enough: 50 gold buys at a price of 50.
    if (world->Gold() < cost) return false;
    if (UpgradeType == game::UpgradeType::Unit && !ArmyPageUI::CanSpawn(world->GetUnitModels(), *economy))
        return false;
    return true;
}

bool UpgradeButtonUI::CanAfford(const BigNumber& cost) const {
    const WorldController* world = worldController.Get();
    return world && !(world->Gold() < cost);
}

void UpgradeButtonUI::Evaluate() {
    const BigNumber cost = Cost();
    _isEnabled = CanBuy(cost);
    if (Button) Button->Interactable = _isEnabled;
    // Red says "not enough gold"; a button greyed for another reason (a full army, a paused battle)
    // keeps a white price, so the two read differently.
    if (CostText) CostText->Color = CanAfford(cost) ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
}

void UpgradeButtonUI::OnButtonClicked() {
    // Every purchase checks again: a held button repeats faster than the display refreshes.
    const BigNumber cost = Cost();
    if (!CanBuy(cost)) return;
    WorldController* world = worldController.Get();
    // A refused level increase ends the purchase here, before a unit is spawned or gold is taken.
    if (!world->WorldModel.IncreaseUnitUpgradeLevel(_unitId, UpgradeType, 1)) return;
    if (EconomyController::LargestUpgradeCost < cost) EconomyController::LargestUpgradeCost = cost;
    if (UpgradeType == game::UpgradeType::Unit) {
        if (SpawnController* spawner = spawnController.Get()) spawner->SpawnCharacter(true, _unitId, 1);
    }
    // Pays the price read before the level rose; asking Cost() again here would give the price of
    // the next level. Saving comes after both changes, so the level and the payment are stored
    // together.
    world->SetGold(world->Gold() - cost);
    world->SaveWorldData();
    UpgradeButtonClicked.Raise(_unitId, UpgradeType);
    // A free level changes no gold, so nothing else refreshes the texts.
    RefreshTexts();
    Evaluate();
}

void UpgradeButtonUI::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Loaded:
            FetchControllers();
            break;
        case GameState::LevelDataLoaded:
            // Only the texts follow the level data; whether the button is enabled is settled when
            // Playing arrives.
            RefreshTexts();
            break;
        case GameState::Playing:
            _isPlaying = true;
            Evaluate();
            break;
        case GameState::Paused:
            // A paused battle buys nothing: the unlock popup is open over it.
            _isPlaying = false;
            Evaluate();
            break;
        case GameState::EndGame:
            _isPlaying = false;
            Evaluate();
            break;
        default:
            // Other states leave the playing flag as it was.
            break;
    }
}

}  // namespace game
