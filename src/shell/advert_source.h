#pragma once

#include <cstdint>

#include "engine/event.h"

namespace game {

// The placement that asks for a rewarded advert; analytics reports it by name.
enum class RewardedType : std::int32_t {
    CoinMultiplier = 0,
    GameSpeed = 1,
    OfferGem = 2,
    OfferCash = 3,
    StoreGem = 4,
    EventDungeon = 5,
    EventBoss = 6,
    DungeonMultiplier = 7,
    BossMultiplier = 8,
    Tournament = 9,
    CrownMultiplierPopup = 10
};

const char* ToString(RewardedType type);

// What the advert placements need of the advertising controller. The controller implements it
// and sets Instance while it lives; without one no advert is ever ready, which the placements treat as
// an advert still loading.
class AdvertSource {
public:
    static inline AdvertSource* Instance = nullptr;
    // Seconds since the app started of the latest rewarded load request; -1 before the first.
    static inline float RewardedAdRequestTime = -1.0f;
    // Age of an unanswered rewarded request after which a placement may show an interstitial instead.
    static inline float RewardedInterstitialTime = 15.0f;
    static void ResetStatics() {
        Instance = nullptr;
        RewardedAdRequestTime = -1.0f;
        RewardedInterstitialTime = 15.0f;
    }

    virtual ~AdvertSource() = default;

    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    // Each does nothing without a ready advert.
    virtual void ShowRewardedVideo(RewardedType type) = 0;
    virtual void ShowInterstitial() = 0;

    engine::Event<> OnRewardedAdLoaded;
    engine::Event<> OnRewardedAdRewarded;
    engine::Event<> OnRewardedAdClosed;
    engine::Event<> OnInterstitialAdLoaded;
    engine::Event<> OnInterstitialAdOpened;
    engine::Event<> OnInterstitialAdClosed;

    // The readiness checks, false without an advertising controller.
    static bool RewardedReady() { return Instance && Instance->IsRewardedVideoLoaded(); }
    static bool InterstitialReady() { return Instance && Instance->IsInterstitialLoaded(); }
    // A rewarded request older than RewardedInterstitialTime is unanswered, no rewarded advert is ready
    // and an interstitial is: the placement may offer the interstitial.
    static bool CanSubstituteInterstitial(double realTimeNow);
};

}  // namespace game
