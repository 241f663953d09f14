#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
}

namespace game {

// Shown where a feature needs an account and none is signed in: the player closes it or goes on to the
// account popup.
class CloudSaveWarningPopup : public Popup {
public:
    engine::UiButton* CloseButton = nullptr;
    engine::UiButton* CloudSaveButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    void OnCloseButtonClicked();
    // The account popup takes this popup's place.
    void OnCloudSaveButtonClicked();

    static engine::Prefab Template();

private:
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
