#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

// The introduction to cards, shown once with the card tutorial. However it goes away, its gems are
// given as it hides, and only once.
class CardHelpPopup : public Popup {
public:
    engine::UiButton* ClaimButton = nullptr;
    engine::UiText* ClaimText = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnHide() override;
    void OnDestroy() override;

    bool AreGemsGiven() const { return gemsGiven; }

    static engine::Prefab Template();

private:
    bool gemsGiven = false;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
