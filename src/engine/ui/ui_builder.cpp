/*
 * Builds UI elements in layers: CreateUiElement makes the child object and its UiRect, the label
 * and panel builders each add one component to such an object, and a button is a panel that also
 * gets a UiButton and a child label.
 */
#include "engine/ui/ui_builder.h"

#include "engine/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace engine {

GameObject* CreateUiElement(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    // The child is created by the engine that owns the parent, so both belong to the same one.
    GameObject* object = parent.Owner().CreateObject(name, &parent);
    auto* rect = object->AddComponent<UiRect>();
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return object;
}

UiText* CreateUiLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                      Color color, Vec2 position, Vec2 size, bool bold) {
    auto* label = CreateUiElement(parent, name, position, size)->AddComponent<UiText>();
    label->Text = text;
    label->FontSize = fontSize;
    label->Color = color;
    label->Bold = bold;
    return label;
}

UiImage* CreateUiPanel(GameObject& parent, const std::string& name, Color color, Vec2 position, Vec2 size,
                       ImageShape shape) {
    auto* image = CreateUiElement(parent, name, position, size)->AddComponent<UiImage>();
    image->Color = color;
    image->Shape = shape;
    return image;
}

UiButton* CreateUiButton(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                         Color color, Color textColor, Vec2 position, Vec2 size) {
    GameObject& object = CreateUiPanel(parent, name, color, position, size)->Object();
    auto* button = object.AddComponent<UiButton>();
    // The label has no offset and the button's full size, so it covers the button. A press that
    // hits the label still reaches the UiButton, because the event system searches upwards through
    // the parents for a handler.
    CreateUiLabel(object, "Label", text, fontSize, textColor, {}, size, true);
    return button;
}

}  // namespace engine
