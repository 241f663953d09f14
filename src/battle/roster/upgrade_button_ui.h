#pragma once

#include <string>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"
#include "shell/big_number.h"
#include "shell/game_types.h"

namespace engine {
class UiButton;
class UiText;
}  // namespace engine

namespace game {

class EconomyController;
class PressButtonUI;
class SpawnController;
class WorldController;

// One upgrade of one unit kind on its card: shows the current value and the gold price, and buys the
// next level on a tap and repeatedly while it is held. Enabled only while the battle plays and the gold
// covers the price; a new unit also needs a free place in the army.
class UpgradeButtonUI : public engine::Component {
public:
    // A level was bought; the run state re-raises it so the living units recompute their statistics.
    static inline engine::Event<int, game::UpgradeType> UpgradeButtonClicked;
    static void ResetStatics();

    engine::UiButton* Button = nullptr;
    game::PressButtonUI* PressButtonUI = nullptr;
    engine::UiText* CostText = nullptr;
    engine::UiText* ValueText = nullptr;
    // Set on the template: which of the card's four buttons this is.
    game::UpgradeType UpgradeType = game::UpgradeType::Unit;

    void Awake() override;
    void OnDestroy() override;

    // Takes the battle's controllers, names the button after its kind and type and fills it in.
    void Init(int unitId);
    // Buys one level when the gold (and for a new unit, the army) allows it.
    void OnButtonClicked();

    void RefreshTexts();
    // Enables or disables the button and colours its price: red when the gold falls short.
    void Evaluate();

    int UnitId() const { return _unitId; }
    bool IsEnabled() const { return _isEnabled; }
    bool IsPlaying() const { return _isPlaying; }
    // "UpgradeButton_<unitId>_<type>": what the bot and tests press.
    static std::string ButtonName(int unitId, game::UpgradeType upgradeType);
    static std::string CostTextName(int unitId, game::UpgradeType upgradeType);
    static std::string ValueTextName(int unitId, game::UpgradeType upgradeType);

private:
    void FetchControllers();
    void OnStateChanged(GameState state);
    bool CanBuy(const BigNumber& cost) const;
    bool CanAfford(const BigNumber& cost) const;
    BigNumber Cost() const;

    int _unitId = -1;
    bool _isEnabled = false;
    bool _isPlaying = false;
    // Decimals of the shown value: a unit count is whole.
    int _fraction = 2;
    engine::Handle<WorldController> worldController;
    engine::Handle<EconomyController> economyController;
    engine::Handle<SpawnController> spawnController;
    engine::SubscriptionBag subscriptions;
    engine::Subscription clicked;
    engine::Subscription held;
};

}  // namespace game
