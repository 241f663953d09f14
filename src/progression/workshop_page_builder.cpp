/*
 * Builds the workshop page's elements: a strip of tabs, a scroll list for each category, and the
 * templates for an upgrade card and an unlock card. BuildWorkshopPage collects the parts in arrays
 * indexed by category value and gives them to the tab bar and the page component, so one index
 * means the same category in both. The card templates are only stored on the page here; cards are
 * instantiated from them when the page fills its lists. Texts that depend on the player or the
 * catalogue start empty.
 */
#include "progression/workshop_page_builder.h"
#include "progression/menu_page_parts.h"

#include <array>
#include <string>

#include "economy/catalogue_types.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "progression/workshop_page_ui.h"
#include "progression/workshop_tab_bar.h"
#include "progression/workshop_unlock_group_ui.h"
#include "progression/workshop_upgrade_element_ui.h"
#include "shell/menu_layout.h"
#include "shell/press_button_ui.h"

namespace game {
namespace {

constexpr engine::Color CARD_COLOR{0.18f, 0.20f, 0.28f, 1.0f};
constexpr engine::Color LOCKED_CARD_COLOR{0.14f, 0.15f, 0.21f, 1.0f};
constexpr engine::Color BUY_COLOR{0.27f, 0.62f, 0.36f, 1.0f};
constexpr engine::Color UNLOCK_COLOR{0.85f, 0.58f, 0.18f, 1.0f};
constexpr engine::Color INFO_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color TAB_SELECTED_COLOR{0.85f, 0.58f, 0.18f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color LABEL_COLOR{0.78f, 0.82f, 0.90f, 1.0f};
constexpr engine::Color VALUE_COLOR{1.0f, 0.84f, 0.36f, 1.0f};

// Used for the strip and again for each scroll list beneath it, so both move together when it
// changes.
constexpr float TAB_STRIP_HEIGHT = 140.0f;
// Three tabs and two gaps take 3 * 330 + 2 * 20 = 1030 units of the 1080-unit canvas width.
constexpr engine::Vec2 TAB_SIZE{330.0f, 110.0f};
constexpr float TAB_SPACING = 20.0f;

// Two cards and the page's column spacing of 24 make 1024 units, the same width as the unlock
// card, so a change here calls for one there.
constexpr engine::Vec2 ELEMENT_SIZE{500.0f, 460.0f};
constexpr engine::Vec2 BUY_BUTTON_SIZE{440.0f, 130.0f};
constexpr engine::Vec2 UNLOCK_SIZE{1024.0f, 330.0f};
constexpr engine::Vec2 UNLOCK_BUTTON_SIZE{520.0f, 130.0f};

// Indexed by the category's numeric value, so the order here has to follow WorkshopCategory.
constexpr std::array<const char*, WORKSHOP_CATEGORY_COUNT> TAB_TITLES{"ATTACK", "DEFENSE", "UTILITY"};

// A button whose labels sit in "Content", which sinks while it is held.
engine::UiButton* SinkingButton(engine::GameObject& parent, const std::string& name, engine::Color color,
                                engine::Vec2 position, engine::Vec2 size, engine::GameObject*& content) {
    // The button's own label is left empty because text placed there would not move with
    // "Content". The new element comes back through the last parameter, and the caller adds its
    // labels to it and connects a PressButtonUI; without that component nothing here makes it
    // sink.
    engine::UiButton* button =
        engine::CreateUiButton(parent, name, "", 40.0f, color, TEXT_COLOR, position, size);
    // As large as the button and centred on it, so label offsets inside it read as offsets on the
    // button.
    content = engine::CreateUiElement(button->Object(), "Content", {}, size);
    return button;
}

// The tabs are centred around the middle one: with a step of 330 + 20 = 350, categories 0, 1 and 2
// land at -350, 0 and 350. Subtracting 1 centres the row only while there are three categories.
StripTab BuildTab(engine::GameObject& strip, WorkshopCategory category) {
    const int k = static_cast<int>(category);
    const float x = static_cast<float>(k - 1) * (TAB_SIZE.x + TAB_SPACING);
    return BuildStripTab(strip, std::string("WorkshopTabFace_") + ToString(category),
                         WorkshopTabBar::TabButtonName(category), TAB_TITLES[k], 44.0f, x, TAB_SIZE);
}

}  // namespace

engine::Prefab WorkshopUpgradeElementPrefab() {
    return {
        "WorkshopUpgrade", [](engine::GameObject& root) {
            // The page reads this size to place the two columns and to set the height of each row,
            // so it must be set in the template.
            root.AddComponent<engine::UiRect>()->SizeDelta = ELEMENT_SIZE;
            auto* background = root.AddComponent<engine::UiImage>();
            background->Color = CARD_COLOR;
            background->Shape = engine::ImageShape::RoundedRectangle;

            // Positions are taken from the card's centre, so the top edge is at 230 and the title,
            // 45 below it, sits at 185.
            const float top = 0.5f * ELEMENT_SIZE.y;
            engine::UiText* title = engine::CreateUiLabel(root, "WorkshopTitleText", "", 40.0f, TEXT_COLOR,
                                                          {-30.0f, top - 45.0f}, {400.0f, 60.0f}, true);
            // The words come from the catalogue and may be longer than the label, so the text
            // shrinks instead of spilling over; the description and the value do the same.
            title->ShrinkToFit = true;
            engine::UiButton* info =
                engine::CreateUiButton(root, "WorkshopInfoButton", "i", 44.0f, INFO_COLOR, TEXT_COLOR,
                                       {0.5f * ELEMENT_SIZE.x - 50.0f, top - 45.0f}, {70.0f, 70.0f});
            info->Object().GetComponent<engine::UiImage>()->Shape = engine::ImageShape::Circle;
            engine::UiText* description =
                engine::CreateUiLabel(root, "WorkshopDescriptionText", "", 30.0f, LABEL_COLOR,
                                      {0.0f, top - 115.0f}, {450.0f, 80.0f});
            description->ShrinkToFit = true;
            engine::UiText* value = engine::CreateUiLabel(root, "WorkshopValueText", "", 60.0f, VALUE_COLOR,
                                                          {0.0f, top - 195.0f}, {460.0f, 80.0f}, true);
            value->ShrinkToFit = true;
            engine::UiText* level = engine::CreateUiLabel(root, "WorkshopLevelText", "", 30.0f, LABEL_COLOR,
                                                          {0.0f, top - 255.0f}, {460.0f, 44.0f});

            engine::GameObject* content = nullptr;
            // The offset keeps the button 28 units above the card's bottom edge: -230 + 28 + 65 =
            // -137 for its centre, so it covers -202 to -72 and stays clear of the level text,
            // which ends at -47.
            engine::UiButton* buy = SinkingButton(
                root, "WorkshopUpgradeButton", BUY_COLOR,
                {0.0f, -0.5f * ELEMENT_SIZE.y + 28.0f + 0.5f * BUY_BUTTON_SIZE.y}, BUY_BUTTON_SIZE, content);
            engine::UiText* caption = engine::CreateUiLabel(
                *content, "Caption", "UPGRADE", 26.0f, LABEL_COLOR, {0.0f, 36.0f}, {420.0f, 36.0f}, true);
            engine::UiText* cost = engine::CreateUiLabel(*content, "WorkshopCostText", "", 46.0f, TEXT_COLOR,
                                                         {0.0f, -14.0f}, {420.0f, 64.0f}, true);
            // Needs both the button to watch and the element to move. The pointer is kept because
            // the card's component holds it too.
            auto* press = buy->Object().AddComponentWith<PressButtonUI>([&](PressButtonUI& p) {
                p.Button = buy;
                p.Content = content->GetComponent<engine::UiRect>();
            });
            // The card's component comes last, when every element it points to exists.
            root.AddComponentWith<WorkshopUpgradeElementUI>([&](WorkshopUpgradeElementUI& element) {
                element.UpgradeButton = buy;
                element.PressButton = press;
                element.InfoButton = info;
                element.TitleText = title;
                element.ValueText = value;
                element.CostText = cost;
                element.LevelText = level;
                element.DescriptionText = description;
                element.BuyCaption = &caption->Object();
            });
        }};
}

// Laid out like the upgrade card but across the full width of a row, since the page places it
// alone beneath the rows.
engine::Prefab WorkshopUnlockElementPrefab() {
    return {"WorkshopUnlock", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->SizeDelta = UNLOCK_SIZE;
                auto* background = root.AddComponent<engine::UiImage>();
                background->Color = LOCKED_CARD_COLOR;
                background->Shape = engine::ImageShape::RoundedRectangle;

                const float top = 0.5f * UNLOCK_SIZE.y;
                engine::UiText* title =
                    engine::CreateUiLabel(root, "WorkshopUnlockTitleText", "", 50.0f, TEXT_COLOR,
                                          {0.0f, top - 55.0f}, {960.0f, 70.0f}, true);
                title->ShrinkToFit = true;
                engine::UiText* contents =
                    engine::CreateUiLabel(root, "WorkshopUnlockContentsText", "", 32.0f, LABEL_COLOR,
                                          {0.0f, top - 115.0f}, {960.0f, 46.0f});
                contents->ShrinkToFit = true;
                engine::GameObject* content = nullptr;
                // The button's centre is at -165 + 25 + 65 = -75, which leaves 25 units under it.
                engine::UiButton* unlock =
                    SinkingButton(root, "WorkshopUnlockButton", UNLOCK_COLOR,
                                  {0.0f, -0.5f * UNLOCK_SIZE.y + 25.0f + 0.5f * UNLOCK_BUTTON_SIZE.y},
                                  UNLOCK_BUTTON_SIZE, content);
                engine::UiText* cost = engine::CreateUiLabel(*content, "WorkshopUnlockCostText", "", 52.0f,
                                                             TEXT_COLOR, {}, {500.0f, 110.0f}, true);
                // Unlike on the upgrade card, the result is not kept, because the unlock component
                // takes no pointer to it.
                unlock->Object().AddComponentWith<PressButtonUI>([&](PressButtonUI& p) {
                    p.Button = unlock;
                    p.Content = content->GetComponent<engine::UiRect>();
                });
                root.AddComponentWith<WorkshopUnlockGroupUI>([&](WorkshopUnlockGroupUI& element) {
                    element.UnlockButton = unlock;
                    element.TitleText = title;
                    element.CostText = cost;
                    element.ContentsText = contents;
                });
            }};
}

WorkshopPageUI* BuildWorkshopPage(engine::GameObject& page) {
    // A page that already has a rectangle keeps its own layout; only a bare one is stretched to
    // its parent.
    if (!page.GetComponent<engine::UiRect>()) page.AddComponent<engine::UiRect>()->StretchToParent();
    engine::GameObject* root = page.Owner().CreateObject("WorkshopPageUI", &page);
    // Everything below hangs from this inset root, so the strip and the lists stay clear of the
    // menu's bars without knowing their heights.
    InsetInParent(*root, MENU_TOP_BAR_HEIGHT, MENU_TAB_BAR_HEIGHT);
    AddPageBackdrop(*root);
    engine::GameObject* strip = BuildTabStrip(*root, "WorkshopTabBar", TAB_STRIP_HEIGHT);

    // One scrolling page per category under the tabs; the tab bar shows one at a time.
    std::array<engine::UiButton*, WORKSHOP_CATEGORY_COUNT> buttons{};
    std::array<engine::UiImage*, WORKSHOP_CATEGORY_COUNT> faces{};
    std::array<engine::GameObject*, WORKSHOP_CATEGORY_COUNT> pages{};
    std::array<engine::GameObject*, WORKSHOP_CATEGORY_COUNT> contents{};
    for (int k = 0; k < WORKSHOP_CATEGORY_COUNT; ++k) {
        const auto category = static_cast<WorkshopCategory>(k);
        const StripTab tab = BuildTab(*strip, category);
        buttons[k] = tab.Button;
        faces[k] = tab.Face;

        // The content's name comes from WorkshopPageUI, which keeps the naming rule in one place.
        const ScrollList list = BuildScrollList(*root, std::string("WorkshopScroll_") + ToString(category),
                                                WorkshopPageUI::ContentName(category), TAB_STRIP_HEIGHT);
        // The view is what the tab bar shows or hides, while the content inside it is where the
        // page puts its rows; swapping the two would break both.
        pages[k] = list.View;
        contents[k] = list.Content;
    }

    // Added after the loop because it takes the finished arrays, and before the page component,
    // which stores a pointer to it.
    auto* tabBar = strip->AddComponentWith<WorkshopTabBar>([&](WorkshopTabBar& bar) {
        bar.Buttons = buttons;
        bar.Faces = faces;
        bar.Pages = pages;
        bar.IdleColor = MENU_TAB_IDLE_COLOR;
        bar.SelectedColor = TAB_SELECTED_COLOR;
    });
    return root->AddComponentWith<WorkshopPageUI>([&](WorkshopPageUI& workshop) {
        workshop.TabBar = tabBar;
        workshop.Contents = contents;
        // Both templates must be set before Init, because the page builds no category when either
        // is missing.
        workshop.UpgradeElementTemplate = WorkshopUpgradeElementPrefab();
        workshop.UnlockElementTemplate = WorkshopUnlockElementPrefab();
    });
}

}  // namespace game
