/*
 * Builds and runs the card introduction popup and pays its gem reward. Template lays out the
 * widgets and hands the button and its label to the component; Init then wires the button and
 * writes the reward on it. The button only closes the popup: the payment is made in OnHide, so it
 * does not depend on the button being pressed.
 */
#include "progression/card_help_popup.h"

#include <fmt/format.h>

#include <utility>

#include "economy/text_sprites.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "progression/card_look.h"
#include "progression/card_texts.h"
#include "shell/controller_manager.h"

namespace game {

void CardHelpPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "CardHelpPopup");
    // Drops the handler of an earlier Init; a second one beside it would make one click close the
    // popup twice.
    subscriptions.Clear();
    if (ClaimButton) subscriptions += ClaimButton->OnClick.Subscribe([this] { CloseWithCallback(); });
    if (ClaimText) {
        // The sprite tag is only a placeholder in the text; SetTextSprite on the next line chooses
        // the gem picture for it.
        ClaimText->Text = fmt::format("CLAIM {}<sprite=0>", CARD_HELP_GEMS);
        SetTextSprite(ClaimText, TextSprite::Gem);
    }
}

void CardHelpPopup::OnHide() {
    // Init does not reset this flag, so showing the same instance again pays nothing more.
    if (gemsGiven) return;
    ControllerManager* registry = ControllerManager::Instance;
    UserController* user = registry ? registry->UserController : nullptr;
    // Returning here leaves gemsGiven false, so a later hide can still pay once there is a
    // UserController.
    if (!user) {
        engine::Log::Error("CardHelpPopup: no player record; the gems are not given");
        return;
    }
    // Set before the balance changes, so a hide caused from within SetGem would stop at the check
    // above.
    gemsGiven = true;
    user->SetGem(user->GetGem() + CARD_HELP_GEMS);
}

void CardHelpPopup::OnDestroy() {
    subscriptions.Clear();
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{900.0f, 1000.0f};

}  // namespace

engine::Prefab CardHelpPopup::Template() {
    return {"CardHelpPopup", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->StretchToParent();
                auto* group = root.AddComponent<engine::CanvasGroup>();
                engine::GameObject* panel =
                    &engine::CreateUiPanel(root, "Panel", CARD_PANEL_COLOR, {}, PANEL_SIZE)->Object();
                engine::CreateUiLabel(*panel, "CardHelpTitle", "CARDS", 72.0f, CARD_TEXT_COLOR,
                                      {0.0f, 400.0f}, {800.0f, 110.0f}, true);
                engine::UiImage* picture = engine::CreateUiPanel(*panel, "CardHelpImage", CARD_FRAME_COLOR,
                                                                 {0.0f, 200.0f}, {220.0f, 220.0f});
                picture->Sprite = "icon_card";
                engine::CreateUiLabel(*panel, "CardHelpText",
                                      "Buy cards with gems and collect copies to give them more stars.\n"
                                      "Put cards into slots: only cards in slots work in battle.\n"
                                      "Hold a card to see what it does.",
                                      38.0f, CARD_LABEL_COLOR, {0.0f, -90.0f}, {800.0f, 300.0f});
                // The label starts blank because Init writes it, with the amount taken from
                // CARD_HELP_GEMS.
                engine::UiButton* claim =
                    engine::CreateUiButton(*panel, "CardHelpClaimButton", "", 52.0f, CARD_CLAIM_COLOR,
                                           CARD_TEXT_COLOR, {0.0f, -380.0f}, {460.0f, 130.0f});
                // The button's text is reached through its child named "Label", a name this code
                // and CreateUiButton must agree on.
                engine::UiText* claimText = claim->Object().Find("Label")->GetComponent<engine::UiText>();

                root.AddComponentWith<CardHelpPopup>([&](CardHelpPopup& popup) {
                    popup.canvasGroup = group;
                    popup.ClaimButton = claim;
                    popup.ClaimText = claimText;
                });
            }};
}

}  // namespace game
