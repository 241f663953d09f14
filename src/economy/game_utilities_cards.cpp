/*
 * Turns a number of card copies into star progress, prices card slots and draws a card that is
 * still incomplete. The star helpers all start from TotalsReached, so they change star at the same
 * count.
 */
#include "economy/game_utilities_cards.h"

#include <algorithm>

#include "engine/random.h"

namespace game::GameUtilities {
namespace {

// How many CardLevelTotalCounts entries `count` copies have reached.
std::int32_t TotalsReached(int count) {
    // upper_bound finds the first total above count, so a total met exactly is included: 7 copies
    // reach one total, 8 reach two.
    const auto reached = std::upper_bound(CardLevelTotalCounts.begin(), CardLevelTotalCounts.end(), count);
    return static_cast<std::int32_t>(reached - CardLevelTotalCounts.begin());
}

// DrawNewCard stops offering a card at MAX_CARD_COPIES, so that limit has to be the total of the
// last star.
static_assert(CardLevelTotalCounts.back() == MAX_CARD_COPIES);
// The first star needs no total, hence one more star than entries.
static_assert(CardLevelTotalCounts.size() + 1 == MAX_CARD_STARS);

}  // namespace

std::int32_t GetNewCardSlotCost(int count) {
    if (count < 0) return NewCardSlotCosts.front();
    if (count >= static_cast<int>(NewCardSlotCosts.size())) return NO_MORE_CARD_SLOTS_COST;
    return NewCardSlotCosts[static_cast<std::size_t>(count)];
}

std::int32_t GetCardStarCount(int count) {
    return TotalsReached(count) + 1;
}

std::int32_t GetLevelCardCount(int count) {
    const std::int32_t reached = TotalsReached(count);
    if (reached == 0) return std::max(count, 0);
    // Past the last total the surplus is still counted: 85 copies give 5.
    return count - CardLevelTotalCounts[static_cast<std::size_t>(reached - 1)];
}

std::int32_t GetNextLevelCardCount(int count) {
    const std::int32_t reached = TotalsReached(count);
    if (reached >= static_cast<std::int32_t>(CardLevelCounts.size())) return -1;
    return CardLevelCounts[static_cast<std::size_t>(reached)];
}

CardEnum DrawNewCard(std::span<const std::int32_t, DRAWABLE_CARD_COUNT> copies) {
    std::array<CardEnum, DRAWABLE_CARD_COUNT> open{};
    int openCount = 0;
    for (std::int32_t card = 0; card < DRAWABLE_CARD_COUNT; ++card) {
        if (copies[static_cast<std::size_t>(card)] < MAX_CARD_COPIES)
            open[openCount++] = static_cast<CardEnum>(card);
    }
    // Returning here keeps the draw below from being asked for an empty range.
    if (openCount == 0) return CardEnum::None;
    // Open cards fill the front of the array, so one draw is enough.
    return open[static_cast<std::size_t>(engine::Random::Range(0, openCount))];
}

}  // namespace game::GameUtilities
