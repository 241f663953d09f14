/*
 * Shows a card the player has just received and brings its parts in one after another. Opening
 * goes through a template wrapper that writes the card id into the popup; Init then reads the
 * card's record and the player's copy count, fills the widgets and starts the reveal. The copy
 * count decides the "NEW!" mark, the description and the stars, so the card has to be added to the
 * player's counts before the popup opens. Both buttons close the popup the same way. The template
 * builds the widget tree first and attaches the popup component last, when every widget it points
 * to exists.
 */
#include "progression/card_new_popup.h"

#include <utility>

#include "economy/catalogue_records.h"
#include "economy/game_resources.h"
#include "economy/game_utilities_cards.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tweens.h"
#include "profile/user_controller.h"
#include "progression/card_look.h"
#include "progression/card_texts.h"
#include "shell/controller_manager.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"

namespace game {

void NewCardPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "NewCardPopup");
    // Old subscriptions go first, so running Init again does not leave a button with two close
    // handlers.
    subscriptions.Clear();
    if (ClaimButton) subscriptions += ClaimButton->OnClick.Subscribe([this] { CloseWithCallback(); });
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { CloseWithCallback(); });

    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    UserController* user = registry ? registry->UserController : nullptr;
    // Each lookup tolerates a missing step: without a registry or resources, data stays null and
    // the error branch below runs.
    const CardData* data = resources ? resources->GetCardData(Card) : nullptr;
    int copies = 0;
    if (user) {
        // Counts are keyed by the card's name string, not its enum value. A card absent from the
        // map counts as 0 copies, which also leaves the mark off.
        const auto found = user->GetCardCounts().find(ToString(Card));
        if (found != user->GetCardCounts().end()) copies = found->second;
    }
    // The first copy is what makes a card new.
    isNew = copies == 1;
    if (NewMark) NewMark->SetActive(isNew);
    if (data) {
        if (RarityText) RarityText->Text = ToString(data->Rarity);
        if (RarityText) RarityText->Color = CardRarityColor(*data);
        if (FrameImage) FrameImage->Color = CardRarityColor(*data);
        if (GlowImage) {
            engine::Color glowColor = CardRarityColor(*data);
            // The rarity colour brings its own alpha, so it is replaced to keep the glow
            // translucent.
            glowColor.a = GLOW_ALPHA;
            GlowImage->Color = glowColor;
        }
        if (TitleText) TitleText->Text = data->Title;
        if (CardImage) CardImage->Sprite = data->Sprite;
        if (DescriptionText) DescriptionText->Text = CardDescriptionText(*data, copies);
        ShowStars(Stars, GameUtilities::GetCardStarCount(copies));
    } else {
        engine::Log::Error("NewCardPopup: no card {}", static_cast<int>(Card));
    }
    // The reveal runs even when the card was not found, because it is what grows the claim button
    // back from zero scale.
    PlayReveal();
}

// Resets everything to its hidden state, then queues the steps on one sequence. The named
// durations add up to 0.8 s with the new mark (0.2 + 0.1 + 0.1 + 0.1 + 0.3) and 0.7 s without it;
// the punches run beside the fades.
void NewCardPopup::PlayReveal() {
    // Earlier tweens are stopped before the values are reset, otherwise they would go on writing
    // to the same alphas and scales.
    reveal.Kill();
    glow.Kill();
    revealed = false;
    for (engine::CanvasGroup* group : {CardGroup, RarityGroup, NewMarkGroup, DescriptionGroup}) {
        if (group) group->Alpha = 0.0f;
    }
    engine::GameObject* claim = ClaimButton ? &ClaimButton->Object() : nullptr;
    // The claim button is hidden by scale rather than alpha, since its entrance is a growth. The X
    // button is not in any of the groups hidden above, so it does not wait for the reveal.
    if (claim) claim->SetLocalScale(0.0f);

    engine::TweenManager& tweens = Object().Owner().Tweens();
    if (GlowImage) {
        // The pulse loops without end, swinging between the starting scale and 1.12. It has its
        // own handle because inside the sequence it would keep the sequence from reaching its last
        // callback.
        glow = engine::ScaleTo(&GlowImage->Object(), 1.12f, GLOW_PULSE_DURATION)
                   .SetEase(engine::Ease::InOutQuad)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetRealtime();
    }
    reveal = tweens.Sequence();
    reveal.Append(engine::FadeTo(CardGroup, 1.0f, CARD_FADE_DURATION));
    reveal.Append(engine::FadeTo(RarityGroup, 1.0f, RARITY_FADE_DURATION));
    // Join starts the punch together with the fade just appended. The fade acts on the holder and
    // the punch on the text inside it.
    if (RarityText) reveal.Join(engine::PunchScale(&RarityText->Object(), {0.3f, 0.3f}, 0.15, 4, 0.5f));
    // Init has already switched the mark off for a repeat copy, so its step is left out and the
    // description follows the rarity directly.
    if (isNew && NewMark) {
        reveal.Append(engine::FadeTo(NewMarkGroup, 1.0f, NEW_MARK_FADE_DURATION));
        reveal.Join(engine::PunchScale(NewMark, {0.3f, 0.3f}, 0.15, 4, 0.5f));
    }
    reveal.Append(engine::FadeTo(DescriptionGroup, 1.0f, DESCRIPTION_FADE_DURATION));
    if (claim)
        reveal.Append(engine::ScaleTo(claim, 1.0f, CLAIM_GROW_DURATION).SetEase(engine::Ease::OutBack));
    // Appended last, so IsRevealed turns true after the claim button has finished growing.
    reveal.AppendCallback([this] { revealed = true; });
    // Realtime keeps the reveal moving when game time is slowed or stopped, and the link ties the
    // sequence to this object.
    reveal.SetLink(&Object()).SetRealtime();
}

// The click handlers and the final callback hold a raw pointer to this popup, so they are dropped
// before it goes away. The endless glow also has to be stopped by hand.
void NewCardPopup::OnDestroy() {
    subscriptions.Clear();
    reveal.Kill();
    glow.Kill();
}

void OpenNewCardPopup(PWPopupController& popups, CardEnum card, std::function<void()> onComplete) {
    // The id is captured by value because the writer may run after this function returns. It is
    // written onto the new popup before Init, which needs it for every lookup.
    popups.ShowPopup(TemplateWithValue<NewCardPopup>(popups.NewCardPopup,
                                                     [card](NewCardPopup& popup) { popup.Card = card; }),
                     std::move(onComplete));
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{900.0f, 1300.0f};
constexpr engine::Vec2 FRAME_SIZE{360.0f, 440.0f};
constexpr engine::Color GLOW_COLOR{0.36f, 0.55f, 0.78f, NewCardPopup::GLOW_ALPHA};
constexpr engine::Color NEW_MARK_COLOR{0.9f, 0.22f, 0.25f, 1.0f};

// Each part that fades separately gets its own group on its holder, so one alpha covers the holder
// and all its children.
engine::CanvasGroup* FadeGroup(engine::GameObject& object) {
    return object.AddComponent<engine::CanvasGroup>();
}

}  // namespace

engine::Prefab NewCardPopup::Template() {
    return {
        "NewCardPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject* panel =
                &engine::CreateUiPanel(root, "Panel", CARD_PANEL_COLOR, {}, PANEL_SIZE)->Object();
            engine::CreateUiLabel(*panel, "NewCardHeader", "NEW CARD", 64.0f, CARD_TEXT_COLOR, {0.0f, 560.0f},
                                  {700.0f, 100.0f}, true);

            engine::GameObject* rarity =
                engine::CreateUiElement(*panel, "NewCardRarity", {0.0f, 460.0f}, {600.0f, 70.0f});
            engine::UiText* rarityText = engine::CreateUiLabel(*rarity, "NewCardRarityText", "", 46.0f,
                                                               CARD_TEXT_COLOR, {}, {600.0f, 70.0f}, true);

            // Created before the card so that it is drawn behind it. The circle is 560 across
            // against a 360 by 440 frame, showing 100 units at each side and 60 above and below,
            // and more as it pulses.
            engine::UiImage* glowImage =
                engine::CreateUiPanel(*panel, "NewCardGlow", GLOW_COLOR, {0.0f, 150.0f}, {560.0f, 560.0f},
                                      engine::ImageShape::Circle);
            glowImage->RaycastTarget = false;

            // An empty holder carries frame, title and stars, which lets a single group fade the
            // whole card. The picture hangs under the frame and fades with it.
            engine::GameObject* card =
                engine::CreateUiElement(*panel, "NewCardCard", {0.0f, 150.0f}, FRAME_SIZE);
            engine::UiImage* frame =
                engine::CreateUiPanel(*card, "NewCardFrame", CARD_FRAME_COLOR, {}, FRAME_SIZE);
            engine::UiImage* picture = engine::CreateUiPanel(frame->Object(), "NewCardImage", CARD_TEXT_COLOR,
                                                             {0.0f, 50.0f}, {220.0f, 220.0f});
            engine::UiText* title = engine::CreateUiLabel(*card, "NewCardTitle", "", 44.0f, CARD_TEXT_COLOR,
                                                          {0.0f, -120.0f}, {340.0f, 64.0f}, true);
            title->ShrinkToFit = true;
            std::vector<engine::GameObject*> stars =
                CreateStarRow(*card, "NewCardStars", {0.0f, -185.0f}, 42.0f);

            // The mark is a child of the panel, not of the card, so it stays hidden while the card
            // fades in. The card's top right corner is at (180, 370), and the mark at (170, 360)
            // covers it.
            engine::GameObject* newMark = &engine::CreateUiPanel(*panel, "NewCardNewMark", NEW_MARK_COLOR,
                                                                 {170.0f, 360.0f}, {170.0f, 70.0f})
                                               ->Object();
            engine::CreateUiLabel(*newMark, "Label", "NEW!", 40.0f, CARD_TEXT_COLOR, {}, {170.0f, 70.0f},
                                  true);

            engine::GameObject* description =
                engine::CreateUiElement(*panel, "NewCardDescription", {0.0f, -220.0f}, {800.0f, 130.0f});
            engine::UiText* descriptionText = engine::CreateUiLabel(
                *description, "NewCardDescriptionText", "", 40.0f, CARD_LABEL_COLOR, {}, {800.0f, 130.0f});

            engine::UiButton* claim =
                engine::CreateUiButton(*panel, "NewCardClaimButton", "CLAIM", 52.0f, CARD_CLAIM_COLOR,
                                       CARD_TEXT_COLOR, {0.0f, -470.0f}, {420.0f, 130.0f});
            engine::UiButton* close =
                engine::CreateUiButton(*panel, "NewCardCloseButton", "X", 48.0f, CARD_CLOSE_COLOR,
                                       CARD_TEXT_COLOR, {390.0f, 590.0f}, {100.0f, 100.0f});

            engine::CanvasGroup* cardGroup = FadeGroup(*card);
            engine::CanvasGroup* rarityGroup = FadeGroup(*rarity);
            engine::CanvasGroup* newMarkGroup = FadeGroup(*newMark);
            engine::CanvasGroup* descriptionGroup = FadeGroup(*description);
            // The writer captures the local pointers by reference, which is valid because they are
            // used during this call while the locals still exist.
            root.AddComponentWith<NewCardPopup>([&](NewCardPopup& popup) {
                popup.canvasGroup = group;
                popup.RarityText = rarityText;
                popup.TitleText = title;
                popup.CardImage = picture;
                popup.FrameImage = frame;
                popup.Stars = stars;
                popup.DescriptionText = descriptionText;
                popup.NewMark = newMark;
                popup.GlowImage = glowImage;
                popup.CardGroup = cardGroup;
                popup.RarityGroup = rarityGroup;
                popup.NewMarkGroup = newMarkGroup;
                popup.DescriptionGroup = descriptionGroup;
                popup.ClaimButton = claim;
                popup.CloseButton = close;
            });
        }};
}

}  // namespace game
