#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "online/functions_dto.h"

namespace engine {
class GameObject;
class UiButton;
class UiText;
}  // namespace engine

namespace game {

enum class TournamentButtonState : std::int32_t { Inactive = 0, Active = 1, Join = 2, Claim = 3 };

// The menu's way into tournaments. Without a joined tournament it offers the join while the window is
// open; with one it fetches the group and offers the leaderboard while it runs and the claim once it
// ended. Inactive it hides, or, where tournaments are unlocked in the tier loop, shows the time to the next
// joining day without taking presses.
class TournamentMenuButtonUI : public engine::Component {
public:
    // The group fetched last, for the claim popup; shared by every button for the run of the app.
    static inline std::optional<TournamentDTO> Tournament;
    static void ResetStatics() { Tournament.reset(); }

    // A group ending this soon is fetched again at its end, so the button turns to Claim by itself.
    static constexpr std::int64_t END_WATCH_SECONDS = 600;
    static constexpr int JOIN_AFTER_EPISODE = 4;
    static constexpr double BADGE_GROW_DURATION = 0.15;
    static constexpr float BADGE_GROW_SCALE = 1.1f;
    static constexpr double BADGE_SETTLE_DURATION = 0.1;
    static constexpr double BADGE_HIDE_DURATION = 0.15;

    engine::UiButton* Button = nullptr;
    engine::GameObject* NotificationBadge = nullptr;
    engine::UiText* CountdownText = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Builds the state; the menu's battle page calls it when it starts.
    void Init();
    void InitUI();
    void OnClick();
    void OnTournamentClaimed();
    // The battle pass's reward claims may unlock tournaments.
    void OnBattlePassRewardClaimed();

    TournamentButtonState State() const { return state; }

    // "Next In\n" and the whole days and hours until 00:00 UTC of the next Wednesday or Saturday after
    // the day of `unixSeconds`.
    static std::string GetCountdownText(std::int64_t unixSeconds);

    // The button on `parent` with its badge and countdown text, "TournamentButton".
    static TournamentMenuButtonUI* Create(engine::GameObject& parent, engine::Vec2 position);

private:
    void Fetch(const std::string& tournamentId);
    void OnFetched(bool success, const std::optional<GetTournamentResponseDTO>& response);
    void Show();
    void PlayBadge();
    void Open();
    bool IsUnlockedInTierLoop() const;

    TournamentButtonState state = TournamentButtonState::Inactive;
    engine::TweenHandle badgeTween;
    engine::RoutineHandle endTimer;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
