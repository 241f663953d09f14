/*
 * Lays out the catalogue's badges in a centred grid and carries the player's pick to the backend.
 * The pick lives in the player's record, not in the popup, so the select button, the request and
 * the closing path read it from there; the popup keeps just the index held at opening and the
 * index sent. Pressing select leads through the request to OnAnswer, which either marks the sent
 * badge and starts a delayed close or hands the controls back for another try. Hiding the popup
 * before the backend accepted writes the opening index back into the record.
 */
#include "online/badge_popup.h"

#include <cassert>
#include <string>
#include <utility>

#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/badge_element_ui.h"
#include "online/functions_controller.h"
#include "profile/registry_user.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"

namespace game {
namespace {

// Distance between the centres of neighbouring elements, across and down. Template sizes the grid
// from it as well, so both must keep using the same value.
constexpr float ELEMENT_STEP = 200.0f;

}  // namespace

void BadgePopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "BadgePopup");
    // Dropping the old subscriptions first keeps a repeated Init from making one press run a
    // handler twice.
    subscriptions.Clear();
    if (SelectButton) subscriptions += SelectButton->OnClick.Subscribe([this] { OnSelectButtonClicked(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
    // A press on an element changes the stored pick, so the select button has to be judged again,
    // for instance when the first pick moves the index from -1 to 3.
    subscriptions += BadgeElementUI::BadgeSelected.Subscribe([this](int) { UpdateSelectButton(); });

    // Must be read before CreateElements, which compares each index with it to place the
    // registered mark, and before any press can change the stored pick.
    previousSelectedBadge = RegistryUser().GetSelectedBadgeIndex();
    isBadgeRequestCompleted = false;
    CreateElements();
    HideLoading();
    if (ErrorText) ErrorText->Object().SetActive(false);
    if (SelectButton) SelectButton->Object().SetActive(true);
    UpdateSelectButton();
}

void BadgePopup::CreateElements() {
    assert(ElementParent && ElementTemplate.build);
    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    // Without a catalogue the popup still opens, with an empty grid, and can be closed as usual.
    if (!resources) {
        engine::Log::Error("BadgePopup: no catalogue, so no badges to offer");
        return;
    }
    const int count = static_cast<int>(resources->BadgeSprites.size());
    // Rounds up so that a partly filled last row counts: 10 badges in 4 columns give (10 + 3) / 4
    // = 3 rows.
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = Object().Owner().Instantiate(ElementTemplate, ElementParent);
        object->SetName("Badge" + std::to_string(i));
        auto* element = object->GetComponent<BadgeElementUI>();
        assert(element);
        const int column = i % COLUMNS;
        const int row = i / COLUMNS;
        // Positions are offsets from the grid's centre, with y growing upward. In a 4 by 3 grid
        // column 0 lies at (0 - 1.5) * 200 = -300 and column 3 at 300, while row 0 lies at (1 - 0)
        // * 200 = 200 and row 2 at -200, so the first badge is at the top left.
        if (auto* rect = object->GetComponent<engine::UiRect>())
            rect->AnchoredPosition = {(static_cast<float>(column) - (COLUMNS - 1) * 0.5f) * ELEMENT_STEP,
                                      ((rows - 1) * 0.5f - static_cast<float>(row)) * ELEMENT_STEP};
        element->SetData(i);
        // With no badge chosen yet (-1) nothing is registered, so no element carries the mark.
        element->SetSelectionComplete(i == previousSelectedBadge);
        // Kept so that a request can lock the elements and its answer can move the mark.
        elements.push_back(element);
    }
}

void BadgePopup::OnHide() {
    // A delayed close still pending must not fire once the popup has been hidden by another way,
    // such as the close button.
    StopRoutine(closeTimer);
    // The pick was only local until the backend took it.
    if (!isBadgeRequestCompleted && RegistryUser().GetSelectedBadgeIndex() != previousSelectedBadge)
        RegistryUser().SetSelectedBadgeIndex(previousSelectedBadge);
}

void BadgePopup::OnDestroy() {
    // BadgeSelected is static and outlives the popup, so the handler that holds this popup's
    // address has to be removed here.
    subscriptions.Clear();
    spin.Kill();
}

void BadgePopup::OnSelectButtonClicked() {
    const int badge = RegistryUser().GetSelectedBadgeIndex();
    // Refuses a second request while one is out, a request after one was accepted, and a request
    // with no badge picked (-1). Index 0 is a valid badge.
    if (isWaiting || isBadgeRequestCompleted || badge < 0) return;
    if (SelectButton) SelectButton->Object().SetActive(false);
    if (ErrorText) ErrorText->Object().SetActive(false);
    ShowLoading();
    ControllerManager* registry = ControllerManager::Instance;
    FunctionsController* functions = registry ? registry->FunctionsController : nullptr;
    // Signed out, nothing is sent and no answer would ever come.
    if (!functions || !functions->CanSend()) {
        HideLoading();
        ShowSelectAgain();
        return;
    }
    // The choice sent is the one that gets registered, so it cannot change while the answer is out.
    isWaiting = true;
    // OnAnswer marks the elements by this value, so the mark shows what was sent.
    sentBadge = badge;
    SetElementsInteractable(false);
    // The answer may arrive after the popup is gone. The handle then tests false and the answer is
    // dropped.
    functions->SetBadgeRequest(badge, [self = engine::Handle<BadgePopup>(this)](
                                          bool success, const std::optional<SetBadgeResponseDTO>& response) {
        if (self) self->OnAnswer(success, response);
    });
}

void BadgePopup::OnCloseButtonClicked() {
    CloseWithCallback();
}

void BadgePopup::OnAnswer(bool success, const std::optional<SetBadgeResponseDTO>& response) {
    // Cleared before the outcome is looked at, so that a retry passes the guard in
    // OnSelectButtonClicked.
    isWaiting = false;
    HideLoading();
    // The request must have gone through, a body must have come back and the backend must have
    // agreed. Just a delivered refusal with a message is logged; the player sees the same error
    // text in each case.
    if (!success || !response || !response->success) {
        if (success && response && !response->message.empty())
            engine::Log::Warning("The backend refused the badge: {}", response->message);
        // Unlocked on failure, so another badge can be tried. After an acceptance the elements
        // stay locked until the popup closes.
        SetElementsInteractable(true);
        ShowSelectAgain();
        return;
    }
    // Set before the delay starts, so closing by hand during it keeps the new badge: OnHide puts
    // the old one back only while this is false.
    isBadgeRequestCompleted = true;
    // Every element is told, which also takes the mark off the former badge: going from 2 to 5,
    // element 2 gets false and element 5 gets true.
    for (BadgeElementUI* element : elements) element->SetSelectionComplete(element->Index() == sentBadge);
    closeTimer = Invoke(
        CLOSE_DELAY,
        [this] {
            // The handle is emptied first, so that an OnHide reached through the close does not
            // stop the routine that is running right now.
            closeTimer = {};
            CloseWithCallback();
        },
        engine::TimeKind::Real);
}

void BadgePopup::ShowSelectAgain() {
    if (SelectButton) SelectButton->Object().SetActive(true);
    if (ErrorText) ErrorText->Object().SetActive(true);
}

void BadgePopup::SetElementsInteractable(bool interactable) {
    for (BadgeElementUI* element : elements) element->SetInteractable(interactable);
}

void BadgePopup::UpdateSelectButton() {
    // Any index from 0 up counts as a pick; -1 leaves the button visible but not pressable.
    if (SelectButton) SelectButton->Interactable = RegistryUser().GetSelectedBadgeIndex() >= 0;
}

void BadgePopup::ShowLoading() {
    spin.Show(LoadingIndicator);
}

void BadgePopup::HideLoading() {
    spin.Hide(LoadingIndicator);
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{900.0f, 1150.0f};
using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color SELECT_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
using popup_colors::INDICATOR_COLOR;
using popup_colors::WARNING_COLOR;
using popup_colors::CLOSE_COLOR;

}  // namespace

engine::Prefab BadgePopup::Template() {
    return {
        "BadgePopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject* panel =
                &engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
            engine::CreateUiLabel(*panel, "BadgeHeader", "BADGE", 60.0f, TEXT_COLOR, {0.0f, 480.0f},
                                  {700.0f, 100.0f}, true);
            engine::UiButton* close = engine::CreateUiButton(*panel, "CloseButton", "X", 48.0f, CLOSE_COLOR,
                                                             TEXT_COLOR, {390.0f, 500.0f}, {90.0f, 90.0f});
            // Holds 4 columns by 3 rows, 800 by 600. CreateElements centres its rows on this
            // element whatever their number, so a fourth row would reach beyond it.
            engine::GameObject* grid = engine::CreateUiElement(*panel, "Badges", {0.0f, 60.0f},
                                                               {COLUMNS * ELEMENT_STEP, 3 * ELEMENT_STEP});
            engine::UiButton* select =
                engine::CreateUiButton(*panel, "SelectButton", "SELECT", 44.0f, SELECT_COLOR, TEXT_COLOR,
                                       {0.0f, -420.0f}, {320.0f, 110.0f});
            // Sits at the select button's position and takes its place while a request is out,
            // when that button is hidden.
            engine::GameObject* indicator =
                &engine::CreateUiPanel(*panel, "LoadingIndicator", INDICATOR_COLOR, {0.0f, -420.0f},
                                       {80.0f, 80.0f})
                     ->Object();
            engine::UiText* error = engine::CreateUiLabel(*panel, "BadgeErrorText", "Network error!", 34.0f,
                                                          WARNING_COLOR, {0.0f, -500.0f}, {760.0f, 60.0f});

            // Added after the children, because its fields point at objects created above.
            root.AddComponentWith<BadgePopup>([&](BadgePopup& popup) {
                popup.canvasGroup = group;
                popup.ElementTemplate = BadgeElementUI::Template();
                popup.ElementParent = grid;
                popup.SelectButton = select;
                popup.CloseButton = close;
                popup.ErrorText = error;
                popup.LoadingIndicator = indicator;
            });
        }};
}

}  // namespace game
