/*
 * Picks the next purchase or card move by trial: it copies the player's record, applies one
 * change, folds the copy into multipliers and compares ArmyStrength before and after.
 * BestCrownPurchase ranks workshop levels and groups by gain per crown. BestCardMove first looks
 * for a free rearrangement of owned cards and only then ranks a draw against a new slot by gain
 * per gem. Neither changes the record it is given; the caller carries out the result and asks
 * again with the updated record.
 */
#include "app/meta_spending.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/game_utilities_cards.h"
#include "economy/game_utilities_workshop.h"
#include "economy/upgrade_multipliers.h"
#include "profile/user.h"

namespace game {
namespace {

// Marks an unlocked slot without a card in SelectedCardList; the move search finds free slots by
// this exact text.
constexpr const char* EMPTY_SLOT = "None";
constexpr int CARD_PRICE = 20;
// Compared with the number of unlocked slots: at 16 another slot is still considered, at 17 no
// more.
constexpr int MAX_SLOT_PURCHASES = 16;
// Below this a change is rounding, not strength.
constexpr double NO_GAIN = 1e-9;

// Turns per cent into a fraction and clamps it: 150 gives 1.0, and 95 with a cap of 90 gives 0.9.
// Where the result is subtracted from 1 in a divisor, the cap of 90 keeps that divisor at 0.1 or
// more.
double Percent(double value, double cap = 100.0) {
    return std::clamp(value, 0.0, cap) / 100.0;
}

// Starts from fresh multipliers on each call, so one trial record leaves nothing behind for the
// next.
double StrengthOf(const User& user, const GameResources& resources) {
    UpgradeMultipliers multipliers;
    multipliers.FoldProgress(user, &resources);
    return ArmyStrength(multipliers);
}

// ---- workshop ----

struct WorkshopChoice {
    MetaPurchase purchase;
    double ratio = 0.0;  // gain per crown
};

// `spent` is what the gain is weighed against and may be more than the purchase's own Cost. A gain
// of 0.05 for 200 crowns is 0.00025 per crown and loses to 0.02 for 50, which is 0.0004. On a tie
// the earlier candidate stays.
void Consider(std::optional<WorkshopChoice>& best, MetaPurchase purchase, const BigNumber& spent) {
    if (purchase.Gain <= NO_GAIN || !(spent > BigNumber::Zero())) return;
    const double ratio = purchase.Gain / spent.ToDouble();
    if (!best || ratio > best->ratio) best = WorkshopChoice{std::move(purchase), ratio};
}

// ---- cards ----

bool IsCardWithEffect(const std::string& name) {
    const CardEnum card = GameResources::GetCardEnum(name);
    // Only enum values below DRAWABLE_CARD_COUNT pass, so a name that maps to None or to a later
    // value is never tried in a slot.
    return card != CardEnum::None && static_cast<int>(card) < GameUtilities::DRAWABLE_CARD_COUNT;
}

std::vector<std::string> OwnedCards(const User& user) {
    std::vector<std::string> owned;
    for (const auto& [name, count] : user.CardCountDictionary) {
        if (count > 0 && IsCardWithEffect(name)) owned.push_back(name);
    }
    return owned;
}

bool IsSlotted(const User& user, const std::string& name) {
    return std::find(user.SelectedCardList.begin(), user.SelectedCardList.end(), name) !=
           user.SelectedCardList.end();
}

// The strength of the best `slots` cards of `user`'s collection in its slots. The effects multiply, so the
// cards that are strongest alone are the strongest set.
double BestSlottedStrength(User user, const GameResources& resources, int slots) {
    // `user` is a copy, so clearing and refilling its slots here does not touch the caller's
    // record.
    user.SelectedCardList.clear();
    const double none = StrengthOf(user, resources);
    std::vector<std::pair<double, std::string>> alone;
    for (const std::string& name : OwnedCards(user)) {
        user.SelectedCardList = {name};
        alone.emplace_back(StrengthOf(user, resources) / none, name);
    }
    std::sort(alone.begin(), alone.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    user.SelectedCardList.clear();
    // With fewer owned cards than slots the list simply ends early, so a slot with no card to fill
    // it adds nothing.
    for (int i = 0; i < slots && i < static_cast<int>(alone.size()); ++i)
        user.SelectedCardList.push_back(alone[static_cast<std::size_t>(i)].second);
    return StrengthOf(user, resources);
}

}  // namespace

std::string MetaPurchase::Button() const {
    switch (Kind) {
        case Kind::WorkshopLevel:
            return "WorkshopUpgradeButton_" + Name;
        case Kind::WorkshopGroup:
            // The unlock button goes by category, not by the group's title in Name, since only the
            // next group of a category is ever proposed.
            return std::string("WorkshopUnlockButton_") + ToString(Category);
        case Kind::PlaceCard:
        case Kind::TakeOutCard:
            // A press on a collection card puts it into the first empty slot, or takes it out of its slot.
            return "Card_" + Name;
        case Kind::NewCard:
            return "NewCardButton";
        case Kind::CardSlot:
            return "UnlockSlotButton";
    }
    return {};
}

// A product of factors, so a change in one scales the whole result and ratios between two records
// stay meaningful. Chances enter as averages: a 20 per cent critical chance with factor 3 gives 1
// + 0.2 * 2 = 1.4.
double ArmyStrength(const UpgradeMultipliers& m) {
    // Damage: every blow, critical hits on average, extra projectiles of the ranged half of an army.
    const double critical = 1.0 + Percent(m.CriticalChance) * std::max(0.0, m.CriticalFactorMultiplier - 1.0);
    // MultishotCount counts in full as extra shots, RicochetCount less one. With 40 per cent for 2
    // and 25 per cent for 3 the sum is 0.8 + 0.5 = 1.3, halved to 0.65, so the factor is 1.65.
    const double extraShots = 1.0 + 0.5 * (Percent(m.MultishotChance) * std::max(0.0, m.MultishotCount) +
                                           Percent(m.RicochetChance) * std::max(0.0, m.RicochetCount - 1.0));
    // Exponents below 1 damp these: doubling the range gives about 1.23, doubling the move speed
    // about 1.15.
    const double reach = std::pow(m.AttackRangeMultiplier * m.AreaDamageRadiusMultiplier, 0.3) *
                         std::pow(m.ProjectileSpeedMultiplier * m.MoveSpeedMultiplier, 0.2);
    const double damage = m.PowerMultiplier * m.AttackSpeedMultiplier * critical * extraShots * reach;

    // Toughness: health, what defence in per cent takes off a blow, a little for flat defence (it counts
    // for little once enemies hit hard), what regeneration heals over a ten-second fight, the odds of
    // coming back, and the blows a knocked-back enemy does not land.
    const double toughness = m.HealthMultiplier / (1.0 - Percent(m.DefensePercentage, 90.0)) *
                             (1.0 + 0.002 * std::max(0.0, m.DefenseAbsolute)) *
                             (1.0 + 0.1 * std::max(0.0, m.HealthRegen)) * (1.0 + Percent(m.ReviveChance)) *
                             (1.0 + 0.2 * Percent(m.KnockbackChance) * std::max(0.0, m.KnockbackForce));

    // Gold buys strength within a run, with diminishing returns since prices climb level by level; cheaper
    // upgrades are more gold. The bonuses paid in gold are judged against a mid-run level's gold.
    const double costs =
        1.0 - 0.25 * (Percent(m.PowerCostDecrease, 90.0) + Percent(m.HealthCostDecrease, 90.0) +
                      Percent(m.AttackSpeedCostDecrease, 90.0) + Percent(m.UnitCostDecrease, 90.0));
    // `costs` cannot fall below 0.1, reached when all four decreases are at their cap of 90, so
    // cheaper upgrades multiply gold by ten at most. Start cash counts from 5 up: 505 doubles the
    // gold.
    const double gold =
        m.CashKillMultiplier * (1.0 + std::max(0.0, m.CashLevelBonusMultiplier - 1.0) / 1000.0) *
        (1.0 + 5.0 * Percent(m.InterestPerLevel)) * (1.0 + std::max(0.0, m.StartCash - 5.0) / 500.0) / costs;
    // More units on the field, and crowns for the next runs' workshop.
    const double army = std::sqrt(std::max(1.0, m.MaxUnitCount) / 20.0);
    // Like the unit count above, where 80 units give sqrt(4) = 2, this is damped: a level bonus of
    // 50 doubles the base but yields only about 1.23.
    const double crowns =
        std::pow(m.CrownsKillBonusMultiplier * (1.0 + std::max(0.0, m.CrownsLevelBonus) / 50.0), 0.3);
    // The exponent keeps gold from outweighing fighting strength: twice the gold is worth about
    // 1.27 times the strength.
    return damage * toughness * std::pow(gold, 0.35) * army * crowns;
}

std::optional<MetaPurchase> BestCrownPurchase(const User& user, const GameResources& resources,
                                              const EconomyController& economy) {
    // The divisor of every gain below: a trial strength of 2.1 against 2.0 now is a gain of 0.05.
    const double now = StrengthOf(user, resources);
    std::optional<WorkshopChoice> best;
    for (const WorkshopUpgradeGroupData& group : resources.WorkshopUpgradeGroups) {
        const bool unlocked =
            std::find(user.UnlockedWorkshopGroups.begin(), user.UnlockedWorkshopGroups.end(), group.Title) !=
            user.UnlockedWorkshopGroups.end();
        if (!unlocked) continue;
        for (const WorkshopUpgradeData& upgrade : group.WorkshopUpgradeDatas) {
            const std::string name = ToString(upgrade.WorkshopUpgrade);
            const auto level = user.WorkshopLevelDictionary.find(name);
            // An upgrade without an entry in the level dictionary is skipped even though its group
            // is unlocked, as is one at its top level.
            if (level == user.WorkshopLevelDictionary.end() || level->second >= upgrade.MaxLevel) continue;
            User next = user;
            next.WorkshopLevelDictionary[name] = level->second + 1;
            const BigNumber cost = economy.GetWorkshopUpgradeCost(level->second, upgrade);
            Consider(best,
                     {MetaPurchase::Kind::WorkshopLevel, name, group.WorkshopCategory, cost,
                      StrengthOf(next, resources) / now - 1.0},
                     cost);
        }
    }
    // A group opens its upgrades at level 0, which often changes nothing yet: judge it by the best first
    // level it opens, paid together with the group.
    for (const WorkshopCategory category :
         {WorkshopCategory::Attack, WorkshopCategory::Defense, WorkshopCategory::Utility}) {
        const WorkshopUpgradeGroupData* group = GameUtilities::GetNextWorkshopUpgradeGroupCategory(
            user.UnlockedWorkshopGroups, resources.WorkshopUpgradeGroups, category);
        if (group == nullptr) continue;
        User opened = user;
        opened.UnlockedWorkshopGroups.push_back(group->Title);
        // emplace adds level 0 only where no entry exists, so a level already in the record is
        // kept.
        for (const WorkshopUpgradeData& upgrade : group->WorkshopUpgradeDatas)
            opened.WorkshopLevelDictionary.emplace(ToString(upgrade.WorkshopUpgrade), 0);
        for (const WorkshopUpgradeData& upgrade : group->WorkshopUpgradeDatas) {
            if (upgrade.MaxLevel < 1) continue;
            User next = opened;
            next.WorkshopLevelDictionary[ToString(upgrade.WorkshopUpgrade)] = 1;
            const BigNumber firstLevel = economy.GetWorkshopUpgradeCost(0, upgrade);
            // Cost holds the group's price alone, but the ratio also counts the first level. A
            // group for 300 with a first level for 100 and a gain of 0.08 is rated 0.08 / 400 =
            // 0.0002 per crown.
            Consider(best,
                     {MetaPurchase::Kind::WorkshopGroup, group->Title, category, group->Cost,
                      StrengthOf(next, resources) / now - 1.0},
                     group->Cost + firstLevel);
        }
    }
    if (!best) return std::nullopt;
    return best->purchase;
}

std::optional<MetaPurchase> BestCardMove(const User& user, const GameResources& resources, int gems) {
    const double now = StrengthOf(user, resources);
    const std::vector<std::string> owned = OwnedCards(user);
    const bool emptySlot = std::find(user.SelectedCardList.begin(), user.SelectedCardList.end(),
                                     EMPTY_SLOT) != user.SelectedCardList.end();

    // Moves first: they cost nothing.
    std::optional<MetaPurchase> move;
    // A move must beat the present strength by more than rounding; otherwise two equal cards could
    // be swapped back and forth without end.
    double bestStrength = now * (1.0 + NO_GAIN);
    for (const std::string& card : owned) {
        if (IsSlotted(user, card)) continue;
        // While a slot is empty only filling it is weighed; swaps are tried once all slots hold
        // cards.
        if (emptySlot) {
            User next = user;
            *std::find(next.SelectedCardList.begin(), next.SelectedCardList.end(), EMPTY_SLOT) = card;
            const double strength = StrengthOf(next, resources);
            if (strength > bestStrength) {
                bestStrength = strength;
                move = MetaPurchase{
                    MetaPurchase::Kind::PlaceCard, card, {}, BigNumber::Zero(), strength / now - 1.0};
            }
            continue;
        }
        for (const std::string& slotted : user.SelectedCardList) {
            if (slotted == EMPTY_SLOT) continue;
            User next = user;
            *std::find(next.SelectedCardList.begin(), next.SelectedCardList.end(), slotted) = card;
            const double strength = StrengthOf(next, resources);
            if (strength > bestStrength) {
                bestStrength = strength;
                // A swap takes two calls. This one names the card to remove, with the gain of the
                // finished swap; the next call finds the empty slot and places the stronger card
                // there.
                move = MetaPurchase{
                    MetaPurchase::Kind::TakeOutCard, slotted, {}, BigNumber::Zero(), strength / now - 1.0};
            }
        }
    }
    if (move) return move;

    const int slots = user.UnlockedSlotCount;
    // Purchases are measured from the best arrangement of the owned cards, not the present one, so
    // they get no credit for what rearranging would bring for free.
    const double bestNow = BestSlottedStrength(user, resources, slots);
    std::optional<MetaPurchase> buy;
    double bestRatio = 0.0;
    const auto consider = [&](MetaPurchase purchase) {
        const double cost = purchase.Cost.ToDouble();
        // Unlike the crown search, this drops whatever `gems` cannot pay for now, so a dearer but
        // better deal is not waited for.
        if (purchase.Gain <= NO_GAIN || cost <= 0.0 || cost > gems) return;
        if (purchase.Gain / cost > bestRatio) {
            bestRatio = purchase.Gain / cost;
            buy = std::move(purchase);
        }
    };
    // A draw: any drawable card short of its last star, equally likely.
    double drawGain = 0.0;
    int drawable = 0;
    for (int card = 0; card < GameUtilities::DRAWABLE_CARD_COUNT; ++card) {
        const std::string name = ToString(static_cast<CardEnum>(card));
        const auto found = user.CardCountDictionary.find(name);
        const int copies = found == user.CardCountDictionary.end() ? 0 : found->second;
        // Cards at the copy limit are left out of both the sum and the count, so they do not lower
        // the average.
        if (copies >= GameUtilities::MAX_CARD_COPIES) continue;
        User next = user;
        next.CardCountDictionary[name] = copies + 1;
        // Summed here and divided by the count below: gains of 0.06, 0 and 0.03 average 0.03,
        // which at 20 gems is 0.0015 per gem.
        drawGain += BestSlottedStrength(next, resources, slots) / bestNow - 1.0;
        ++drawable;
    }
    // Also keeps the average from dividing by zero once every card is at its limit.
    if (drawable > 0)
        consider({MetaPurchase::Kind::NewCard, {}, {}, BigNumber(CARD_PRICE), drawGain / drawable});
    if (slots <= MAX_SLOT_PURCHASES) {
        // If the owned cards already fit in the present slots, one more changes nothing: the gain
        // is 0 and `consider` drops it.
        consider({MetaPurchase::Kind::CardSlot,
                  {},
                  {},
                  BigNumber(GameUtilities::GetNewCardSlotCost(slots)),
                  BestSlottedStrength(user, resources, slots + 1) / bestNow - 1.0});
    }
    return buy;
}

}  // namespace game
