#pragma once

#include <functional>
#include <string>

#include "analytics/game_events.h"
#include "app/popup.h"
#include "battle/game_types.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class UserController;
class WorldController;

// The end-of-run popup: says how the run ended and leads back to the menu. The popup controller creates
// it from Template(), writes IsEpisodeCompleted, then calls Init. The rewards, the advert that doubles
// them and the episode progress join it with the end-of-run work.
class EndGamePopup : public Popup {
public:
    // Written by the game controller just before the popup opens.
    static inline game::EpisodeStatus EpisodeStatus = game::EpisodeStatus::Failed;
    static void ResetStatics() { EpisodeStatus = game::EpisodeStatus::Failed; }

    bool IsEpisodeCompleted = false;
    engine::UiText* TitleText = nullptr;
    engine::UiButton* ContinueButton = nullptr;

    EndGamePopup() { CloseOnClickDark = false; }

    void Init(std::function<void()> onComplete) override;
    // Opens the menu and closes this popup with its callback.
    void HomeButtonClicked();

    // The popup's element tree on the 1080x1920 canvas: a panel with "TitleText" and "ContinueButton".
    static engine::Prefab Template();

private:
    std::string Title() const;

    UserController* userController = nullptr;
    WorldController* worldController = nullptr;
    GameType gameType = GameType::Default;
    bool leaving = false;
    engine::Subscription continueClicked;
};

}  // namespace game
