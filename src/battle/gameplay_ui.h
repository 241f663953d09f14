#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/big_number.h"
#include "shell/game_types.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class Character;
class GameController;
class GameResources;
class HpParentUI;
class LevelController;
class PWPopupController;
class UserController;
class WorldController;
struct DungeonEventData;

// The creative switches of the display; all off unless creative mode turns them on.
struct HudCreativeSettings {
    bool IsCreativeUIEnabled = false;
    bool IsTopBarDisabled = false;
    // Made under the display when the run starts playing; it initialises itself when it wakes.
    engine::Prefab CreativeUITemplate;
};

// The battle's heads-up display: the run's gold, crowns or potions, the level, wave or event step, the
// dungeon kill counter, the boss countdown and the fast-forward indicator, and the in-battle settings
// button. It hosts the army page, the daily-task and tournament buttons and the health labels.
class GameplayUI : public engine::Component {
public:
    // The kind whose deaths the dungeon counter leaves out.
    static constexpr int PASSIVE_UNIT_ID = 50;

    engine::UiText* GoldText = nullptr;
    engine::UiText* CrownText = nullptr;
    engine::UiText* PotionText = nullptr;
    engine::UiText* LevelText = nullptr;
    engine::UiText* DungeonProgressText = nullptr;
    engine::UiText* BossIncomingText = nullptr;
    engine::GameObject* FastForwardingUI = nullptr;
    engine::GameObject* TopBarParent = nullptr;
    engine::GameObject* ArmyPage = nullptr;
    engine::UiButton* SettingsButton = nullptr;
    HpParentUI* HpParent = nullptr;
    HudCreativeSettings Creative;
    // The army page, the daily-task button and the tournament button, each initialised with the game
    // controller in Init; the scene adds them when it builds them.
    std::vector<std::function<void(GameController*)>> HostedInits;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Keeps the game, world and level controllers and initialises the hosted pages and buttons.
    void Init(GameController* gameController);

    void SetGold(BigNumber gold);
    void SetCrown(BigNumber crown);
    void SetPotion(BigNumber potion);

    // The in-battle settings: the game pauses while they are open.
    void OnSettingsButtonClicked();

    // Health labels, kept by HpParent.
    void AddHpUI(Character* character);
    // The unit's label goes back to the pool; a unit without one is reported.
    void RemoveHpUI(Character* character);
    bool HasHpUI(const Character* character) const;

    bool IsPlaying() const { return isPlaying; }
    int DungeonEnemyKillCount() const { return dungeonEnemyKillCount; }

private:
    void OnStateChanged(GameState state);
    void OnLevelLoaded();
    void OnCharacterDied(Character* character);
    void RefreshDisplay();
    void SetLevelTexts();
    void SetDungeonProgressText();
    void SetupCreative();
    BigNumber RunCrown() const;

    GameType gameType = GameType::Default;
    bool isPlaying = false;
    int dungeonEnemyKillCount = 0;
    const DungeonEventData* dungeonEventData = nullptr;
    GameController* gameController = nullptr;
    WorldController* worldController = nullptr;
    LevelController* levelController = nullptr;
    PWPopupController* popupController = nullptr;
    UserController* userController = nullptr;
    const GameResources* gameResources = nullptr;
    engine::Handle<engine::GameObject> creativeUI;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
