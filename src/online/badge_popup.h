#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "online/loading_spin.h"
#include "online/functions_dto.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class BadgeElementUI;

// Lets an owner of the diamond pass pick the badge shown beside the name in tournament leaderboards.
// A pick is stored at once so the marks follow it, but it only stays once the backend registered it:
// closing without that puts the badge back that was selected when the popup opened.
class BadgePopup : public Popup {
public:
    static constexpr double SPIN_DURATION = LoadingSpin::LOADING_SPIN_DURATION;
    static constexpr double CLOSE_DELAY = 2.0;    // the registered mark shows this long before closing
    static constexpr int COLUMNS = 4;

    // One element per catalogue badge is made from it under ElementParent.
    engine::Prefab ElementTemplate;
    engine::GameObject* ElementParent = nullptr;
    engine::UiButton* SelectButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::UiText* ErrorText = nullptr;
    engine::GameObject* LoadingIndicator = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnHide() override;
    void OnDestroy() override;

    void OnSelectButtonClicked();
    void OnCloseButtonClicked();

    const std::vector<BadgeElementUI*>& Elements() const { return elements; }
    int PreviousSelectedBadge() const { return previousSelectedBadge; }
    bool IsBadgeRequestCompleted() const { return isBadgeRequestCompleted; }
    bool IsLoading() const { return spin.IsActive(); }

    static engine::Prefab Template();

private:
    void CreateElements();
    void OnAnswer(bool success, const std::optional<SetBadgeResponseDTO>& response);
    void ShowSelectAgain();
    void SetElementsInteractable(bool interactable);
    void UpdateSelectButton();
    void ShowLoading();
    void HideLoading();

    std::vector<BadgeElementUI*> elements;
    int previousSelectedBadge = -1;
    bool isBadgeRequestCompleted = false;
    bool isWaiting = false;
    int sentBadge = -1;
    engine::RoutineHandle closeTimer;
    LoadingSpin spin;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
