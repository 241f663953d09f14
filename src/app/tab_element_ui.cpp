/*
 * Holds one tab's lock and tutorial flags and mirrors them onto its looks and its bouncing hand.
 */
#include "app/tab_element_ui.h"

#include "engine/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"

namespace game {

void TabElementUI::Awake() {
    // Makes both looks agree with the flag, whichever of them the scene left active.
    SetLocked(isLocked);
    if (TutorialHand) TutorialHand->Object().SetActive(false);
}

void TabElementUI::SetLocked(bool locked) {
    isLocked = locked;
    if (LockedLook) LockedLook->SetActive(locked);
    if (UnlockedLook) UnlockedLook->SetActive(!locked);
}

void TabElementUI::ShowTutorialHand() {
    // Set even without a hand, so the tab bar can still complete the tutorial.
    isTutorialEnabled = true;
    if (!TutorialHand) return;
    handBounce_.Kill();
    TutorialHand->Object().SetActive(true);
    TutorialHand->AnchoredPosition.y = HAND_LOW_Y;
    // Loops endlessly between 4 and 54, 0.6 s each way, until killed.
    handBounce_ = engine::AnchorPosTo(TutorialHand, {TutorialHand->AnchoredPosition.x, HAND_HIGH_Y},
                                      HAND_BOUNCE_DURATION)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetRealtime();
}

void TabElementUI::HideTutorialHand() {
    isTutorialEnabled = false;
    handBounce_.Kill();
    if (TutorialHand) {
        TutorialHand->AnchoredPosition.y = HAND_LOW_Y;
        TutorialHand->Object().SetActive(false);
    }
}

}  // namespace game
