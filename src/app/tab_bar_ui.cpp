/*
 * Drives the menu's tab bar through one entry point: taps, the start-up selection and the jump to
 * the store all go through TabBarSelected. It either plays a locked notice or moves the highlight,
 * completes the tab's tutorial, shows its page and raises OnTabBarSelected. Lock state lives in
 * the TabElementUI objects: UpdateLocks writes it from the plain rules, then CheckTutorial may
 * open the cards tab earlier than those rules would. The events tab is recomputed after both,
 * because it follows the cards tab.
 */
#include "app/tab_bar_ui.h"

#include "app/tab_element_ui.h"
#include "economy/config_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tweens.h"
#include "profile/user_controller.h"
#include "progression/card_page_ui.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {

void TabBarUI::ResetStatics() {
    OnTabBarSelected.Clear();
    TutorialStarted.Clear();
    TutorialCompleted.Clear();
}

void TabBarUI::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        configController = registry->ConfigController;
        popupController = registry->PopupController;
    }
    // The position in TabElements becomes the tab number, not the element's own Index field, so
    // the list must be in the order of the tab constants. An empty entry is skipped but keeps its
    // slot.
    for (int i = 0; i < static_cast<int>(TabElements.size()); ++i) {
        TabElementUI* tab = TabElements[i];
        if (tab == nullptr || tab->Button == nullptr) continue;
        subscriptions_ += tab->Button->OnClick.Subscribe([this, i] { TabBarSelected(i); });
    }
    for (engine::UiText* text : UnlockInfoTexts) {
        if (text) text->Color.a = 0.0f;
    }
    subscriptions_ += CardPageUI::NotEnoughGem.Subscribe([this] { OnNotEnoughGem(); });
}

void TabBarUI::Start() {
    // This first selection raises OnTabBarSelected too, so a listener has to subscribe before
    // Start to hear it.
    TabBarSelected(BATTLE_TAB);
    // Must come before CheckTutorial. With 2 runs, highest episode 2 and the card tutorial open,
    // IsTabEnabled says no while the check opens the tab; in the other order the tab would be
    // locked again.
    UpdateLocks();
    CheckTutorial();
}

TabElementUI* TabBarUI::Tab(int index) const {
    if (index < 0 || index >= static_cast<int>(TabElements.size())) return nullptr;
    return TabElements[index];
}

bool TabBarUI::IsTierLoop() const {
    return configController != nullptr && configController->IsTierLoopEnabled;
}

void TabBarUI::TabBarSelected(int index) {
    if (index < 0 || index >= TAB_COUNT) return;
    // A tab in range but without an element counts as unlocked and can still be selected.
    if (TabElementUI* tab = Tab(index); tab != nullptr && tab->IsLocked()) {
        PlayLockedNotice(index);
        return;
    }
    selectedIndex = index;
    if (SelectionHighlight && index < static_cast<int>(TabItems.size()) && TabItems[index]) {
        engine::GameObject& highlight = SelectionHighlight->Object();
        highlight.SetParent(&TabItems[index]->Object());
        // Zeroed after the change of parent, so the highlight sits on the new item and carries no
        // offset over from the old one.
        SelectionHighlight->AnchoredPosition = {};
        highlight.SetAsLastSibling();  // drawn over the tab's icon
    }
    RunTutorialStep(index);
    ShowPage(index);
    // Raised last, so listeners already see the new selectedIndex, the updated tutorial flags and
    // the visible page.
    OnTabBarSelected.Raise(index);
}

// Pages stay active and are only made transparent. Input and raycasts go off with the alpha,
// otherwise an invisible page could catch taps meant for the visible one.
void TabBarUI::ShowPage(int index) {
    for (int i = 0; i < static_cast<int>(Pages.size()); ++i) {
        engine::CanvasGroup* page = Pages[i];
        if (page == nullptr) continue;
        const bool selected = i == index;
        page->Alpha = selected ? 1.0f : 0.0f;
        page->Interactable = selected;
        page->BlocksRaycasts = selected;
    }
}

bool TabBarUI::AreEventsOffered() const {
    return configController != nullptr && configController->IsEventsEnabled;
}

bool TabBarUI::IsTabEnabled(int index) const {
    if (index == EVENTS_TAB) {
        // The cards tab's own look counts, since a tutorial check may have opened it early.
        const TabElementUI* cards = Tab(CARDS_TAB);
        // Without a cards element the rule itself is asked. That call takes the cards path below,
        // so the recursion goes one level deep.
        return AreEventsOffered() && (cards != nullptr ? !cards->IsLocked() : IsTabEnabled(CARDS_TAB));
    }
    if (index != CARDS_TAB) return true;
    if (userController == nullptr) return false;
    if (IsTierLoop()) return userController->IsCardsPageUnlocked();
    // At run counts 0, 1 and 2 the tab needs a completed card tutorial; at 3 it opens whatever the
    // tutorial's state.
    if (userController->GetRunCount() < CARDS_ALWAYS_ENABLED_RUN_COUNT)
        return userController->IsCardTutorialCompleted();
    return true;
}

void TabBarUI::UpdateLocks() {
    if (TabElementUI* cards = Tab(CARDS_TAB)) cards->SetLocked(!IsTabEnabled(CARDS_TAB));
    // Second, because the events lock is read from the cards lock set just above.
    FollowCardsLock();
}

void TabBarUI::FollowCardsLock() {
    if (TabElementUI* events = Tab(EVENTS_TAB)) events->SetLocked(!IsTabEnabled(EVENTS_TAB));
}

void TabBarUI::StartTutorialOn(int index) {
    TutorialStarted.Raise();
    TabElementUI* tab = Tab(index);
    if (tab == nullptr) return;
    // The hand must point at a tab that accepts the tap: a locked one would only play its notice,
    // and the tutorial step would not run.
    if (index == CARDS_TAB) tab->SetLocked(false);
    tab->ShowTutorialHand();
}

void TabBarUI::CheckTutorial() {
    if (userController == nullptr) return;
    if (IsTierLoop()) {
        CheckTutorialTierLoop();
    } else {
        CheckTutorialNormal();
    }
    // The check above may have just opened the cards tab, so the events lock is refreshed before
    // it is tested.
    FollowCardsLock();
    // The events tutorial waits for the cards one, so two hands never show at once.
    const TabElementUI* events = Tab(EVENTS_TAB);
    if (events != nullptr && !events->IsLocked() && userController->IsCardTutorialCompleted() &&
        !userController->IsEventsTutorialCompleted()) {
        StartTutorialOn(EVENTS_TAB);
    }
}

void TabBarUI::CheckTutorialNormal() {
    UserController& user = *userController;
    if (user.GetRunCount() == 1 && !user.IsWorkshopTutorialCompleted()) {
        StartTutorialOn(WORKSHOP_TAB);
    } else if (user.GetHighestEpisode() >= 2 && !user.IsCardTutorialCompleted()) {
        StartTutorialOn(CARDS_TAB);
    }
    // Kept apart from the tutorial choice: at run count 1 and episode 2 with the workshop tutorial
    // open, the hand goes to the workshop, yet the cards tab still opens.
    if (user.GetHighestEpisode() >= 2) {
        if (TabElementUI* cards = Tab(CARDS_TAB)) cards->SetLocked(false);
    }
}

void TabBarUI::CheckTutorialTierLoop() {
    UserController& user = *userController;
    if (user.GetRunCount() == 1 && !user.IsWorkshopTutorialCompleted()) {
        StartTutorialOn(WORKSHOP_TAB);
    } else if (user.IsCardsPageUnlocked() && !user.IsCardTutorialCompleted()) {
        StartTutorialOn(CARDS_TAB);
    }
    const std::vector<std::int32_t>& tierLevels = user.GetTierHighestLevels();
    // Entry 0 is tier 1. At level 30 the tab opens even if IsCardsPageUnlocked is false; at 29, or
    // with an empty list, the lock stays as it was.
    if (!tierLevels.empty() && tierLevels[0] >= CARDS_TIER_LOOP_LEVEL) {
        if (TabElementUI* cards = Tab(CARDS_TAB)) cards->SetLocked(false);
    }
}

// Visiting a tab completes its tutorial even if the hand was never shown. The help popup and
// TutorialCompleted, however, need a hand that was started.
void TabBarUI::RunTutorialStep(int index) {
    if (userController != nullptr) {
        UserController& user = *userController;
        if (index == CARDS_TAB && !user.IsCardTutorialCompleted()) user.SetCardTutorialCompleted(true);
        if (index == WORKSHOP_TAB && !user.IsWorkshopTutorialCompleted())
            user.SetWorkshopTutorialCompleted(true);
        if (index == EVENTS_TAB && !user.IsEventsTutorialCompleted()) user.SetEventsTutorialCompleted(true);
    }
    TabElementUI* tab = Tab(index);
    if (tab == nullptr || !tab->IsTutorialEnabled()) return;
    tab->HideTutorialHand();
    if (popupController != nullptr) {
        // Mixing members with a fresh Prefab makes the result a temporary, which the const
        // reference keeps alive to the end of the block. Tabs other than workshop and cards get
        // the empty one and no popup.
        const engine::Prefab& help = index == WORKSHOP_TAB ? popupController->WorkshopHelpPopup
                                     : index == CARDS_TAB  ? popupController->CardHelpPopup
                                                           : engine::Prefab{};
        if (help.build) popupController->ShowPopup(help);
    }
    TutorialCompleted.Raise();
}

void TabBarUI::PlayLockedNotice(int index) {
    // A killed tween leaves its text half faded, so the previous notice is stopped first and then
    // hidden by hand. This also lets repeated taps restart the notice.
    notice_.Kill();
    if (noticeText_) noticeText_->Color.a = 0.0f;
    noticeText_ = index < static_cast<int>(UnlockInfoTexts.size()) ? UnlockInfoTexts[index] : nullptr;
    if (noticeText_ == nullptr) return;
    const char* cardsGoal = IsTierLoop() ? TIER_LOOP_CARDS_NOTICE : CARDS_NOTICE;
    if (index == CARDS_TAB) noticeText_->Text = cardsGoal;
    // Offered events open with the cards tab, so their notice names the cards tab's goal.
    if (index == EVENTS_TAB) {
        noticeText_->Text = AreEventsOffered() ? cardsGoal
                            : IsTierLoop()     ? TIER_LOOP_EVENTS_NOTICE
                                               : EVENTS_NOTICE;
    }
    // NOTICE_COLOR has alpha 0, so the text stays invisible until the fade below starts.
    noticeText_->Color = NOTICE_COLOR;
    auto* rect = noticeText_->Object().GetComponent<engine::UiRect>();
    if (rect == nullptr) return;
    rect->AnchoredPosition.y = NOTICE_START_Y;
    engine::TweenManager& tweens = engine::Tweens();
    // The fade-in runs alongside the rise: fully visible at 0.2 s, in place at 0.4 s, held until
    // 0.9 s, gone at 1.15 s.
    notice_ =
        tweens.Sequence()
            .Append(engine::AnchorPosTo(rect, {rect->AnchoredPosition.x, NOTICE_END_Y}, NOTICE_RISE_DURATION))
            .Join(engine::FadeTo(noticeText_, 1.0f, NOTICE_FADE_IN_DURATION))
            .AppendInterval(NOTICE_HOLD_DURATION)
            .Append(engine::FadeTo(noticeText_, 0.0f, NOTICE_FADE_OUT_DURATION))
            .SetRealtime()
            .SetLink(this);
}

void TabBarUI::OnNotEnoughGem() {
    TabBarSelected(STORE_TAB);
    if (StoreContent == nullptr) return;
    // Any running scroll is stopped and the list put back to the top, so the move to the gem packs
    // starts from the same place each time.
    storeScroll_.Kill();
    StoreContent->AnchoredPosition.y = 0.0f;
    storeScroll_ = engine::AnchorPosTo(StoreContent, {StoreContent->AnchoredPosition.x, STORE_GEM_SCROLL_Y},
                                       STORE_SCROLL_DURATION)
                       .SetRealtime();
}

void TabBarUI::OnBattlePassRewardClaimed() {
    UpdateLocks();
    CheckTutorial();
}

}  // namespace game
