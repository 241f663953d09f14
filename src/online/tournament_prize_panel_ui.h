#pragma once

#include <array>
#include <optional>

#include "economy/game_utilities_tournament.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class GameObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// The prizes of the leagues, one league at a time behind five league buttons (the shown league's is
// disabled). It opens on the player's league, where the row of the player's place may be highlighted.
class TournamentPrizePanelUI : public engine::Component {
public:
    static constexpr engine::Color ROW_COLOR{0.2f, 0.22f, 0.32f, 1.0f};
    static constexpr engine::Color HIGHLIGHT_COLOR{0.85f, 0.62f, 0.18f, 1.0f};

    struct Row {
        engine::UiImage* Background = nullptr;
        engine::UiText* PlacesText = nullptr;
        engine::UiText* GemText = nullptr;
        engine::UiText* PotionText = nullptr;
    };

    std::array<engine::UiButton*, GameUtilities::LEAGUE_COUNT> LeagueButtons{};
    std::array<Row, GameUtilities::LEAGUE_PRIZE_ROWS> Rows{};
    engine::UiText* LeagueNameText = nullptr;
    engine::UiButton* CloseButton = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows the panel on `ownLeague` with a pulse; ownRow is highlighted while that league is shown.
    void Open(int ownLeague, std::optional<int> ownRow);
    void Close();
    void ShowLeague(int league);

    int ShownLeague() const { return shownLeague; }
    std::optional<int> HighlightedRow() const;

    // The panel, hidden, under `parent`.
    static TournamentPrizePanelUI* Create(engine::GameObject& parent, engine::Vec2 size);

private:
    int shownLeague = 0;
    int ownLeague = 0;
    std::optional<int> ownRow;
    engine::TweenHandle pulse;
    engine::SubscriptionBag clicks;
};

}  // namespace game
