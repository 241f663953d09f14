#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class UiButton;
}

namespace game {

class EpisodeButtonUI;
class PWPopupController;
class SceneLoadingController;
class TierButtonUI;
class TournamentMenuButtonUI;
class UserController;
struct WorldCreativeSettings;

// The battle page: starts an episode run, offers to resume an interrupted one, and decides when to ask
// for a rating.
class MainPageUI : public engine::Component {
public:
    static constexpr int RATE_US_LEVEL = 15;
    static constexpr int MAX_TIER = 13;
    static constexpr int TIER_LEVELS = 30;

    engine::UiButton* PlayButton = nullptr;
    // The episode chooser's button, or the tier chooser's while the tier loop is on.
    EpisodeButtonUI* EpisodeButton = nullptr;
    TierButtonUI* TierButton = nullptr;
    TournamentMenuButtonUI* TournamentButton = nullptr;
    // Creative mode's selection switches; null while creative mode is not part of the build.
    const WorldCreativeSettings* CreativeSettings = nullptr;

    void Awake() override;
    void Start() override;
    // Debug shortcuts: E raises the highest episode, T completes every reached tier and opens the next.
    void Update() override;

    void OnPlayButtonClicked();
    // Deletes the level-save record and writes the store to disk.
    void ClearLevelData();
    // True when it opened the rate-us popup.
    bool ApplyRateUsRule();

    void OnTutorialStarted();
    void OnTutorialCompleted();

private:
    bool OpenResumeOffer();
    bool OpenCreativeSelection();

    UserController* userController = nullptr;
    PWPopupController* popupController = nullptr;
    SceneLoadingController* sceneLoadingController = nullptr;
    engine::SubscriptionBag subscriptions_;
};

}  // namespace game
