#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/big_number.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

// The workshop's one-time introduction, opened by the menu's workshop tutorial. It shows the starting
// crowns ("WS_INIT_RWRD_KEY" as in force when it opens) and adds them when it hides, however it closes.
class WorkshopHelpPopup : public Popup {
public:
    static constexpr const char* CLAIM_BUTTON_NAME = "WorkshopHelpClaimButton";

    engine::UiText* RewardText = nullptr;
    engine::UiButton* ClaimButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnHide() override;
    void OnDestroy() override;

    BigNumber Reward() const { return reward; }

    // Element tree on the 1080x1920 canvas.
    static engine::Prefab Template();

private:
    BigNumber reward;
    bool isInitialised = false;
    bool isRewarded = false;
    engine::Subscription claimClicked;
};

}  // namespace game
