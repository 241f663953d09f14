#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/popup.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GameResources;
class UserController;

// The tier chooser: steps through the tiers 1 to 13 and makes an unlocked one the current tier, which
// sets the crown factor of tournament runs.
class TierPopup : public Popup {
public:
    static constexpr int MIN_TIER = 1;
    static constexpr int MAX_TIER = 13;

    // Raised after a new current tier is stored.
    static inline engine::Event<> TierChanged;
    static void ResetStatics() { TierChanged.Clear(); }

    engine::UiButton* LeftButton = nullptr;
    engine::UiButton* RightButton = nullptr;
    engine::UiButton* SelectButton = nullptr;
    engine::UiButton* CloseButton = nullptr;
    engine::GameObject* LockGroup = nullptr;
    engine::GameObject* Badge = nullptr;
    engine::UiText* TitleText = nullptr;
    engine::UiText* HighestLevelText = nullptr;
    engine::UiText* CrownMultiplierText = nullptr;
    engine::UiImage* TierImage = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void()> onComplete) override;

    // direction -1 or +1.
    void OnDirectionButtonClicked(int direction);
    void OnSelectButtonClicked();
    void OnCloseButtonClicked();

    int CursorTier() const { return cursorTier; }

    // The best level of the tier in the player record; 1 for a tier the record has no entry for.
    static int HighestLevelOf(UserController& user, int tier);
    // The catalogue's picture of the tier, cycling through the entries.
    static std::string SpriteOf(const GameResources* resources, int tier);

    // "TierPopup" with "TierLeftButton", "TierRightButton", "TierSelectButton", "TierCloseButton",
    // "TierLockGroup", "TierBadge", "TierTitle", "TierHighestLevel", "TierCrownMultiplier" and "TierImage".
    static engine::Prefab Template();

private:
    void Refresh();
    bool IsLocked() const;

    std::int32_t cursorTier = MIN_TIER;
    UserController* userController = nullptr;
    const GameResources* gameResources = nullptr;
    bool closing = false;
    engine::SubscriptionBag clicks;
};

}  // namespace game
