#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/event.h"
#include "shell/rewarded_advert_watch.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class UserController;

// The entry controls the join popup and the tournament popup share: the fee, and one of three buttons.
// An entry is free with the diamond pass or the free join, else it costs a ticket; with neither, a
// rewarded advert of type Tournament earns two tickets. What entering does is the popup's (OnEnter).
class TournamentEntryUI : public engine::Component {
public:
    static constexpr int AD_TICKETS = 2;
    static constexpr const char* FREE_TEXT = "FREE";
    static constexpr const char* FEE_TEXT = "<sprite=0> 1";

    engine::UiText* FeeText = nullptr;
    engine::UiButton* EnterButton = nullptr;
    engine::UiButton* AdButton = nullptr;
    // Shown in the ad button's place while no advert is loaded.
    engine::UiButton* WaitingButton = nullptr;
    // Runs when the player enters with a free entry or a ticket; the popup charges and goes on.
    std::function<void()> OnEnter;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the fee and the one button that fits the player's entry now.
    void Refresh();
    // Enters when the entry is free or a ticket is owned, else shows the advert when one is loaded, else
    // does nothing.
    void OnEnterButtonClicked();
    void OnAdButtonClicked();
    // Hides every button while the popup waits for the backend; Refresh brings the right one back.
    void HideButtons();

    static bool IsEntryFree(const UserController& user);
    // The controls, "EntryGroup" with "FeeText", "EnterButton", "AdButton" and "WaitingButton", under a
    // popup's panel at height y.
    static TournamentEntryUI* Create(engine::GameObject& panel, float y);
    static bool CanEnter(const UserController& user);

private:
    void OnAdvertClosed(bool rewarded);

    // An advert that loaded while the popup was open; applied at the next frame's refresh.
    bool adLoadNoticed = false;
    bool buttonsHidden = false;
    engine::SubscriptionBag clicks;
    engine::Subscription advertLoaded;
    RewardedAdvertWatch advert;
};

}  // namespace game
