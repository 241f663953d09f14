/*
 * Builds the menu scene's object tree in code and wires its components together. The pages come
 * first, because the page builders need their objects and the tab bar needs their canvas groups
 * and the store's scroll content. Each helper creates its widgets, then hands their pointers to
 * one component, and the scene controller at the end receives those components. Pages, tabs and
 * notices are all matched by tab index, so a change of tab order touches several tables here.
 */
#include "app/menu_scene.h"

#include <array>
#include <string>
#include <vector>

#include "app/main_page_ui.h"
#include "app/menu_scene_controller.h"
#include "app/menu_top_bar.h"
#include "app/tab_bar_ui.h"
#include "app/tab_button_ui.h"
#include "app/tab_element_ui.h"
#include "battle/episode_button_ui.h"
#include "battle/tier_button_ui.h"
#include "economy/economy_controller.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "online/events_page_builder.h"
#include "online/tournament_menu_button_ui.h"
#include "progression/card_page_builder.h"
#include "progression/workshop_page_builder.h"
#include "shell/menu_layout.h"
#include "shell/press_button_ui.h"

namespace game {
namespace {

constexpr engine::Color BACKGROUND_COLOR{0.12f, 0.14f, 0.22f, 1.0f};
constexpr engine::Color BAR_COLOR{0.08f, 0.09f, 0.14f, 1.0f};
constexpr engine::Color TAB_COLOR{0.18f, 0.2f, 0.3f, 1.0f};
constexpr engine::Color HIGHLIGHT_COLOR{1.0f, 0.78f, 0.25f, 0.35f};
constexpr engine::Color LOCKED_COLOR{0.05f, 0.05f, 0.08f, 0.6f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color PLAY_COLOR{0.27f, 0.68f, 0.36f, 1.0f};
constexpr engine::Color BUTTON_COLOR{0.27f, 0.45f, 0.68f, 1.0f};
constexpr engine::Color CURRENCY_COLOR{0.2f, 0.22f, 0.32f, 1.0f};
constexpr engine::Color CAPTION_COLOR{0.72f, 0.75f, 0.82f, 1.0f};

constexpr float CANVAS_WIDTH = MENU_CANVAS_WIDTH;
constexpr float TOP_BAR_HEIGHT = MENU_TOP_BAR_HEIGHT;
constexpr float TAB_BAR_HEIGHT = MENU_TAB_BAR_HEIGHT;
constexpr float TAB_WIDTH = CANVAS_WIDTH / TabBarUI::TAB_COUNT;
constexpr float STORE_CONTENT_HEIGHT = 3200.0f;

// Both name lists are indexed by tab number, so their order has to agree with STORE_TAB, CARDS_TAB
// and the other index constants of TabBarUI.
const std::array<const char*, TabBarUI::TAB_COUNT> TAB_NAMES{"StoreTab", "CardsTab", "BattleTab",
                                                             "WorkshopTab", "EventsTab"};
const std::array<const char*, TabBarUI::TAB_COUNT> PAGE_NAMES{"StorePage", "CardsPage", "BattlePage",
                                                              "WorkshopPage", "EventsPage"};

// Takes the object's existing rect and adds one only when there is none, so it works on bare
// objects as well as on built UI elements.
engine::UiRect* Stretch(engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::UiRect>();
    if (rect == nullptr) rect = object.AddComponent<engine::UiRect>();
    rect->StretchToParent();
    return rect;
}

// A strip along the top or bottom edge of its parent.
engine::GameObject* EdgeBar(engine::GameObject& parent, const char* name, float height, bool top) {
    engine::UiImage* bar =
        engine::CreateUiPanel(parent, name, BAR_COLOR, {}, {0.0f, height}, engine::ImageShape::Rectangle);
    // Both anchors share one y and span x from 0 to 1, so the bar follows its parent's width and
    // the zero width in its size adds nothing. The pivot lies on the same edge, which makes the
    // height extend inwards: down from the top edge, up from the bottom one.
    auto* rect = bar->Object().GetComponent<engine::UiRect>();
    rect->AnchorMin = {0.0f, top ? 1.0f : 0.0f};
    rect->AnchorMax = {1.0f, top ? 1.0f : 0.0f};
    rect->Pivot = {0.5f, top ? 1.0f : 0.0f};
    return &bar->Object();
}

// Returns the canvas groups in tab order for the tab bar. The page objects and the store's content
// rect go back through the reference parameters, since the page builders and the tab bar need them
// separately.
std::vector<engine::CanvasGroup*> BuildPages(
    engine::GameObject& canvas, engine::UiRect*& storeContent,
    std::array<engine::GameObject*, TabBarUI::TAB_COUNT>& pageObjects) {
    engine::GameObject* pages = engine::CreateUiElement(canvas, "Pages", {}, {});
    auto* pagesRect = Stretch(*pages);
    pagesRect->AnchorMin = {0.0f, 0.0f};
    pagesRect->AnchorMax = {1.0f, 1.0f};
    std::vector<engine::CanvasGroup*> groups;
    for (int i = 0; i < TabBarUI::TAB_COUNT; ++i) {
        engine::GameObject* page = engine::CreateUiElement(*pages, PAGE_NAMES[i], {}, {});
        Stretch(*page);
        groups.push_back(page->AddComponent<engine::CanvasGroup>());
        pageObjects[static_cast<std::size_t>(i)] = page;
    }
    // The store's list scrolls; its packs arrive with the store.
    engine::GameObject* view = engine::CreateUiElement(
        groups[TabBarUI::STORE_TAB]->Object(), "StoreScrollView", {0.0f, 0.0f}, {CANVAS_WIDTH, 1400.0f});
    engine::GameObject* content =
        engine::CreateUiElement(*view, "StoreContent", {0.0f, 0.0f}, {CANVAS_WIDTH, STORE_CONTENT_HEIGHT});
    storeContent = content->GetComponent<engine::UiRect>();
    // Anchored and pivoted at the top centre, the content starts at the view's upper edge. Of its
    // 3200 units 1400 fit in the view, and the other 1800 hang below until scrolled to.
    storeContent->AnchorMin = storeContent->AnchorMax = {0.5f, 1.0f};
    storeContent->Pivot = {0.5f, 1.0f};
    view->AddComponent<engine::UiScrollView>()->Content = content;
    return groups;
}

MainPageUI* BuildBattlePage(engine::GameObject& page) {
    engine::UiButton* play = engine::CreateUiButton(page, "PlayButton", "PLAY", 80.0f, PLAY_COLOR, TEXT_COLOR,
                                                    {0.0f, -420.0f}, {520.0f, 200.0f});
    play->Object().AddComponent<PressButtonUI>();
    // The episode and tier buttons share one position, as they are alternatives. The choice
    // between them is not made here: both are built, and MainPageUI calls Init on both in Start.
    EpisodeButtonUI* episode = EpisodeButtonUI::Create(page, {0.0f, -120.0f});
    TierButtonUI* tier = TierButtonUI::Create(page, {0.0f, -120.0f});
    TournamentMenuButtonUI* tournament = TournamentMenuButtonUI::Create(page, {0.0f, 160.0f});
    // MainPageUI::Awake subscribes to the play button only if the pointer is set, so the widgets
    // are built first and assigned in this callback. A pointer assigned after Awake would leave
    // the button without effect.
    return page.AddComponentWith<MainPageUI>([&](MainPageUI& main) {
        main.PlayButton = play;
        main.EpisodeButton = episode;
        main.TierButton = tier;
        main.TournamentButton = tournament;
    });
}

MenuTopBar* BuildTopBar(engine::GameObject& canvas) {
    engine::GameObject* bar = EdgeBar(canvas, "TopBar", TOP_BAR_HEIGHT, true);
    // A boxed amount with a small caption, since every amount starts with the same currency picture.
    auto currency = [&](engine::GameObject& parent, const char* name, const char* caption, float x, float y) {
        // Offsets count from the box's centre. The caption covers -145 to -45 and the amount -45
        // to 145, so they meet without overlapping and leave 5 units at either side of the
        // 300-wide box. Widening one means narrowing or moving the other.
        engine::GameObject* box =
            &engine::CreateUiPanel(parent, std::string(name) + "Box", CURRENCY_COLOR, {x, y}, {300.0f, 80.0f})
                 ->Object();
        engine::CreateUiLabel(*box, std::string(name) + "Caption", caption, 22.0f, CAPTION_COLOR,
                              {-95.0f, 0.0f}, {100.0f, 80.0f}, true);
        return engine::CreateUiLabel(*box, name, "", 38.0f, TEXT_COLOR, {50.0f, 0.0f}, {190.0f, 80.0f}, true);
    };
    // Columns are 360 apart for boxes 300 wide, and rows 100 apart for boxes 80 high, which leaves
    // gaps of 60 and 20.
    engine::UiText* crown = currency(*bar, "CrownText", "CROWNS", -360.0f, 60.0f);
    engine::UiText* gem = currency(*bar, "GemText", "GEMS", 0.0f, 60.0f);
    engine::UiText* potion = currency(*bar, "PotionText", "POTIONS", -360.0f, -40.0f);
    // The ticket box sits in a group of its own so that frame, caption and amount can be shown or
    // hidden together. The group carries the position, so the box inside it stays at 0, 0 and
    // lands right below the gems.
    engine::GameObject* tickets =
        engine::CreateUiElement(*bar, "TicketsGroup", {0.0f, -40.0f}, {300.0f, 80.0f});
    engine::UiText* ticket = currency(*tickets, "TicketText", "TICKETS", 0.0f, 0.0f);
    // Hidden from the start; the top bar component receives the group's pointer as well as the
    // text's.
    tickets->SetActive(false);
    engine::UiText* title = engine::CreateUiLabel(*bar, "PageTitle", "", 56.0f, TEXT_COLOR, {180.0f, -40.0f},
                                                  {420.0f, 90.0f}, true);
    engine::UiButton* settings = engine::CreateUiButton(*bar, "SettingsButton", "\u2699", 64.0f, BUTTON_COLOR,
                                                        TEXT_COLOR, {440.0f, 60.0f}, {120.0f, 120.0f});
    return bar->AddComponentWith<MenuTopBar>([&](MenuTopBar& top) {
        top.CrownText = crown;
        top.GemText = gem;
        top.TicketText = ticket;
        top.PotionText = potion;
        top.TicketsGroup = tickets;
        top.TitleText = title;
        top.SettingsButton = settings;
    });
}

TabElementUI* BuildTab(engine::GameObject& bar, int index) {
    // Tab 2 is the centre: index 0 lies two tab widths to the left and index 4 two to the right.
    // The 2 fits five tabs only, so another tab count needs a new value here and in the notice
    // positions of BuildTabBar.
    const float x = (static_cast<float>(index) - 2.0f) * TAB_WIDTH;
    // Eight units narrower than its slot, which leaves a gap of 8 between neighbouring tabs.
    engine::UiImage* look = engine::CreateUiPanel(bar, TAB_NAMES[index], TAB_COLOR, {x, 0.0f},
                                                  {TAB_WIDTH - 8.0f, TAB_BAR_HEIGHT - 16.0f});
    engine::GameObject& tab = look->Object();
    engine::UiButton* button = tab.AddComponent<engine::UiButton>();
    engine::GameObject* content = engine::CreateUiElement(tab, "Content", {}, {TAB_WIDTH, TAB_BAR_HEIGHT});
    // The two looks are siblings that each carry their own title, so one can replace the other
    // whole. Both are built active; TabElementUI gets the pointers to both.
    engine::GameObject* unlocked =
        engine::CreateUiElement(*content, "UnlockedLook", {}, {TAB_WIDTH, TAB_BAR_HEIGHT});
    engine::CreateUiLabel(*unlocked, "Label", TabBarUI::TAB_TITLES[index], 30.0f, TEXT_COLOR, {0.0f, -50.0f},
                          {TAB_WIDTH, 50.0f}, true);
    engine::GameObject* locked = &engine::CreateUiPanel(*content, "LockedLook", LOCKED_COLOR, {},
                                                        {TAB_WIDTH - 8.0f, TAB_BAR_HEIGHT - 16.0f})
                                      ->Object();
    // The locked panel covers the tab's whole face. Out of the hit test, it lets a press through
    // to the tab's button, so a locked tab can still react.
    locked->GetComponent<engine::UiImage>()->RaycastTarget = false;
    engine::CreateUiLabel(*locked, "Label", "LOCKED", 30.0f, TEXT_COLOR, {0.0f, 10.0f}, {TAB_WIDTH, 50.0f},
                          true);
    engine::CreateUiLabel(*locked, "Title", TabBarUI::TAB_TITLES[index], 30.0f, CAPTION_COLOR, {0.0f, -50.0f},
                          {TAB_WIDTH, 50.0f}, true);
    // A child of the tab itself and not of its content, so the hand belongs to neither look.
    engine::UiText* hand = engine::CreateUiLabel(tab, "TutorialHand", "\u261D", 90.0f, TEXT_COLOR,
                                                 {0.0f, TabElementUI::HAND_LOW_Y}, {120.0f, 120.0f});
    tab.AddComponent<TabButtonUI>();
    return tab.AddComponentWith<TabElementUI>([&](TabElementUI& element) {
        element.Index = index;
        element.Button = button;
        element.LockedLook = locked;
        element.UnlockedLook = unlocked;
        element.TutorialHand = hand->Object().GetComponent<engine::UiRect>();
    });
}

TabBarUI* BuildTabBar(engine::GameObject& canvas, std::vector<engine::CanvasGroup*> pages,
                      engine::UiRect* storeContent) {
    engine::GameObject* bar = EdgeBar(canvas, "TabBar", TAB_BAR_HEIGHT, false);
    std::vector<TabElementUI*> tabs;
    std::vector<engine::UiRect*> items;
    for (int i = 0; i < TabBarUI::TAB_COUNT; ++i) {
        tabs.push_back(BuildTab(*bar, i));
        // Kept in step with the tabs list: entry i is the rect of tab i.
        items.push_back(tabs.back()->Object().GetComponent<engine::UiRect>());
    }
    // Starts at the bar's centre, which is the place of tab 2, and has the size of a tab.
    engine::UiImage* highlight = engine::CreateUiPanel(*bar, "TabSelection", HIGHLIGHT_COLOR, {},
                                                       {TAB_WIDTH - 8.0f, TAB_BAR_HEIGHT - 16.0f});
    // The highlight shares the tabs' space, so it must not catch the presses meant for them.
    highlight->RaycastTarget = false;
    // One entry for each tab, so a notice is found by tab index. Only cards and events get a text;
    // the others stay null, and a reader of the list has to test for that.
    std::vector<engine::UiText*> notices(TabBarUI::TAB_COUNT, nullptr);
    auto notice = [&](int index, const char* name, const char* text) {
        const float x = (static_cast<float>(index) - 2.0f) * TAB_WIDTH;
        notices[index] =
            engine::CreateUiLabel(*bar, name, text, 36.0f, TabBarUI::NOTICE_COLOR,
                                  {x, TabBarUI::NOTICE_START_Y}, {TAB_WIDTH * 1.6f, 60.0f}, true);
    };
    notice(TabBarUI::CARDS_TAB, "CardsUnlockInfo", TabBarUI::CARDS_NOTICE);
    notice(TabBarUI::EVENTS_TAB, "EventsUnlockInfo", TabBarUI::EVENTS_NOTICE);
    return bar->AddComponentWith<TabBarUI>([&](TabBarUI& tabBar) {
        tabBar.TabElements = tabs;
        tabBar.TabItems = items;
        // This moves the function's own copy of the list; the caller's vector is untouched. The
        // callback can therefore fill only one component properly.
        tabBar.Pages = std::move(pages);
        tabBar.SelectionHighlight = highlight->Object().GetComponent<engine::UiRect>();
        tabBar.UnlockInfoTexts = notices;
        tabBar.StoreContent = storeContent;
    });
}

}  // namespace

void BuildMenuScene(engine::Engine& engine) {
    engine::GameObject* canvas = engine.CreateObject("MenuCanvas");
    canvas->AddComponent<engine::UiCanvas>()->SortingOrder = 0;
    canvas->AddComponent<engine::UiRect>()->StretchToParent();
    engine::UiImage* background =
        engine::CreateUiPanel(*canvas, "Background", BACKGROUND_COLOR, {}, {}, engine::ImageShape::Rectangle);
    Stretch(background->Object());
    // It spans the whole canvas, so it is kept out of the hit test.
    background->RaycastTarget = false;

    engine::UiRect* storeContent = nullptr;
    // The entries start as null and BuildPages fills them all, so it has to run before the page
    // builders below dereference them. The store has no builder here: its scroll view is already
    // made in BuildPages.
    std::array<engine::GameObject*, TabBarUI::TAB_COUNT> pageObjects{};
    std::vector<engine::CanvasGroup*> pages = BuildPages(*canvas, storeContent, pageObjects);
    MainPageUI* mainPage = BuildBattlePage(*pageObjects[TabBarUI::BATTLE_TAB]);
    CardPageUI* cardPage = BuildCardPage(*pageObjects[TabBarUI::CARDS_TAB]);
    WorkshopPageUI* workshopPage = BuildWorkshopPage(*pageObjects[TabBarUI::WORKSHOP_TAB]);
    EventsPageUI* eventsPage = BuildEventsPage(*pageObjects[TabBarUI::EVENTS_TAB]);
    MenuTopBar* topBar = BuildTopBar(*canvas);
    TabBarUI* tabBar = BuildTabBar(*canvas, pages, storeContent);

    engine::GameObject* root = engine.CreateObject("MenuSceneController");
    // Created under the controller's object and before its component, so the pointer is ready to
    // be handed over below.
    auto* economy = engine.CreateObject("EconomyController", root)->AddComponent<EconomyController>();
    // Comes last because it takes pointers to what the steps above built. A new page or bar has to
    // be created before this call and assigned in it.
    root->AddComponentWith<MenuSceneController>([&](MenuSceneController& m) {
        m.EconomyController = economy;
        m.TabBar = tabBar;
        m.TopBar = topBar;
        m.MainPage = mainPage;
        m.WorkshopPage = workshopPage;
        m.CardPage = cardPage;
        m.EventsPage = eventsPage;
    });
}

}  // namespace game
