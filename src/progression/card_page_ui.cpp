/*
 * Keeps the card page in step with the player's record: the collection, the row of card slots and
 * the two gem purchases. Awake hooks up the events, and Init then reads the record, filling the
 * collection before the slots and the labels last. Later taps and purchases edit the lists handed
 * out by UserController, pass them to its setters and redraw the parts affected. Shown slots and
 * the record's selected cards are matched by index, so both must grow together.
 */
#include "progression/card_page_ui.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/catalogue_records.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "economy/game_utilities.h"
#include "economy/text_sprites.h"
#include "engine/log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "progression/card_element_ui.h"
#include "progression/card_info_popup.h"
#include "progression/card_new_popup.h"
#include "progression/card_texts.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"

namespace game {
namespace {

// The loops cast 0 up to this count minus one to CardEnum, so the kinds must be numbered from zero
// without gaps.
constexpr int CARD_KIND_COUNT = static_cast<int>(CardEnum::MaxCardCount);

bool IsCardKind(CardEnum card) {
    return card != CardEnum::None && static_cast<int>(card) < CARD_KIND_COUNT;
}

// Whether a new card can still be drawn; asked without drawing, so refreshing the button leaves the
// game's random sequence alone.
bool HasDrawableCard(const StringIntDictionary& counts) {
    for (int card = 0; card < GameUtilities::DRAWABLE_CARD_COUNT; ++card) {
        const auto found = counts.find(ToString(static_cast<CardEnum>(card)));
        // A card without an entry counts as zero copies, and one kind below the limit is enough.
        if (found == counts.end() || found->second < GameUtilities::MAX_CARD_COPIES) return true;
    }
    return false;
}

PWPopupController* Popups() {
    ControllerManager* registry = ControllerManager::Instance;
    return registry ? registry->PopupController : nullptr;
}

}  // namespace

// The event belongs to the class rather than to one page, so OnDestroy leaves its listeners alone.
void CardPageUI::ResetStatics() {
    NotEnoughGem.Clear();
}

// The buttons must be assigned before this runs: a null one is skipped and never hooked up later.
// The card events are shared by all card elements, so the handlers look the sender up in this
// page's own lists and ignore strangers.
void CardPageUI::Awake() {
    subscriptions +=
        CardElementUI::CardSelected.Subscribe([this](CardElementUI* element) { OnCardSelected(element); });
    subscriptions += CardElementUI::CardLongPressed.Subscribe(
        [this](CardElementUI* element) { OnCardLongPressed(element); });
    subscriptions += UserController::GemChanged.Subscribe([this] { RefreshCostColors(); });
    if (NewCardButton)
        buttonSubscriptions += NewCardButton->OnClick.Subscribe([this] { OnNewCardButtonClicked(); });
    if (UnlockSlotButton)
        buttonSubscriptions += UnlockSlotButton->OnClick.Subscribe([this] { OnUnlockSlotButtonClicked(); });
}

// The callbacks capture this page while the class-wide events can outlive it; a subscription left
// behind would call into a destroyed object.
void CardPageUI::OnDestroy() {
    subscriptions.Clear();
    buttonSubscriptions.Clear();
}

void CardPageUI::Init(EconomyController* economy) {
    economyController = economy;
    ControllerManager* registry = ControllerManager::Instance;
    userController = registry ? registry->UserController : nullptr;
    gameResources = registry ? registry->GameResources : nullptr;
    if (!userController || !gameResources) {
        engine::Log::Error("CardPageUI: no player record or catalogue; the card page stays empty");
        return;
    }
    SetTextSprite(NewCardCostText, TextSprite::Gem);
    SetTextSprite(CardSlotCostText, TextSprite::Gem);
    if (NewCardCostText) NewCardCostText->Text = fmt::format("{}<sprite=0>", NEW_CARD_COST);
    BuildCollection();
    BuildSlots();
    RefreshNewCardButton();
    RefreshSlotButton();
    RefreshActiveText();
    RefreshCostColors();
}

CardElementUI* CardPageUI::GetCardElement(CardEnum card) const {
    const auto found = cardElements.find(card);
    return found == cardElements.end() ? nullptr : found->second;
}

// Ownership is the presence of an entry, whatever its number, so a stored count of 0 still reads
// as owned.
bool CardPageUI::IsOwned(CardEnum card) const {
    return userController && IsCardKind(card) && userController->GetCardCounts().contains(ToString(card));
}

int CardPageUI::CopiesOf(CardEnum card) const {
    if (!userController || !IsCardKind(card)) return 0;
    const StringIntDictionary& counts = userController->GetCardCounts();
    const auto found = counts.find(ToString(card));
    return found == counts.end() ? 0 : found->second;
}

// Searches just the slots that are both shown and recorded, so it finds nothing until BuildSlots
// has filled slotElements. If a name occurs twice, the first slot wins.
int CardPageUI::SlotOf(const std::string& name) const {
    if (!userController) return -1;
    const std::vector<std::string>& selected = userController->GetSelectedCards();
    const std::size_t slots = std::min(selected.size(), slotElements.size());
    for (std::size_t i = 0; i < slots; ++i) {
        if (selected[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void CardPageUI::BuildCollection() {
    cardElements.clear();
    for (int i = 0; i < CARD_KIND_COUNT; ++i) {
        CardElementUI* element =
            i < static_cast<int>(CardElements.size()) ? CardElements[static_cast<std::size_t>(i)] : nullptr;
        // A missing element costs only its own card: it stays out of cardElements, and
        // GetCardElement gives null for it.
        if (!element) {
            engine::Log::Error("CardPageUI: no collection element for card {}", i);
            continue;
        }
        cardElements[static_cast<CardEnum>(i)] = element;
    }
    // Slots are not laid out yet, so the marks come from the record.
    const std::vector<std::string>& selected = userController->GetSelectedCards();
    for (const auto& [card, element] : cardElements) {
        RefreshCardElement(card);
        element->SetSelected(std::find(selected.begin(), selected.end(), ToString(card)) != selected.end());
    }
}

void CardPageUI::BuildSlots() {
    const int unlocked = userController->GetUnlockedSlotCount();
    const int available = static_cast<int>(std::min<std::size_t>(SlotElements.size(), MAX_SLOT_COUNT));
    if (unlocked > available)
        engine::Log::Error("CardPageUI: {} slots unlocked but {} can be shown", unlocked, available);
    // With 17 elements, a record of 20 slots shows 17 and a negative count shows none.
    const int count = std::clamp(unlocked, 0, available);

    // One entry per unlocked slot, each a card or "None": a record that disagrees would leave slots that
    // cannot be filled, or cards acting in battle that no slot shows.
    std::vector<std::string>& selected = userController->GetSelectedCards();
    // Repairs a copy, so the setter runs only on a real difference. With 3 unlocked slots, a list
    // of one valid card becomes that card, "None", "None"; a longer list loses its tail.
    std::vector<std::string> repaired = selected;
    repaired.resize(static_cast<std::size_t>(count), NONE_CARD);
    for (std::string& entry : repaired) {
        if (!IsCardKind(GameResources::GetCardEnum(entry))) entry = NONE_CARD;
    }
    if (repaired != selected) {
        engine::Log::Warning("CardPageUI: the selected cards did not match the {} unlocked slots", count);
        userController->SetSelectedCards(repaired);
    }

    slotElements.clear();
    for (int i = 0; i < static_cast<int>(SlotElements.size()); ++i) {
        CardElementUI* slot = SlotElements[static_cast<std::size_t>(i)];
        if (!slot) continue;
        const bool shown = i < count;
        slot->Object().SetActive(shown);
        if (!shown) continue;
        slotElements.push_back(slot);
        ShowSlot(*slot, repaired[static_cast<std::size_t>(i)]);
    }
    // Set again because the repair may have dropped a card that BuildCollection marked from the
    // earlier list.
    for (const auto& [card, element] : cardElements) element->SetSelected(SlotOf(ToString(card)) != -1);
    LayoutSlots();
}

// Reads everything back from the record, so the record must be updated before the call.
void CardPageUI::RefreshCardElement(CardEnum card) {
    CardElementUI* element = GetCardElement(card);
    if (!element || !gameResources) return;
    const bool owned = IsOwned(card);
    element->SetCard(gameResources->GetCardData(card), CopiesOf(card));
    element->SetEmpty(false);
    element->SetLocked(!owned);
    element->SetCountVisible(owned);
    element->SetSelectionEnabled(true);
    element->SetSelected(SlotOf(ToString(card)) != -1);
    // A slot showing the card shows its stars too.
    const std::vector<std::string>& selected = userController->GetSelectedCards();
    for (std::size_t i = 0; i < slotElements.size() && i < selected.size(); ++i) {
        if (selected[i] == ToString(card)) ShowSlot(*slotElements[i], selected[i]);
    }
}

void CardPageUI::ShowSlot(CardElementUI& slot, const std::string& entry) {
    const CardEnum card = GameResources::GetCardEnum(entry);
    // For "None" or an unusable entry this stays null, which the calls below turn into the empty
    // look with zero copies and selection off.
    const CardData* data = IsCardKind(card) && gameResources ? gameResources->GetCardData(card) : nullptr;
    slot.SetLocked(false);
    slot.SetCountVisible(false);
    slot.SetSelected(false);
    slot.SetCard(data, data ? CopiesOf(card) : 0);
    slot.SetEmpty(data == nullptr);
    slot.SetSelectionEnabled(data != nullptr);
}

// Needs userController, which OnCardSelected checks before calling. A bad index or an already
// empty slot returns before anything is stored.
void CardPageUI::EmptySlot(int index) {
    std::vector<std::string>& selected = userController->GetSelectedCards();
    if (index < 0 || index >= static_cast<int>(slotElements.size()) ||
        index >= static_cast<int>(selected.size()))
        return;
    // Copied, not referenced: the entry is overwritten next, and the old name is still needed to
    // find the collection element.
    const std::string name = selected[static_cast<std::size_t>(index)];
    if (name == NONE_CARD) return;
    selected[static_cast<std::size_t>(index)] = NONE_CARD;
    userController->SetSelectedCards(selected);
    // The mark stays on if another slot still holds the same card.
    if (CardElementUI* element = GetCardElement(GameResources::GetCardEnum(name)))
        element->SetSelected(SlotOf(name) != -1);
    ShowSlot(*slotElements[static_cast<std::size_t>(index)], NONE_CARD);
    RefreshActiveText();
}

void CardPageUI::OnNewCardButtonClicked() {
    if (!userController || !gameResources) return;
    // The exact price is enough: 20 gems buy a card, while 19 raise NotEnoughGem and nothing is
    // drawn.
    if (userController->GetGem() < NEW_CARD_COST) {
        NotEnoughGem.Raise();
        return;
    }
    StringIntDictionary& counts = userController->GetCardCounts();
    // Drawn before paying: with every card complete there is nothing to sell.
    const CardEnum card = GameUtilities::GetRandomNewCard(counts);
    if (card == CardEnum::None) {
        RefreshNewCardButton();
        return;
    }
    userController->SetGem(userController->GetGem() - NEW_CARD_COST);
    // A first copy has no entry yet; operator[] creates it at 0 and the increment makes it 1, so
    // IsOwned is true from here on.
    ++counts[ToString(card)];
    userController->SetCardCounts(counts);
    engine::Log::Info("New card: {}", ToString(card));

    // Comes after the count is stored, so a first copy unlocks its element at once. The popup is
    // only an announcement: without a popup controller the purchase still stands.
    RefreshCardElement(card);
    if (PWPopupController* popups = Popups()) OpenNewCardPopup(*popups, card);
    RefreshNewCardButton();
}

void CardPageUI::OnUnlockSlotButtonClicked() {
    if (!userController) return;
    const int unlocked = userController->GetUnlockedSlotCount();
    // At 16 unlocked slots the 17th can still be bought; at 17 the click just refreshes the
    // button, which hides it.
    if (unlocked > LAST_BUYABLE_SLOT_COUNT) {
        RefreshSlotButton();
        return;
    }
    const int cost = GameUtilities::GetNewCardSlotCost(unlocked);
    if (userController->GetGem() < cost) {
        NotEnoughGem.Raise();
        return;
    }
    // The number of shown slots is the index of the next element to reveal. Checking it before
    // paying means a page short of elements takes no gems.
    if (slotElements.size() >= SlotElements.size() || !SlotElements[slotElements.size()]) {
        engine::Log::Error("CardPageUI: no element for slot {}; nothing bought", slotElements.size());
        return;
    }
    userController->SetGem(userController->GetGem() - cost);
    std::vector<std::string>& selected = userController->GetSelectedCards();
    // The list and the unlocked count must rise together; if one lagged, BuildSlots would find a
    // mismatch at the next Init and rewrite the list.
    selected.push_back(NONE_CARD);
    userController->SetSelectedCards(selected);
    userController->SetUnlockedSlotCount(unlocked + 1);

    CardElementUI* slot = SlotElements[slotElements.size()];
    slot->Object().SetActive(true);
    slotElements.push_back(slot);
    ShowSlot(*slot, NONE_CARD);
    LayoutSlots();
    RefreshActiveText();
    RefreshSlotButton();
    // The price depends on the unlocked count, which rose after the gems were paid, so the colours
    // are worked out again for the next slot's price.
    RefreshCostColors();
}

// A tap on an owned collection card toggles it: a slotted card leaves its slot, another takes the
// first free one. A tap on a slot empties it.
void CardPageUI::OnCardSelected(CardElementUI* element) {
    if (!element || !userController) return;
    for (const auto& [card, collectionElement] : cardElements) {
        if (collectionElement != element) continue;
        if (!IsOwned(card)) return;
        const std::string name = ToString(card);
        if (const int slot = SlotOf(name); slot != -1) {
            EmptySlot(slot);
            return;
        }
        std::vector<std::string>& selected = userController->GetSelectedCards();
        const int slots = static_cast<int>(std::min(selected.size(), slotElements.size()));
        // The search stops at the last shown slot, so a card never lands where it cannot be seen.
        // Given a card, "None", "None", index 1 is filled; with no free slot the tap does nothing.
        const auto free = std::find(selected.begin(), selected.begin() + slots, NONE_CARD);
        if (free == selected.begin() + slots) return;
        *free = name;
        userController->SetSelectedCards(selected);
        ShowSlot(*slotElements[static_cast<std::size_t>(free - selected.begin())], name);
        element->SetSelected(true);
        RefreshActiveText();
        return;
    }
    const auto slot = std::find(slotElements.begin(), slotElements.end(), element);
    if (slot != slotElements.end()) EmptySlot(static_cast<int>(slot - slotElements.begin()));
}

void CardPageUI::OnCardLongPressed(CardElementUI* element) {
    if (!element || !element->Card()) return;
    const bool inCollection = std::any_of(cardElements.begin(), cardElements.end(),
                                          [element](const auto& entry) { return entry.second == element; });
    const bool inSlot = std::find(slotElements.begin(), slotElements.end(), element) != slotElements.end();
    if (!inCollection && !inSlot) return;
    const CardEnum card = element->Card()->Card;
    // Unowned collection cards open no details, while a card in a slot opens them without this
    // check.
    if (inCollection && !IsOwned(card)) return;
    if (PWPopupController* popups = Popups()) OpenCardInfoPopup(*popups, card);
}

void CardPageUI::RefreshNewCardButton() {
    if (!NewCardButton || !userController) return;
    NewCardButton->Object().SetActive(HasDrawableCard(userController->GetCardCounts()));
}

void CardPageUI::RefreshSlotButton() {
    if (!userController) return;
    const int unlocked = userController->GetUnlockedSlotCount();
    if (UnlockSlotButton) UnlockSlotButton->Object().SetActive(unlocked <= LAST_BUYABLE_SLOT_COUNT);
    if (CardSlotCostText)
        CardSlotCostText->Text = fmt::format("{}<sprite=0>", GameUtilities::GetNewCardSlotCost(unlocked));
    // Must follow the SetActive above: LayoutSlots gives the button a place, and the strip room
    // for it, only while it is active.
    LayoutSlots();
}

void CardPageUI::RefreshActiveText() {
    if (!CardActiveText || !userController) return;
    const std::vector<std::string>& selected = userController->GetSelectedCards();
    const std::size_t slots = std::min(selected.size(), slotElements.size());
    // Counts shown slots only: a card, "None" and a card in three unlocked slots read "2/3".
    const auto active = std::count_if(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(slots),
                                      [](const std::string& entry) { return entry != NONE_CARD; });
    CardActiveText->Text = fmt::format("{}/{}", active, userController->GetUnlockedSlotCount());
}

// Uses the same limits as the click handlers, so white means the gem check would pass. GemChanged
// can call this before Init, when there is no controller yet.
void CardPageUI::RefreshCostColors() {
    if (!userController) return;
    const int gems = userController->GetGem();
    if (NewCardCostText)
        NewCardCostText->Color =
            gems >= NEW_CARD_COST ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
    if (CardSlotCostText) {
        const int cost = GameUtilities::GetNewCardSlotCost(userController->GetUnlockedSlotCount());
        CardSlotCostText->Color = gems >= cost ? GameUtilities::WhiteColor : GameUtilities::RedTextColor;
    }
}

void CardPageUI::LayoutSlots() {
    // With the default sizes the step is 180 + 14 = 194, which puts the centres at 104, 298 and
    // 492.
    const float step = SlotWidth + SlotSpacing;
    auto place = [&](engine::GameObject& object, int index) {
        if (auto* rect = object.GetComponent<engine::UiRect>())
            rect->AnchoredPosition = {SlotPadding + SlotWidth * 0.5f + step * static_cast<float>(index),
                                      0.0f};
    };
    int index = 0;
    for (CardElementUI* slot : slotElements) place(slot->Object(), index++);
    if (UnlockSlotButton && UnlockSlotButton->Object().ActiveSelf())
        place(UnlockSlotButton->Object(), index++);
    if (SlotContent) {
        // The last item has no gap after it, so one spacing comes off: three items give 28 + 582 -
        // 14 = 596, which is the third one's right edge at 582 plus the padding.
        SlotContent->SizeDelta.x =
            index == 0 ? 0.0f : 2.0f * SlotPadding + step * static_cast<float>(index) - SlotSpacing;
    }
}

}  // namespace game
