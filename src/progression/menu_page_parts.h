#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class UiButton;
class UiImage;
class UiRect;
}  // namespace engine

namespace game {

// What the menu's tabbed pages (workshop, potions, events) share: their colours, the band between the
// menu's bars, the strip of tabs along a page's top and the scrolling lists under it.
inline constexpr engine::Color MENU_PAGE_COLOR{0.10f, 0.11f, 0.17f, 0.55f};
inline constexpr engine::Color MENU_TAB_STRIP_COLOR{0.08f, 0.09f, 0.14f, 0.9f};
inline constexpr engine::Color MENU_TAB_IDLE_COLOR{0.24f, 0.30f, 0.45f, 1.0f};

// Anchored to the parent's full width and height, inset by the given edges.
engine::UiRect* InsetInParent(engine::GameObject& object, float top, float bottom);

// The page's see-through backdrop, which takes no presses.
void AddPageBackdrop(engine::GameObject& page);

// A strip of `height` along the top of `parent`, `top` units below its upper edge.
engine::GameObject* BuildTabStrip(engine::GameObject& parent, const std::string& name, float height,
                                  float top = 0.0f);

// One tab of a strip: a face in the idle colour at `x` and over it a see-through button, so that its
// disabled look (the selected tab) leaves the face's colour showing.
struct StripTab {
    engine::UiButton* Button = nullptr;
    engine::UiImage* Face = nullptr;
};
StripTab BuildStripTab(engine::GameObject& strip, const std::string& faceName, const std::string& buttonName,
                       const std::string& title, float fontSize, float x, engine::Vec2 size);

// A list that scrolls, filling `parent` below `top`; its content grows down from the top.
struct ScrollList {
    engine::GameObject* View = nullptr;
    engine::GameObject* Content = nullptr;
};
ScrollList BuildScrollList(engine::GameObject& parent, const std::string& viewName,
                           const std::string& contentName, float top);

}  // namespace game
