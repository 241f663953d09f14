#pragma once

#include <array>
#include <cstdint>

namespace game {

inline constexpr int BATTLE_PASS_REWARD_COUNT = 23;
inline constexpr int BATTLE_PASS_TIER_COUNT = 13;
// The level threshold of each battle-pass step; the catalogue's rewards must match them.
inline constexpr std::array<std::int32_t, BATTLE_PASS_REWARD_COUNT> BATTLE_PASS_LEVELS = {
    10,  20,  30,  40,  50,  60,   70,   80,   90,   100,  150, 200,
    250, 300, 400, 500, 750, 1000, 1250, 1500, 2000, 2500, 4500};

// Which rewards of one tier's track were claimed. Fixed sizes: every step and tier always exists, so an
// index from data can be checked instead of growing a list.
struct BattlePassTierModel {
    std::array<bool, BATTLE_PASS_REWARD_COUNT> RewardsClaimed{};

    // Out-of-range indices are ignored (claim) or read as unclaimed.
    void ClaimReward(int index);
    bool IsRewardClaimed(int index) const;
    // Some step whose threshold is at most `level` is still unclaimed.
    bool HasUnlockedReward(int level) const;
    // The threshold of the first unclaimed step, -1 when every step is claimed.
    int GetFirstUnclaimedLevel() const;
    // 0 when step 0 is unclaimed, else the threshold of the last step of the leading claimed run.
    int GetLastClaimedLevel() const;

    bool operator==(const BattlePassTierModel&) const = default;
};

// The claims of one track (free or premium) over every tier; tier t (1-based) is Tiers[t - 1].
struct BattlePassModel {
    std::array<BattlePassTierModel, BATTLE_PASS_TIER_COUNT> Tiers{};

    // Tiers outside 1..13 are ignored (claim) or read as unclaimed.
    bool IsBattlePassRewardClaimed(int tier, int index) const;
    void ClaimReward(int tier, int index);

    bool operator==(const BattlePassModel&) const = default;
};

}  // namespace game
