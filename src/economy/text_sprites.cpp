/*
 * Sets a text's inline sprite for a currency from the GameResources held by the shared
 * ControllerManager.
 */
#include "economy/text_sprites.h"

#include "economy/game_resources.h"
#include "engine/ui/ui_text.h"
#include "shell/controller_manager.h"

namespace game {

void SetTextSprite(engine::UiText* text, TextSprite sprite) {
    if (text == nullptr) return;
    const ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
    // Without a catalogue the text keeps the InlineSprite it already had, tickets included, since
    // this check comes before the switch.
    if (resources == nullptr) return;
    switch (sprite) {
        case TextSprite::Crown:
            text->InlineSprite = resources->CrownTextSprite;
            break;
        case TextSprite::Gem:
            text->InlineSprite = resources->GemTextSprite;
            break;
        case TextSprite::Potion:
            text->InlineSprite = resources->PotionTextSprite;
            break;
        case TextSprite::Ticket:
            // The ticket sprite is a fixed name and not a catalogue entry.
            text->InlineSprite = "ticket";
            break;
    }
}

}  // namespace game
