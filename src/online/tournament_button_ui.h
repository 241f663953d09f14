#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class UiButton;
}  // namespace engine

namespace game {

// The battle screen's way to the leaderboard: shown only in a tournament run of a joined tournament that
// is still running; it opens the tournament popup without a new entry.
class TournamentButtonUI : public engine::Component {
public:
    engine::UiButton* Button = nullptr;
    // The battle's level completion, handed to the popup so that it follows the run.
    engine::Event<>* RunLevelCompleted = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void OnClick();
    bool IsShown() const;

    // The button, "TournamentBattleButton", on `parent`.
    static TournamentButtonUI* Create(engine::GameObject& parent, engine::Vec2 position);

private:
    bool ShouldShow() const;

    engine::SubscriptionBag clicks;
};

}  // namespace game
