/*
 * Draws a tournament group as a scrolling list. Create builds the scroll view with an empty
 * content object; each Show then removes the old rows, sorts the group and lays out new rows from
 * the top down, with the promotion line in between. The sorted entries and the line's position are
 * kept, so the accessors describe the list shown last. Content must be set before Show.
 */
#include "online/tournament_leaderboard_ui.h"

#include <cassert>
#include <string>

#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"

namespace game {
namespace {

constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float ROW_WIDTH = 820.0f;
constexpr float LINE_HEIGHT = 12.0f;

// Gives null without a resource catalogue or for an index outside it, so -1 serves as "no badge".
// The pointer leads into the catalogue's own list and is not a copy.
const std::string* BadgeSprite(int badge) {
    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    if (!resources || badge < 0 || badge >= static_cast<int>(resources->BadgeSprites.size())) return nullptr;
    return &resources->BadgeSprites[static_cast<std::size_t>(badge)];
}

}  // namespace

void TournamentLeaderboardUI::Clear() {
    // Destroying waits for the end of the frame; hidden at once, the old rows are never found by name.
    for (engine::GameObject* object : shown) {
        object->SetActive(false);
        Object().Owner().Destroy(object);
    }
    // The pointers have to go along with their objects, or the next Clear would touch destroyed
    // rows.
    shown.clear();
}

void TournamentLeaderboardUI::Show(const TournamentDTO& group, const View& view) {
    assert(Content);
    Clear();
    entries = SortLeaderboard(group.users, view.OwnUserId, view.OwnScore);
    lineRow = GetPromotionLineRow(view.League, static_cast<int>(entries.size()));
    float y = 0.0f;
    // Stacks objects downwards: each hangs from the top centre at -y, then y grows by the height
    // it takes up. With a line after eight rows, the line sits at -672 and, taking 20, puts the
    // ninth row at -692.
    auto place = [&](engine::GameObject& object, float height) {
        auto* rect = object.GetComponent<engine::UiRect>();
        rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
        rect->AnchoredPosition = {0.0f, -y};
        y += height;
    };
    auto addLine = [&] {
        engine::GameObject& line =
            engine::CreateUiPanel(*Content, "PromotionLine", LINE_COLOR, {}, {ROW_WIDTH, LINE_HEIGHT},
                                  engine::ImageShape::Rectangle)
                ->Object();
        place(line, LINE_HEIGHT + 8.0f);
        shown.push_back(&line);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The line's row count equals the index of the first row below it, so the line is placed
        // just before that row.
        if (lineRow && static_cast<std::size_t>(*lineRow) == i) addLine();
        const LeaderboardEntry& entry = entries[i];
        const std::string index = std::to_string(entry.Place);
        // The own badge comes from the view and needs the diamond pass; for others the group's
        // data decides.
        const int badge = entry.IsOwn ? (view.OwnHasDiamondPass ? view.OwnBadge : -1) : entry.User.badge;
        const std::string* badgeSprite = BadgeSprite(badge);
        // Other players get the diamond name colour only if their badge has a sprite. The own name
        // follows the pass alone, so it can be coloured without a badge.
        const bool diamondName = entry.IsOwn ? view.OwnHasDiamondPass : badgeSprite != nullptr;
        // The panel is 8 units shorter than the step to the next row, which leaves a gap between
        // rows.
        engine::UiImage* background =
            engine::CreateUiPanel(*Content, "LeaderboardRow" + index, entry.IsOwn ? OWN_ROW_COLOR : ROW_COLOR,
                                  {}, {ROW_WIDTH, ROW_HEIGHT - 8.0f});
        engine::GameObject& row = background->Object();
        place(row, ROW_HEIGHT);
        shown.push_back(&row);
        engine::CreateUiLabel(row, "Row" + index + "Place", index + ".", 36.0f, TEXT_COLOR, {-350.0f, 0.0f},
                              {100.0f, 60.0f}, true);
        engine::UiText* name = engine::CreateUiLabel(
            row, "Row" + index + "Nickname", entry.IsOwn ? view.OwnNickname : entry.User.nickname, 36.0f,
            diamondName ? DIAMOND_NAME_COLOR : NAME_COLOR, {-40.0f, 0.0f}, {420.0f, 60.0f});
        name->ShrinkToFit = true;
        engine::CreateUiLabel(row, "Row" + index + "Score", std::to_string(entry.User.point), 36.0f,
                              TEXT_COLOR, {330.0f, 0.0f}, {140.0f, 60.0f}, true);
        if (badgeSprite) {
            engine::UiImage* image = engine::CreateUiPanel(row, "Row" + index + "Badge", TEXT_COLOR,
                                                           {-280.0f, 0.0f}, {60.0f, 60.0f});
            image->Sprite = *badgeSprite;
        }
    }
    // The loop never reaches an index equal to the list's size, so a list no longer than the
    // promotion rank gets its line here, below the last row. An empty list in a league with a line
    // shows the line alone.
    if (lineRow && static_cast<std::size_t>(*lineRow) == entries.size()) addLine();
    // By now y is the summed height of the rows and the line, which becomes the height of the
    // content.
    if (auto* rect = Content->GetComponent<engine::UiRect>()) rect->SizeDelta.y = y;
}

TournamentLeaderboardUI* TournamentLeaderboardUI::Create(engine::GameObject& parent, engine::Vec2 position,
                                                         engine::Vec2 size) {
    engine::GameObject* view = engine::CreateUiElement(parent, "LeaderboardScrollView", position, size);
    engine::GameObject* content = engine::CreateUiElement(*view, "LeaderboardContent", {}, {size.x, 0.0f});
    auto* rect = content->GetComponent<engine::UiRect>();
    // Anchored and pivoted at the top edge, the content keeps its first row in place while Show
    // changes its height, which starts at 0.
    rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
    rect->Pivot = {0.5f, 1.0f};
    view->AddComponent<engine::UiScrollView>()->Content = content;
    return view->AddComponentWith<TournamentLeaderboardUI>(
        [&](TournamentLeaderboardUI& board) { board.Content = content; });
}

}  // namespace game
