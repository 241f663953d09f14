#pragma once

#include <functional>

#include "engine/event.h"
#include "shell/advert_source.h"

namespace game {

// One advert a placement pays for, watched to its close: whether its reward came before the close is
// handed on once, and a second tap while it shows starts nothing. The placement's own rule (what the
// reward buys) stays with the placement.
class RewardedAdvertWatch {
public:
    using Closed = std::function<void(bool rewarded)>;

    // Shows a rewarded advert of `type` when one is ready and none is being watched; `closed` runs when
    // it closes. False when nothing was shown.
    bool ShowRewarded(RewardedType type, Closed closed);
    // An interstitial in a missing rewarded advert's place; it counts as paid once it opens.
    bool ShowInterstitial(Closed closed);

    bool IsWatching() const { return watching_; }
    // Stops listening: a later close reports nothing.
    void Cancel();

private:
    void Begin(engine::Event<>& paid, engine::Event<>& done, Closed closed);
    void OnClosed();

    engine::Subscription paid_;
    engine::Subscription done_;
    Closed closed_;
    bool watching_ = false;
    bool rewarded_ = false;
};

}  // namespace game
