/*
 * Shows the result of an ended tournament and pays its prize. Init works out league, place,
 * promotion and prizes once from the user record and the group cached in TournamentMenuButtonUI,
 * and keeps them in fields. The claim pays from those fields, so what was shown is what is paid,
 * then resets the tournament state, raises TournamentClaimed and closes. The leaderboard is a
 * second panel over the first, opened and closed without touching the prize.
 */
#include "online/tournament_claim_popup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/game_utilities_tournament.h"
#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/tournament_leaderboard.h"
#include "online/tournament_leaderboard_ui.h"
#include "online/tournament_league_look.h"
#include "online/tournament_menu_button_ui.h"
#include "online/tournament_pulse.h"
#include "online/tournament_state.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/big_number.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"

namespace game {
void TournamentClaimPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "TournamentClaimPopup");
    // Drops the handlers of an earlier Init, so a repeated call does not make one click run twice.
    subscriptions.Clear();
    if (ClaimButton) subscriptions += ClaimButton->OnClick.Subscribe([this] { OnClaimButtonClicked(); });
    if (LeaderboardButton)
        subscriptions += LeaderboardButton->OnClick.Subscribe([this] { OnLeaderboardButtonClicked(); });
    if (LeaderboardCloseButton)
        subscriptions +=
            LeaderboardCloseButton->OnClick.Subscribe([this] { OnLeaderboardCloseButtonClicked(); });
    if (LeaderboardPanel) LeaderboardPanel->SetActive(false);

    UserController& user = RegistryUser();
    // The league indexes the prize tables below, so a stored value outside 0 to LEAGUE_COUNT - 1
    // is pulled to the nearest end first.
    league = std::clamp(user.GetTournamentLeague(), 0, GameUtilities::LEAGUE_COUNT - 1);
    const std::optional<TournamentDTO>& group = TournamentMenuButtonUI::Tournament;
    const std::string ownId = OwnTournamentUserId();
    // A copy of the user list, empty when no group is cached, so the sorting and searching below
    // need no separate case for a missing group.
    const std::vector<TournamentUserDTO> users = group ? group->users : std::vector<TournamentUserDTO>{};
    const auto entries = SortLeaderboard(users, ownId);
    // Missing from the group (another account now, or a group cut short): placed after everybody, so the
    // claim still clears the tournament with the lowest prize the group allows.
    place = FindOwnPlace(entries).value_or(static_cast<int>(entries.size()) + 1);
    // Searched again because place alone no longer tells a found place from the fallback: in a
    // group of 20 without the player, place is 21.
    if (!FindOwnPlace(entries))
        engine::Log::Warning("TournamentClaimPopup: the player is not in the cached group; placed {}", place);
    // Qualified with the namespace because the member IsPromoted(), which takes no arguments,
    // hides the free function inside this class.
    isPromoted = game::IsPromoted(place, league);
    // One row serves both prize tables, so gems and potions belong to the same place; the two
    // tables must keep the same row order.
    const int row = GetPrizeRow(place);
    gemPrize = GameUtilities::GetGemPrizesForLeague(league)[static_cast<std::size_t>(row)];
    potionPrize = GameUtilities::GetPotionPrizesForLeague(league)[static_cast<std::size_t>(row)];

    if (PlaceText) PlaceText->Text = GetPlaceText(place);
    ShowLeagueLook(league, LeagueImage, LeagueNameText);
    // The sprite is set for each label, so the same tag <sprite=0> can follow both the gem and the
    // potion amount. A prize of 50 reads "50<sprite=0>".
    if (GemText) {
        SetTextSprite(GemText, TextSprite::Gem);
        GemText->Text = std::to_string(gemPrize) + "<sprite=0>";
    }
    if (PotionText) {
        SetTextSprite(PotionText, TextSprite::Potion);
        PotionText->Text = std::to_string(potionPrize) + "<sprite=0>";
    }
    if (PromotionText) {
        PromotionText->Object().SetActive(isPromoted);
        // The name of league + 1 is looked up only for a promoted player, so someone who stays in
        // the last league causes no lookup past it.
        PromotionText->Text = isPromoted ? PROMOTED_PREFIX + GameUtilities::GetLeagueName(league + 1) : "";
    }
}

// The pulse animates the leaderboard panel and the click handlers capture this, so both end with
// the popup.
void TournamentClaimPopup::OnDestroy() {
    subscriptions.Clear();
    pulse.Kill();
}

// The flag is set before anything is paid, so a second click while the popup closes adds no second
// prize. Init does not reset it: one popup object pays at most once.
void TournamentClaimPopup::OnClaimButtonClicked() {
    if (isClaimed) return;
    isClaimed = true;
    UserController& user = RegistryUser();
    // Prizes are added to what the record holds now, not to a balance read in Init: 120 gems and a
    // prize of 30 give 150.
    user.SetGem(user.GetGem() + gemPrize);
    user.SetPotion(user.GetPotion() + BigNumber(static_cast<double>(potionPrize)));
    // Uses the clamped league from Init, the same one that chose the prizes and the promotion
    // text.
    if (isPromoted) user.SetTournamentLeague(league + 1);
    // Comes after the payment; the prize amounts sit in this popup's fields, so clearing the
    // tournament cannot change them.
    ResetTournamentState(user);
    // Raised before closing, so listeners run before the callback given to Init.
    TournamentClaimed.Raise();
    CloseWithCallback();
}

void TournamentClaimPopup::OnLeaderboardButtonClicked() {
    if (!LeaderboardPanel) return;
    LeaderboardPanel->SetActive(true);
    // Without a cached group the panel still opens, but the board is not filled.
    if (Leaderboard && TournamentMenuButtonUI::Tournament) {
        UserController& user = RegistryUser();
        // The player's own nickname, pass and badge come from the local record, not from the
        // cached group, and the league is the clamped one the prizes were chosen by.
        TournamentLeaderboardUI::View view;
        view.OwnUserId = OwnTournamentUserId();
        view.League = league;
        view.OwnNickname = user.GetNickname();
        view.OwnHasDiamondPass = user.IsDiamondBattlePassBought();
        view.OwnBadge = user.GetSelectedBadgeIndex();
        Leaderboard->Show(*TournamentMenuButtonUI::Tournament, view);
    }
    // Ends a pulse still running from an earlier opening, so two tweens never drive the panel's
    // scale together.
    pulse.Kill();
    pulse = PlayPanelPulse(LeaderboardPanel);
}

void TournamentClaimPopup::OnLeaderboardCloseButtonClicked() {
    // Killed before the scale is reset; a tween still running could overwrite the reset. The scale
    // goes back to 1 because a pulse stopped halfway may leave the panel at another size.
    pulse.Kill();
    if (LeaderboardPanel) {
        LeaderboardPanel->SetLocalScale(1.0f);
        LeaderboardPanel->SetActive(false);
    }
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{900.0f, 960.0f};
using popup_colors::PANEL_COLOR;
constexpr engine::Color BOARD_COLOR{0.1f, 0.11f, 0.16f, 1.0f};
using popup_colors::TEXT_COLOR;
constexpr engine::Color PROMOTION_COLOR{0.35f, 0.85f, 0.4f, 1.0f};
constexpr engine::Color CLAIM_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
using popup_colors::BUTTON_COLOR;
using popup_colors::CLOSE_COLOR;

}  // namespace

engine::Prefab TournamentClaimPopup::Template() {
    return {
        "TournamentClaimPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject& panel =
                engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
            engine::UiText* placeText = engine::CreateUiLabel(panel, "PlaceText", "", 72.0f, TEXT_COLOR,
                                                              {0.0f, 370.0f}, {760.0f, 100.0f}, true);
            engine::UiImage* league =
                engine::CreateUiPanel(panel, "LeagueImage", TEXT_COLOR, {0.0f, 200.0f}, {200.0f, 200.0f});
            engine::UiText* leagueName = engine::CreateUiLabel(panel, "LeagueNameText", "", 44.0f, TEXT_COLOR,
                                                               {0.0f, 60.0f}, {700.0f, 70.0f}, true);
            // The two prize labels sit side by side: each is 340 wide, centred at -200 and 200,
            // which leaves a gap of 60 in the middle.
            engine::UiText* gems = engine::CreateUiLabel(panel, "GemPrizeText", "", 52.0f, TEXT_COLOR,
                                                         {-200.0f, -40.0f}, {340.0f, 80.0f}, true);
            engine::UiText* potions = engine::CreateUiLabel(panel, "PotionPrizeText", "", 52.0f, TEXT_COLOR,
                                                            {200.0f, -40.0f}, {340.0f, 80.0f}, true);
            engine::UiText* promotion = engine::CreateUiLabel(
                panel, "PromotionText", "", 38.0f, PROMOTION_COLOR, {0.0f, -140.0f}, {800.0f, 70.0f});
            engine::UiButton* board =
                engine::CreateUiButton(panel, "LeaderboardButton", "LEADERBOARD", 40.0f, BUTTON_COLOR,
                                       TEXT_COLOR, {0.0f, -250.0f}, {380.0f, 90.0f});
            engine::UiButton* claim =
                engine::CreateUiButton(panel, "ClaimButton", "CLAIM", 52.0f, CLAIM_COLOR, TEXT_COLOR,
                                       {0.0f, -380.0f}, {420.0f, 120.0f});
            // A child of the root, not of Panel, and larger than it (940 by 1200 against 900 by
            // 960), so the open board covers the whole prize panel.
            engine::GameObject& boardPanel =
                engine::CreateUiPanel(root, "LeaderboardPanel", BOARD_COLOR, {}, {940.0f, 1200.0f})->Object();
            // The board spans -560 to 520 in height, so it ends where the close button, centred at
            // 560 and 80 high, begins.
            TournamentLeaderboardUI* leaderboard =
                TournamentLeaderboardUI::Create(boardPanel, {0.0f, -20.0f}, {880.0f, 1080.0f});
            engine::UiButton* boardClose =
                engine::CreateUiButton(boardPanel, "LeaderboardCloseButton", "X", 44.0f, CLOSE_COLOR,
                                       TEXT_COLOR, {420.0f, 560.0f}, {80.0f, 80.0f});
            boardPanel.SetActive(false);
            root.AddComponentWith<TournamentClaimPopup>([&](TournamentClaimPopup& popup) {
                popup.canvasGroup = group;
                popup.PlaceText = placeText;
                popup.LeagueImage = league;
                popup.LeagueNameText = leagueName;
                popup.GemText = gems;
                popup.PotionText = potions;
                popup.PromotionText = promotion;
                popup.ClaimButton = claim;
                popup.LeaderboardButton = board;
                popup.LeaderboardPanel = &boardPanel;
                popup.Leaderboard = leaderboard;
                popup.LeaderboardCloseButton = boardClose;
            });
        }};
}

}  // namespace game
