/*
 * Tracks claimed battle-pass rewards as flags, one per step and tier, and answers level questions
 * by pairing flag i with threshold LEVELS[i]. The outer model turns a 1-based tier into an array
 * position and leaves the step check to the tier.
 */
#include "profile/battle_pass_model.h"

namespace game {
namespace {

constexpr const auto& LEVELS = BATTLE_PASS_LEVELS;

bool InSteps(int index) {
    return index >= 0 && index < BATTLE_PASS_REWARD_COUNT;
}

}  // namespace

void BattlePassTierModel::ClaimReward(int index) {
    if (InSteps(index)) RewardsClaimed[static_cast<std::size_t>(index)] = true;
}

bool BattlePassTierModel::IsRewardClaimed(int index) const {
    return InSteps(index) && RewardsClaimed[static_cast<std::size_t>(index)];
}

bool BattlePassTierModel::HasUnlockedReward(int level) const {
    for (std::size_t i = 0; i < RewardsClaimed.size(); ++i) {
        // At level 25 only steps 0 and 1 (thresholds 10 and 20) can count; step 2 needs 30.
        if (LEVELS[i] <= level && !RewardsClaimed[i]) return true;
    }
    return false;
}

int BattlePassTierModel::GetFirstUnclaimedLevel() const {
    for (std::size_t i = 0; i < RewardsClaimed.size(); ++i) {
        if (!RewardsClaimed[i]) return LEVELS[i];
    }
    return -1;
}

int BattlePassTierModel::GetLastClaimedLevel() const {
    int last = 0;
    // The loop stops at the first gap: with steps 0, 1 and 3 claimed the result is 20, not 40.
    for (std::size_t i = 0; i < RewardsClaimed.size() && RewardsClaimed[i]; ++i) last = LEVELS[i];
    return last;
}

bool BattlePassModel::IsBattlePassRewardClaimed(int tier, int index) const {
    if (tier < 1 || tier > BATTLE_PASS_TIER_COUNT) return false;
    return Tiers[static_cast<std::size_t>(tier - 1)].IsRewardClaimed(index);
}

void BattlePassModel::ClaimReward(int tier, int index) {
    if (tier < 1 || tier > BATTLE_PASS_TIER_COUNT) return;
    Tiers[static_cast<std::size_t>(tier - 1)].ClaimReward(index);
}

}  // namespace game
