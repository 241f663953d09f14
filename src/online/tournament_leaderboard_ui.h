#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "online/functions_dto.h"
#include "online/tournament_leaderboard.h"

namespace engine {
class GameObject;
}

namespace game {

// The group's list: one row per participant in leaderboard order, the player's own row highlighted, and
// the promotion line under the last promoted place. Rows are "LeaderboardRow<place>", the line
// "PromotionLine".
class TournamentLeaderboardUI : public engine::Component {
public:
    static constexpr float ROW_HEIGHT = 84.0f;
    static constexpr engine::Color ROW_COLOR{0.2f, 0.22f, 0.32f, 1.0f};
    static constexpr engine::Color OWN_ROW_COLOR{0.32f, 0.5f, 0.3f, 1.0f};
    static constexpr engine::Color NAME_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color DIAMOND_NAME_COLOR{0.55f, 0.85f, 1.0f, 1.0f};
    static constexpr engine::Color LINE_COLOR{0.35f, 0.85f, 0.4f, 1.0f};

    struct View {
        std::string OwnUserId;
        // The own entry's score in place of the group's (the run in progress).
        std::optional<std::int32_t> OwnScore;
        int League = 0;
        // The own row's look.
        std::string OwnNickname;
        bool OwnHasDiamondPass = false;
        int OwnBadge = -1;
    };

    engine::GameObject* Content = nullptr;

    void Show(const TournamentDTO& group, const View& view);

    const std::vector<LeaderboardEntry>& Entries() const { return entries; }
    std::optional<int> OwnPlace() const { return FindOwnPlace(entries); }
    // Rows above the line, nullopt without one.
    std::optional<int> PromotionLineRow() const { return lineRow; }

    static TournamentLeaderboardUI* Create(engine::GameObject& parent, engine::Vec2 position,
                                           engine::Vec2 size);

private:
    void Clear();

    std::vector<LeaderboardEntry> entries;
    std::optional<int> lineRow;
    std::vector<engine::GameObject*> shown;
};

}  // namespace game
