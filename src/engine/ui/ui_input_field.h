#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/ui_pointer_handler.h"

namespace engine {

// A single line of player-typed text (nicknames, codes). The UiEventSystem focuses it on a click and
// ends the edit when the player presses elsewhere or Return; keyboard text goes to the focused field.
class UiInputField : public Component, public UiPointerHandler {
public:
    // Maximum length in UTF-8 code points; 0 means no limit.
    int CharacterLimit = 0;
    bool Interactable = true;
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& Text() const { return text_; }
    // Cut to CharacterLimit; raises OnValueChanged when the text changes.
    void SetText(std::string text);
    // Types at the end as far as the limit allows; line breaks and other control characters are
    // dropped. Returns whether anything was typed. Nothing happens when the field cannot be used.
    bool TypeText(std::string_view utf8);
    // Deletes the last code point.
    bool Backspace();
    // Finishes the edit: loses focus and raises OnEndEdit with the text.
    void EndEdit();

    bool IsFocused() const { return focused_; }
    void BeginEdit();
    bool CanBePressed() const { return CanInteract(*this, Interactable); }

    void OnDisable() override { focused_ = false; }

    void HandlePointerDown(Vec2) override {}
    void HandlePointerUp(Vec2) override {}
    void HandleClick(Vec2) override { BeginEdit(); }

private:
    std::string text_;
    bool focused_ = false;
};

// Number of UTF-8 code points (stray continuation bytes count with the character before them).
std::size_t Utf8Length(std::string_view text);

}  // namespace engine
