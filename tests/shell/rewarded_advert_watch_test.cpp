/*
 * Tests the object that shows one advert at a time and reports through a callback whether it paid.
 * The fake controller makes itself the current advert source when constructed; the watch asks it
 * to show an advert, and the test then raises the closing events by hand. The callback must run
 * once per watched advert, and not at all after Cancel.
 */
#include "shell/rewarded_advert_watch.h"

#include <gtest/gtest.h>

#include <vector>

#include "advert_source_fake.h"

namespace {

using game::RewardedAdvertWatch;
using game::RewardedType;

TEST(RewardedAdvertWatch, HandsOnWhetherTheAdvertPaidOnceWhenItCloses) {
    struct Case {
        const char* name;
        bool interstitial;
        bool rewarded;
        bool expected;
    };
    const Case cases[] = {
        {"rewarded, watched", false, true, true},
        {"rewarded, closed early", false, false, false},
        {"interstitial in its place", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell_test::FakeAdverts adverts;
        adverts.rewardedReady = !c.interstitial;
        adverts.interstitialReady = c.interstitial;
        RewardedAdvertWatch watch;
        std::vector<bool> closes;
        const auto closed = [&](bool paid) { closes.push_back(paid); };
        // Both calls return whether an advert was started, and the callback is kept until the
        // close event.
        ASSERT_TRUE(c.interstitial ? watch.ShowInterstitial(closed)
                                   : watch.ShowRewarded(RewardedType::Tournament, closed));
        EXPECT_TRUE(watch.IsWatching());
        // In the rewarded cases the fake still reports an advert as ready here, so the refusal
        // comes from the watch itself.
        EXPECT_FALSE(watch.ShowRewarded(RewardedType::Tournament, closed)) << "one advert at a time";
        if (c.interstitial) {
            // Raises opened and closed but no reward event, yet the expected result is true: an
            // interstitial pays by being closed.
            adverts.FinishInterstitial();
        } else {
            adverts.FinishRewarded(c.rewarded);
        }
        EXPECT_EQ(closes, std::vector<bool>{c.expected});
        EXPECT_FALSE(watch.IsWatching());
        // A later close belongs to someone else's advert.
        adverts.FinishRewarded(true);
        EXPECT_EQ(closes.size(), 1u);
    }
}

TEST(RewardedAdvertWatch, ShowsNothingWithoutAReadyAdvertAndForgetsACancelledOne) {
    RewardedAdvertWatch watch;
    int closes = 0;
    const auto closed = [&](bool) { ++closes; };
    // The watch exists before any advert source does, so it must cope with having none and find
    // the later one when it is asked again.
    EXPECT_FALSE(watch.ShowRewarded(RewardedType::EventBoss, closed)) << "no advertising at all";

    shell_test::FakeAdverts adverts;
    EXPECT_FALSE(watch.ShowRewarded(RewardedType::EventBoss, closed));
    EXPECT_FALSE(watch.ShowInterstitial(closed));
    EXPECT_TRUE(adverts.shownRewarded.empty());

    adverts.rewardedReady = true;
    ASSERT_TRUE(watch.ShowRewarded(RewardedType::EventBoss, closed));
    EXPECT_EQ(adverts.shownRewarded, std::vector<RewardedType>{RewardedType::EventBoss});
    watch.Cancel();
    // The reward and close events still arrive after Cancel, and the watch must not pass them on.
    adverts.FinishRewarded(true);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(watch.IsWatching());
}

}  // namespace
