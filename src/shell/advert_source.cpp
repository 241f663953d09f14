/*
 * Names the rewarded placements and decides when an interstitial may stand in for a rewarded
 * advert that has not arrived.
 */
#include "shell/advert_source.h"

namespace game {

// Without a default case compilers can warn about an unhandled enumerator; a number cast from
// outside the enum gives "Unknown".
const char* ToString(RewardedType type) {
    switch (type) {
        case RewardedType::CoinMultiplier:
            return "CoinMultiplier";
        case RewardedType::GameSpeed:
            return "GameSpeed";
        case RewardedType::OfferGem:
            return "OfferGem";
        case RewardedType::OfferCash:
            return "OfferCash";
        case RewardedType::StoreGem:
            return "StoreGem";
        case RewardedType::EventDungeon:
            return "EventDungeon";
        case RewardedType::EventBoss:
            return "EventBoss";
        case RewardedType::DungeonMultiplier:
            return "DungeonMultiplier";
        case RewardedType::BossMultiplier:
            return "BossMultiplier";
        case RewardedType::Tournament:
            return "Tournament";
        case RewardedType::CrownMultiplierPopup:
            return "CrownMultiplierPopup";
    }
    return "Unknown";
}

bool AdvertSource::CanSubstituteInterstitial(double realTimeNow) {
    // Without this check the -1 marker would count as a request: at 20 s its age would be 21 s,
    // past the limit of 15.
    if (RewardedAdRequestTime == -1.0f) return false;
    if (realTimeNow - RewardedAdRequestTime <= RewardedInterstitialTime) return false;
    return !RewardedReady() && InterstitialReady();
}

}  // namespace game
