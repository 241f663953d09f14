#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "economy/catalogue_types.h"

namespace game::GameUtilities {

// Copies needed for each further star, from the second star on.
inline constexpr std::array<std::int32_t, 6> CardLevelCounts{3, 5, 8, 12, 20, 32};
// Copies needed in total for stars 2 to 7.
inline constexpr std::array<std::int32_t, 6> CardLevelTotalCounts{3, 8, 16, 28, 48, 80};
// Gem price of the next card slot, by the slots already unlocked.
inline constexpr std::array<std::int32_t, 17> NewCardSlotCosts{
    0, 50, 100, 200, 300, 400, 500, 600, 750, 1000, 1200, 1400, 1600, 1800, 2500, 3500, 4500};

inline constexpr std::int32_t MAX_CARD_STARS = 7;
// The copies of a card at its last star; such a card is no longer drawn.
inline constexpr std::int32_t MAX_CARD_COPIES = 80;
// The price shown once every slot is unlocked: more gems than anyone holds.
inline constexpr std::int32_t NO_MORE_CARD_SLOTS_COST = 99999;
// Cards Power (0) to MaxUnit (10) have an effect and can be drawn.
inline constexpr std::int32_t DRAWABLE_CARD_COUNT = 11;

// NewCardSlotCosts[count]; NO_MORE_CARD_SLOTS_COST from 17 on, the first entry for a negative count.
std::int32_t GetNewCardSlotCost(int count);

// Copy counts below 0 count as 0 in the three star helpers.
// Stars of a card with `count` copies: 1 under 3 copies, 2 from 3, ..., 6 from 48, 7 from 80.
std::int32_t GetCardStarCount(int count);
// Copies gathered towards the next star (10 copies: 2 beyond the 8 of the third star).
std::int32_t GetLevelCardCount(int count);
// Copies from this star to the next, the span GetLevelCardCount fills (8 at 10 copies: from the third
// star's 8 to the fourth's 16); 3 under 3 copies; -1 at the last star.
std::int32_t GetNextLevelCardCount(int count);

// A drawable card drawn uniformly among those with fewer than MAX_CARD_COPIES copies, by copies per card
// value (entry i is card i); CardEnum::None when every one is complete.
CardEnum DrawNewCard(std::span<const std::int32_t, DRAWABLE_CARD_COUNT> copies);

// The same from the player's copy counts by card name (a map or unordered_map of string to count); a
// card absent from the map has no copies.
template <class CardCounts>
CardEnum GetRandomNewCard(const CardCounts& cardlevels) {
    std::array<std::int32_t, DRAWABLE_CARD_COUNT> copies{};
    for (std::int32_t card = 0; card < DRAWABLE_CARD_COUNT; ++card) {
        const auto found = cardlevels.find(std::string(ToString(static_cast<CardEnum>(card))));
        if (found != cardlevels.end()) copies[static_cast<std::size_t>(card)] = found->second;
    }
    return DrawNewCard(copies);
}

}  // namespace game::GameUtilities
