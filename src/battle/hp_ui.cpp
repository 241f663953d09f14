/*
 * Shows a health string on a text element, skipping writes that change nothing, and supplies the
 * default prefab for such a label.
 */
#include "battle/hp_ui.h"

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace game {

void HpUI::Awake() {
    // A text assigned beforehand is kept; otherwise the one on the label's own object is used.
    if (!HPText) HPText = Object().GetComponent<engine::UiText>();
}

void HpUI::SetText(const std::string& text) {
    if (text == cachedText) return;
    cachedText = text;
    if (HPText) HPText->Text = text;
}

engine::Prefab HpUI::Template() {
    return {"HpUI", [](engine::GameObject& root) {
                auto* rect = root.AddComponent<engine::UiRect>();
                // Equal anchors at (0, 0) make AnchoredPosition an offset from the parent's
                // corner, which is how HpParentUI places it.
                rect->AnchorMin = rect->AnchorMax = {0.0f, 0.0f};
                rect->SizeDelta = {160.0f, 44.0f};
                auto* text = root.AddComponent<engine::UiText>();
                text->FontSize = FONT_SIZE;
                text->Color = {1.0f, 1.0f, 1.0f, 1.0f};
                text->Bold = true;
                root.AddComponentWith<HpUI>([text](HpUI& label) { label.HPText = text; });
            }};
}

}  // namespace game
