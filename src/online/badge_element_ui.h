#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {
class UiButton;
class UiImage;
}  // namespace engine

namespace game {

// One badge in the badge popup: its picture, the mark of the badge picked now and the mark of the badge
// the backend holds. Pressing it picks the badge at once; every element hears of it through
// BadgeSelected and redraws its own mark.
class BadgeElementUI : public engine::Component {
public:
    static inline engine::Event<int> BadgeSelected;
    static void ResetStatics() { BadgeSelected.Clear(); }

    engine::UiButton* Button = nullptr;
    engine::UiImage* Picture = nullptr;
    engine::GameObject* SelectedMark = nullptr;
    engine::GameObject* SelectionCompleteMark = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows badge `index` of the catalogue, marked when it is the player's selected badge.
    void SetData(int index);
    void SetSelectionComplete(bool complete);
    // False while the choice is out with the backend or already registered.
    void SetInteractable(bool interactable);

    int Index() const { return index; }
    bool IsSelected() const { return isSelected; }
    bool IsSelectionComplete() const { return isSelectionComplete; }

    void OnClicked();

    static engine::Prefab Template();

private:
    void OnBadgeSelected(int selected);
    void Redraw();

    int index = -1;
    bool isSelected = false;
    bool isSelectionComplete = false;
    engine::SubscriptionBag subscriptions;
};

}  // namespace game
