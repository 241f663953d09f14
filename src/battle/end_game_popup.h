#pragma once

#include <functional>
#include <string>

#include "analytics/game_events.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/big_number.h"
#include "shell/episode_outcome.h"
#include "shell/game_types.h"
#include "shell/popup.h"
#include "shell/rewarded_advert_watch.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class UserController;
class WorldController;

// The end-of-run popup: shows what the run earned, updates the episode progress, offers a rewarded
// advert that doubles the run's crowns or potions, and leads back to the menu. The popup controller
// creates it from Template(), writes IsEpisodeCompleted, then calls Init.
class EndGamePopup : public Popup, public EpisodeOutcome {
public:
    // Written by the game controller just before the popup opens.
    static inline game::EpisodeStatus EpisodeStatus = game::EpisodeStatus::Failed;
    static void ResetStatics() { EpisodeStatus = game::EpisodeStatus::Failed; }

    // Where the home button moves for remove-ads owners, who get no advert button.
    static constexpr float REMOVE_ADS_HOME_Y = 114.0f;

    // One group per run kind, exactly one shown.
    engine::GameObject* DefaultGroup = nullptr;
    engine::GameObject* DefaultFailGroup = nullptr;
    engine::GameObject* DefaultSuccessGroup = nullptr;
    engine::UiText* EpisodeText = nullptr;
    engine::UiText* LevelText = nullptr;
    engine::UiText* HighestLevelText = nullptr;
    engine::UiText* CrownRewardText = nullptr;

    struct EventElements {
        engine::GameObject* Group = nullptr;
        engine::GameObject* FailGroup = nullptr;
        engine::GameObject* SuccessGroup = nullptr;
        engine::UiText* InfoText = nullptr;
        engine::UiText* PotionRewardText = nullptr;
        engine::UiText* GemText = nullptr;
    };
    EventElements Dungeon;
    EventElements Boss;

    engine::GameObject* TournamentGroup = nullptr;
    engine::UiText* WaveText = nullptr;
    engine::UiText* HighestWaveText = nullptr;

    engine::UiButton* HomeButton = nullptr;
    engine::UiButton* RewardedButton = nullptr;
    engine::GameObject* RewardedLoadedLook = nullptr;
    engine::GameObject* RewardedLoadingLook = nullptr;

    EndGamePopup() { CloseOnClickDark = false; }

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void()> onComplete) override;

    // Opens the menu and closes this popup with its callback.
    void HomeButtonClicked();
    // Shows the doubling advert when one is ready.
    void RewardedButtonClicked();

    // The popup's element tree on the 1080x1920 canvas: "DefaultGroup", "DungeonGroup", "BossGroup" and
    // "TournamentGroup" with their texts, "HomeButton" and "RewardedButton". Its texts shrink to fit
    // their lines.
    static engine::Prefab Template();

private:
    void FillDefault();
    void FillEvent(const EventElements& elements, const std::string& completedText,
                   const std::string& stepText);
    void FillTournament();
    void ShowRewardedButton();
    void OnAdvertClosed(bool rewarded);
    void OpenMenu();
    int CurrentEpisode() const;

    UserController* userController = nullptr;
    WorldController* worldController = nullptr;
    GameType gameType = GameType::Default;
    // What the run earned, taken when the popup opens: the battle may be gone when an advert closes.
    BigNumber runCrown;
    BigNumber runPotion;
    bool leaving = false;
    engine::SubscriptionBag clicks;
    engine::Subscription advertLoaded;
    RewardedAdvertWatch advert;
};

}  // namespace game
