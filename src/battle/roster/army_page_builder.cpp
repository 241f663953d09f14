/*
 * Builds the army panel and its unit cards in code, as trees of UI objects with fixed sizes and no
 * game data in them. BuildArmyPage lays out the header, the scroll view and the new-unit tile,
 * then gives ArmyPageUI pointers to the parts it updates, together with the card template.
 * ArmyPageUI later makes a card from that template for each unit it shows and stacks the cards in
 * the scroll content.
 */
#include "battle/roster/army_page_builder.h"

#include <array>
#include <string>

#include "battle/roster/army_page_ui.h"
#include "battle/roster/unit_ui.h"
#include "battle/roster/upgrade_button_ui.h"
#include "economy/catalogue_types.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "shell/press_button_ui.h"

namespace game {
namespace {

constexpr engine::Color PAGE_COLOR{0.11f, 0.12f, 0.17f, 0.92f};
constexpr engine::Color CARD_COLOR{0.18f, 0.20f, 0.28f, 1.0f};
constexpr engine::Color ICON_COLOR{0.30f, 0.34f, 0.46f, 1.0f};
constexpr engine::Color BUTTON_COLOR{0.24f, 0.47f, 0.78f, 1.0f};
constexpr engine::Color UNLOCK_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color LABEL_COLOR{0.80f, 0.84f, 0.92f, 1.0f};
constexpr float HEADER_HEIGHT = 64.0f;
constexpr engine::Vec2 CARD_SIZE{1040.0f, 190.0f};
constexpr engine::Vec2 UPGRADE_BUTTON_SIZE{190.0f, 160.0f};
constexpr float ICON_SIZE = 150.0f;

struct UpgradeLook {
    UpgradeType type;
    const char* label;
};
// One button is made per entry, from left to right in this order. Four fill the card's width, so a
// fifth needs a wider card or narrower buttons.
constexpr std::array<UpgradeLook, 4> UPGRADE_LOOKS{{{UpgradeType::Unit, "UNITS"},
                                                    {UpgradeType::Power, "POWER"},
                                                    {UpgradeType::Health, "HEALTH"},
                                                    {UpgradeType::AttackSpeed, "SPEED"}}};

// Makes one upgrade button centred at x on the card. The texts go into a child, so they can move
// without shifting the area that takes the press.
UpgradeButtonUI* CreateUpgradeButton(engine::GameObject& card, const UpgradeLook& look, float x) {
    engine::GameObject& object =
        engine::CreateUiPanel(card, std::string("UpgradeButton") + ToString(look.type), BUTTON_COLOR,
                              {x, 0.0f}, UPGRADE_BUTTON_SIZE)
            ->Object();
    auto* button = object.AddComponent<engine::UiButton>();
    // The labels sit in "Content", which sinks while the button is held.
    engine::GameObject* content = engine::CreateUiElement(object, "Content", {}, UPGRADE_BUTTON_SIZE);
    engine::CreateUiLabel(*content, "Label", look.label, 28.0f, LABEL_COLOR, {0.0f, 52.0f}, {180.0f, 40.0f},
                          true);
    engine::UiText* value =
        engine::CreateUiLabel(*content, "Value", "", 40.0f, TEXT_COLOR, {0.0f, 4.0f}, {180.0f, 50.0f}, true);
    engine::UiText* cost =
        engine::CreateUiLabel(*content, "Cost", "", 32.0f, TEXT_COLOR, {0.0f, -48.0f}, {180.0f, 44.0f}, true);
    auto* press = object.AddComponentWith<PressButtonUI>([&](PressButtonUI& p) {
        p.Button = button;
        p.Content = content->GetComponent<engine::UiRect>();
    });
    return object.AddComponentWith<UpgradeButtonUI>([&](UpgradeButtonUI& upgrade) {
        upgrade.Button = button;
        upgrade.PressButtonUI = press;
        upgrade.CostText = cost;
        upgrade.ValueText = value;
        upgrade.UpgradeType = look.type;
    });
}

}  // namespace

// The build function captures nothing and makes new objects on each run. A fresh card belongs to
// no unit until ArmyPageUI::AddUnitUI calls Init on its UnitUI with a unit id.
engine::Prefab UnitCardPrefab() {
    return {"UnitUI", [](engine::GameObject& root) {
                root.AddComponent<engine::UiRect>()->SizeDelta = CARD_SIZE;
                auto* background = root.AddComponent<engine::UiImage>();
                background->Color = CARD_COLOR;
                background->Shape = engine::ImageShape::RoundedRectangle;

                // The card's left edge measured from its centre, -520 for a width of 1040. The
                // icon's centre is then -520 + 20 + 75 = -425.
                const float left = -0.5f * CARD_SIZE.x;
                engine::UiImage* icon = engine::CreateUiPanel(
                    root, "UnitIcon", ICON_COLOR, {left + 20.0f + ICON_SIZE * 0.5f, -16.0f},
                    {ICON_SIZE, ICON_SIZE}, engine::ImageShape::Circle);
                // The button goes on the icon's own object, so the picture itself takes the press.
                auto* iconButton = icon->Object().AddComponent<engine::UiButton>();
                engine::UiText* title = engine::CreateUiLabel(root, "UnitTitle", "", 30.0f, TEXT_COLOR,
                                                              {left + 20.0f + ICON_SIZE * 0.5f, 70.0f},
                                                              {ICON_SIZE + 40.0f, 34.0f}, true);
                std::vector<UpgradeButtonUI*> buttons;
                // The first centre is -520 + 230 + 95 = -195 and each step adds 190 + 14 = 204,
                // giving 9, 213 and 417. The last button ends at 417 + 95 = 512, just inside the
                // card's edge at 520.
                float x = left + 230.0f + UPGRADE_BUTTON_SIZE.x * 0.5f;
                for (const UpgradeLook& look : UPGRADE_LOOKS) {
                    buttons.push_back(CreateUpgradeButton(root, look, x));
                    x += UPGRADE_BUTTON_SIZE.x + 14.0f;
                }
                root.AddComponentWith<UnitUI>([&](UnitUI& card) {
                    card.UpgradeButtonUIs = buttons;
                    card.IconImage = icon;
                    card.IconButton = iconButton;
                    card.TitleText = title;
                });
            }};
}

// Each call adds a new page under the container. The world and the economy are not set here; they
// reach the returned component through Init or its first state change.
ArmyPageUI* BuildArmyPage(engine::GameObject& container) {
    if (!container.GetComponent<engine::UiRect>())
        container.AddComponent<engine::UiRect>()->StretchToParent();
    engine::GameObject* page = container.Owner().CreateObject("ArmyPageUI", &container);
    page->AddComponent<engine::UiRect>()->StretchToParent();
    page->AddComponent<engine::UiImage>()->Color = PAGE_COLOR;

    // Header along the top edge.
    engine::GameObject* header = engine::CreateUiElement(*page, "ArmyHeader", {}, {0.0f, HEADER_HEIGHT});
    auto* headerRect = header->GetComponent<engine::UiRect>();
    // Anchored across the whole top edge with the pivot on that edge, so a width delta of 0 means
    // as wide as the page, and the height hangs downwards.
    headerRect->AnchorMin = {0.0f, 1.0f};
    headerRect->AnchorMax = {1.0f, 1.0f};
    headerRect->Pivot = {0.5f, 1.0f};
    engine::CreateUiLabel(*header, "ArmyTitle", "ARMY", 40.0f, TEXT_COLOR, {-380.0f, 0.0f}, {240.0f, 56.0f},
                          true);
    engine::UiText* maxUnits = engine::CreateUiLabel(*header, ArmyPageUI::MAX_UNIT_COUNT_TEXT_NAME, "", 40.0f,
                                                     TEXT_COLOR, {380.0f, 0.0f}, {240.0f, 56.0f}, true);

    // The list fills the rest of the page and scrolls vertically.
    engine::GameObject* view = engine::CreateUiElement(*page, "ArmyScrollView", {}, {});
    auto* viewRect = view->GetComponent<engine::UiRect>();
    viewRect->AnchorMin = {0.0f, 0.0f};
    viewRect->AnchorMax = {1.0f, 1.0f};
    // The list is 64 units shorter than the page and moved down by half of that, which leaves the
    // gap at the top only. On a page 1000 high it is 936 high and covers 0 to 936 from the bottom.
    viewRect->AnchoredPosition = {0.0f, -0.5f * HEADER_HEIGHT};
    viewRect->SizeDelta = {0.0f, -HEADER_HEIGHT};
    auto* scroll = view->AddComponent<engine::UiScrollView>();
    engine::GameObject* content = engine::CreateUiElement(*view, "ArmyContent", {}, {0.0f, 0.0f});
    auto* contentRect = content->GetComponent<engine::UiRect>();
    // The top edge stays fixed while ArmyPageUI::LayoutContent sets the height, which starts at 0,
    // so the list grows downwards.
    contentRect->AnchorMin = {0.0f, 1.0f};
    contentRect->AnchorMax = {1.0f, 1.0f};
    contentRect->Pivot = {0.5f, 1.0f};
    scroll->Content = content;

    // The new-unit tile, kept after the cards.
    engine::GameObject* tile = engine::CreateUiElement(*content, ArmyPageUI::UNLOCK_TILE_NAME, {}, CARD_SIZE);
    // LayoutContent reads the tile's height from its rect, so the size given above also sets the
    // space it takes in the list.
    tile->AddComponent<engine::UiImage>()->Color = CARD_COLOR;
    engine::UiButton* unlockButton = engine::CreateUiButton(*tile, ArmyPageUI::UNLOCK_BUTTON_NAME, "", 40.0f,
                                                            UNLOCK_COLOR, TEXT_COLOR, {}, {600.0f, 150.0f});
    engine::UiText* unlockText =
        engine::CreateUiLabel(unlockButton->Object(), ArmyPageUI::UNLOCK_TEXT_NAME, "NEW UNIT", 44.0f,
                              TEXT_COLOR, {0.0f, 30.0f}, {560.0f, 56.0f}, true);
    engine::UiText* unlockCost =
        engine::CreateUiLabel(unlockButton->Object(), ArmyPageUI::UNLOCK_COST_TEXT_NAME, "", 40.0f,
                              TEXT_COLOR, {0.0f, -34.0f}, {560.0f, 56.0f}, true);

    // ArmyPageUI::Awake subscribes to the unlock button only if the pointer is already there, so
    // the fields are assigned while the component is being added.
    return page->AddComponentWith<ArmyPageUI>([&](ArmyPageUI& army) {
        army.UnitCardTemplate = UnitCardPrefab();
        army.UnlockNewUnitCostText = unlockCost;
        army.HeaderTransform = header;
        army.ContentTransform = content;
        army.UnlockNewUnitTransform = tile;
        army.UnlockNewUnitButton = unlockButton;
        army.MaxUnitCountText = maxUnits;
        army.UnlockNewUnitText = unlockText;
    });
}

}  // namespace game
