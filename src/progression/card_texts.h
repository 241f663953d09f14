#pragma once

#include <string>

#include "engine/math.h"

namespace game {

struct CardData;

// What the card screens share: the gem price of a card, the progress text and the description.
inline constexpr int NEW_CARD_COST = 20;
// Gems the card introduction gives.
inline constexpr int CARD_HELP_GEMS = 40;

// "MAXED" at the last star, else the copies gathered towards the next star over the copies it needs
// ("0/5" at 3 copies).
std::string CardCountText(int copies);
// The card's description with every "(v)" replaced by its value at the stars of `copies`.
std::string CardDescriptionText(const CardData& data, int copies);
// The value of the card at star level index `level` (0 for one star) in the table's notation.
std::string CardLevelValueText(const CardData& data, int level);

// The stars' gold, and the rarity colours of a card's frame.
inline constexpr engine::Color CARD_STAR_COLOR{1.0f, 0.8f, 0.22f, 1.0f};
engine::Color CardRarityColor(const CardData& data);

}  // namespace game
