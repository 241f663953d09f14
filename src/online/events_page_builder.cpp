/*
 * Creates the object tree of the events page and returns the EventsPageUI component wired to it.
 * BuildEventsPage puts the event cards' content, the potion page and the tab strip under one root.
 * BuildCard runs once for the boss and once for the dungeon and hands back plain pointers to the
 * parts it made. Texts that depend on the event stay empty here until EventsPageUI::Init runs.
 * Both components are added after the objects they point to, because they take those pointers
 * while being added.
 */
#include "online/events_page_builder.h"

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "online/events_page_ui.h"
#include "online/events_tab_bar.h"
#include "progression/menu_page_parts.h"
#include "progression/potions_page_builder.h"
#include "shell/menu_layout.h"

namespace game {
namespace {

constexpr engine::Color TAB_SELECTED_COLOR{0.85f, 0.58f, 0.18f, 1.0f};
constexpr engine::Color CARD_COLOR{0.18f, 0.20f, 0.28f, 1.0f};
constexpr engine::Color FEE_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color LABEL_COLOR{0.78f, 0.82f, 0.90f, 1.0f};

// The potion page leaves this band under the menu's top bar for the tabs.
constexpr float TAB_BAR_HEIGHT = 120.0f;
constexpr engine::Vec2 TAB_SIZE{500.0f, 100.0f};
constexpr float TAB_SPACING = 20.0f;
// Indexed by EventPageTab, like TAB_WORDS, TAB_BUTTON_NAMES and the arrays of EventsTabBar, so a
// new order has to be made in all of them.
constexpr std::array<const char*, EVENT_PAGE_TAB_COUNT> TAB_TITLES{"EVENTS", "POTIONS"};
constexpr std::array<const char*, EVENT_PAGE_TAB_COUNT> TAB_WORDS{"Events", "Potions"};
// On the 1080-wide canvas this leaves 40 free on each side of a centred card.
constexpr float CARD_WIDTH = 1000.0f;

// Adds a UiRect of its own, so it is meant for an object that has none yet. Returning the object
// lets creation and stretching share one expression.
engine::GameObject* Stretched(engine::GameObject& object) {
    object.AddComponent<engine::UiRect>()->StretchToParent();
    return &object;
}

// "BossEvent" or "DungeonEvent": the prefix of every name on the card.
EventCardUI BuildCard(engine::GameObject& parent, const std::string& prefix) {
    EventCardUI card;
    card.Card =
        engine::CreateUiElement(parent, prefix + "Card", {}, {CARD_WIDTH, EventsPageUI::ACTIVE_CARD_HEIGHT});
    card.Rect = card.Card->GetComponent<engine::UiRect>();
    // Anchors and pivot sit at the top centre, so a position of -40 puts the card's top edge 40
    // below the parent's top, and a change of height moves only the bottom edge.
    // EventsPageUI::LayoutCards stacks the cards on that basis.
    card.Rect->AnchorMin = {0.5f, 1.0f};
    card.Rect->AnchorMax = {0.5f, 1.0f};
    card.Rect->Pivot = {0.5f, 1.0f};
    card.Button = engine::CreateUiButton(*card.Card, prefix + "Button", "", 40.0f, CARD_COLOR, TEXT_COLOR, {},
                                         {CARD_WIDTH, EventsPageUI::ACTIVE_CARD_HEIGHT});
    engine::GameObject& face = card.Button->Object();
    // The face follows the card's rect from here on, so the pressable area shrinks with the card
    // when UpdateEventUI sets the passive height on the card alone.
    face.GetComponent<engine::UiRect>()->StretchToParent();

    card.ActivePart = Stretched(*face.Owner().CreateObject(prefix + "Active", &face));
    engine::GameObject& active = *card.ActivePart;
    card.Image =
        engine::CreateUiPanel(active, prefix + "Image", TEXT_COLOR, {-370.0f, 0.0f}, {220.0f, 220.0f});
    // The picture lies on top of the button's face and would otherwise catch presses meant for it.
    // The fee badge below is switched off for the same reason.
    card.Image->RaycastTarget = false;
    card.TitleText = engine::CreateUiLabel(active, prefix + "TitleText", "", 52.0f, TEXT_COLOR,
                                           {120.0f, 115.0f}, {680.0f, 70.0f}, true);
    card.TierText = engine::CreateUiLabel(active, prefix + "TierText", "", 40.0f, TEXT_COLOR, {-50.0f, 35.0f},
                                          {320.0f, 60.0f}, true);
    card.ProgressText = engine::CreateUiLabel(active, prefix + "ProgressText", "", 40.0f, LABEL_COLOR,
                                              {290.0f, 35.0f}, {320.0f, 60.0f});
    engine::UiImage* feeBadge =
        engine::CreateUiPanel(active, prefix + "FeeBadge", FEE_COLOR, {120.0f, -50.0f}, {300.0f, 80.0f});
    feeBadge->RaycastTarget = false;
    card.FeeText = engine::CreateUiLabel(feeBadge->Object(), prefix + "FeeText", "", 40.0f, TEXT_COLOR, {},
                                         {280.0f, 70.0f}, true);
    card.TimeText = engine::CreateUiLabel(active, prefix + "TimeText", "", 34.0f, LABEL_COLOR,
                                          {120.0f, -125.0f}, {680.0f, 56.0f});

    card.PassivePart = Stretched(*face.Owner().CreateObject(prefix + "Passive", &face));
    engine::GameObject& passive = *card.PassivePart;
    // This title is fixed here because UpdateEventUI writes the catalogue title to the active part
    // only. Any prefix other than "BossEvent" gets the dungeon title.
    engine::CreateUiLabel(passive, prefix + "PassiveTitleText",
                          prefix == "BossEvent" ? "BOSS EVENT" : "DUNGEON EVENT", 44.0f, LABEL_COLOR,
                          {0.0f, 35.0f}, {900.0f, 60.0f}, true);
    card.CountdownText = engine::CreateUiLabel(passive, prefix + "CountdownText", "", 40.0f, TEXT_COLOR,
                                               {0.0f, -35.0f}, {900.0f, 60.0f});
    // A card starts on its active part; UpdateEventUI later switches the two parts as opposites.
    passive.SetActive(false);
    return card;
}

}  // namespace

EventsPageUI* BuildEventsPage(engine::GameObject& page) {
    // A page that already has a rect keeps its own layout.
    if (!page.GetComponent<engine::UiRect>()) page.AddComponent<engine::UiRect>()->StretchToParent();
    engine::Engine& engine = page.Owner();
    engine::GameObject* root = Stretched(*engine.CreateObject("EventsPageUI", &page));

    engine::GameObject* events = engine.CreateObject("EventPageContent", root);
    // Keeps the cards clear of the menu's top bar and this page's tabs above, and of the menu's
    // tab bar below.
    InsetInParent(*events, MENU_TOP_BAR_HEIGHT + TAB_BAR_HEIGHT, MENU_TAB_BAR_HEIGHT);
    AddPageBackdrop(*events);
    auto* eventsGroup = events->AddComponent<engine::CanvasGroup>();
    const EventCardUI boss = BuildCard(*events, "BossEvent");
    const EventCardUI dungeon = BuildCard(*events, "DungeonEvent");
    engine::GameObject* noEvents =
        engine::CreateUiElement(*events, "NoEventsPanel", {}, {CARD_WIDTH, 300.0f});
    engine::CreateUiLabel(*noEvents, "NoEventsText", "No events today.\nCome back on an event day!", 44.0f,
                          LABEL_COLOR, {}, {CARD_WIDTH, 300.0f}, true);
    // Hidden until UpdateEventAvailability has looked at the calendar.
    noEvents->SetActive(false);

    // The potion page lays itself out on the whole page, under the menu's bars and these tabs.
    engine::GameObject* potions = Stretched(*engine.CreateObject("PotionPageContent", root));
    auto* potionsGroup = potions->AddComponent<engine::CanvasGroup>();
    PotionsPageUI* potionsPage = BuildPotionsPage(*potions);

    // Last, so the tabs draw above both pages.
    engine::GameObject* strip = BuildTabStrip(*root, "EventsTabBar", TAB_BAR_HEIGHT, MENU_TOP_BAR_HEIGHT);
    std::array<engine::UiButton*, EVENT_PAGE_TAB_COUNT> buttons{};
    std::array<engine::UiImage*, EVENT_PAGE_TAB_COUNT> faces{};
    for (int k = 0; k < EVENT_PAGE_TAB_COUNT; ++k) {
        // Centres the pair on the strip: k = 0 gives -0.5 * 520 = -260 and k = 1 gives 260, which
        // leaves a gap of 20 between tabs 500 wide. The 0.5 fits two tabs only; another count
        // needs (count - 1) / 2.
        const float x = (static_cast<float>(k) - 0.5f) * (TAB_SIZE.x + TAB_SPACING);
        const StripTab tab =
            BuildStripTab(*strip, std::string("EventsTabFace_") + TAB_WORDS[k],
                          EventsTabBar::TAB_BUTTON_NAMES[k], TAB_TITLES[k], 44.0f, x, TAB_SIZE);
        buttons[k] = tab.Button;
        faces[k] = tab.Face;
    }
    // EventsTabBar::Awake subscribes to the buttons and selects the first tab through these
    // arrays, so they have to be filled before it runs.
    auto* tabBar = strip->AddComponentWith<EventsTabBar>([&](EventsTabBar& bar) {
        bar.Buttons = buttons;
        bar.Faces = faces;
        bar.Pages = {events, potions};
        bar.Groups = {eventsGroup, potionsGroup};
        bar.IdleColor = MENU_TAB_IDLE_COLOR;
        bar.SelectedColor = TAB_SELECTED_COLOR;
    });

    // EventsPageUI::Awake subscribes to the card buttons, so the cards are set in this callback
    // too. Copying a card copies pointers; the objects stay the same.
    return root->AddComponentWith<EventsPageUI>([&](EventsPageUI& ui) {
        ui.PotionsPage = potionsPage;
        ui.TabBar = tabBar;
        ui.BossEventCard = boss;
        ui.DungeonEventCard = dungeon;
        ui.NoEventsPanel = noEvents;
    });
}

}  // namespace game
