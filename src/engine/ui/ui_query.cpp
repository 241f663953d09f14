/*
 * Looks up UI objects by name in a depth-first walk over the active tree, then reads or presses
 * what it found. Every call searches afresh, so nothing is cached between calls and a rebuilt
 * screen needs no refresh. PressButton warns in the log when it fails, while the reading functions
 * answer with null, an empty string or false.
 */
#include "engine/ui/ui_query.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"

namespace engine {
namespace {

constexpr float SHOWN_ALPHA = 0.001f;

// Skips inactive subtrees entirely, so an inactive object of the same name earlier in the tree does
// not hide an active one later.
template <class Accept>
GameObject* FindActive(GameObject& o, std::string_view name, const Accept& accept) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return nullptr;
    // An object with the right name that accept refuses does not end the search: its children and
    // later siblings are still tried.
    if (o.Name() == name && accept(o)) return &o;
    for (GameObject* child : o.Children()) {
        if (GameObject* found = FindActive(*child, name, accept)) return found;
    }
    return nullptr;
}

template <class Accept>
GameObject* FindActive(Engine& engine, std::string_view name, const Accept& accept) {
    for (GameObject* root : engine.RootObjects()) {
        if (GameObject* found = FindActive(*root, name, accept)) return found;
    }
    return nullptr;
}

bool HasPressable(const GameObject& o) {
    return o.GetComponent<UiButton>() || o.GetComponent<UiToggle>();
}

}  // namespace

GameObject* FindUi(Engine& engine, std::string_view name) {
    return FindActive(engine, name, [](const GameObject&) { return true; });
}

bool PressButton(Engine& engine, std::string_view name) {
    // Searching with HasPressable passes over a label or panel that shares the button's name.
    GameObject* object = FindActive(engine, name, HasPressable);
    if (!object) {
        Log::Warning("PressButton: no active button '{}'", name);
        return false;
    }
    // When an object carries both components, the button is pressed and the toggle is left alone.
    const bool pressed = object->GetComponent<UiButton>() ? object->GetComponent<UiButton>()->Press()
                                                          : object->GetComponent<UiToggle>()->Press();
    if (!pressed) Log::Warning("PressButton: '{}' cannot be pressed now", name);
    return pressed;
}

std::string TextOf(Engine& engine, std::string_view name) {
    GameObject* object = FindUi(engine, name);
    if (!object) return "";
    if (const auto* field = object->GetComponent<UiInputField>()) return field->Text();
    const auto* text = object->GetComponentInChildren<UiText>();
    return text ? text->PlainText() : "";
}

bool IsShown(Engine& engine, std::string_view name) {
    GameObject* object = FindUi(engine, name);
    return object && EffectiveAlpha(*object) > SHOWN_ALPHA;
}

bool CanPress(Engine& engine, std::string_view name) {
    // IsShown adds the fade check, which CanBePressed does not make. Only a UiButton counts here,
    // so an object with just a toggle gives false.
    if (!IsShown(engine, name)) return false;
    const GameObject* object = FindUi(engine, name);
    const auto* button = object ? object->GetComponent<UiButton>() : nullptr;
    return button != nullptr && button->CanBePressed();
}

bool PressIfPressable(Engine& engine, std::string_view name) {
    // The short circuit keeps PressButton's warnings out of the log when the button is not ready.
    return CanPress(engine, name) && PressButton(engine, name);
}

}  // namespace engine
