#pragma once

#include <functional>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "shell/popup.h"
#include "shell/pw_popup_controller.h"
#include "shell/rewarded_advert_watch.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

struct EventData;
class EventProgressUI;
class EventRewardUI;

// The way into a dungeon or boss event run: the event's look, the tier and its progress, the fee, and
// one of three buttons. The entry is free with the event's free join or the diamond pass, else costs a
// ticket; with neither, a rewarded advert earns two tickets. The rewards panel lists what each level of
// the tier pays the first time it is cleared.
class EventJoinPopup : public Popup, public EventJoinTarget {
public:
    static constexpr int AD_TICKETS = 2;
    static constexpr const char* FREE_TEXT = "FREE";
    static constexpr const char* FEE_TEXT = "<sprite=0> 1";

    engine::UiImage* EventImage = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* TierText = nullptr;
    engine::UiText* ProgressText = nullptr;
    // Holds one segment per level, made when the popup opens.
    engine::GameObject* ProgressBar = nullptr;
    engine::UiText* FeeText = nullptr;
    engine::UiButton* EnterButton = nullptr;
    engine::UiButton* AdButton = nullptr;
    // Shown in the ad button's place while no advert is loaded; never pressable.
    engine::UiButton* WaitingButton = nullptr;
    engine::UiButton* RewardsButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::GameObject* RewardsPanel = nullptr;
    // The rows go here, made the first time the panel opens.
    engine::GameObject* RewardsContent = nullptr;
    engine::UiText* RewardsCounterText = nullptr;
    engine::UiButton* RewardsCloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnHide() override;
    void OnDestroy() override;

    // Fills the popup from the player's record.
    void Draw();
    // Free or ticket: starts the run. Otherwise shows the advert when one is loaded, else does nothing.
    void OnEnterButtonClicked();
    void OnRewardsButtonClicked();
    void OnRewardsCloseButtonClicked();
    void OnCloseButtonClicked();

    const std::vector<EventProgressUI*>& ProgressSegments() const { return segments; }
    const std::vector<EventRewardUI*>& RewardRows() const { return rewardRows; }

    static engine::Prefab Template();

private:
    const EventData* Data() const;
    void BuildSegments(int count);
    void BuildRewardRows(int count);
    void DrawRewards();
    void ShowAdvert();
    void OnAdvertClosed(bool rewarded);

    bool isRewardedAdLoaded = false;
    bool isClosing = false;
    std::vector<EventProgressUI*> segments;
    std::vector<EventRewardUI*> rewardRows;
    engine::TweenHandle rewardsPulse;
    engine::SubscriptionBag clicks;
    engine::Subscription advertLoaded;
    RewardedAdvertWatch advert;
};

}  // namespace game
