/*
 * Shows the prize table of one league at a time and lets the player switch leagues with a row of
 * buttons. Create builds the hidden panel and hands its widgets to the component, and Awake
 * connects the buttons. Open stores the player's league and row and then calls ShowLeague, which
 * the league buttons also call and which rewrites the table in place. The highlight is worked out
 * again on each switch by comparing the shown league with the player's.
 */
#include "online/tournament_prize_panel_ui.h"

#include <algorithm>
#include <string>

#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/tournament_leaderboard.h"
#include "online/tournament_pulse.h"

namespace game {
namespace {

constexpr engine::Color PANEL_COLOR{0.1f, 0.11f, 0.16f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color BUTTON_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color CLOSE_COLOR{0.35f, 0.38f, 0.48f, 1.0f};
// The distance from one row's centre to the next; a row is 8 less in height, which leaves the gap
// between them.
constexpr float ROW_STEP = 76.0f;

}  // namespace

void TournamentPrizePanelUI::Awake() {
    for (int league = 0; league < GameUtilities::LEAGUE_COUNT; ++league) {
        // The league is captured by value, so each button keeps its own number. Buttons that were
        // not set are skipped.
        if (engine::UiButton* button = LeagueButtons[static_cast<std::size_t>(league)])
            clicks += button->OnClick.Subscribe([this, league] { ShowLeague(league); });
    }
    if (CloseButton) clicks += CloseButton->OnClick.Subscribe([this] { Close(); });
}

void TournamentPrizePanelUI::OnDestroy() {
    // The handlers and the tween both act on this panel, so they end with it.
    clicks.Clear();
    pulse.Kill();
}

void TournamentPrizePanelUI::Open(int league, std::optional<int> row) {
    // An out-of-range league is moved to the nearest valid one, since it later indexes the prize
    // tables.
    ownLeague = std::clamp(league, 0, GameUtilities::LEAGUE_COUNT - 1);
    ownRow = row;
    Object().SetActive(true);
    // Called after ownLeague and ownRow are stored, because the highlight is computed from them.
    ShowLeague(ownLeague);
    // Reopening while the pulse still plays would otherwise leave two tweens driving the same
    // scale.
    pulse.Kill();
    pulse = PlayPanelPulse(&Object());
}

void TournamentPrizePanelUI::Close() {
    pulse.Kill();
    // A pulse killed halfway leaves the panel slightly enlarged, so the scale is put back by hand.
    Object().SetLocalScale(1.0f);
    Object().SetActive(false);
}

std::optional<int> TournamentPrizePanelUI::HighlightedRow() const {
    // The stored row belongs to the player's own league. Looking at another league gives no row,
    // and coming back brings the highlight back without a new Open.
    return shownLeague == ownLeague ? ownRow : std::nullopt;
}

void TournamentPrizePanelUI::ShowLeague(int league) {
    // Set before HighlightedRow is asked below, which compares this value with ownLeague.
    shownLeague = std::clamp(league, 0, GameUtilities::LEAGUE_COUNT - 1);
    for (int i = 0; i < GameUtilities::LEAGUE_COUNT; ++i) {
        // The shown league's button is the one that cannot be pressed; the others are enabled
        // again in the same pass.
        if (engine::UiButton* button = LeagueButtons[static_cast<std::size_t>(i)])
            button->Interactable = i != shownLeague;
    }
    if (LeagueNameText) LeagueNameText->Text = GameUtilities::GetLeagueName(shownLeague);
    const auto gems = GameUtilities::GetGemPrizesForLeague(shownLeague);
    const auto potions = GameUtilities::GetPotionPrizesForLeague(shownLeague);
    const std::optional<int> highlighted = HighlightedRow();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        if (row.PlacesText) row.PlacesText->Text = GetPrizeRowPlaces(static_cast<int>(i));
        if (row.GemText) {
            // The sprite set is chosen before the text that uses it: an amount of 50 is written as
            // "50 <sprite=0>", the number followed by the icon.
            SetTextSprite(row.GemText, TextSprite::Gem);
            row.GemText->Text = std::to_string(gems[i]) + " <sprite=0>";
        }
        if (row.PotionText) {
            SetTextSprite(row.PotionText, TextSprite::Potion);
            row.PotionText->Text = std::to_string(potions[i]) + " <sprite=0>";
        }
        // An empty optional never equals a number, so without a highlighted row each background
        // gets the ordinary colour, which also clears an earlier highlight.
        if (row.Background)
            row.Background->Color = highlighted == static_cast<int>(i) ? HIGHLIGHT_COLOR : ROW_COLOR;
    }
}

// Lays the panel out from its centre, so positions follow from the given size. At 940 by 1100 the
// top edge is at 550.
TournamentPrizePanelUI* TournamentPrizePanelUI::Create(engine::GameObject& parent, engine::Vec2 size) {
    engine::UiImage* panelImage = engine::CreateUiPanel(parent, "PrizePanel", PANEL_COLOR, {}, size);
    engine::GameObject& panel = panelImage->Object();
    const float top = size.y * 0.5f;
    std::array<engine::UiButton*, GameUtilities::LEAGUE_COUNT> buttons{};
    // The buttons share the width left after a margin of 30 on each side: with five leagues and a
    // width of 940 that is 880 / 5 = 176 each.
    const float buttonWidth = (size.x - 60.0f) / GameUtilities::LEAGUE_COUNT;
    for (int league = 0; league < GameUtilities::LEAGUE_COUNT; ++league) {
        // The added half puts x at the middle of a button's share: at width 940 the first is
        // centred at -470 + 30 + 88 = -352 and the fifth at 352. Drawing each button 16 narrower
        // than its share makes the gaps.
        const float x = -size.x * 0.5f + 30.0f + buttonWidth * (static_cast<float>(league) + 0.5f);
        buttons[static_cast<std::size_t>(league)] = engine::CreateUiButton(
            panel, "PrizeLeagueButton" + std::to_string(league), std::to_string(league + 1), 40.0f,
            BUTTON_COLOR, TEXT_COLOR, {x, top - 80.0f}, {buttonWidth - 16.0f, 90.0f});
    }
    engine::UiText* name = engine::CreateUiLabel(panel, "PrizeLeagueNameText", "", 44.0f, TEXT_COLOR,
                                                 {0.0f, top - 175.0f}, {size.x - 80.0f, 70.0f}, true);
    std::array<Row, GameUtilities::LEAGUE_PRIZE_ROWS> rows{};
    for (int i = 0; i < GameUtilities::LEAGUE_PRIZE_ROWS; ++i) {
        const std::string index = std::to_string(i);
        // At height 1100 the first row is centred at 550 - 260 = 290 and the second at 214.
        const float y = top - 260.0f - ROW_STEP * static_cast<float>(i);
        engine::UiImage* background = engine::CreateUiPanel(panel, "PrizeRow" + index, ROW_COLOR, {0.0f, y},
                                                            {size.x - 60.0f, ROW_STEP - 8.0f});
        engine::GameObject& line = background->Object();
        Row& row = rows[static_cast<std::size_t>(i)];
        row.Background = background;
        row.PlacesText = engine::CreateUiLabel(line, "PrizeRowPlaces" + index, "", 36.0f, TEXT_COLOR,
                                               {-size.x * 0.33f, 0.0f}, {200.0f, 60.0f}, true);
        row.PotionText = engine::CreateUiLabel(line, "PrizeRowPotion" + index, "", 36.0f, TEXT_COLOR,
                                               {0.0f, 0.0f}, {260.0f, 60.0f});
        row.GemText = engine::CreateUiLabel(line, "PrizeRowGem" + index, "", 36.0f, TEXT_COLOR,
                                            {size.x * 0.3f, 0.0f}, {220.0f, 60.0f});
    }
    // Centred 40 above the top edge and 80 high, so the button sits on top of the panel rather
    // than over the league buttons.
    engine::UiButton* close =
        engine::CreateUiButton(panel, "PrizePanelCloseButton", "X", 44.0f, CLOSE_COLOR, TEXT_COLOR,
                               {size.x * 0.5f - 50.0f, top + 40.0f}, {80.0f, 80.0f});
    // Awake subscribes to these buttons, so they have to be assigned in the setup callback and not
    // after the component is returned.
    auto* component = panel.AddComponentWith<TournamentPrizePanelUI>([&](TournamentPrizePanelUI& prizes) {
        prizes.LeagueButtons = buttons;
        prizes.Rows = rows;
        prizes.LeagueNameText = name;
        prizes.CloseButton = close;
    });
    // Hidden once the panel is complete; Open is what shows it.
    panel.SetActive(false);
    return component;
}

}  // namespace game
