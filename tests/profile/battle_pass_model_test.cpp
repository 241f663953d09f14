// The battle-pass claim records kept in the player record.
#include <gtest/gtest.h>

#include <initializer_list>

#include "profile/battle_pass_model.h"

namespace {

// Claims the given zero-based steps in order; an empty list leaves the tier as constructed.
game::BattlePassTierModel Claimed(std::initializer_list<int> steps) {
    game::BattlePassTierModel tier;
    for (int step : steps) tier.ClaimReward(step);
    return tier;
}

TEST(BattlePassModel, StepsAreReachedAndClaimedByThreshold) {
    struct Case {
        const char* name;
        game::BattlePassTierModel tier;
        int level;
        bool hasUnlocked;
        int firstUnclaimed;
        int lastClaimed;
    };
    game::BattlePassTierModel all;
    for (int i = 0; i < game::BATTLE_PASS_REWARD_COUNT; ++i) all.ClaimReward(i);
    // On the first ten steps, index i stands for threshold 10 * (i + 1). With indices 0 and 2
    // claimed, the leading run ends at index 0, so the last claimed level is 10 and the first
    // unclaimed one is 20. An empty run gives 0, and a fully claimed tier gives -1.
    const Case cases[] = {
        {"nothing claimed, level 95", Claimed({}), 95, true, 10, 0},
        {"below the first threshold", Claimed({}), 9, false, 10, 0},
        {"steps 10 and 20 claimed, level 25", Claimed({0, 1}), 25, false, 30, 20},
        {"steps 10 to 90 claimed, level 95", Claimed({0, 1, 2, 3, 4, 5, 6, 7, 8}), 95, false, 100, 90},
        {"a gap: only the leading run counts", Claimed({0, 2}), 40, true, 20, 10},
        {"only a later step claimed", Claimed({5}), 100, true, 10, 0},
        {"everything claimed", all, 100000, false, -1, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tier.HasUnlockedReward(c.level), c.hasUnlocked);
        EXPECT_EQ(c.tier.GetFirstUnclaimedLevel(), c.firstUnclaimed);
        EXPECT_EQ(c.tier.GetLastClaimedLevel(), c.lastClaimed);
    }
}

TEST(BattlePassModel, IndicesOutsideTheTrackAreIgnored) {
    game::BattlePassModel model;
    // Tiers run from 1 to 13 and indices from 0 to 22, so the first four pairs sit just past each
    // end.
    for (auto [tier, index] : {std::pair{0, 0}, {14, 0}, {1, -1}, {1, 23}, {-5, 100}}) {
        model.ClaimReward(tier, index);
        EXPECT_FALSE(model.IsBattlePassRewardClaimed(tier, index));
    }
    // Comparing the whole model also catches a claim that landed in some other tier.
    EXPECT_EQ(model, game::BattlePassModel{});
    model.ClaimReward(13, 22);
    EXPECT_TRUE(model.IsBattlePassRewardClaimed(13, 22));
    EXPECT_TRUE(model.Tiers[12].RewardsClaimed[22]);
}

}  // namespace
