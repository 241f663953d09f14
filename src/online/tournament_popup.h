#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "online/functions_dto.h"
#include "online/loading_spin.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiImage;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

class PWPopupController;
class TournamentEntryUI;
class TournamentLeaderboardUI;
class TournamentPrizePanelUI;

// The joined tournament: its leaderboard, the time left and the prizes, and from the menu a new entry
// into a tournament run. From the battle screen it shows the leaderboard only, with the run's wave live.
class TournamentPopup : public Popup {
public:
    static constexpr double CACHE_SECONDS = 30.0;
    static constexpr float JOIN_ENABLED_HEIGHT = 1159.0f;
    static constexpr const char* ENDED_TEXT = "Tournament Ended";
    static constexpr const char* TIME_LEFT_PREFIX = "Time left: ";

    // The last group received, shared by every popup for the run of the app (a join fills it too), and
    // when it came, in real seconds since the start; -1 before the first.
    static inline std::optional<TournamentDTO> Tournament;
    static inline double LastFetchTime = -1.0;
    static void ResetStatics() {
        Tournament.reset();
        LastFetchTime = -1.0;
    }
    // Fills the shared cache with a group just received.
    static void StoreGroup(const TournamentDTO& group);

    // Written by the opener before Init.
    bool IsJoinEnabled = true;
    // The battle's level completion, heard while open during a run to keep the own score live.
    engine::Event<>* RunLevelCompleted = nullptr;

    engine::UiRect* Panel = nullptr;
    engine::UiImage* LeagueImage = nullptr;
    engine::UiText* LeagueNameText = nullptr;
    engine::UiText* TimeText = nullptr;
    TournamentEntryUI* Entry = nullptr;
    TournamentLeaderboardUI* Leaderboard = nullptr;
    TournamentPrizePanelUI* PrizePanel = nullptr;
    engine::UiButton* PrizeButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::GameObject* LoadingIndicator = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnHide() override;
    void OnDestroy() override;

    void OnEnter();
    void OnPrizeButtonClicked();
    void OnCloseButtonClicked();
    // A level of the run was cleared: a new best refreshes the list.
    void OnRunLevelCompleted();

    bool IsLoading() const { return spin.IsActive(); }
    std::int32_t FinishTime() const { return finishTime; }

    static engine::Prefab Template();

private:
    void Fetch();
    void OnFetched(bool success, const std::optional<GetTournamentResponseDTO>& response);
    void Refresh();
    void RefreshLeaderboard();
    void UpdateTimeText();
    void RestartCloseTimer();
    engine::Routine TimeTextLoop();

    std::int32_t finishTime = -1;
    bool isClosing = false;
    engine::RoutineHandle timeLoop;
    engine::RoutineHandle closeTimer;
    LoadingSpin spin;
    engine::SubscriptionBag subscriptions;
};

// Opens the tournament popup, with a new entry offered (from the menu) or not (from the battle).
void OpenTournamentPopup(PWPopupController& popups, bool isJoinEnabled,
                         engine::Event<>* runLevelCompleted = nullptr, std::function<void()> onComplete = {});

}  // namespace game
