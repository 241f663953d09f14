/*
 * Builds the pieces that menu pages are assembled from: inset areas, a backdrop, tab strips with
 * their tabs and scrolling lists. Each function sets up anchors and images on UI objects and keeps
 * no state; the builders hand back pointers for the caller to fill and wire.
 */
#include "progression/menu_page_parts.h"

#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"

namespace game {

engine::UiRect* InsetInParent(engine::GameObject& object, float top, float bottom) {
    auto* rect = object.GetComponent<engine::UiRect>();
    if (!rect) rect = object.AddComponent<engine::UiRect>();
    rect->AnchorMin = {0.0f, 0.0f};
    rect->AnchorMax = {1.0f, 1.0f};
    rect->Pivot = {0.5f, 0.5f};
    // Insets of 100 at the top and 40 at the bottom shrink the height by 140 and move the centre
    // by -30, so each edge lands at its own distance.
    rect->AnchoredPosition = {0.0f, 0.5f * (bottom - top)};
    rect->SizeDelta = {0.0f, -(top + bottom)};
    return rect;
}

void AddPageBackdrop(engine::GameObject& page) {
    auto* background = page.AddComponent<engine::UiImage>();
    background->Color = MENU_PAGE_COLOR;
    background->RaycastTarget = false;
}

engine::GameObject* BuildTabStrip(engine::GameObject& parent, const std::string& name, float height,
                                  float top) {
    engine::GameObject* strip = engine::CreateUiElement(parent, name, {}, {0.0f, height});
    auto* rect = strip->GetComponent<engine::UiRect>();
    rect->AnchorMin = {0.0f, 1.0f};
    rect->AnchorMax = {1.0f, 1.0f};
    rect->Pivot = {0.5f, 1.0f};
    // Positive y points up, so moving the strip down takes a negative offset.
    rect->AnchoredPosition = {0.0f, -top};
    auto* image = strip->AddComponent<engine::UiImage>();
    image->Color = MENU_TAB_STRIP_COLOR;
    image->RaycastTarget = false;
    return strip;
}

StripTab BuildStripTab(engine::GameObject& strip, const std::string& faceName, const std::string& buttonName,
                       const std::string& title, float fontSize, float x, engine::Vec2 size) {
    engine::UiImage* face = engine::CreateUiPanel(strip, faceName, MENU_TAB_IDLE_COLOR, {x, 0.0f}, size);
    // The face lies under the button and is only a picture, so presses are left to the button.
    face->RaycastTarget = false;
    engine::UiButton* button =
        engine::CreateUiButton(face->Object(), buttonName, title, fontSize, {1.0f, 1.0f, 1.0f, 0.0f},
                               {1.0f, 1.0f, 1.0f, 1.0f}, {}, size);
    return {button, face};
}

ScrollList BuildScrollList(engine::GameObject& parent, const std::string& viewName,
                           const std::string& contentName, float top) {
    engine::GameObject* view = engine::CreateUiElement(parent, viewName, {}, {});
    InsetInParent(*view, top, 0.0f);
    auto* scroll = view->AddComponent<engine::UiScrollView>();
    // The whole viewport takes drags, not only the elements.
    auto* hitArea = view->AddComponent<engine::UiImage>();
    // Alpha 0 keeps it unseen; unlike the backdrop and the strip, it does not switch RaycastTarget
    // off, since it has to catch the drags.
    hitArea->Color = {1.0f, 1.0f, 1.0f, 0.0f};
    engine::GameObject* content = engine::CreateUiElement(*view, contentName, {}, {0.0f, 0.0f});
    auto* contentRect = content->GetComponent<engine::UiRect>();
    contentRect->AnchorMin = {0.0f, 1.0f};
    contentRect->AnchorMax = {1.0f, 1.0f};
    // With the pivot on the top edge, added height extends downwards. The height starts at 0 and
    // is not set from the rows here.
    contentRect->Pivot = {0.5f, 1.0f};
    scroll->Content = content;
    return {view, content};
}

}  // namespace game
