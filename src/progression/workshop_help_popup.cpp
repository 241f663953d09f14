/*
 * Shows a gift of crowns, adds it to the player's crowns when the popup hides, and builds the
 * popup's elements. Template creates the labels and the button and hands them to the component,
 * and Init then fixes the amount and writes it out. Pressing the button only asks for the close;
 * the payment sits in OnHide. The label and the payment use the same stored amount, so the player
 * receives what was shown.
 */
#include "progression/workshop_help_popup.h"

#include <utility>

#include "economy/config_controller.h"
#include "economy/methods.h"
#include "economy/text_sprites.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/popup_colors.h"

namespace game {

void WorkshopHelpPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "WorkshopHelpPopup");
    ControllerManager* registry = ControllerManager::Instance;
    // With no registry or no configuration the gift becomes zero, and the popup still opens and
    // closes as usual.
    const ConfigController* config = registry ? registry->ConfigController : nullptr;
    // Read now: remote configuration may still change the value while the menu is open.
    reward = config ? BigNumber(static_cast<double>(config->WorkshopInitialRewarded)) : BigNumber::Zero();
    // Set only once the amount is known: OnHide pays nothing until this is true, so a hide before
    // Init cannot spend the gift.
    isInitialised = true;
    isRewarded = false;
    if (RewardText) {
        RewardText->Text = "<sprite=0> " + Methods::Notate(reward, 2);
        SetTextSprite(RewardText, TextSprite::Crown);
    }
    // The handler does not pay, because OnHide does; paying here as well would give the gift
    // twice.
    if (ClaimButton) claimClicked = ClaimButton->OnClick.Subscribe([this] { CloseWithCallback(); });
}

void WorkshopHelpPopup::OnHide() {
    // Hide may be asked twice (a claim and a tap on the overlay in one frame); the gift is given once.
    if (!isInitialised || isRewarded) return;
    // Set before the record is touched, so a hide arriving during the payment stops at the check
    // above.
    isRewarded = true;
    ControllerManager* registry = ControllerManager::Instance;
    // The balance is read at this moment and not in Init, so crowns gained or spent while the
    // popup was open are kept: 50 held now and a gift of 20 store 70.
    if (UserController* user = registry ? registry->UserController : nullptr)
        user->SetCrown(user->GetCrown() + reward);
}

void WorkshopHelpPopup::OnDestroy() {
    // The click handler holds a raw pointer to this popup, so it must not outlive it.
    claimClicked.Unsubscribe();
}

namespace {

using popup_colors::PANEL_COLOR;
constexpr engine::Color BOX_COLOR{0.20f, 0.23f, 0.32f, 1.0f};
using popup_colors::TEXT_COLOR;
constexpr engine::Color LABEL_COLOR{0.72f, 0.76f, 0.85f, 1.0f};
constexpr engine::Color REWARD_COLOR{1.0f, 0.84f, 0.36f, 1.0f};
constexpr engine::Color CLAIM_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
// Offsets inside the panel run from its centre with y upwards, so the panel covers 480 units above
// and below zero.
constexpr engine::Vec2 PANEL_SIZE{900.0f, 960.0f};

}  // namespace

engine::Prefab WorkshopHelpPopup::Template() {
    return {"WorkshopHelpPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject& panel =
                    engine::CreateUiPanel(root, "Panel", PANEL_COLOR, {}, PANEL_SIZE)->Object();
                engine::CreateUiLabel(panel, "WorkshopHelpTitle", "WORKSHOP", 72.0f, TEXT_COLOR,
                                      {0.0f, 370.0f}, {820.0f, 100.0f}, true);
                engine::CreateUiLabel(panel, "WorkshopHelpText",
                                      "Spend crowns here on upgrades that make every battle easier. Unlock a "
                                      "group once, then raise each of its upgrades level by level.",
                                      38.0f, LABEL_COLOR, {0.0f, 190.0f}, {800.0f, 220.0f});
                engine::GameObject& box = engine::CreateUiPanel(panel, "WorkshopHelpRewardBox", BOX_COLOR,
                                                                {0.0f, -60.0f}, {560.0f, 200.0f})
                                              ->Object();
                engine::CreateUiLabel(box, "WorkshopHelpRewardCaption", "A GIFT TO START WITH", 30.0f,
                                      LABEL_COLOR, {0.0f, 60.0f}, {520.0f, 50.0f}, true);
                engine::UiText* reward =
                    engine::CreateUiLabel(box, "WorkshopHelpRewardText", "", 72.0f, REWARD_COLOR,
                                          {0.0f, -25.0f}, {520.0f, 100.0f}, true);
                engine::UiButton* claim =
                    engine::CreateUiButton(panel, CLAIM_BUTTON_NAME, "CLAIM", 56.0f, CLAIM_COLOR, TEXT_COLOR,
                                           {0.0f, -330.0f}, {440.0f, 140.0f});
                // Added last because it stores pointers to the elements made above.
                root.AddComponentWith<WorkshopHelpPopup>([&](WorkshopHelpPopup& popup) {
                    popup.canvasGroup = group;
                    popup.RewardText = reward;
                    popup.ClaimButton = claim;
                });
            }};
}

}  // namespace game
