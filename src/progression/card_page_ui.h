#pragma once

#include <map>
#include <string>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/math.h"

namespace engine {
class UiButton;
class UiRect;
class UiText;
}  // namespace engine

namespace game {

class CardElementUI;
class EconomyController;
class GameResources;
class PWPopupController;
class UserController;
struct CardData;

// The card page of the menu: the whole collection, the card slots (only slotted cards act in battle),
// a button that buys a random card for gems and one that unlocks the next slot.
class CardPageUI : public engine::Component {
public:
    // A purchase lacked gems; the menu sends the player to the store.
    static inline engine::Event<> NotEnoughGem;
    static void ResetStatics();

    // Slots can be bought while this many or fewer are unlocked.
    static constexpr int LAST_BUYABLE_SLOT_COUNT = 16;
    static constexpr int MAX_SLOT_COUNT = LAST_BUYABLE_SLOT_COUNT + 1;
    static constexpr const char* NONE_CARD = "None";

    // One element per card kind, in CardEnum order.
    std::vector<CardElementUI*> CardElements;
    // MAX_SLOT_COUNT elements in slot order; those past the unlocked count stay hidden.
    std::vector<CardElementUI*> SlotElements;
    engine::UiButton* NewCardButton = nullptr;
    engine::UiText* NewCardCostText = nullptr;
    engine::UiButton* UnlockSlotButton = nullptr;
    engine::UiText* CardActiveText = nullptr;
    engine::UiText* CardSlotCostText = nullptr;
    // The slots' scrolling strip; it grows with each slot, and the unlock button stays after the last.
    engine::UiRect* SlotContent = nullptr;
    float SlotWidth = 180.0f;
    float SlotSpacing = 14.0f;
    float SlotPadding = 14.0f;

    void Awake() override;
    void OnDestroy() override;

    // Builds the page from the player's record. `economy` is the menu's and may be null.
    void Init(EconomyController* economy);

    void OnNewCardButtonClicked();
    void OnUnlockSlotButtonClicked();
    void OnCardSelected(CardElementUI* element);
    void OnCardLongPressed(CardElementUI* element);

    CardElementUI* GetCardElement(CardEnum card) const;
    // The unlocked slots, in slot order.
    const std::vector<CardElementUI*>& ActiveSlots() const { return slotElements; }

private:
    void BuildCollection();
    void BuildSlots();
    void RefreshCardElement(CardEnum card);
    void ShowSlot(CardElementUI& slot, const std::string& entry);
    void EmptySlot(int index);
    // The slot holding `name`, or -1.
    int SlotOf(const std::string& name) const;
    bool IsOwned(CardEnum card) const;
    int CopiesOf(CardEnum card) const;
    void RefreshNewCardButton();
    void RefreshSlotButton();
    void RefreshActiveText();
    void RefreshCostColors();
    void LayoutSlots();

    UserController* userController = nullptr;
    GameResources* gameResources = nullptr;
    engine::Handle<EconomyController> economyController;
    std::map<CardEnum, CardElementUI*> cardElements;
    std::vector<CardElementUI*> slotElements;
    engine::SubscriptionBag subscriptions;
    engine::SubscriptionBag buttonSubscriptions;
};

}  // namespace game
