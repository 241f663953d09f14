#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ButtonLongPress;
struct CardData;

// One card on the card page, in the collection or in a slot: picture, stars, name and progress, with
// the locked, selected and empty looks. A short press is a selection, a hold asks for the card's
// details; the page decides what either means.
class CardElementUI : public engine::Component {
public:
    // Short press, only while selection is allowed.
    static inline engine::Event<CardElementUI*> CardSelected;
    static inline engine::Event<CardElementUI*> CardLongPressed;
    static void ResetStatics();

    engine::UiButton* Button = nullptr;
    ButtonLongPress* LongPress = nullptr;
    engine::UiImage* Background = nullptr;
    engine::UiText* NameText = nullptr;
    engine::UiText* CountText = nullptr;
    engine::UiImage* CardImage = nullptr;
    // The frame behind the picture, in the card's rarity colour.
    engine::UiImage* Overlay = nullptr;
    engine::GameObject* StarsParent = nullptr;
    // In order; the first `stars` are shown.
    std::vector<engine::GameObject*> Stars;
    engine::GameObject* CountParent = nullptr;
    // Fills with the progress towards the next star.
    engine::UiImage* ProgressFill = nullptr;
    engine::GameObject* LockedLook = nullptr;
    engine::GameObject* SelectedMark = nullptr;
    engine::GameObject* EmptyLook = nullptr;
    engine::Color NormalColor{0.2f, 0.22f, 0.31f, 1.0f};
    engine::Color EmptyColor{0.12f, 0.13f, 0.19f, 0.85f};

    void Awake() override;
    void OnDestroy() override;

    // Shows `card` with `copies` copies; null shows no card.
    void SetCard(const CardData* card, int copies);
    const CardData* Card() const { return card; }
    int Copies() const { return copies; }

    // Redraws the card part: stars, name, progress and picture, or nothing without a card.
    void UpdateUI();

    // Locked: the locked look and no presses.
    void SetLocked(bool locked);
    void SetCountVisible(bool visible);
    // Without selection a short press does nothing and the selected mark stays hidden.
    void SetSelectionEnabled(bool enabled);
    void SetSelected(bool selected);
    // Empty: stars and frame hidden, the empty colour.
    void SetEmpty(bool empty);

    bool IsLocked() const { return isLocked; }
    bool IsCountVisible() const { return isCountVisible; }
    bool IsSelectionEnabled() const { return isSelectionEnabled; }
    bool IsSelected() const { return isSelected; }
    bool IsEmpty() const { return isEmpty; }
    // Stars drawn now.
    int ShownStarCount() const;

private:
    void RefreshLooks();

    const CardData* card = nullptr;
    int copies = 0;
    bool isLocked = false;
    bool isCountVisible = true;
    bool isSelectionEnabled = true;
    bool isSelected = false;
    bool isEmpty = false;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
