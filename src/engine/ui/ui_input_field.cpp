/*
 * Edits a line of UTF-8 text in whole code points, so that neither a length limit nor a deletion
 * cuts a character in half. Typing and deleting first ask CanBePressed, while SetText also works
 * on a disabled field. OnValueChanged is raised once text_ holds the new value, and not when the
 * text stayed the same.
 */
#include "engine/ui/ui_input_field.h"

#include <utility>

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the first `count` code points.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    // Stops at the lead byte that follows the wanted prefix. For "aéb" (61 C3 A9 62) and count 2,
    // that is index 3.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            if (seen == count) return i;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += !IsContinuation(static_cast<unsigned char>(c));
    return n;
}

void UiInputField::SetText(std::string text) {
    if (CharacterLimit > 0) text.resize(PrefixBytes(text, static_cast<std::size_t>(CharacterLimit)));
    if (text == text_) return;
    text_ = std::move(text);
    OnValueChanged.Raise(text_);
}

bool UiInputField::TypeText(std::string_view utf8) {
    if (!CanBePressed()) return false;
    // Built in a copy, so handlers get one event per call.
    std::string next = text_;
    std::size_t length = Utf8Length(next);
    const std::size_t limit = CharacterLimit > 0 ? static_cast<std::size_t>(CharacterLimit) : SIZE_MAX;
    std::size_t i = 0;
    while (i < utf8.size() && length < limit) {
        std::size_t end = i + 1;
        while (end < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[end]))) ++end;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // Control characters are skipped without using up the limit.
        if (lead >= 0x20 && lead != 0x7F) {
            next.append(utf8.substr(i, end - i));
            ++length;
        }
        i = end;
    }
    if (next == text_) return false;
    text_ = std::move(next);
    OnValueChanged.Raise(text_);
    return true;
}

bool UiInputField::Backspace() {
    if (!CanBePressed() || text_.empty()) return false;
    // Steps back to the lead byte: "aé" has 3 bytes, so cut goes from 2 to 1 and "a" remains.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    text_.resize(cut);
    OnValueChanged.Raise(text_);
    return true;
}

void UiInputField::EndEdit() {
    focused_ = false;
    // A copy: a handler may change the text while the others still read it.
    const std::string text = text_;
    OnEndEdit.Raise(text);
}

void UiInputField::BeginEdit() {
    if (CanBePressed()) focused_ = true;
}

}  // namespace engine
