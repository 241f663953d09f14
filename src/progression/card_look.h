#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace game {

// The colours and small pieces the card page and its popups share.
inline constexpr engine::Color CARD_PANEL_COLOR{0.15f, 0.17f, 0.24f, 1.0f};
inline constexpr engine::Color CARD_FRAME_COLOR{0.36f, 0.55f, 0.78f, 1.0f};
inline constexpr engine::Color CARD_TABLE_COLOR{0.1f, 0.11f, 0.16f, 1.0f};
inline constexpr engine::Color CARD_TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color CARD_LABEL_COLOR{0.78f, 0.81f, 0.89f, 1.0f};
inline constexpr engine::Color CARD_CLOSE_COLOR{0.35f, 0.38f, 0.48f, 1.0f};
inline constexpr engine::Color CARD_CLAIM_COLOR{0.27f, 0.68f, 0.36f, 1.0f};

// Seven star pictures named "Star0".."Star6" in a row under a holder called `name`.
std::vector<engine::GameObject*> CreateStarRow(engine::GameObject& parent, const std::string& name,
                                               engine::Vec2 position, float starSize);
// Shows the first `count` stars, centred in their row.
void ShowStars(const std::vector<engine::GameObject*>& stars, int count);

}  // namespace game
