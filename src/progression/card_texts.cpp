/*
 * Turns a card's copy count and catalogue data into the texts and frame colour that card screens
 * show, leaving star and value rules to GameUtilities and EconomyController.
 */
#include "progression/card_texts.h"

#include <string_view>

#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "economy/game_utilities_cards.h"
#include "economy/methods.h"

namespace game {

std::string CardCountText(int copies) {
    const int next = GameUtilities::GetNextLevelCardCount(copies);
    // -1 means there is no further star; unchecked, it would be printed as the target.
    if (next == -1) return "MAXED";
    return std::to_string(GameUtilities::GetLevelCardCount(copies)) + "/" + std::to_string(next);
}

std::string CardDescriptionText(const CardData& data, int copies) {
    // Values are indexed from zero, so one star reads index 0.
    const int level = GameUtilities::GetCardStarCount(copies) - 1;
    const std::string value =
        Methods::NotateFloat(EconomyController::GetCardValue(level, data), data.ValueFraction);
    constexpr std::string_view PLACEHOLDER = "(v)";
    std::string text = data.Description;
    // Resumes after the inserted value, whose length may differ: with "12", "(v) and (v)" becomes
    // "12 and (v)" and the search goes on from 2.
    for (std::size_t at = text.find(PLACEHOLDER); at != std::string::npos;
         at = text.find(PLACEHOLDER, at + value.size())) {
        text.replace(at, PLACEHOLDER.size(), value);
    }
    return text;
}

std::string CardLevelValueText(const CardData& data, int level) {
    return Methods::NotateFloat(EconomyController::GetCardValue(level, data), 2);
}

engine::Color CardRarityColor(const CardData& data) {
    switch (data.Rarity) {
        case CardRarity::Common:
            return {0.36f, 0.55f, 0.78f, 1.0f};
        case CardRarity::Rare:
            return {0.62f, 0.38f, 0.85f, 1.0f};
        case CardRarity::Epic:
            return {0.93f, 0.6f, 0.2f, 1.0f};
    }
    // Any other rarity value falls back to the common colour.
    return {0.36f, 0.55f, 0.78f, 1.0f};
}

}  // namespace game
