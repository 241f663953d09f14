#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "shell/game_types.h"
#include "shell/rewarded_advert_watch.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class ConfigController;
class EconomyController;
class GameController;
class UserController;

enum class GameSpeedButtonState : std::int32_t {
    Disabled = 0,
    Loading = 1,
    Loaded = 2,
    Active = 3,
    Bought = 4,
    BoughtX3 = 5
};

// The steps of the toggle once both speed purchases are owned.
enum class Speed3State : std::int32_t { Default = 0, Fast = 1, Faster = 2 };

// The battle's game-speed button: sells a timed speed-up for a rewarded advert, toggles the bought
// speed-ups, and counts the advert time down in real time while the battle runs. The advert time is
// kept in the player record, so it carries over runs and restarts.
class GameSpeedButtonUI : public engine::Component {
public:
    static constexpr float ADVERT_SPEED = 1.5f;
    static constexpr float BOUGHT_SPEED = 1.5f;
    static constexpr float BOUGHT_X3_SPEED = 3.0f;
    // Run counts up to this see the button disabled: first-time players are not offered adverts.
    static constexpr int FIRST_RUNS = 1;

    // The looks; each group is shown only in its state, the bought group whenever the first purchase is
    // owned.
    engine::GameObject* LoadingGroup = nullptr;
    engine::GameObject* LoadedGroup = nullptr;
    engine::GameObject* ActiveGroup = nullptr;
    engine::GameObject* BoughtGroup = nullptr;
    engine::GameObject* FastImage = nullptr;
    engine::GameObject* SlowedImage = nullptr;
    engine::UiText* ActiveText = nullptr;
    engine::UiText* BoughtText = nullptr;
    // The advert button (loaded look) and the two toggles (advert time and purchase looks).
    engine::UiButton* RewardedButton = nullptr;
    engine::UiButton* ActiveButton = nullptr;
    engine::UiButton* BoughtButton = nullptr;
    // Set by creative mode: the button stays disabled there.
    bool IsCreativeMode = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The advert button: a rewarded advert, else an interstitial in its place, else nothing.
    void OnRewardedButtonClicked();
    // The speed toggle.
    void OnPauseButtonClicked();

    GameSpeedButtonState State() const { return gameSpeedButtonState; }
    Speed3State GetSpeed3State() const { return speed3State; }
    bool IsSlowedDown() const { return isSlowedDown; }
    float RemainingTime() const { return remainingTime; }

    // Builds the button's elements under `parent` ("GameSpeedButton" with "GameSpeedLoading",
    // "GameSpeedLoaded"/"GameSpeedRewardedButton", "GameSpeedActive"/"GameSpeedActiveButton" and
    // "GameSpeedActiveText", "GameSpeedBought"/"GameSpeedBoughtButton" and "GameSpeedBoughtText",
    // "GameSpeedFastImage", "GameSpeedSlowedImage").
    static GameSpeedButtonUI* Create(engine::GameObject& parent, engine::Vec2 position);

private:
    void DecideState();
    void Show();
    // The speed the purchases and the advert time give with the current toggles.
    float ChosenSpeed() const;
    void SetGameSpeed(float speed);
    void PauseGame(bool paused);
    void OnStateChanged(GameState state);
    void OnAdvertClosed(bool rewarded);
    bool BoughtFirst() const;
    bool BoughtBoth() const;
    int RunCount() const;

    GameSpeedButtonState gameSpeedButtonState = GameSpeedButtonState::Disabled;
    Speed3State speed3State = Speed3State::Default;
    bool isSlowedDown = false;
    float remainingTime = 0.0f;
    bool isAdLoaded = false;
    bool isGamePaused = false;

    GameController* gameController = nullptr;
    EconomyController* economyController = nullptr;
    UserController* userController = nullptr;
    const ConfigController* configController = nullptr;
    engine::SubscriptionBag buttonClicks;
    engine::Subscription rewardedLoaded;
    engine::Subscription stateChanged;
    RewardedAdvertWatch advert;
};

}  // namespace game
