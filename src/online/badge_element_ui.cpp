/*
 * Shows one badge of a choice and keeps its highlight in step with the player's selection. A click
 * stores the badge's index in the UserController and then raises BadgeSelected; the elements that
 * hear it compare the raised index with their own. SetData reads the stored choice directly, since
 * the event reports only clicks. Changes of state end in Redraw, the one place that switches the
 * marks, and Template builds the objects the element works on.
 */
#include "online/badge_element_ui.h"

#include <cassert>
#include <string>

#include "economy/game_resources.h"
#include "engine/log.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace game {

void BadgeElementUI::Awake() {
    if (!Button) Button = Object().GetComponent<engine::UiButton>();
    if (Button) subscriptions += Button->OnClick.Subscribe([this] { OnClicked(); });
    subscriptions += BadgeSelected.Subscribe([this](int selected) { OnBadgeSelected(selected); });
    Redraw();
}

// The handlers capture this, so they must be gone before the element is.
void BadgeElementUI::OnDestroy() {
    subscriptions.Clear();
}

// May be called again to show another badge: the picture and the selection are worked out anew,
// while isSelectionComplete keeps its value. Without a registry the element counts as not
// selected.
void BadgeElementUI::SetData(int newIndex) {
    index = newIndex;
    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    if (Picture) {
        // With 12 sprites, indexes 0 to 11 are known; -1, 12 or missing resources lead to the
        // warning.
        const bool known =
            resources && index >= 0 && index < static_cast<int>(resources->BadgeSprites.size());
        if (!known) engine::Log::Warning("BadgeElementUI: no badge picture {}", index);
        Picture->Sprite = known ? resources->BadgeSprites[static_cast<std::size_t>(index)] : "";
    }
    const UserController* user = registry ? registry->UserController : nullptr;
    isSelected = user && user->GetSelectedBadgeIndex() == index;
    Redraw();
}

void BadgeElementUI::SetSelectionComplete(bool complete) {
    isSelectionComplete = complete;
    Redraw();
}

void BadgeElementUI::SetInteractable(bool interactable) {
    if (Button) Button->Interactable = interactable;
}

// Stores before raising, so a listener that asks the UserController already gets the new index.
// Unlike SetData, it requires the registry and its controller.
void BadgeElementUI::OnClicked() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->UserController);
    registry->UserController->SetSelectedBadgeIndex(index);
    BadgeSelected.Raise(index);
}

void BadgeElementUI::OnBadgeSelected(int selected) {
    isSelected = selected == index;
    Redraw();
}

void BadgeElementUI::Redraw() {
    if (SelectedMark) SelectedMark->SetActive(isSelected);
    if (SelectionCompleteMark) SelectionCompleteMark->SetActive(isSelectionComplete);
}

namespace {

constexpr engine::Vec2 ELEMENT_SIZE{180.0f, 180.0f};
constexpr engine::Color BACKGROUND_COLOR{0.1f, 0.11f, 0.16f, 1.0f};
constexpr engine::Color PICTURE_COLOR{0.95f, 0.78f, 0.3f, 1.0f};
constexpr engine::Color SELECTED_COLOR{0.36f, 0.55f, 0.78f, 0.55f};
constexpr engine::Color COMPLETE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};

}  // namespace

engine::Prefab BadgeElementUI::Template() {
    return {"BadgeElement", [](engine::GameObject& root) {
                auto* rect = root.AddComponent<engine::UiRect>();
                rect->SizeDelta = ELEMENT_SIZE;
                auto* background = root.AddComponent<engine::UiImage>();
                background->Color = BACKGROUND_COLOR;
                background->Shape = engine::ImageShape::RoundedRectangle;
                auto* button = root.AddComponent<engine::UiButton>();
                // Drawn under the picture, as a halo around it.
                engine::UiImage* selected =
                    engine::CreateUiPanel(root, "BadgeSelectedMark", SELECTED_COLOR, {}, ELEMENT_SIZE);
                // The panels let the pointer through, so that a click on them reaches the button
                // on the root.
                selected->RaycastTarget = false;
                engine::UiImage* picture = engine::CreateUiPanel(
                    root, "BadgePicture", PICTURE_COLOR, {}, {130.0f, 130.0f}, engine::ImageShape::Circle);
                picture->RaycastTarget = false;
                engine::UiImage* complete =
                    engine::CreateUiPanel(root, "BadgeSelectionCompleteMark", COMPLETE_COLOR, {60.0f, 60.0f},
                                          {44.0f, 44.0f}, engine::ImageShape::Circle);
                complete->RaycastTarget = false;
                // The marks are kept as objects because Redraw switches them on and off whole; the
                // picture stays a component because SetData changes its Sprite.
                root.AddComponentWith<BadgeElementUI>([&](BadgeElementUI& element) {
                    element.Button = button;
                    element.Picture = picture;
                    element.SelectedMark = &selected->Object();
                    element.SelectionCompleteMark = &complete->Object();
                });
            }};
}

}  // namespace game
