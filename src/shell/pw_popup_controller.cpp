/*
 * Builds the popup canvas with its dark overlay, and turns each opening call into one Open call
 * with the matching template. Most openers pass only the template and the completion callback. The
 * end-of-run and event join openers add a writer that puts a value on the built popup, found by a
 * small shared type instead of the popup's own class.
 */
#include "shell/pw_popup_controller.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "shell/episode_outcome.h"

namespace game {

PWPopupController* PWPopupController::Create(engine::GameObject& parent, int sortingOrder) {
    engine::Engine& engine = parent.Owner();
    engine::GameObject* canvas = engine.CreateObject("PopupController", &parent);
    canvas->AddComponent<engine::UiCanvas>()->SortingOrder = sortingOrder;
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    // The setup captures the locals by reference, so it is valid only while Create is running.
    return canvas->AddComponentWith<PWPopupController>([&](PWPopupController& popups) {
        popups.PopupCanvas = canvas;
        engine::GameObject* dark = engine.CreateObject("PopupDarkImage", canvas);
        dark->AddComponent<engine::UiRect>()->StretchToParent();
        popups.DarkImage = dark->AddComponent<engine::UiImage>();
        // Alpha starts at zero as well, so switching the object on does not darken the screen by
        // itself.
        popups.DarkImage->Color = {0.0f, 0.0f, 0.0f, 0.0f};
        dark->AddComponent<engine::UiButton>();
        dark->SetActive(false);
    });
}

void PWPopupController::ShowPopup(const engine::Prefab& popupTemplate, std::function<void()> onComplete) {
    // A popup that needs a value can still come through here when its template was wrapped by
    // TemplateWithValue, which writes the value as part of the build.
    Open(popupTemplate, std::move(onComplete));
}

void PWPopupController::ShowUnlockBallPopup(std::function<void()> onComplete) {
    Open(UnlockBallPopup, std::move(onComplete));
}

void PWPopupController::ShowOfferPopup(std::function<void()> onComplete) {
    Open(OfferPopup, std::move(onComplete));
}

void PWPopupController::ShowEndGamePopup(bool isEpisodeCompleted, std::function<void()> onComplete) {
    // The flag is captured by value, so the writer does not depend on this call's arguments still
    // existing when it runs.
    Open(EndGamePopup, std::move(onComplete), [isEpisodeCompleted](engine::GameObject& object) {
        if (auto* popup = object.GetComponent<game::EpisodeOutcome>()) {
            popup->IsEpisodeCompleted = isEpisodeCompleted;
        } else {
            // The writer only logs here and does not stop the opening; the popup is left without
            // the run's result.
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

void PWPopupController::ShowEventJoinPopup(EventTypeEnum type, std::function<void()> onComplete) {
    Open(EventJoinPopup, std::move(onComplete), [type](engine::GameObject& object) {
        // The template's root object must carry a component derived from EventJoinTarget,
        // otherwise the event type has nowhere to go and only the error below is logged.
        if (auto* popup = object.GetComponent<EventJoinTarget>()) {
            popup->EventType = type;
        } else {
            engine::Log::Error("The event join popup template makes no EventJoinPopup; EventType not set");
        }
    });
}

}  // namespace game
