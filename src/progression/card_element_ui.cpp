/*
 * Draws one card tile and turns its presses into events shared by all tiles. SetCard stores the
 * card and copy count and calls UpdateUI, which fills the stars, texts, progress and picture,
 * while the state setters only change a flag. Both ways end in RefreshLooks, the one place that
 * applies the flags, so the setters can be called in any order. Presses come in from the
 * ButtonLongPress and leave through the static events with the tile as argument.
 */
#include "progression/card_element_ui.h"

#include <algorithm>

#include "economy/catalogue_records.h"
#include "economy/game_utilities_cards.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/card_look.h"
#include "progression/card_texts.h"
#include "shell/button_long_press.h"

namespace game {

void CardElementUI::ResetStatics() {
    // The events are static and outlive the tiles, so handlers still subscribed stay until they
    // are cleared here.
    CardSelected.Clear();
    CardLongPressed.Clear();
}

void CardElementUI::Awake() {
    if (!LongPress) LongPress = Object().GetComponent<ButtonLongPress>();
    if (!Button) Button = Object().GetComponent<engine::UiButton>();
    if (LongPress) {
        subscriptions += LongPress->ButtonShortPressed.Subscribe([this] {
            // The flags are read at press time, so a later SetLocked or SetSelectionEnabled works
            // without a new subscription.
            if (isSelectionEnabled && !isLocked) CardSelected.Raise(this);
        });
        // A hold ignores isSelectionEnabled, so it still gets through when selection is off.
        subscriptions += LongPress->ButtonLongPressed.Subscribe([this] {
            if (!isLocked) CardLongPressed.Raise(this);
        });
    }
    RefreshLooks();
}

void CardElementUI::OnDestroy() {
    subscriptions.Clear();
}

void CardElementUI::SetCard(const CardData* newCard, int newCopies) {
    card = newCard;
    copies = std::max(newCopies, 0);
    UpdateUI();
}

void CardElementUI::UpdateUI() {
    const int stars = card ? GameUtilities::GetCardStarCount(copies) : 0;
    ShowStars(Stars, stars);
    if (NameText) NameText->Text = card ? card->Title : "";
    if (CountText) CountText->Text = card ? CardCountText(copies) : "";
    if (ProgressFill) {
        // A next count of zero or less shows a full bar, and testing it first also avoids dividing
        // by zero. Otherwise a level count of 3 with a next count of 4 fills 0.75; without the
        // cast, integer division would give 0.
        const int next = GameUtilities::GetNextLevelCardCount(copies);
        ProgressFill->FillAmount =
            !card ? 0.0f
            : next <= 0
                ? 1.0f
                : std::clamp(static_cast<float>(GameUtilities::GetLevelCardCount(copies)) / next, 0.0f, 1.0f);
    }
    if (CardImage) {
        CardImage->Sprite = card ? card->Sprite : "";
        CardImage->Object().SetActive(card != nullptr);
    }
    if (Overlay && card) Overlay->Color = CardRarityColor(*card);
    RefreshLooks();
}

void CardElementUI::SetLocked(bool locked) {
    isLocked = locked;
    RefreshLooks();
}

void CardElementUI::SetCountVisible(bool visible) {
    isCountVisible = visible;
    RefreshLooks();
}

void CardElementUI::SetSelectionEnabled(bool enabled) {
    isSelectionEnabled = enabled;
    RefreshLooks();
}

void CardElementUI::SetSelected(bool selected) {
    isSelected = selected;
    RefreshLooks();
}

void CardElementUI::SetEmpty(bool empty) {
    isEmpty = empty;
    RefreshLooks();
}

int CardElementUI::ShownStarCount() const {
    // ActiveSelf tells only of an object's own flag, so a hidden parent has to be checked apart
    // from its stars.
    if (StarsParent && !StarsParent->ActiveSelf()) return 0;
    return static_cast<int>(std::count_if(Stars.begin(), Stars.end(), [](const engine::GameObject* star) {
        return star && star->ActiveSelf();
    }));
}

void CardElementUI::RefreshLooks() {
    if (Button) Button->Interactable = !isLocked;
    if (LockedLook) LockedLook->SetActive(isLocked);
    if (CountParent) CountParent->SetActive(isCountVisible && card != nullptr);
    // isSelected is kept while selection is off, so the mark comes back when selection is enabled
    // again.
    if (SelectedMark) SelectedMark->SetActive(isSelected && isSelectionEnabled);
    if (StarsParent) StarsParent->SetActive(!isEmpty);
    if (Overlay) Overlay->Object().SetActive(!isEmpty);
    if (EmptyLook) EmptyLook->SetActive(isEmpty);
    if (Background) Background->Color = isEmpty ? EmptyColor : NormalColor;
}

}  // namespace game
