#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/routine.h"
#include "shell/big_number.h"
#include "shell/popup.h"

namespace engine {
class UiButton;
}

namespace game {

class LuckyUnitElementUI;
class UnlockUnitUI;
class WorldController;

// Buys a new unit kind. A new offer of up to two kinds not yet owned is drawn once per kind bought and
// kept in the run state, so closing the popup without choosing brings the same offer back. A fresh
// offer is revealed by a roulette that can be skipped; then the offered kinds are shown to choose from.
class UnlockUnitPopup : public Popup {
public:
    static inline engine::Event<int> NewUnitUnlocked;
    static void ResetStatics();

    // Kinds in one offer at most.
    static constexpr int OFFER_SIZE = 2;
    // Real seconds from opening to the start of the spin: the length of the opening flash.
    static constexpr double SPIN_START_DELAY = 2.4;

    // Parent of the choice cards.
    engine::GameObject* ContentTransform = nullptr;
    engine::Prefab UnlockUnitUITemplate;
    std::vector<LuckyUnitElementUI*> LuckyUnitElements;
    engine::GameObject* UnitSelectParent = nullptr;
    engine::GameObject* RandomUnitParent = nullptr;
    engine::UiButton* SkipButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    float SelectAnimationDuration = 3.0f;
    int LoopCount = 5;
    // Maps the spin's progress (0..1] to a fraction of SelectAnimationDuration; a convex curve slows
    // the spin down towards its end.
    std::function<float(float)> AnimationCurve = [](float t) { return t * t; };

    void Init(std::function<void()> onComplete) override;
    void Update() override;
    void OnDestroy() override;

    // Ends the roulette at once and shows the choice page.
    void Skip();
    void OnUnitSelected(int unitId);

    // When light i of the spin comes, in seconds after the spin starts.
    struct SpinLight {
        double At = 0.0;
        int Element = 0;
        bool StaysLit = false;
    };
    // The whole spin in order of time.
    std::vector<SpinLight> SpinSchedule() const;

    const std::vector<int>& OfferedUnits() const { return _unitIndexes; }
    const std::vector<int>& AvailableUnits() const { return _availableUnits; }
    const std::vector<UnlockUnitUI*>& UnlockUnitUIs() const { return _unlockUnitUIs; }
    BigNumber UnlockCost() const { return _unlockCost; }
    int LastSelectedIndex() const { return _lastSelectedIndex; }
    bool IsAnimationSkipped() const { return _isAnimationSkipped; }
    bool IsSpinning() const { return spinning; }
    bool IsChoicePageShown() const { return choicePageShown; }

    static engine::Prefab Template();
    // The choice card: picture, name, description and its choose button.
    static engine::Prefab UnlockUnitUIPrefab();

private:
    void RollOffer(WorldController& world);
    bool IsOfferUsable(const WorldController& world) const;
    void StartRoulette();
    void StartSpin();
    void FinishSpin();
    void ShowChoicePage();
    void RefreshChoiceButtons();

    std::vector<UnlockUnitUI*> _unlockUnitUIs;
    BigNumber _unlockCost;
    std::vector<int> _unitIndexes;
    int _unlockedUnitCount = 0;
    bool _isAnimationSkipped = false;
    std::vector<int> _availableUnits;
    int _lastSelectedIndex = -1;

    bool spinning = false;
    bool choicePageShown = false;
    bool chosen = false;
    double spinStartTime = 0.0;
    std::vector<SpinLight> schedule;
    std::size_t nextLight = 0;
    engine::RoutineHandle spinStart;
    engine::RoutineHandle spinEnd;
    engine::Handle<WorldController> worldController;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
