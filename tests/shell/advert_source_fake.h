#pragma once

#include <vector>

#include "shell/advert_source.h"

namespace shell_test {

// An advertising controller the test drives: it says which adverts are ready, records what was shown and
// plays the callbacks the real one raises when the test asks.
class FakeAdverts : public game::AdvertSource {
public:
    bool rewardedReady = false;
    bool interstitialReady = false;
    std::vector<game::RewardedType> shownRewarded;
    int shownInterstitials = 0;

    FakeAdverts() { Instance = this; }
    ~FakeAdverts() override {
        if (Instance == this) Instance = nullptr;
    }

    bool IsRewardedVideoLoaded() const override { return rewardedReady; }
    bool IsInterstitialLoaded() const override { return interstitialReady; }
    void ShowRewardedVideo(game::RewardedType type) override {
        if (rewardedReady) shownRewarded.push_back(type);
    }
    void ShowInterstitial() override {
        if (interstitialReady) ++shownInterstitials;
    }

    void LoadRewarded() {
        rewardedReady = true;
        OnRewardedAdLoaded.Raise();
    }
    // The viewer watches to the end (or not) and closes the advert.
    void FinishRewarded(bool rewarded) {
        rewardedReady = false;
        if (rewarded) OnRewardedAdRewarded.Raise();
        OnRewardedAdClosed.Raise();
    }
    void FinishInterstitial() {
        interstitialReady = false;
        OnInterstitialAdOpened.Raise();
        OnInterstitialAdClosed.Raise();
    }
};

}  // namespace shell_test
