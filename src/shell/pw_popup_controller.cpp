#include "shell/pw_popup_controller.h"

#include <utility>

#include "engine/log.h"
#include "shell/episode_outcome.h"

namespace game {

void PWPopupController::ShowPopup(const engine::Prefab& popupTemplate, std::function<void()> onComplete) {
    Open(popupTemplate, std::move(onComplete));
}

void PWPopupController::ShowUnlockBallPopup(std::function<void()> onComplete) {
    Open(UnlockBallPopup, std::move(onComplete));
}

void PWPopupController::ShowOfferPopup(std::function<void()> onComplete) {
    Open(OfferPopup, std::move(onComplete));
}

void PWPopupController::ShowEndGamePopup(bool isEpisodeCompleted, std::function<void()> onComplete) {
    Open(EndGamePopup, std::move(onComplete), [isEpisodeCompleted](engine::GameObject& object) {
        if (auto* popup = object.GetComponent<game::EpisodeOutcome>()) {
            popup->IsEpisodeCompleted = isEpisodeCompleted;
        } else {
            engine::Log::Error(
                "The end-of-run popup template makes no EndGamePopup; IsEpisodeCompleted not set");
        }
    });
}

void PWPopupController::ShowTournamentPopup(std::function<void()> onComplete) {
    Open(TournamentPopup, std::move(onComplete));
}

void PWPopupController::ShowTournamentJoinPopup(std::function<void()> onComplete) {
    Open(TournamentJoinPopup, std::move(onComplete));
}

void PWPopupController::ShowBattlePassBuyPopup(std::function<void()> onComplete) {
    Open(BattlePassBuyPopup, std::move(onComplete));
}

void PWPopupController::ShowCrownMultiplierPopup(std::function<void()> onComplete) {
    Open(CrownMultiplierPopup, std::move(onComplete));
}

void PWPopupController::ShowBadgePopup(std::function<void()> onComplete) {
    Open(BadgePopup, std::move(onComplete));
}

}  // namespace game
