#pragma once

#include <functional>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class TournamentLeaderboardUI;

// The ended tournament's prize: the player's final place in the group the menu received last, the gems
// and potions of that place, and the promotion when the place earns one. Claiming is settled here on the
// device; the backend is not asked.
class TournamentClaimPopup : public Popup {
public:
    static constexpr const char* PROMOTED_PREFIX = "You are promoted to ";

    // Raised after a claim, once the record holds the prize and the reset.
    static inline engine::Event<> TournamentClaimed;
    static void ResetStatics() { TournamentClaimed.Clear(); }

    engine::UiText* PlaceText = nullptr;
    engine::UiImage* LeagueImage = nullptr;
    engine::UiText* LeagueNameText = nullptr;
    engine::UiText* GemText = nullptr;
    engine::UiText* PotionText = nullptr;
    engine::UiText* PromotionText = nullptr;
    engine::UiButton* ClaimButton = nullptr;
    engine::UiButton* LeaderboardButton = nullptr;
    engine::GameObject* LeaderboardPanel = nullptr;
    TournamentLeaderboardUI* Leaderboard = nullptr;
    engine::UiButton* LeaderboardCloseButton = nullptr;

    void Init(std::function<void()> onComplete) override;
    void OnDestroy() override;

    void OnClaimButtonClicked();
    void OnLeaderboardButtonClicked();
    void OnLeaderboardCloseButtonClicked();

    int Place() const { return place; }
    bool IsPromoted() const { return isPromoted; }
    int GemPrize() const { return gemPrize; }
    int PotionPrize() const { return potionPrize; }

    static engine::Prefab Template();

private:
    int league = 0;
    int place = 0;
    bool isPromoted = false;
    int gemPrize = 0;
    int potionPrize = 0;
    bool isClaimed = false;
    engine::TweenHandle pulse;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
