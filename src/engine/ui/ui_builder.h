#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ui/ui_image.h"

namespace engine {

class GameObject;
class UiButton;
class UiText;

// Small builders for authored layouts: each makes a child element centred on its parent, moved by
// `position`, `size` canvas units large.
GameObject* CreateUiElement(GameObject& parent, const std::string& name, Vec2 position, Vec2 size);
UiText* CreateUiLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                      Color color, Vec2 position, Vec2 size, bool bold = false);
UiImage* CreateUiPanel(GameObject& parent, const std::string& name, Color color, Vec2 position, Vec2 size,
                       ImageShape shape = ImageShape::RoundedRectangle);
// A rounded button with a bold label named "Label".
UiButton* CreateUiButton(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                         Color color, Color textColor, Vec2 position, Vec2 size);

}  // namespace engine
