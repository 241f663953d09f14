/*
 * Builds the card page's widget tree in code: a strip of active slots at the top, a scrolling
 * collection in the middle and the button for buying a card at the bottom. Slots and collection
 * cards come from the same element prefab at two sizes, so its layout is worked out from the size
 * it is given. The top and bottom sections have fixed heights and the collection takes what
 * remains between them. Nothing here reads player data: texts start empty or with fixed captions,
 * and the widgets are handed to CardPageUI at the end for it to fill in.
 */
#include "progression/card_page_builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "economy/catalogue_types.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "progression/card_element_ui.h"
#include "progression/card_look.h"
#include "progression/card_page_ui.h"
#include "shell/button_long_press.h"
#include "shell/menu_layout.h"
#include "shell/press_button_ui.h"

namespace game {
namespace {

constexpr engine::Color SECTION_COLOR{0.09f, 0.1f, 0.15f, 0.92f};
constexpr engine::Color CARD_COLOR{0.2f, 0.22f, 0.31f, 1.0f};
constexpr engine::Color LOCKED_COLOR{0.03f, 0.03f, 0.06f, 0.62f};
constexpr engine::Color SELECTED_COLOR{0.27f, 0.75f, 0.38f, 1.0f};
constexpr engine::Color BAR_COLOR{0.08f, 0.09f, 0.13f, 1.0f};
constexpr engine::Color FILL_COLOR{0.25f, 0.62f, 0.95f, 1.0f};
constexpr engine::Color EMPTY_TEXT_COLOR{0.45f, 0.48f, 0.58f, 1.0f};
constexpr engine::Color BUY_COLOR{0.85f, 0.5f, 0.16f, 1.0f};
constexpr engine::Color SLOT_BUY_COLOR{0.2f, 0.45f, 0.32f, 1.0f};

// The part of the page the menu's bars leave free.
constexpr float FREE_TOP = MENU_CANVAS_HEIGHT * 0.5f - MENU_TOP_BAR_HEIGHT;      // 720 above the centre
// Positions are measured from the page's centre with y pointing up, so the free area runs from 720
// down to -760.
constexpr float FREE_BOTTOM = -MENU_CANVAS_HEIGHT * 0.5f + MENU_TAB_BAR_HEIGHT;  // 760 below it
constexpr float MARGIN = 16.0f;
constexpr float SECTION_WIDTH = 1048.0f;

constexpr engine::Vec2 SLOT_SIZE{180.0f, 262.0f};
constexpr float SLOTS_HEIGHT = 392.0f;
constexpr engine::Vec2 COLLECTION_CARD_SIZE{238.0f, 330.0f};
constexpr int COLLECTION_COLUMNS = 4;
constexpr float COLLECTION_GAP = 12.0f;
constexpr float NEW_CARD_HEIGHT = 150.0f;

// Turns the y of a top edge into the y of the centre, which is what the builder calls take. A box
// 392 high with its top at 704 is centred at 508.
float Top(float y, float height) {
    return y - height * 0.5f;
}

engine::UiRect* RectOf(engine::GameObject& object) {
    return object.GetComponent<engine::UiRect>();
}

engine::UiText* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                      float size, engine::Color color, engine::Vec2 position, engine::Vec2 box,
                      bool bold = true) {
    engine::UiText* label = engine::CreateUiLabel(parent, name, text, size, color, position, box, bold);
    label->ShrinkToFit = true;
    // The lower limit is capped at the requested size, so a label asked for at 12 gets a limit of
    // 12 rather than one larger than its own font.
    label->MinFontSize = std::min(size, 18.0f);
    return label;
}

// A vertical or sideways scroll view `size` large with its content pinned to the top or left edge.
engine::UiRect* ScrollView(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                           engine::Vec2 size, bool sideways) {
    engine::GameObject* view = engine::CreateUiElement(parent, name, position, size);
    auto* scroll = view->AddComponent<engine::UiScrollView>();
    scroll->Vertical = !sideways;
    scroll->Horizontal = sideways;
    // The content is a separate object inside the view because scrolling moves the content while
    // the view stays in place.
    engine::GameObject* content = engine::CreateUiElement(*view, name + "Content", {}, {});
    engine::UiRect* rect = RectOf(*content);
    if (sideways) {
        // Sideways content stretches over the view's height and is anchored and pivoted on the
        // left edge, so added width extends to the right and the first item stays at the start.
        rect->AnchorMin = {0.0f, 0.0f};
        rect->AnchorMax = {0.0f, 1.0f};
        rect->Pivot = {0.0f, 0.5f};
    } else {
        // Vertical content stretches over the view's width and hangs from the top edge, so added
        // height extends downwards. Its SizeDelta.x is then an addition to the view's width, and 0
        // means exactly as wide as the view.
        rect->AnchorMin = {0.0f, 1.0f};
        rect->AnchorMax = {1.0f, 1.0f};
        rect->Pivot = {0.5f, 1.0f};
    }
    scroll->Content = content;
    return rect;
}

}  // namespace

// Describes one card tile, used for both slots and collection. All its looks (card, locked,
// selected, empty) are built together, and CardElementUI receives each as a separate object to
// switch. The size is captured by value because the prefab's builder runs after this function has
// returned.
engine::Prefab CardElementPrefab(const std::string& name, engine::Vec2 size) {
    return {
        name, [size](engine::GameObject& root) {
            root.AddComponent<engine::UiRect>()->SizeDelta = size;
            // The root's own image is the surface that takes the press. The pictures laid over it
            // turn RaycastTarget off so that a tap or a hold anywhere on the tile reaches this
            // button.
            auto* background = root.AddComponent<engine::UiImage>();
            background->Color = CARD_COLOR;
            background->Shape = engine::ImageShape::RoundedRectangle;
            auto* button = root.AddComponent<engine::UiButton>();
            auto* longPress = root.AddComponentWith<ButtonLongPress>(
                [&](ButtonLongPress& press) { press.Button = button; });

            const float inner = size.x - 20.0f;
            const float frameHeight = size.y * 0.5f;
            // The layout runs downwards from here, each part placed from the bottom of the one
            // above it. For a 238 by 330 tile the frame is 165 high and centred at 72.5, which
            // leaves 10 units above it.
            const float frameY = size.y * 0.5f - 10.0f - frameHeight * 0.5f;
            engine::UiImage* frame = engine::CreateUiPanel(root, "Overlay", CARD_FRAME_COLOR, {0.0f, frameY},
                                                           {inner, frameHeight});
            frame->RaycastTarget = false;
            // The picture is square, so the shorter side of the frame limits it: min(218, 165) *
            // 0.8 gives 132.
            const float pictureSize = std::min(inner, frameHeight) * 0.8f;
            engine::UiImage* picture = engine::CreateUiPanel(frame->Object(), "CardImage", CARD_TEXT_COLOR,
                                                             {}, {pictureSize, pictureSize});
            picture->RaycastTarget = false;

            // The divisor leaves room for a full row of seven with its spacing. A 180 wide slot
            // gets stars of about 20.9, and 7 * 1.08 * 20.9 is about 158, just inside the inner
            // width of 160.
            const float starSize = std::min(size.x / 8.6f, 30.0f);
            const float starsY = frameY - frameHeight * 0.5f - 6.0f - starSize * 0.5f;
            std::vector<engine::GameObject*> stars = CreateStarRow(root, "Stars", {0.0f, starsY}, starSize);

            const float nameHeight = size.y * 0.11f;
            const float nameY = starsY - starSize * 0.5f - 4.0f - nameHeight * 0.5f;
            engine::UiText* title = Label(root, "CardNameText", "", nameHeight * 0.8f, CARD_TEXT_COLOR,
                                          {0.0f, nameY}, {inner, nameHeight});

            // Progress towards the next star: a bar with the count on it.
            const float barHeight = size.y * 0.1f;
            // The bar is placed from the bottom edge instead of following the name, so any spare
            // height falls between the two.
            const float barY = -size.y * 0.5f + 10.0f + barHeight * 0.5f;
            engine::GameObject* count =
                &engine::CreateUiPanel(root, "CardCount", BAR_COLOR, {0.0f, barY}, {inner, barHeight})
                     ->Object();
            count->GetComponent<engine::UiImage>()->RaycastTarget = false;
            engine::UiImage* fill =
                engine::CreateUiPanel(*count, "CardProgressFill", FILL_COLOR, {}, {inner, barHeight});
            // The fill is built at the bar's full size and shows progress by how much of it is
            // drawn from one side, so its rect does not need resizing.
            fill->FillMethod = engine::FillMethod::Horizontal;
            fill->RaycastTarget = false;
            engine::UiText* countText =
                Label(*count, "CardCountText", "", barHeight * 0.8f, CARD_TEXT_COLOR, {}, {inner, barHeight});

            // Covers the whole tile and is created after the picture, stars, name and bar, so it
            // dims them all. With RaycastTarget off, a locked card can still be pressed or held.
            engine::GameObject* locked =
                &engine::CreateUiPanel(root, "LockedLook", LOCKED_COLOR, {}, size)->Object();
            locked->GetComponent<engine::UiImage>()->RaycastTarget = false;
            Label(*locked, "LockedText", "LOCKED", size.x * 0.15f, CARD_LABEL_COLOR, {0.0f, frameY},
                  {inner, size.x * 0.2f});

            const float markSize = size.x * 0.24f;
            // The circle is centred 0.45 of its size in from the corner, so it overhangs both
            // edges by 0.05 of its size, about 3 units on a 238 wide tile.
            engine::UiImage* mark =
                engine::CreateUiPanel(root, "SelectedMark", SELECTED_COLOR,
                                      {size.x * 0.5f - markSize * 0.45f, size.y * 0.5f - markSize * 0.45f},
                                      {markSize, markSize}, engine::ImageShape::Circle);
            mark->RaycastTarget = false;
            Label(mark->Object(), "Check", "\u2714", markSize * 0.7f, CARD_TEXT_COLOR, {},
                  {markSize, markSize}, false);

            // The empty look is a plain holder without a background of its own, so the tile's
            // background shows behind the plus and the caption.
            engine::GameObject* empty = engine::CreateUiElement(root, "EmptyLook", {}, size);
            Label(*empty, "EmptyPlus", "+", size.x * 0.45f, EMPTY_TEXT_COLOR, {0.0f, size.y * 0.08f},
                  {size.x, size.x * 0.5f});
            Label(*empty, "EmptyText", "EMPTY", size.x * 0.15f, EMPTY_TEXT_COLOR, {0.0f, -size.y * 0.22f},
                  {inner, size.x * 0.2f});

            // Attached last, once every widget exists. The captured locals are read during this
            // call.
            root.AddComponentWith<CardElementUI>([&](CardElementUI& element) {
                element.Button = button;
                element.LongPress = longPress;
                element.Background = background;
                element.NameText = title;
                element.CountText = countText;
                element.CardImage = picture;
                element.Overlay = frame;
                // CreateStarRow returns just the stars, so the row holder is reached through the
                // first star's parent.
                element.StarsParent = stars.empty() ? nullptr : stars.front()->Parent();
                element.Stars = stars;
                element.CountParent = count;
                element.ProgressFill = fill;
                element.LockedLook = locked;
                element.SelectedMark = &mark->Object();
                element.EmptyLook = empty;
                element.NormalColor = CARD_COLOR;
            });
        }};
}

// Adds the page under a new child object and returns the component that drives it. The heights are
// settled in the order slots, buy button, collection, because the collection's height depends on
// the other two.
CardPageUI* BuildCardPage(engine::GameObject& page) {
    // The page object may already have a rect with its own layout, which is then left as it is.
    if (!page.GetComponent<engine::UiRect>()) page.AddComponent<engine::UiRect>()->StretchToParent();
    engine::Engine& engine = page.Owner();
    engine::GameObject* root = engine.CreateObject("CardPageUI", &page);
    root->AddComponent<engine::UiRect>()->StretchToParent();

    // Slots: the header with the active count, then the strip of slots and the slot-buy tile.
    const float slotsY = Top(FREE_TOP - MARGIN, SLOTS_HEIGHT);
    engine::GameObject* slots = &engine::CreateUiPanel(*root, "CardSlotsPanel", SECTION_COLOR, {0.0f, slotsY},
                                                       {SECTION_WIDTH, SLOTS_HEIGHT})
                                     ->Object();
    const float headerY = SLOTS_HEIGHT * 0.5f - 40.0f;
    engine::UiText* slotsTitle = Label(*slots, "CardSlotsTitle", "ACTIVE CARDS", 44.0f, CARD_TEXT_COLOR,
                                       {-250.0f, headerY}, {500.0f, 60.0f});
    slotsTitle->Alignment = engine::TextAlignment::Left;
    engine::UiText* active =
        Label(*slots, "CardActiveText", "", 48.0f, CARD_TEXT_COLOR, {400.0f, headerY}, {200.0f, 60.0f});
    active->Alignment = engine::TextAlignment::Right;
    // The strip is 16 higher than a slot, which leaves 8 units above and below each one.
    const float stripHeight = SLOT_SIZE.y + 16.0f;
    engine::UiRect* slotContent =
        ScrollView(*slots, "CardSlotScrollView", {0.0f, headerY - 40.0f - stripHeight * 0.5f},
                   {SECTION_WIDTH - 20.0f, stripHeight}, true);
    std::vector<CardElementUI*> slotElements;
    // Every slot the page can ever show is made now and hidden, so showing another one later means
    // activating an object, not building it.
    for (int i = 0; i < CardPageUI::MAX_SLOT_COUNT; ++i) {
        engine::GameObject* slot = engine.Instantiate(
            CardElementPrefab("CardSlot_" + std::to_string(i), SLOT_SIZE), &slotContent->Object());
        engine::UiRect* rect = RectOf(*slot);
        // Anchored to the left edge at half height, so a slot's x position counts from the start
        // of the strip however wide the content becomes.
        rect->AnchorMin = rect->AnchorMax = {0.0f, 0.5f};
        slotElements.push_back(slot->GetComponent<CardElementUI>());
        slot->SetActive(false);
    }
    // The buying tile shares the strip, the size and the anchors of the slots, so it can be lined
    // up with them by the same x positions. Its caption is empty because the labels below replace
    // it.
    engine::UiButton* unlockSlot = engine::CreateUiButton(
        slotContent->Object(), "UnlockSlotButton", "", 40.0f, SLOT_BUY_COLOR, CARD_TEXT_COLOR, {}, SLOT_SIZE);
    engine::UiRect* unlockRect = RectOf(unlockSlot->Object());
    unlockRect->AnchorMin = unlockRect->AnchorMax = {0.0f, 0.5f};
    Label(unlockSlot->Object(), "UnlockSlotPlus", "+", 110.0f, CARD_TEXT_COLOR, {0.0f, 55.0f},
          {160.0f, 120.0f});
    Label(unlockSlot->Object(), "UnlockSlotText", "NEW SLOT", 30.0f, CARD_TEXT_COLOR, {0.0f, -30.0f},
          {160.0f, 44.0f});
    engine::UiText* slotCost = Label(unlockSlot->Object(), "CardSlotCostText", "", 36.0f, CARD_TEXT_COLOR,
                                     {0.0f, -85.0f}, {160.0f, 50.0f});

    // The collection: every card, four to a row, scrolling.
    const float buttonY = FREE_BOTTOM + MARGIN + NEW_CARD_HEIGHT * 0.5f;
    const float collectionTop = slotsY - SLOTS_HEIGHT * 0.5f - MARGIN;
    const float collectionBottom = buttonY + NEW_CARD_HEIGHT * 0.5f + MARGIN;
    // With the button centred at -669, the collection runs from 296 down to -578 and is 874 high.
    // A change to a bar, the slots panel or the button is absorbed here.
    const float collectionHeight = collectionTop - collectionBottom;
    engine::GameObject* collection = &engine::CreateUiPanel(*root, "CardCollectionPanel", SECTION_COLOR,
                                                            {0.0f, (collectionTop + collectionBottom) * 0.5f},
                                                            {SECTION_WIDTH, collectionHeight})
                                          ->Object();
    const float collectionHeaderY = collectionHeight * 0.5f - 40.0f;
    engine::UiText* collectionTitle = Label(*collection, "CardCollectionTitle", "COLLECTION", 44.0f,
                                            CARD_TEXT_COLOR, {-250.0f, collectionHeaderY}, {500.0f, 60.0f});
    collectionTitle->Alignment = engine::TextAlignment::Left;
    engine::UiText* hint =
        Label(*collection, "CardCollectionHint", "Tap: slot in or out   Hold: details", 28.0f,
              CARD_LABEL_COLOR, {250.0f, collectionHeaderY}, {500.0f, 50.0f}, false);
    hint->Alignment = engine::TextAlignment::Right;
    // The 90 units taken off cover the header above the view, 80 in all, and a gap of 10 below it.
    const float viewHeight = collectionHeight - 90.0f;
    engine::UiRect* collectionContent = ScrollView(*collection, "CardCollectionScrollView",
                                                   {0.0f, collectionHeaderY - 40.0f - viewHeight * 0.5f},
                                                   {SECTION_WIDTH - 20.0f, viewHeight}, false);
    const int kinds = static_cast<int>(CardEnum::MaxCardCount);
    // Rounds up so that a partly filled last row gets its full height: 5 cards give (5 + 3) / 4 =
    // 2 rows.
    const int rows = (kinds + COLLECTION_COLUMNS - 1) / COLLECTION_COLUMNS;
    const float rowStep = COLLECTION_CARD_SIZE.y + COLLECTION_GAP;
    const float columnStep = COLLECTION_CARD_SIZE.x + COLLECTION_GAP;
    // One gap above each row plus one below the last: two rows need 12 + 2 * 342 = 696. The height
    // has to be set by hand because the cards are placed by position and do not stretch their
    // parent.
    collectionContent->SizeDelta = {0.0f, COLLECTION_GAP + rowStep * static_cast<float>(rows)};
    std::vector<CardElementUI*> cardElements;
    // Cards are made in enum order, so entry i of CardElements belongs to the card whose enum
    // value is i. Reordering the grid must not break that match.
    for (int i = 0; i < kinds; ++i) {
        const std::string name = std::string("Card_") + ToString(static_cast<CardEnum>(i));
        engine::GameObject* card =
            engine.Instantiate(CardElementPrefab(name, COLLECTION_CARD_SIZE), &collectionContent->Object());
        engine::UiRect* rect = RectOf(*card);
        // Anchored to the middle of the top edge, so columns spread evenly around x = 0 and rows
        // count downwards from y = 0.
        rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
        const int column = i % COLLECTION_COLUMNS;
        const int row = i / COLLECTION_COLUMNS;
        // The four columns land at -375, -125, 125 and 375. The first row is centred at -12 - 165
        // = -177 and the second 342 lower, at -519.
        rect->AnchoredPosition = {
            (static_cast<float>(column) - static_cast<float>(COLLECTION_COLUMNS - 1) * 0.5f) * columnStep,
            -COLLECTION_GAP - COLLECTION_CARD_SIZE.y * 0.5f - rowStep * static_cast<float>(row)};
        cardElements.push_back(card->GetComponent<CardElementUI>());
    }

    // Buying a card.
    engine::UiButton* newCard =
        engine::CreateUiButton(*root, "NewCardButton", "", 48.0f, BUY_COLOR, CARD_TEXT_COLOR, {0.0f, buttonY},
                               {640.0f, NEW_CARD_HEIGHT});
    // The icon and texts sit in a holder of their own because PressButtonUI takes it as Content,
    // separate from the rect of the button that receives the press.
    engine::GameObject* newCardContent =
        engine::CreateUiElement(newCard->Object(), "Content", {}, {640.0f, NEW_CARD_HEIGHT});
    engine::UiImage* newCardIcon = engine::CreateUiPanel(*newCardContent, "NewCardIcon", CARD_TEXT_COLOR,
                                                         {-240.0f, 0.0f}, {110.0f, 110.0f});
    newCardIcon->Sprite = "icon_card";
    newCardIcon->RaycastTarget = false;
    Label(*newCardContent, "NewCardText", "NEW CARD", 54.0f, CARD_TEXT_COLOR, {40.0f, 28.0f},
          {440.0f, 66.0f});
    engine::UiText* newCardCost = Label(*newCardContent, "NewCardCostText", "", 44.0f, CARD_TEXT_COLOR,
                                        {40.0f, -36.0f}, {440.0f, 56.0f});
    newCard->Object().AddComponentWith<PressButtonUI>([&](PressButtonUI& press) {
        press.Button = newCard;
        press.Content = RectOf(*newCardContent);
    });

    // The page component comes last for the same reason as in the tile. SlotWidth is passed along
    // with SlotContent so that code placing slots in the strip uses the width they were built
    // with.
    return root->AddComponentWith<CardPageUI>([&](CardPageUI& cards) {
        cards.CardElements = cardElements;
        cards.SlotElements = slotElements;
        cards.NewCardButton = newCard;
        cards.NewCardCostText = newCardCost;
        cards.UnlockSlotButton = unlockSlot;
        cards.CardActiveText = active;
        cards.CardSlotCostText = slotCost;
        cards.SlotContent = slotContent;
        cards.SlotWidth = SLOT_SIZE.x;
    });
}

}  // namespace game
