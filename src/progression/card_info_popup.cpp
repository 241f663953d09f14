/*
 * Shows one card's details: title, picture, copies, stars, description and a table with its value
 * at each star level. OpenCardInfoPopup puts the wanted card into the popup's template and shows
 * it. Template builds the widgets with blank texts and hands them to the component, and Init fills
 * them from the card data and the player's copy count. Both sides share LEVEL_ROWS and the row
 * order, so entry i of LevelTexts and ValueTexts has to belong to table row i.
 */
#include "progression/card_info_popup.h"

#include <string>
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
#include "profile/user_controller.h"
#include "progression/card_look.h"
#include "progression/card_texts.h"
#include "shell/controller_manager.h"
#include "shell/popup_template.h"
#include "shell/pw_popup_controller.h"

namespace game {

void CardInfoPopup::Init(std::function<void()> onComplete) {
    BeginInit(std::move(onComplete), "CardInfoPopup");
    // Init may run again on the same popup, and the old close handler must not stay beside the new
    // one.
    subscriptions.Clear();
    // Wired before the card is looked up, so the popup can still be closed when the lookup fails
    // and Init returns early.
    if (CloseButton) subscriptions += CloseButton->OnClick.Subscribe([this] { CloseWithCallback(); });

    ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    UserController* user = registry ? registry->UserController : nullptr;
    const CardData* data = resources ? resources->GetCardData(Card) : nullptr;
    // Without card data the widgets keep what they held before, which in a new popup is the blank
    // texts of the template.
    if (!data) {
        engine::Log::Error("CardInfoPopup: no card {}", static_cast<int>(Card));
        return;
    }
    // A missing player record and a card with no entry both count as zero copies, so the card is
    // still described. The counts are keyed by the card's text name, not by its enum value.
    int copies = 0;
    if (user) {
        const auto found = user->GetCardCounts().find(ToString(Card));
        if (found != user->GetCardCounts().end()) copies = found->second;
    }
    const int stars = GameUtilities::GetCardStarCount(copies);
    if (TitleText) TitleText->Text = data->Title;
    if (CountText) CountText->Text = CardCountText(copies);
    if (CardImage) CardImage->Sprite = data->Sprite;
    if (FrameImage) FrameImage->Color = CardRarityColor(*data);
    if (DescriptionText) DescriptionText->Text = CardDescriptionText(*data, copies);
    ShowStars(Stars, stars);
    for (int i = 0; i < LEVEL_ROWS; ++i) {
        // Star counts start at 1 and rows at 0: with 3 stars, row 2, labelled "Level 3", is lit.
        // With 0 stars the comparison is against -1 and no row is lit.
        const bool current = i == stars - 1;
        // The lists are public and may be shorter than LEVEL_ROWS or hold null, so both are
        // checked for each row. Rows that are not current get ROW_COLOR explicitly, which clears
        // the highlight of an earlier Init.
        if (i < static_cast<int>(LevelTexts.size()) && LevelTexts[static_cast<std::size_t>(i)])
            LevelTexts[static_cast<std::size_t>(i)]->Color = current ? CURRENT_LEVEL_COLOR : ROW_COLOR;
        if (i < static_cast<int>(ValueTexts.size()) && ValueTexts[static_cast<std::size_t>(i)]) {
            engine::UiText* value = ValueTexts[static_cast<std::size_t>(i)];
            value->Text = CardLevelValueText(*data, i);
            value->Color = current ? CURRENT_VALUE_COLOR : ROW_COLOR;
        }
    }
}

void CardInfoPopup::OnDestroy() {
    subscriptions.Clear();
}

void OpenCardInfoPopup(PWPopupController& popups, CardEnum card, std::function<void()> onComplete) {
    // Init reads Card, so the card travels with the template instead of being set after ShowPopup.
    // The lambda holds its own copy of the enum, so it does not depend on this function's
    // parameter still existing when it runs.
    popups.ShowPopup(TemplateWithValue<CardInfoPopup>(popups.CardInfoPopup,
                                                      [card](CardInfoPopup& popup) { popup.Card = card; }),
                     std::move(onComplete));
}

namespace {

constexpr engine::Vec2 PANEL_SIZE{900.0f, 1380.0f};
constexpr engine::Vec2 ROW_SIZE{680.0f, 62.0f};
// Distance from one row to the next; it is 4 more than the row height of 62, which leaves a narrow
// gap between rows.
constexpr float ROW_STEP = 66.0f;

}  // namespace

engine::Prefab CardInfoPopup::Template() {
    // The builder captures nothing, so each run creates a separate set of widgets and no state
    // passes from one popup to the next.
    return {
        "CardInfoPopup", [](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->StretchToParent();
            auto* group = root.AddComponent<engine::CanvasGroup>();
            engine::GameObject* panel =
                &engine::CreateUiPanel(root, "Panel", CARD_PANEL_COLOR, {}, PANEL_SIZE)->Object();

            engine::UiText* title = engine::CreateUiLabel(*panel, "CardInfoTitle", "", 60.0f, CARD_TEXT_COLOR,
                                                          {0.0f, 600.0f}, {760.0f, 90.0f}, true);
            // Titles come from the card data and differ in length, while the label's box is fixed.
            title->ShrinkToFit = true;
            engine::UiImage* frame = engine::CreateUiPanel(*panel, "CardInfoFrame", CARD_FRAME_COLOR,
                                                           {0.0f, 400.0f}, {240.0f, 280.0f});
            // The picture is a child of the frame, so its zero offset is relative to the frame and
            // it moves along with it.
            engine::UiImage* picture = engine::CreateUiPanel(frame->Object(), "CardInfoImage",
                                                             CARD_TEXT_COLOR, {}, {180.0f, 180.0f});
            std::vector<engine::GameObject*> stars =
                CreateStarRow(*panel, "CardInfoStars", {0.0f, 225.0f}, 50.0f);
            engine::UiText* count = engine::CreateUiLabel(*panel, "CardInfoCount", "", 40.0f, CARD_TEXT_COLOR,
                                                          {0.0f, 165.0f}, {400.0f, 56.0f}, true);
            engine::UiText* description = engine::CreateUiLabel(
                *panel, "CardInfoDescription", "", 38.0f, CARD_LABEL_COLOR, {0.0f, 70.0f}, {800.0f, 120.0f});

            // The value at each star level, the current one lit by Init.
            engine::GameObject* table =
                &engine::CreateUiPanel(*panel, "CardInfoTable", CARD_TABLE_COLOR, {0.0f, -290.0f},
                                       {ROW_SIZE.x + 40.0f, ROW_STEP * LEVEL_ROWS + 30.0f})
                     ->Object();
            std::vector<engine::UiText*> levels;
            std::vector<engine::UiText*> values;
            for (int i = 0; i < LEVEL_ROWS; ++i) {
                // Centres the rows on the table's middle, the first one on top. With five rows,
                // for example, y runs 132, 66, 0, -66, -132; changing LEVEL_ROWS keeps the block
                // centred.
                const float y =
                    ROW_STEP * (static_cast<float>(LEVEL_ROWS - 1) * 0.5f - static_cast<float>(i));
                engine::GameObject* row =
                    engine::CreateUiElement(*table, "CardInfoRow" + std::to_string(i), {0.0f, y}, ROW_SIZE);
                // The two columns are 300 wide and their positions lie 340 apart, so 40 stays free
                // between level and value.
                engine::UiText* level =
                    engine::CreateUiLabel(*row, "LevelText", "Level " + std::to_string(i + 1), 36.0f,
                                          ROW_COLOR, {-170.0f, 0.0f}, {300.0f, ROW_SIZE.y}, true);
                level->Alignment = engine::TextAlignment::Left;
                engine::UiText* value = engine::CreateUiLabel(*row, "ValueText", "", 36.0f, ROW_COLOR,
                                                              {170.0f, 0.0f}, {300.0f, ROW_SIZE.y}, true);
                value->Alignment = engine::TextAlignment::Right;
                // Appended in row order, because Init finds the texts of a level by index.
                levels.push_back(level);
                values.push_back(value);
            }
            engine::UiButton* close =
                engine::CreateUiButton(*panel, "CardInfoCloseButton", "X", 48.0f, CARD_CLOSE_COLOR,
                                       CARD_TEXT_COLOR, {390.0f, 630.0f}, {100.0f, 100.0f});

            // The lambda captures the local widget pointers by reference, so it has to run before
            // this builder returns.
            root.AddComponentWith<CardInfoPopup>([&](CardInfoPopup& popup) {
                popup.canvasGroup = group;
                popup.TitleText = title;
                popup.CountText = count;
                popup.CardImage = picture;
                popup.FrameImage = frame;
                popup.DescriptionText = description;
                popup.Stars = stars;
                popup.LevelTexts = levels;
                popup.ValueTexts = values;
                popup.CloseButton = close;
            });
        }};
}

}  // namespace game
