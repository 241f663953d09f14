/*
 * Assembles the potion page's object tree and the two templates its lists are filled from.
 * BuildPotionsPage lays a tab strip and one scrolling list per unit tab into the host page, then
 * hands the buttons, faces and list views to a UnitTabBar, and the list contents with both
 * templates to a PotionsPageUI. The templates are only recipes here: PotionsPageUI instantiates
 * them when it builds a chain. An upgrade's texts start empty and both of its looks are built,
 * because PotionUnitUpgradeUI writes the texts and picks the look once it has its data.
 */
#include "progression/potions_page_builder.h"
#include "progression/menu_page_parts.h"

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "progression/potion_unit_upgrade_ui.h"
#include "progression/potions_page_ui.h"
#include "progression/unit_tab_bar.h"
#include "shell/menu_layout.h"
#include "shell/press_button_ui.h"

namespace game {
namespace {

// These three become the element's background colours, replacing the component's own defaults, so
// a change has to be made here to be seen on the page.
constexpr engine::Color BOUGHT_COLOR{0.20f, 0.24f, 0.33f, 1.0f};
constexpr engine::Color NOT_BOUGHT_COLOR{0.16f, 0.17f, 0.24f, 1.0f};
constexpr engine::Color CLOSED_COLOR{0.12f, 0.12f, 0.16f, 1.0f};
constexpr engine::Color BUY_COLOR{0.55f, 0.30f, 0.72f, 1.0f};
constexpr engine::Color SEPARATOR_COLOR{0.42f, 0.46f, 0.58f, 0.8f};
constexpr engine::Color TAB_SELECTED_COLOR{0.55f, 0.30f, 0.72f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color LABEL_COLOR{0.78f, 0.82f, 0.90f, 1.0f};
constexpr engine::Color HINT_COLOR{0.62f, 0.64f, 0.72f, 1.0f};

constexpr float TAB_STRIP_HEIGHT = 130.0f;
constexpr engine::Vec2 TAB_SIZE{196.0f, 100.0f};
constexpr float TAB_SPACING = 10.0f;

constexpr engine::Vec2 ELEMENT_SIZE{1000.0f, 300.0f};
constexpr engine::Vec2 BUY_BUTTON_SIZE{300.0f, 200.0f};
// Offsets count from the element's centre, so the column covers x -480 to 160. The buy button,
// centred at 500 - 30 - 150 = 320, starts at 170, which leaves a gap of 10; widening either one
// has to respect it.
constexpr float TEXT_COLUMN_X = -160.0f;
constexpr float TEXT_COLUMN_WIDTH = 640.0f;
constexpr engine::Vec2 SEPARATOR_SIZE{900.0f, 4.0f};

// The label starts empty because PotionUnitUpgradeUI writes the text later. Shrinking to fit lets
// titles and descriptions of differing length keep within the fixed column.
engine::UiText* ColumnText(engine::GameObject& parent, const std::string& name, float fontSize,
                           engine::Color color, float y, float height, bool bold) {
    engine::UiText* text = engine::CreateUiLabel(parent, name, "", fontSize, color, {TEXT_COLUMN_X, y},
                                                 {TEXT_COLUMN_WIDTH, height}, bold);
    text->Alignment = engine::TextAlignment::Left;
    text->ShrinkToFit = true;
    return text;
}

StripTab BuildTab(engine::GameObject& strip, int tab) {
    // Integer division makes the middle tab the origin: with five tabs, tab 0 sits at -2 * 206 =
    // -412, tab 2 at 0 and tab 4 at 412. An even count would leave the row off centre.
    const float x = static_cast<float>(tab - UNIT_TAB_COUNT / 2) * (TAB_SIZE.x + TAB_SPACING);
    const std::string word(UNIT_TAB_WORDS[tab]);
    return BuildStripTab(strip, "UnitTabFace_" + word, UnitTabBar::TabButtonName(tab), word, 34.0f, x,
                         TAB_SIZE);
}

}  // namespace

engine::Prefab PotionUpgradeElementPrefab() {
    return {"PotionUpgrade", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->SizeDelta = ELEMENT_SIZE;
                auto* background = root.AddComponent<engine::UiImage>();
                background->Color = NOT_BOUGHT_COLOR;
                background->Shape = engine::ImageShape::RoundedRectangle;
                // The upper edge as measured from the centre: 150. The title is thus centred at 95
                // and covers 63 to 127, the level at 40 covers 20 to 60, and the description below
                // reaches up to 15, so the three do not overlap.
                const float top = 0.5f * ELEMENT_SIZE.y;

                engine::GameObject* bought =
                    engine::CreateUiElement(root, "PotionBoughtLook", {}, ELEMENT_SIZE);
                engine::UiText* title =
                    ColumnText(*bought, "PotionTitleText", 48.0f, TEXT_COLOR, top - 55.0f, 64.0f, true);
                engine::UiText* level =
                    ColumnText(*bought, "PotionLevelText", 30.0f, LABEL_COLOR, top - 110.0f, 40.0f, false);
                engine::GameObject* notBought =
                    engine::CreateUiElement(root, "PotionNotBoughtLook", {}, ELEMENT_SIZE);
                engine::UiText* unlockTitle = ColumnText(*notBought, "PotionUnlockTitleText", 48.0f,
                                                         TEXT_COLOR, top - 55.0f, 64.0f, true);
                engine::UiText* description =
                    ColumnText(root, "PotionDescriptionText", 34.0f, LABEL_COLOR, -50.0f, 130.0f, false);
                // Shares the description's rectangle: Show reveals the description while the
                // upgrade is open and this hint while it is closed, never both. The two hang on
                // the root so that they do not vanish with either look.
                engine::UiText* locked =
                    ColumnText(root, "PotionLockedText", 34.0f, HINT_COLOR, -50.0f, 130.0f, false);

                // The button's labels sit in "Content", which sinks while it is held.
                engine::UiButton* buy = engine::CreateUiButton(
                    root, "PotionBuyButton", "", 40.0f, BUY_COLOR, TEXT_COLOR,
                    {0.5f * ELEMENT_SIZE.x - 30.0f - 0.5f * BUY_BUTTON_SIZE.x, 0.0f}, BUY_BUTTON_SIZE);
                engine::GameObject* content =
                    engine::CreateUiElement(buy->Object(), "Content", {}, BUY_BUTTON_SIZE);
                engine::UiText* cost = engine::CreateUiLabel(*content, "PotionCostText", "", 46.0f,
                                                             TEXT_COLOR, {}, {270.0f, 90.0f}, true);
                cost->ShrinkToFit = true;
                engine::UiText* unlockCost = engine::CreateUiLabel(
                    *content, "PotionUnlockCostText", "", 46.0f, TEXT_COLOR, {}, {270.0f, 90.0f}, true);
                unlockCost->ShrinkToFit = true;
                // Only for the sinking look: one press buys one level, holding buys no more.
                buy->Object().AddComponentWith<PressButtonUI>([&](PressButtonUI& p) {
                    p.Button = buy;
                    p.Content = content->GetComponent<engine::UiRect>();
                });

                // Awake uses the button and the two price texts, so the references must be wired
                // while the component is being added, after the children exist.
                root.AddComponentWith<PotionUnitUpgradeUI>([&](PotionUnitUpgradeUI& element) {
                    element.BuyButton = buy;
                    element.Background = background;
                    element.BoughtLook = bought;
                    element.TitleText = title;
                    element.LevelText = level;
                    element.CostText = cost;
                    element.NotBoughtLook = notBought;
                    element.UnlockTitleText = unlockTitle;
                    element.UnlockCostText = unlockCost;
                    element.DescriptionText = description;
                    element.LockedText = locked;
                    element.BoughtColor = BOUGHT_COLOR;
                    element.NotBoughtColor = NOT_BOUGHT_COLOR;
                    element.ClosedColor = CLOSED_COLOR;
                });
            }};
}

engine::Prefab PotionSeparatorPrefab() {
    return {"PotionSeparator", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->SizeDelta = SEPARATOR_SIZE;
                auto* line = root.AddComponent<engine::UiImage>();
                line->Color = SEPARATOR_COLOR;
                line->RaycastTarget = false;
            }};
}

PotionsPageUI* BuildPotionsPage(engine::GameObject& page) {
    if (!page.GetComponent<engine::UiRect>()) page.AddComponent<engine::UiRect>()->StretchToParent();
    engine::GameObject* root = page.Owner().CreateObject("PotionsPageUI", &page);
    InsetInParent(*root, MENU_TOP_BAR_HEIGHT + POTIONS_PAGE_HOST_TABS_HEIGHT, MENU_TAB_BAR_HEIGHT);
    AddPageBackdrop(*root);
    engine::GameObject* strip = BuildTabStrip(*root, "UnitTabBar", TAB_STRIP_HEIGHT);

    // One scrolling chain per unit tab under the tabs; the tab bar shows one at a time.
    std::array<engine::UiButton*, UNIT_TAB_COUNT> buttons{};
    // Index k means the same tab in all four arrays; the tab bar relies on that to colour and show
    // matching entries.
    std::array<engine::UiImage*, UNIT_TAB_COUNT> faces{};
    std::array<engine::GameObject*, UNIT_TAB_COUNT> pages{};
    std::array<engine::GameObject*, UNIT_TAB_COUNT> contents{};
    for (int k = 0; k < UNIT_TAB_COUNT; ++k) {
        const StripTab tab = BuildTab(*strip, k);
        buttons[k] = tab.Button;
        faces[k] = tab.Face;

        const ScrollList list = BuildScrollList(*root, "PotionScroll_" + std::string(UNIT_TAB_WORDS[k]),
                                                PotionsPageUI::ContentName(k), TAB_STRIP_HEIGHT);
        // The view is what the tab bar switches on and off; the content inside it is what
        // PotionsPageUI fills and resizes.
        pages[k] = list.View;
        contents[k] = list.Content;
    }

    // ScrollRect stays null here, so selecting a tab swaps the lists without scrolling anything.
    auto* tabBar = strip->AddComponentWith<UnitTabBar>([&](UnitTabBar& bar) {
        bar.Buttons.assign(buttons.begin(), buttons.end());
        bar.Faces.assign(faces.begin(), faces.end());
        bar.Pages.assign(pages.begin(), pages.end());
        bar.IdleColor = MENU_TAB_IDLE_COLOR;
        bar.SelectedColor = TAB_SELECTED_COLOR;
    });
    return root->AddComponentWith<PotionsPageUI>([&](PotionsPageUI& potions) {
        potions.TabBar = tabBar;
        potions.Contents = contents;
        // CreateUnitUpgrades refuses to build a tab unless both templates are set.
        potions.ElementTemplate = PotionUpgradeElementPrefab();
        potions.SeparatorTemplate = PotionSeparatorPrefab();
    });
}

}  // namespace game
