#pragma once

#include <string>

#include "battle/chooser_popup.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace game {

class GameResources;
class UserController;

// The tier chooser: steps through the tiers 1 to 13 and makes an unlocked one the current tier, which
// sets the crown factor of tournament runs.
class TierPopup : public ChooserPopup {
public:
    static constexpr int MIN_TIER = 1;
    static constexpr int MAX_TIER = 13;

    // Raised after a new current tier is stored.
    static inline engine::Event<> TierChanged;
    static void ResetStatics() { TierChanged.Clear(); }

    // The tier's badge, shown for an unlocked tier.
    engine::GameObject* Badge = nullptr;

    // The best level of the tier in the player record; 1 for a tier the record has no entry for.
    static int HighestLevelOf(UserController& user, int tier);
    // The catalogue's picture of the tier, cycling through the entries.
    static std::string SpriteOf(const GameResources* resources, int tier);

    // "TierPopup" with "TierLeftButton", "TierRightButton", "TierSelectButton", "TierCloseButton",
    // "TierLockGroup", "TierBadge", "TierTitle", "TierHighestLevel", "TierCrownMultiplier" and "TierImage".
    static engine::Prefab Template();

protected:
    const char* ClassName() const override { return "TierPopup"; }
    int LastChoice() const override { return MAX_TIER; }
    int CurrentChoice() const override;
    int HighestChoice() const override;
    int HighestLevelOfChoice(int tier) const override;
    std::string TitleOf(int tier) const override;
    std::string LockedTextOf(int tier) const override;
    std::string SpriteOfChoice(int tier) const override;
    std::optional<double> CrownMultiplierOf(int tier) const override;
    void Choose(int tier) override;
    void OnRefreshed(bool locked) override;
};

}  // namespace game
