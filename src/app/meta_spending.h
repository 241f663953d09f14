#pragma once

#include <optional>
#include <string>

#include "economy/catalogue_types.h"
#include "shell/big_number.h"

namespace game {

class EconomyController;
class GameResources;
struct UpgradeMultipliers;
struct User;

// One thing the autoplay bot can buy or do between runs on the workshop and card pages.
struct MetaPurchase {
    enum class Kind {
        WorkshopLevel,  // one more level of an upgrade (Name: the upgrade)
        WorkshopGroup,  // unlock a group (Name: its title)
        PlaceCard,      // put an owned card into the first empty slot (Name: the card)
        TakeOutCard,    // empty the slot of a card, to make room for a better one (Name: the card)
        NewCard,        // draw a random card
        CardSlot,       // unlock one more slot
    };
    Kind Kind = Kind::WorkshopLevel;
    std::string Name;
    WorkshopCategory Category = WorkshopCategory::Attack;
    // Crowns for workshop purchases, gems for card ones; 0 for moving cards.
    BigNumber Cost;
    // The army strength it adds, as a fraction of the strength now (0.05: five per cent stronger).
    double Gain = 0.0;

    // The button that does it on its page.
    std::string Button() const;
    bool OnWorkshopPage() const { return Kind == Kind::WorkshopLevel || Kind == Kind::WorkshopGroup; }
};

// How the bot judges the player's permanent progress: one number that grows with the damage, toughness,
// gold and reach the multipliers give an army. A player's rough judgement, not a rule of the game: only
// ratios between two values matter.
double ArmyStrength(const UpgradeMultipliers& multipliers);

// The best use of crowns: the workshop level or group with the most strength per crown, affordable or
// not (a sensible player saves for a better deal rather than buy a poor one). Nothing when nothing
// left adds strength.
std::optional<MetaPurchase> BestCrownPurchase(const User& user, const GameResources& resources,
                                              const EconomyController& economy);

// The next card move the player can make now with `gems`: fill an empty slot with the best unslotted
// card, swap a weaker slotted card for a better one, then buy a slot or a card by strength per gem
// (a card by the average over what a draw can bring). Nothing when no move adds strength.
std::optional<MetaPurchase> BestCardMove(const User& user, const GameResources& resources, int gems);

}  // namespace game
