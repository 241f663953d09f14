#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class CanvasGroup;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

class ConfigController;
class PWPopupController;
class TabElementUI;
class UserController;

// The menu's bottom tab bar: which page shows, which tabs are locked, the tab tutorials (the hand on the
// workshop, cards or events tab) and the notice a locked tab plays when tapped.
class TabBarUI : public engine::Component {
public:
    static constexpr int STORE_TAB = 0;
    static constexpr int CARDS_TAB = 1;
    static constexpr int BATTLE_TAB = 2;
    static constexpr int WORKSHOP_TAB = 3;
    static constexpr int EVENTS_TAB = 4;
    static constexpr int TAB_COUNT = 5;
    static constexpr std::array<const char*, TAB_COUNT> TAB_TITLES{"STORE", "CARDS", "BATTLE", "WORKSHOP",
                                                                   "EVENTS"};
    // Runs before the cards tab opens for everyone.
    static constexpr int CARDS_ALWAYS_ENABLED_RUN_COUNT = 3;
    // The tier-loop unlock: this level reached in tier 1.
    static constexpr int CARDS_TIER_LOOP_LEVEL = 30;

    // The locked notice: red, rising from NOTICE_START_Y to NOTICE_END_Y while it fades in, then held
    // and faded out. Real time.
    static constexpr engine::Color NOTICE_COLOR{1.0f, 32.0f / 255.0f, 32.0f / 255.0f, 0.0f};
    static constexpr float NOTICE_START_Y = 167.6f;
    static constexpr float NOTICE_END_Y = 200.0f;
    static constexpr double NOTICE_RISE_DURATION = 0.4;
    static constexpr double NOTICE_FADE_IN_DURATION = 0.2;
    static constexpr double NOTICE_HOLD_DURATION = 0.5;
    static constexpr double NOTICE_FADE_OUT_DURATION = 0.25;
    static constexpr const char* TIER_LOOP_EVENTS_NOTICE = "Coming Soon!";
    static constexpr const char* TIER_LOOP_CARDS_NOTICE = "Reach Level 30";
    static constexpr const char* CARDS_NOTICE = "Reach Episode 2";
    static constexpr const char* EVENTS_NOTICE = "Coming Soon!";

    // Not enough gems on the cards page: the store is scrolled to its gem packs.
    static constexpr float STORE_GEM_SCROLL_Y = 825.0f;
    static constexpr double STORE_SCROLL_DURATION = 0.5;

    static inline engine::Event<int> OnTabBarSelected;
    static inline engine::Event<> TutorialStarted;
    static inline engine::Event<> TutorialCompleted;
    static void ResetStatics();

    // By tab index.
    std::vector<TabElementUI*> TabElements;
    // Where the selection highlight sits for each tab.
    std::vector<engine::UiRect*> TabItems;
    std::vector<engine::CanvasGroup*> Pages;
    engine::UiRect* SelectionHighlight = nullptr;
    // The locked notice of each tab; null for tabs that never lock.
    std::vector<engine::UiText*> UnlockInfoTexts;
    engine::UiRect* StoreContent = nullptr;

    void Awake() override;
    void Start() override;

    void TabBarSelected(int index);
    bool IsTabEnabled(int index) const;
    void UpdateLocks();
    // The tier-loop variant when the tier loop is on.
    void CheckTutorial();
    // The card page's "not enough gems".
    void OnNotEnoughGem();
    // A battle-pass reward can unlock the cards page: the tutorial check runs again.
    void OnBattlePassRewardClaimed();

    int SelectedIndex() const { return selectedIndex; }

private:
    TabElementUI* Tab(int index) const;
    bool IsTierLoop() const;
    // The remote switch that lets the events tab open at all; off, it never does.
    bool AreEventsOffered() const;
    // With events offered the events tab opens and closes with the cards tab.
    void FollowCardsLock();
    void PlayLockedNotice(int index);
    void RunTutorialStep(int index);
    void ShowPage(int index);
    void StartTutorialOn(int index);
    void CheckTutorialNormal();
    void CheckTutorialTierLoop();

    UserController* userController = nullptr;
    ConfigController* configController = nullptr;
    PWPopupController* popupController = nullptr;
    int selectedIndex = BATTLE_TAB;
    engine::TweenHandle notice_;
    engine::UiText* noticeText_ = nullptr;
    engine::TweenHandle storeScroll_;
    engine::SubscriptionBag subscriptions_;
};

}  // namespace game
