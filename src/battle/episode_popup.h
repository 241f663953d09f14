#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/popup.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class GameResources;
class UserController;

// The episode chooser: steps through the episodes and makes an unlocked one the episode of the next run.
// Episodes above the highest one are shown locked.
class EpisodePopup : public Popup {
public:
    engine::UiButton* LeftButton = nullptr;
    engine::UiButton* RightButton = nullptr;
    engine::UiButton* SelectButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::GameObject* LockGroup = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* HighestLevelText = nullptr;
    engine::UiText* CrownMultiplierText = nullptr;
    engine::UiImage* EpisodeImage = nullptr;
    // The menu's economy controller; taken from the menu scene when not set.
    EconomyController* Economy = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void()> onComplete) override;

    // direction -1 or +1.
    void OnDirectionButtonClicked(int direction);
    void OnSelectButtonClicked();
    void OnCloseButtonClicked();

    int CursorEpisode() const { return cursorEpisode; }

    // The best level of the episode in the player record; 1 for an episode the record has no entry for.
    static int HighestLevelOf(UserController& user, int episode);
    // The catalogue's picture of the episode, cycling through the entries.
    static std::string SpriteOf(const GameResources* resources, int episode);

    // "EpisodePopup" with "EpisodeLeftButton", "EpisodeRightButton", "EpisodeSelectButton",
    // "EpisodeCloseButton", "EpisodeLockGroup", "EpisodeTitle", "EpisodeHighestLevel",
    // "EpisodeCrownMultiplier" and "EpisodeImage".
    static engine::Prefab Template();

private:
    void Refresh();
    bool IsLocked() const;

    std::int32_t cursorEpisode = 1;
    UserController* userController = nullptr;
    const GameResources* gameResources = nullptr;
    bool closing = false;
    engine::SubscriptionBag clicks;
};

}  // namespace game
