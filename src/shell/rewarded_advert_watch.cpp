/*
 * Follows one advert at a time from showing to closing. Both Show methods check that an advert is
 * ready, let Begin subscribe, and then start it. The paid event only sets a flag; the close event
 * passes that flag to the callback and resets the state for the next advert.
 */
#include "shell/rewarded_advert_watch.h"

#include <utility>

namespace game {

bool RewardedAdvertWatch::ShowRewarded(RewardedType type, Closed closed) {
    AdvertSource* adverts = AdvertSource::Instance;
    // A refusal leaves a running watch untouched and never calls `closed`, so the caller must act
    // on the false result.
    if (watching_ || adverts == nullptr || !adverts->IsRewardedVideoLoaded()) return false;
    // Subscribed before showing, so an event raised during the show call itself is not missed.
    Begin(adverts->OnRewardedAdRewarded, adverts->OnRewardedAdClosed, std::move(closed));
    adverts->ShowRewardedVideo(type);
    return true;
}

bool RewardedAdvertWatch::ShowInterstitial(Closed closed) {
    AdvertSource* adverts = AdvertSource::Instance;
    if (watching_ || adverts == nullptr || !adverts->IsInterstitialLoaded()) return false;
    Begin(adverts->OnInterstitialAdOpened, adverts->OnInterstitialAdClosed, std::move(closed));
    adverts->ShowInterstitial();
    return true;
}

void RewardedAdvertWatch::Begin(engine::Event<>& paid, engine::Event<>& done, Closed closed) {
    watching_ = true;
    rewarded_ = false;
    closed_ = std::move(closed);
    paid_ = paid.Subscribe([this] { rewarded_ = true; });
    done_ = done.Subscribe([this] { OnClosed(); });
}

void RewardedAdvertWatch::OnClosed() {
    // Reset before the placement hears of it, so that it may show the next advert at once.
    const bool rewarded = rewarded_;
    // Moved out first because Cancel empties closed_.
    Closed closed = std::move(closed_);
    Cancel();
    if (closed) closed(rewarded);
}

void RewardedAdvertWatch::Cancel() {
    paid_.Unsubscribe();
    done_.Unsubscribe();
    closed_ = nullptr;
    watching_ = false;
    rewarded_ = false;
}

}  // namespace game
