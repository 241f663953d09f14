/*
 * Lets the player pay for an event run with a free join, a ticket or a rewarded advert, and opens
 * the gameplay scene once the entry is paid. The prefab template at the end builds the widgets and
 * hands their pointers to the component; Init then wires the buttons and draws. Draw is the one
 * place that turns the player's record, the catalogue entry and the advert flag into what is
 * shown, so a change to the tickets or the advert state is followed by another Draw. Two flags
 * steer the rest: isRewardedAdLoaded picks the button for a player who cannot pay, and isClosing
 * stops presses and redraws once the popup is on its way out.
 */
#include "online/event_join_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/event_calendar.h"
#include "online/event_progress_ui.h"
#include "online/event_reward_ui.h"
#include "online/tournament_pulse.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/advert_source.h"
#include "shell/battle_session.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"
#include "shell/scene_loading_controller.h"
#include "shell/scene_names.h"

namespace game {
namespace {

// Accepts a null button, so Draw works with a popup that has only some of its widgets.
void ShowButton(engine::UiButton* button, bool shown) {
    if (button) button->Object().SetActive(shown);
}

// Shared by the progress text and the rewards counter so both read alike: 3 of 10 levels gives
// "3/10".
std::string ProgressOf(int progress, int maxLevel) {
    return std::to_string(progress) + "/" + std::to_string(maxLevel);
}

}  // namespace

void EventJoinPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "EventJoinPopup");
    // Dropping earlier subscriptions first keeps a repeated Init from making one press run its
    // handler twice.
    clicks.Clear();
    if (EnterButton) clicks += EnterButton->OnClick.Subscribe([this] { OnEnterButtonClicked(); });
    // The ad button shares the enter handler, which decides again from the player's record at the
    // moment of the press. A free join or ticket gained since the last Draw is therefore used
    // before an advert is shown.
    if (AdButton) clicks += AdButton->OnClick.Subscribe([this] { OnEnterButtonClicked(); });
    if (RewardsButton) clicks += RewardsButton->OnClick.Subscribe([this] { OnRewardsButtonClicked(); });
    if (RewardsCloseButton)
        clicks += RewardsCloseButton->OnClick.Subscribe([this] { OnRewardsCloseButtonClicked(); });
    if (CloseButton) clicks += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    if (AdvertSource* adverts = AdvertSource::Instance) {
        // The callback captures this, so the subscription must not outlive the popup; OnDestroy
        // ends it. An advert that loads while the popup is closing still sets the flag but draws
        // nothing.
        advertLoaded = adverts->OnRewardedAdLoaded.Subscribe([this] {
            isRewardedAdLoaded = true;
            if (!isClosing) Draw();
        });
    }
    // The event reports only later loads, so an advert that was ready before the popup opened has
    // to be asked for here.
    isRewardedAdLoaded = AdvertSource::RewardedReady();
    // Hidden before the first Draw, which fills the reward rows only while this panel is active.
    if (RewardsPanel) RewardsPanel->SetActive(false);
    Draw();
}

// Covers a popup hidden by something other than its own close button: from here on presses and
// advert news no longer touch the widgets.
void EventJoinPopup::OnHide() {
    isClosing = true;
    rewardsPulse.Kill();
}

// Ends what could still call back into this object: the click and advert handlers capture this,
// and the pulse works on the rewards panel.
void EventJoinPopup::OnDestroy() {
    clicks.Clear();
    advertLoaded.Unsubscribe();
    advert.Cancel();
    rewardsPulse.Kill();
}

// Looks the entry up afresh on each call and returns null when the registry, its resources or the
// entry is absent, so callers check before use. The popup does not own the result.
const EventData* EventJoinPopup::Data() const {
    ControllerManager* registry = ControllerManager::Instance;
    GameResources* resources = registry ? registry->GameResources : nullptr;
    return resources ? resources->GetEventData(EventType) : nullptr;
}

void EventJoinPopup::Draw() {
    const EventData* data = Data();
    // Without a catalogue entry there is nothing to enter, so all three entry buttons go and no
    // run can be started from here. The close button stays usable.
    if (!data) {
        engine::Log::Error("EventJoinPopup: no catalogue entry for the {} event", ToString(EventType));
        ShowButton(EnterButton, false);
        ShowButton(AdButton, false);
        ShowButton(WaitingButton, false);
        return;
    }
    UserController& user = RegistryUser();
    const int tier = EventRecord::GetTier(user, EventType);
    const int progress = EventRecord::GetProgress(user, EventType);
    if (EventImage) {
        EventImage->Sprite = data->Sprite;
        EventImage->Color = data->Color;
    }
    if (TitleText) {
        TitleText->Text = data->Title;
        TitleText->Color = data->Color;
    }
    if (TierText) TierText->Text = "Tier " + std::to_string(tier);
    if (ProgressText) ProgressText->Text = ProgressOf(progress, data->MaxLevel);
    // Segments are rebuilt only when their number differs from the level count; an ordinary redraw
    // just recolours them.
    if (segments.size() != static_cast<std::size_t>(data->MaxLevel)) BuildSegments(data->MaxLevel);
    // Segment i stands for level i + 1, so the comparison is strict: progress 3 fills indexes 0 to
    // 2, which are levels 1 to 3.
    for (std::size_t i = 0; i < segments.size(); ++i)
        segments[i]->SetFilled(static_cast<int>(i) < progress, data->Color);

    const bool free = EventRecord::IsEntryFree(user, EventType);
    if (FeeText) {
        // FEE_TEXT refers to sprite 0, so the label needs the ticket sprite set for the tag to
        // show the right icon.
        SetTextSprite(FeeText, TextSprite::Ticket);
        FeeText->Text = free ? FREE_TEXT : FEE_TEXT;
    }
    // Exactly one of the three buttons results. With no free entry and 0 tickets, a loaded advert
    // shows the ad button and no advert shows the waiting one; a single ticket brings back the
    // enter button whatever the advert state.
    const bool canEnter = free || user.GetTicket() > 0;
    ShowButton(EnterButton, canEnter);
    ShowButton(AdButton, !canEnter && isRewardedAdLoaded);
    ShowButton(WaitingButton, !canEnter && !isRewardedAdLoaded);
    if (RewardsPanel && RewardsPanel->ActiveSelf()) DrawRewards();
}

// Replaces the whole row of segments. The old objects are destroyed before the list is cleared,
// since the list holds the only pointers kept to them here.
void EventJoinPopup::BuildSegments(int count) {
    if (!ProgressBar) return;
    for (EventProgressUI* segment : segments) ProgressBar->Owner().Destroy(&segment->Object());
    segments.clear();
    const engine::Vec2 size = ProgressBar->GetComponent<engine::UiRect>()->SizeDelta;
    constexpr float GAP = 8.0f;
    // The gaps lie only between segments, so count - 1 of them are taken off before dividing. The
    // template's 760 wide bar with 10 levels gives (760 - 72) / 10 = 68.8 for each.
    const float width = (size.x - GAP * static_cast<float>(count - 1)) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // Positions are centres measured from the middle of the bar. In the same example the first
        // is at -380 + 34.4 = -345.6 and each next one 76.8 further, so the last, at 345.6, ends
        // exactly at the right edge.
        const float x = -size.x * 0.5f + width * 0.5f + (width + GAP) * static_cast<float>(i);
        segments.push_back(EventProgressUI::Create(*ProgressBar, i + 1, {x, 0.0f}, {width, size.y}));
    }
}

// Presses are ignored while closing or while an advert is being watched, so one visit cannot pay
// twice or start a second advert.
void EventJoinPopup::OnEnterButtonClicked() {
    if (isClosing || advert.IsWatching()) return;
    UserController& user = RegistryUser();
    // The free entry is tried first so that tickets are kept. The free join is cleared on this
    // path even when the diamond pass is what made the entry free.
    if (EventRecord::IsEntryFree(user, EventType)) {
        BattleSession::GameType = EventRecord::RunKind(EventType);
        EventRecord::SetFreeJoin(user, EventType, false);
        // A paid entry begins a fresh run, so the level goes back to 0 here and on the ticket path
        // alike.
        EventRecord::SetLevel(user, EventType, 0);
    } else if (user.GetTicket() > 0) {
        EventRecord::SetLevel(user, EventType, 0);
        BattleSession::GameType = EventRecord::RunKind(EventType);
        user.SetTicket(user.GetTicket() - 1);
    } else {
        // No run starts on this path and the popup stays open. A watched advert only adds tickets,
        // and the player then presses enter to spend one.
        if (isRewardedAdLoaded) ShowAdvert();
        return;
    }
    ControllerManager* registry = ControllerManager::Instance;
    if (registry && registry->SceneLoadingController)
        registry->SceneLoadingController->OpenScene(GAMEPLAY_SCENE, SceneTransition::Black);
    else
        engine::Log::Error("EventJoinPopup: no scene loader; the event run cannot open");
    OnCloseButtonClicked();
}

// The outcome arrives through OnAdvertClosed. A false result from ShowRewarded means no advert was
// started, and then the button has to change at once.
void EventJoinPopup::ShowAdvert() {
    if (advert.ShowRewarded(EventRecord::AdvertType(EventType),
                            [this](bool rewarded) { OnAdvertClosed(rewarded); }))
        return;
    // The advert went since it was offered (shown elsewhere, or expired): back to waiting for one.
    isRewardedAdLoaded = false;
    Draw();
}

// The tickets are granted even if the popup is already closing; only the redraw depends on it.
// From 0 tickets a reward leaves 2, so the next Draw offers the enter button.
void EventJoinPopup::OnAdvertClosed(bool rewarded) {
    if (rewarded) {
        UserController& user = RegistryUser();
        user.SetTicket(user.GetTicket() + AD_TICKETS);
    }
    // The advert just shown no longer counts as loaded, so the state is read again from the
    // source.
    isRewardedAdLoaded = AdvertSource::RewardedReady();
    if (!isClosing) Draw();
}

void EventJoinPopup::OnRewardsButtonClicked() {
    const EventData* data = Data();
    if (!RewardsPanel || !data) return;
    // Rows are built on the first opening and kept; DrawRewards brings them up to date on later
    // ones.
    if (rewardRows.empty()) BuildRewardRows(data->MaxLevel);
    RewardsPanel->SetActive(true);
    DrawRewards();
    // A quick second press would otherwise leave two pulses working on the same panel.
    rewardsPulse.Kill();
    rewardsPulse = PlayPanelPulse(RewardsPanel);
}

void EventJoinPopup::OnRewardsCloseButtonClicked() {
    if (!RewardsPanel) return;
    rewardsPulse.Kill();
    // A pulse stopped midway can leave the panel at an odd scale, so it is set back to normal
    // before the next opening.
    RewardsPanel->SetLocalScale(1.0f);
    RewardsPanel->SetActive(false);
}

void EventJoinPopup::BuildRewardRows(int count) {
    if (!RewardsContent || count <= 0) return;
    const engine::Vec2 area = RewardsContent->GetComponent<engine::UiRect>()->SizeDelta;
    // Rows are at most 84 apart and move closer when the area is too short. In the template's 860
    // high area, 10 levels keep 84, while 20 levels get 43.
    const float step = std::min(84.0f, area.y / static_cast<float>(count));
    for (int level = 1; level <= count; ++level) {
        // Rows run downwards from the top edge, with level 1 half a step below it: 430 - 42 = 388
        // for a step of 84. The height of step - 8 leaves a gap of 8 between neighbours.
        const float y = area.y * 0.5f - step * (static_cast<float>(level) - 0.5f);
        rewardRows.push_back(EventRewardUI::Create(*RewardsContent, level, {0.0f, y}, {area.x, step - 8.0f}));
    }
}

void EventJoinPopup::DrawRewards() {
    const EventData* data = Data();
    if (!data) return;
    UserController& user = RegistryUser();
    const int tier = EventRecord::GetTier(user, EventType);
    const int progress = EventRecord::GetProgress(user, EventType);
    // Progress is the highest cleared level, so the comparison includes it: progress 3 marks rows
    // 1 to 3 as completed.
    for (EventRewardUI* row : rewardRows) row->Set(tier, row->Level <= progress);
    if (RewardsCounterText) RewardsCounterText->Text = ProgressOf(progress, data->MaxLevel);
}

void EventJoinPopup::OnCloseButtonClicked() {
    if (isClosing) return;
    // Set before closing, so a second press, or one made during the closing, does not run the
    // callback again.
    isClosing = true;
    CloseWithCallback();
}

namespace {

// Both sizes are centred on the root. The offsets in the template are measured from the middle of
// their parent, so changing a size means checking the offsets inside it.
constexpr engine::Vec2 PANEL_SIZE{900.0f, 1150.0f};
constexpr engine::Vec2 REWARDS_SIZE{900.0f, 1100.0f};
using popup_colors::BUTTON_COLOR;
using popup_colors::CLOSE_COLOR;
using popup_colors::LABEL_COLOR;
using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color ENTER_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color AD_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color WAITING_COLOR{0.35f, 0.38f, 0.48f, 1.0f};
constexpr engine::Color REWARDS_PANEL_COLOR{0.1f, 0.11f, 0.16f, 1.0f};

}  // namespace

// Builds the object tree in code. Texts that depend on the event start empty because Draw fills
// them.
engine::Prefab EventJoinPopup::Template() {
    return {
        "EventJoinPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject& panel =
                engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
            engine::UiText* title = engine::CreateUiLabel(panel, "EventTitleText", "", 60.0f, TEXT_COLOR,
                                                          {0.0f, 480.0f}, {700.0f, 90.0f}, true);
            engine::UiImage* image =
                engine::CreateUiPanel(panel, "EventImage", TEXT_COLOR, {0.0f, 300.0f}, {220.0f, 220.0f});
            engine::UiText* tier = engine::CreateUiLabel(panel, "EventTierText", "", 48.0f, TEXT_COLOR,
                                                         {0.0f, 150.0f}, {600.0f, 70.0f}, true);
            engine::UiText* progress = engine::CreateUiLabel(panel, "EventProgressText", "", 40.0f,
                                                             LABEL_COLOR, {0.0f, 80.0f}, {600.0f, 60.0f});
            engine::GameObject* bar =
                engine::CreateUiElement(panel, "EventProgressBar", {0.0f, 10.0f}, {760.0f, 40.0f});
            engine::UiButton* rewards =
                engine::CreateUiButton(panel, "RewardsButton", "REWARDS", 40.0f, BUTTON_COLOR, TEXT_COLOR,
                                       {0.0f, -110.0f}, {300.0f, 90.0f});
            engine::GameObject* entry =
                engine::CreateUiElement(panel, "EntryGroup", {0.0f, -280.0f}, {800.0f, 130.0f});
            engine::UiText* fee = engine::CreateUiLabel(*entry, "FeeText", "", 44.0f, TEXT_COLOR,
                                                        {-260.0f, 0.0f}, {240.0f, 90.0f}, true);
            // The enter, ad and waiting buttons share one place and size inside the entry group,
            // which works because Draw shows no more than one of them.
            engine::UiButton* enter =
                engine::CreateUiButton(*entry, "EnterButton", "ENTER", 48.0f, ENTER_COLOR, TEXT_COLOR,
                                       {120.0f, 0.0f}, {420.0f, 120.0f});
            // The +2 is plain text and has to be kept equal to AD_TICKETS.
            engine::UiButton* ad = engine::CreateUiButton(*entry, "AdButton", "WATCH AD +2", 44.0f, AD_COLOR,
                                                          TEXT_COLOR, {120.0f, 0.0f}, {420.0f, 120.0f});
            engine::UiButton* waiting =
                engine::CreateUiButton(*entry, "WaitingButton", "AD LOADING", 44.0f, WAITING_COLOR,
                                       TEXT_COLOR, {120.0f, 0.0f}, {420.0f, 120.0f});
            waiting->Interactable = false;
            engine::CreateUiLabel(panel, "EventJoinDescription", "Clear levels for potions and gems", 34.0f,
                                  LABEL_COLOR, {0.0f, -420.0f}, {800.0f, 60.0f});
            engine::UiButton* close = engine::CreateUiButton(panel, "CloseButton", "X", 48.0f, CLOSE_COLOR,
                                                             TEXT_COLOR, {390.0f, 500.0f}, {90.0f, 90.0f});

            // A child of the root and not of the main panel, so it is placed and pulsed on its
            // own.
            engine::GameObject& rewardsPanel =
                engine::CreateUiPanel(root, "EventRewardsPanel", REWARDS_PANEL_COLOR, {}, REWARDS_SIZE)
                    ->Object();
            const float top = REWARDS_SIZE.y * 0.5f;
            engine::CreateUiLabel(rewardsPanel, "EventRewardsTitle", "REWARDS", 52.0f, TEXT_COLOR,
                                  {0.0f, top - 70.0f}, {600.0f, 80.0f}, true);
            engine::UiText* counter =
                engine::CreateUiLabel(rewardsPanel, "EventRewardsCounterText", "", 40.0f, LABEL_COLOR,
                                      {0.0f, top - 140.0f}, {600.0f, 60.0f});
            engine::GameObject* rows = engine::CreateUiElement(
                rewardsPanel, "EventRewardsContent", {0.0f, -80.0f}, {REWARDS_SIZE.x - 60.0f, 860.0f});
            engine::UiButton* rewardsClose = engine::CreateUiButton(
                rewardsPanel, "EventRewardsCloseButton", "X", 44.0f, CLOSE_COLOR, TEXT_COLOR,
                {REWARDS_SIZE.x * 0.5f - 60.0f, top - 60.0f}, {80.0f, 80.0f});
            rewardsPanel.SetActive(false);

            // The lambda captures the local pointers by reference, so it can only be run during
            // this call.
            root.AddComponentWith<EventJoinPopup>([&](EventJoinPopup& popup) {
                popup.canvasGroup = group;
                popup.EventImage = image;
                popup.TitleText = title;
                popup.TierText = tier;
                popup.ProgressText = progress;
                popup.ProgressBar = bar;
                popup.FeeText = fee;
                popup.EnterButton = enter;
                popup.AdButton = ad;
                popup.WaitingButton = waiting;
                popup.RewardsButton = rewards;
                popup.CloseButton = close;
                popup.RewardsPanel = &rewardsPanel;
                popup.RewardsContent = rows;
                popup.RewardsCounterText = counter;
                popup.RewardsCloseButton = rewardsClose;
            });
        }};
}

}  // namespace game
