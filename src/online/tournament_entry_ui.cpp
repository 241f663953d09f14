/*
 * Decides how the player may enter a tournament and shows the one button that fits: enter, watch
 * an advert, or wait for one to load. Refresh makes that choice from the user record and the
 * advert state, and runs again after an advert closes or loads. The owning popup sets OnEnter,
 * charges the entry itself, and calls HideButtons while it waits and Refresh when it is done.
 */
#include "online/tournament_entry_ui.h"

#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/advert_source.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color ENTER_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color AD_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color WAITING_COLOR{0.35f, 0.38f, 0.48f, 1.0f};

void Show(engine::UiButton* button, bool shown) {
    if (button) button->Object().SetActive(shown);
}

}  // namespace

bool TournamentEntryUI::IsEntryFree(const UserController& user) {
    return user.IsDiamondBattlePassBought() || user.HasTournamentFreeJoin();
}

bool TournamentEntryUI::CanEnter(const UserController& user) {
    return IsEntryFree(user) || user.GetTicket() > 0;
}

void TournamentEntryUI::Awake() {
    if (EnterButton) clicks += EnterButton->OnClick.Subscribe([this] { OnEnterButtonClicked(); });
    if (AdButton) clicks += AdButton->OnClick.Subscribe([this] { OnAdButtonClicked(); });
    // The handler only sets a flag; Update does the refresh, so the buttons do not change in the
    // middle of the advert source's event.
    if (AdvertSource* adverts = AdvertSource::Instance)
        advertLoaded = adverts->OnRewardedAdLoaded.Subscribe([this] { adLoadNoticed = true; });
}

void TournamentEntryUI::Update() {
    // Not while the popup waits for the backend: its buttons stay hidden until the answer.
    if (!adLoadNoticed || buttonsHidden) return;
    // While the buttons are hidden the flag stays set, so an advert that loads then is still
    // picked up in the first Update after Refresh.
    adLoadNoticed = false;
    Refresh();
}

void TournamentEntryUI::OnDestroy() {
    clicks.Clear();
    advertLoaded.Unsubscribe();
    // The advert's callback captures this, so the watch is cancelled along with the component.
    advert.Cancel();
}

void TournamentEntryUI::Refresh() {
    const UserController& user = RegistryUser();
    const bool free = IsEntryFree(user);
    if (FeeText) {
        SetTextSprite(FeeText, TextSprite::Ticket);
        FeeText->Text = free ? FREE_TEXT : FEE_TEXT;
    }
    buttonsHidden = false;
    // Exactly one of the three conditions below holds. With no free entry, 0 tickets and a loaded
    // advert, only AdButton shows; with 1 ticket, only EnterButton does, whatever the advert
    // state.
    const bool canEnter = CanEnter(user);
    const bool adLoaded = AdvertSource::RewardedReady();
    Show(EnterButton, canEnter);
    Show(AdButton, !canEnter && adLoaded);
    Show(WaitingButton, !canEnter && !adLoaded);
}

void TournamentEntryUI::HideButtons() {
    buttonsHidden = true;
    Show(EnterButton, false);
    Show(AdButton, false);
    Show(WaitingButton, false);
}

// Entry is checked again at the click, since the record may have changed after the last Refresh.
void TournamentEntryUI::OnEnterButtonClicked() {
    if (CanEnter(RegistryUser())) {
        if (OnEnter) OnEnter();
        return;
    }
    OnAdButtonClicked();
}

void TournamentEntryUI::OnAdButtonClicked() {
    advert.ShowRewarded(RewardedType::Tournament, [this](bool rewarded) { OnAdvertClosed(rewarded); });
}

// The reward is tickets, not the entry itself: from 0 the player goes to 2, Refresh shows
// EnterButton, and another click enters. An unrewarded advert only refreshes.
void TournamentEntryUI::OnAdvertClosed(bool rewarded) {
    if (rewarded) {
        UserController& user = RegistryUser();
        user.SetTicket(user.GetTicket() + AD_TICKETS);
    }
    Refresh();
}

TournamentEntryUI* TournamentEntryUI::Create(engine::GameObject& panel, float y) {
    engine::GameObject* group = engine::CreateUiElement(panel, "EntryGroup", {0.0f, y}, {800.0f, 130.0f});
    engine::UiText* fee = engine::CreateUiLabel(*group, "FeeText", "", 44.0f, TEXT_COLOR, {-260.0f, 0.0f},
                                                {240.0f, 90.0f}, true);
    engine::UiButton* enter = engine::CreateUiButton(*group, "EnterButton", "ENTER", 48.0f, ENTER_COLOR,
                                                     TEXT_COLOR, {120.0f, 0.0f}, {420.0f, 120.0f});
    // The "+2" is plain text and must be changed together with AD_TICKETS. The three buttons share
    // one position and size because only one shows at a time.
    engine::UiButton* ad = engine::CreateUiButton(*group, "AdButton", "WATCH AD +2", 44.0f, AD_COLOR,
                                                  TEXT_COLOR, {120.0f, 0.0f}, {420.0f, 120.0f});
    engine::UiButton* waiting =
        engine::CreateUiButton(*group, "WaitingButton", "AD LOADING", 44.0f, WAITING_COLOR, TEXT_COLOR,
                               {120.0f, 0.0f}, {420.0f, 120.0f});
    waiting->Interactable = false;
    return group->AddComponentWith<TournamentEntryUI>([&](TournamentEntryUI& entry) {
        entry.FeeText = fee;
        entry.EnterButton = enter;
        entry.AdButton = ad;
        entry.WaitingButton = waiting;
    });
}

}  // namespace game
