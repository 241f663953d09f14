/*
 * Runs a popup that pages through a numbered range of choices and lets the player pick an unlocked
 * one. The cursor is the shared state: Init sets it from the current choice, the arrows move it,
 * and Refresh redraws the widgets from it through hooks that supply titles, sprites and limits.
 * Selecting passes the cursor to Choose and then closes, while the close button skips Choose.
 * BuildLayout creates the widgets and AssignTo hands them to a popup, which must happen before
 * Awake subscribes to their clicks.
 */
#include "battle/chooser_popup.h"

#include <algorithm>
#include <utility>

#include "battle/choice_button_layout.h"
#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"

namespace game {

// A button still null at this point is skipped and stays unwired, even if it is assigned later.
void ChooserPopup::Awake() {
    if (LeftButton) clicks += LeftButton->OnClick.Subscribe([this] { OnDirectionButtonClicked(-1); });
    if (RightButton) clicks += RightButton->OnClick.Subscribe([this] { OnDirectionButtonClicked(1); });
    if (SelectButton) clicks += SelectButton->OnClick.Subscribe([this] { OnSelectButtonClicked(); });
    if (CloseButton) clicks += CloseButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); });
}

// The click handlers capture this popup, so they must not outlive it.
void ChooserPopup::OnDestroy() {
    clicks.Clear();
}

// The controllers are fetched before OnInit and the choice hooks run, so those can use them.
void ChooserPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), ClassName());
    if (ControllerManager* registry = ControllerManager::Instance) {
        userController = registry->UserController;
        gameResources = registry->GameResources;
    }
    OnInit();
    // Without a user controller CurrentChoice is not asked and the cursor starts at the first
    // choice. The clamp pulls a stored choice outside the range back in: with a last choice of 5,
    // a stored 7 opens on 5. It needs LastChoice to be no lower than FIRST_CHOICE.
    cursor = std::clamp(userController ? CurrentChoice() : FIRST_CHOICE, FIRST_CHOICE, LastChoice());
    // Makes the buttons respond again when a popup that was closed before is initialised anew.
    closing = false;
    Refresh();
}

// Without a user controller everything counts as locked, and the order of the test keeps
// HighestChoice from being called then. The highest choice itself is open: if it is 3, a cursor of
// 3 is unlocked and 4 is locked.
bool ChooserPopup::IsLocked() const {
    return !userController || cursor > HighestChoice();
}

void ChooserPopup::Refresh() {
    // Hiding an arrow at its end of the range shows that there is nothing further that way.
    if (LeftButton) LeftButton->Object().SetActive(cursor > FIRST_CHOICE);
    if (RightButton) RightButton->Object().SetActive(cursor < LastChoice());
    const bool locked = IsLocked();
    if (LockGroup) LockGroup->SetActive(locked);
    if (Image) {
        Image->Object().SetActive(!locked);
        Image->Sprite = SpriteOfChoice(cursor);
    }
    if (SelectButton) SelectButton->Object().SetActive(!locked);
    if (CrownMultiplierText) {
        CrownMultiplierText->Object().SetActive(!locked);
        SetTextSprite(CrownMultiplierText, TextSprite::Crown);
        if (const std::optional<double> multiplier = CrownMultiplierOf(cursor))
            CrownMultiplierText->Text = CrownMultiplierLabel(*multiplier);
    }
    if (HighestLevelText) {
        // The level is looked up for unlocked choices only, so never without a user controller.
        HighestLevelText->Text =
            locked ? LockedTextOf(cursor) : "Highest Level: " + std::to_string(HighestLevelOfChoice(cursor));
    }
    if (TitleText) TitleText->Text = TitleOf(cursor);
    // Comes last, so a subclass can adjust what was just set.
    OnRefreshed(locked);
}

void ChooserPopup::OnDirectionButtonClicked(int direction) {
    if (closing) return;
    // Just the sign of direction counts, so a click moves one step. The clamp stops at the ends
    // instead of wrapping round. Locked choices can be browsed too; IsLocked matters when
    // selecting.
    cursor = std::clamp(cursor + (direction < 0 ? -1 : 1), FIRST_CHOICE, LastChoice());
    Refresh();
}

void ChooserPopup::OnSelectButtonClicked() {
    // A locked choice cannot become the current one, whatever pressed the button.
    if (closing || IsLocked()) return;
    // Set before Choose, so a further click on any of the buttons is ignored while the popup
    // closes.
    closing = true;
    Choose(cursor);
    CloseWithCallback();
}

// Leaves the current choice as it was, since Choose is not called.
void ChooserPopup::OnCloseButtonClicked() {
    if (closing) return;
    closing = true;
    CloseWithCallback();
}

namespace {
using popup_colors::PANEL_COLOR;
using popup_colors::TEXT_COLOR;
constexpr engine::Color ARROW_COLOR{0.30f, 0.33f, 0.42f, 1.0f};
constexpr engine::Color SELECT_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color CLOSE_COLOR{0.75f, 0.28f, 0.26f, 1.0f};
constexpr engine::Color LOCK_COLOR{0.05f, 0.05f, 0.08f, 0.8f};
}  // namespace

ChooserPopup::Layout ChooserPopup::BuildLayout(engine::GameObject& root, const std::string& prefix) {
    Layout layout;
    root.AddComponent<engine::UiRect>()->StretchToParent();
    layout.group = root.AddComponent<engine::CanvasGroup>();
    engine::GameObject& panel =
        engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, {900.0f, 1100.0f})->Object();
    // AssignTo does not pass the panel on; it stays in the layout for callers that want to add to
    // it.
    layout.panel = &panel;
    layout.title = engine::CreateUiLabel(panel, prefix + "Title", "", 72.0f, TEXT_COLOR, {0.0f, 440.0f},
                                         {700.0f, 100.0f}, true);
    layout.image = engine::CreateUiPanel(panel, prefix + "Image", {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 130.0f},
                                         {460.0f, 460.0f});
    // Has the picture's position and size, because Refresh shows one or the other in that spot.
    layout.lock =
        &engine::CreateUiPanel(panel, prefix + "LockGroup", LOCK_COLOR, {0.0f, 130.0f}, {460.0f, 460.0f})
             ->Object();
    // A child of the lock group, so it appears and disappears with it.
    engine::CreateUiLabel(*layout.lock, prefix + "LockIcon", "LOCKED", 60.0f, TEXT_COLOR, {},
                          {400.0f, 100.0f}, true);
    layout.highest = engine::CreateUiLabel(panel, prefix + "HighestLevel", "", 48.0f, TEXT_COLOR,
                                           {0.0f, -170.0f}, {800.0f, 80.0f});
    layout.multiplier = engine::CreateUiLabel(panel, prefix + "CrownMultiplier", "", 48.0f, TEXT_COLOR,
                                              {0.0f, -250.0f}, {800.0f, 80.0f});
    // The arrows flank the picture: their inner edges lie at 360 - 60 = 300 from the middle, the
    // picture's at 230, which leaves a gap of 70 on either side.
    layout.left = engine::CreateUiButton(panel, prefix + "LeftButton", "<", 72.0f, ARROW_COLOR, TEXT_COLOR,
                                         {-360.0f, 130.0f}, {120.0f, 160.0f});
    layout.right = engine::CreateUiButton(panel, prefix + "RightButton", ">", 72.0f, ARROW_COLOR, TEXT_COLOR,
                                          {360.0f, 130.0f}, {120.0f, 160.0f});
    layout.select = engine::CreateUiButton(panel, prefix + "SelectButton", "SELECT", 52.0f, SELECT_COLOR,
                                           TEXT_COLOR, {0.0f, -400.0f}, {420.0f, 130.0f});
    layout.close = engine::CreateUiButton(panel, prefix + "CloseButton", "X", 52.0f, CLOSE_COLOR, TEXT_COLOR,
                                          {380.0f, 480.0f}, {100.0f, 100.0f});
    return layout;
}

// Copies the pointers without subscribing to anything, and overwrites whatever the popup's fields
// held, with null where the layout has no such part.
void ChooserPopup::Layout::AssignTo(ChooserPopup& popup) const {
    popup.canvasGroup = group;
    popup.LeftButton = left;
    popup.RightButton = right;
    popup.SelectButton = select;
    popup.CloseButton = close;
    popup.LockGroup = lock;
    popup.TitleText = title;
    popup.HighestLevelText = highest;
    popup.CrownMultiplierText = multiplier;
    popup.Image = image;
}

}  // namespace game
