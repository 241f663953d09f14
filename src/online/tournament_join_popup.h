#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "online/functions_dto.h"
#include "online/loading_spin.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class TournamentEntryUI;
class TournamentPrizePanelUI;

// Joins this week's tournament: shows the league and the fee, asks the backend for a group and, once
// placed, charges the entry and opens the first tournament run. A refused or failed join charges nothing.
class TournamentJoinPopup : public Popup {
public:
    static constexpr const char* JOIN_ERROR = "Could not join the tournament. Please try again.";

    engine::UiImage* LeagueImage = nullptr;
    engine::UiText* LeagueNameText = nullptr;
    TournamentEntryUI* Entry = nullptr;
    engine::UiText* ErrorText = nullptr;
    engine::GameObject* LoadingIndicator = nullptr;
    engine::UiButton* PrizeButton = nullptr;
    TournamentPrizePanelUI* PrizePanel = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnHide() override;
    void OnDestroy() override;

    void OnEnter();
    void OnPrizeButtonClicked();
    void OnCloseButtonClicked();

    bool IsLoading() const { return spin.IsActive(); }
    bool IsWaiting() const { return isWaiting; }

    static engine::Prefab Template();

private:
    void OnJoined(bool success, const std::optional<JoinTournamentResponseDTO>& response);
    void ShowError();

    bool isWaiting = false;
    bool isClosing = false;
    LoadingSpin spin;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
