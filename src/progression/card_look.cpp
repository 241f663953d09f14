/*
 * Builds a row of star pictures once and afterwards changes how many are visible by switching
 * objects on or off and re-centring the visible ones, so a card view can keep the returned vector
 * and pass it to ShowStars again when the count changes.
 */
#include "progression/card_look.h"

#include <algorithm>

#include "economy/game_utilities_cards.h"
#include "engine/game_object.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "progression/card_texts.h"

namespace game {
namespace {

constexpr float STAR_STEP = 1.08f;  // star width to the distance between neighbours

}  // namespace

std::vector<engine::GameObject*> CreateStarRow(engine::GameObject& parent, const std::string& name,
                                               engine::Vec2 position, float starSize) {
    const int count = GameUtilities::MAX_CARD_STARS;
    engine::GameObject* row = engine::CreateUiElement(
        parent, name, position, {starSize * STAR_STEP * static_cast<float>(count), starSize});
    std::vector<engine::GameObject*> stars;
    for (int i = 0; i < count; ++i) {
        engine::UiImage* star = engine::CreateUiPanel(*row, "Star" + std::to_string(i), CARD_STAR_COLOR, {},
                                                      {starSize, starSize});
        star->Sprite = "star";
        // Stars ignore the pointer, so a press on one reaches whatever lies beneath it.
        star->RaycastTarget = false;
        stars.push_back(&star->Object());
    }
    ShowStars(stars, 1);
    return stars;
}

void ShowStars(const std::vector<engine::GameObject*>& stars, int count) {
    // A count of 0 or less hides the whole row, and one above the row's length shows all of it.
    count = std::clamp(count, 0, static_cast<int>(stars.size()));
    int shown = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < count);
    }
    for (engine::GameObject* star : stars) {
        if (!star || !star->ActiveSelf()) continue;
        auto* rect = star->GetComponent<engine::UiRect>();
        if (!rect) continue;
        const float step = rect->SizeDelta.x * STAR_STEP;
        // Three stars 42 wide give a step of 45.36 and land at -45.36, 0 and 45.36; a single star
        // lands at 0.
        rect->AnchoredPosition = {(static_cast<float>(shown) - static_cast<float>(count - 1) * 0.5f) * step,
                                  0.0f};
        ++shown;
    }
}

}  // namespace game
