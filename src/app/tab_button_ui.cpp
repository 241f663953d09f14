/*
 * Keeps the pointer flag that, with the button's interactable state, decides the content's
 * position.
 */
#include "app/tab_button_ui.h"

namespace game {

bool TabButtonUI::WantsContentDown() const {
    return isPointerDown || !ButtonInteractable();
}

void TabButtonUI::OnPressed() {
    isPointerDown = true;
}

void TabButtonUI::OnReleased() {
    isPointerDown = false;
}

}  // namespace game
