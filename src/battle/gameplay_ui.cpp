/*
 * Keeps the battle's heads-up texts in step with the run and opens the settings over it. Awake
 * subscribes to static events of the game, level, world, spawn and player classes, while Init
 * supplies the controllers the handlers read and starts the hosted parts. Loading a level rereads
 * the game type, chooses which labels are visible and writes the level caption. Between loads,
 * gold, crown, potion and kill events rewrite single labels, and Update drives only the boss
 * countdown.
 */
#include "battle/gameplay_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/game_controller.h"
#include "battle/hp_parent_ui.h"
#include "battle/level_controller.h"
#include "battle/spawn_controller.h"
#include "battle/world_controller.h"
#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "economy/methods.h"
#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_controller.h"
#include "shell/pw_popup_controller.h"
#include "units/character.h"

namespace game {

void GameplayUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        popupController = registry->PopupController;
        userController = registry->UserController;
        gameResources = registry->GameResources;
    }
    gameType = GameController::GameType;
    subscriptions +=
        GameController::StateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    subscriptions += LevelController::LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    // Back in a battle opens its settings, as the settings button does.
    subscriptions += PopupController::BackPressed.Subscribe([this] { OnSettingsButtonClicked(); });
    // The event is only a cue to reread: the label shows the run's crown from the world
    // controller, not the player's total.
    subscriptions += UserController::CrownChanged.Subscribe([this] { SetCrown(RunCrown()); });
    subscriptions += UserController::PotionChanged.Subscribe(
        [this] { SetPotion(userController ? userController->GetPotion() : BigNumber::Zero()); });
    // The run's own changes too: the world controller credits the run after the player.
    subscriptions += WorldController::CrownChanged.Subscribe([this](BigNumber crown) { SetCrown(crown); });
    subscriptions += WorldController::GoldChanged.Subscribe([this](BigNumber gold) { SetGold(gold); });
    subscriptions += Character::CharacterDied.Subscribe([this](Character* c) { OnCharacterDied(c); });
    subscriptions += SpawnController::FastForwardingChanged.Subscribe([this](bool on) {
        if (FastForwardingUI) FastForwardingUI->SetActive(on);
    });
    if (SettingsButton)
        subscriptions += SettingsButton->OnClick.Subscribe([this] { OnSettingsButtonClicked(); });
}

// The events are static and can outlive this object, and their handlers capture this, so they must
// be dropped here.
void GameplayUI::OnDestroy() {
    subscriptions.Clear();
}

// Needs a non-null controller. Hosted parts start last, in the order they were added, once this
// display's own references are set.
void GameplayUI::Init(GameController* gameController) {
    this->gameController = gameController;
    worldController = gameController->WorldController;
    levelController = gameController->LevelController;
    for (const auto& init : HostedInits)
        if (init) init(gameController);
}

BigNumber GameplayUI::RunCrown() const {
    return worldController ? worldController->Crown : BigNumber::Zero();
}

void GameplayUI::SetGold(BigNumber gold) {
    if (GoldText) GoldText->Text = "$" + Methods::Notate(gold, 2);
}

void GameplayUI::SetCrown(BigNumber crown) {
    SetTextSprite(CrownText, TextSprite::Crown);
    if (CrownText) CrownText->Text = "<sprite=0>" + Methods::Notate(crown, 2);
}

void GameplayUI::SetPotion(BigNumber potion) {
    SetTextSprite(PotionText, TextSprite::Potion);
    if (PotionText) PotionText->Text = "<sprite=0>" + Methods::Notate(potion, 2);
}

// Rereads everything that depends on the game type. It runs when the level data is loaded and
// again when the level itself is, so it has to stay repeatable.
void GameplayUI::RefreshDisplay() {
    gameType = GameController::GameType;
    dungeonEventData = nullptr;
    if (gameType == GameType::EventDungeon && gameResources && userController) {
        const int level = userController->GetEventDungeonLevel();
        const auto& entries = gameResources->DungeonEventDatas;
        // The dungeon level is a zero-based index: with 10 entries, 0 to 9 are valid. Level 10
        // logs the warning and leaves the entry null, which the progress text shows as a total of
        // 0.
        if (level >= 0 && level < static_cast<int>(entries.size())) {
            // Points into the resource list instead of copying, so the entry must stay in place
            // while it is held.
            dungeonEventData = &entries[static_cast<std::size_t>(level)];
        } else {
            engine::Log::Warning("GameplayUI: no dungeon entry for dungeon level {}", level);
        }
    }
    SetGold(worldController ? worldController->Gold() : BigNumber::Zero());
    SetCrown(RunCrown());
    SetPotion(userController ? userController->GetPotion() : BigNumber::Zero());

    const bool dungeon = gameType == GameType::EventDungeon;
    const bool boss = gameType == GameType::EventBoss;
    if (DungeonProgressText) DungeonProgressText->Object().SetActive(dungeon);
    // Potions show in dungeon and boss battles, the crown only in the default game, and a
    // tournament shows neither.
    if (PotionText) PotionText->Object().SetActive(dungeon || boss);
    if (CrownText) CrownText->Object().SetActive(gameType == GameType::Default);
    if (FastForwardingUI) FastForwardingUI->SetActive(false);
    // Only hides the label; in a boss battle Update decides whether it is visible.
    if (BossIncomingText && !boss) BossIncomingText->Object().SetActive(false);
}

// Dungeon and boss levels are stored from 0 and shown from 1, so a stored 4 reads "Dungeon 5". The
// world level and the tournament wave are printed as stored.
void GameplayUI::SetLevelTexts() {
    if (!LevelText) return;
    switch (gameType) {
        case GameType::Default:
            LevelText->Text =
                fmt::format("Level {}", worldController ? worldController->WorldModel.Level : 1);
            break;
        case GameType::EventDungeon:
            // Reset before the progress text is written, so a dungeon with 25 enemies opens at
            // 0/25.
            dungeonEnemyKillCount = 0;
            LevelText->Text =
                fmt::format("Dungeon {}", (userController ? userController->GetEventDungeonLevel() : 0) + 1);
            SetDungeonProgressText();
            break;
        case GameType::EventBoss:
            LevelText->Text =
                fmt::format("Boss {}", (userController ? userController->GetEventBossLevel() : 0) + 1);
            break;
        case GameType::Tournament:
            LevelText->Text =
                fmt::format("Wave {}", userController ? userController->GetTournamentWave() : 1);
            break;
    }
}

void GameplayUI::SetDungeonProgressText() {
    if (!DungeonProgressText) return;
    DungeonProgressText->Text = fmt::format("Enemies defeated {}/{}", dungeonEnemyKillCount,
                                            dungeonEventData ? dungeonEventData->EnemyCount : 0);
}

// The order matters: RefreshDisplay sets gameType and dungeonEventData, which SetLevelTexts then
// reads.
void GameplayUI::OnLevelLoaded() {
    RefreshDisplay();
    SetLevelTexts();
}

// Counts enemy deaths in a dungeon only. Home units and the passive unit are left out, while an
// enemy without unit data still counts.
void GameplayUI::OnCharacterDied(Character* character) {
    if (!character || gameType != GameType::EventDungeon || character->IsHome) return;
    if (character->UnitData && character->UnitData->UnitId == PASSIVE_UNIT_ID) return;
    ++dungeonEnemyKillCount;
    SetDungeonProgressText();
}

void GameplayUI::Update() {
    if (gameType != GameType::EventBoss || !BossIncomingText) return;
    // True only with a level controller present, so the timer read further down needs no null
    // check of its own.
    const bool waiting = levelController && !levelController->IsBossLevel();
    if (BossIncomingText->Object().ActiveSelf() != waiting) BossIncomingText->Object().SetActive(waiting);
    if (!waiting) return;
    // Whole seconds, never below 0: the timer overshoots on its last frame.
    const float remaining = levelController->BossRemainingTime();
    // Converting infinity or NaN to int is undefined in C++, so such values become 0 before the
    // cast. Truncation shows 4.9 as 4, and an overshoot of -0.02 as 0.
    const int seconds = remaining > 0.0f && std::isfinite(remaining) ? static_cast<int>(remaining) : 0;
    BossIncomingText->Text = fmt::format("Boss incoming in {}s", seconds);
}

void GameplayUI::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::LevelDataLoaded:
            RefreshDisplay();
            break;
        case GameState::Playing:
            isPlaying = true;
            SetupCreative();
            break;
        case GameState::Paused:
        case GameState::EndGame:
            isPlaying = false;
            break;
        default:
            break;
    }
}

void GameplayUI::SetupCreative() {
    // Playing comes back after every pause; the creative interface is made once.
    if (Creative.IsCreativeUIEnabled && Creative.CreativeUITemplate.build && !creativeUI) {
        if (ArmyPage) ArmyPage->SetActive(false);
        creativeUI = engine::Handle<engine::GameObject>(
            Object().Owner().Instantiate(Creative.CreativeUITemplate, &Object()));
    }
    // Runs on each return to Playing, unlike the block above; hiding a hidden bar again changes
    // nothing.
    if (Creative.IsTopBarDisabled && TopBarParent) TopBarParent->SetActive(false);
}

void GameplayUI::OnSettingsButtonClicked() {
    // Only a running battle pauses for its settings; after the end the end-of-run popup owns the screen.
    if (!gameController || gameController->CurrentState() != GameState::Playing) return;
    gameController->PauseGame(true);
    // The popup may close after the controller is gone, so the callback holds a handle and checks
    // it instead of keeping a raw pointer.
    engine::Handle<GameController> game(gameController);
    auto resume = [game] {
        GameController* controller = game.Get();
        // Checks the state again at closing time: if the run has left Paused while the settings
        // were open, it is not set back to Playing.
        if (controller && controller->CurrentState() == GameState::Paused) controller->PauseGame(false);
    };
    if (!popupController) {
        engine::Log::Error("GameplayUI: no popup controller; the settings cannot open");
        // The battle is already paused at this point, and with no popup to close nothing else here
        // would resume it.
        resume();
        return;
    }
    popupController->ShowPopup(popupController->SettingsPopup, resume);
}

void GameplayUI::AddHpUI(Character* character) {
    if (HpParent) HpParent->OnCharacterSpawned(character);
}

void GameplayUI::RemoveHpUI(Character* character) {
    if (HpParent) HpParent->OnCharacterDied(character);
}

// Without a health label parent the answer is false for every character, and adding or removing a
// label does nothing.
bool GameplayUI::HasHpUI(const Character* character) const {
    return HpParent && HpParent->Contains(character);
}

}  // namespace game
