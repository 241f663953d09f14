/*
 * Picks a text's inline sprite by kind, mostly from the GameResources found through the registry.
 * The text stays unchanged when it or the resources are missing.
 */
#include "app/text_sprites.h"

#include "app/controller_manager.h"
#include "economy/game_resources.h"
#include "engine/ui/ui_text.h"

namespace game {

void SetTextSprite(engine::UiText* text, TextSprite sprite) {
    if (text == nullptr) return;
    const ControllerManager* registry = ControllerManager::Instance;
    const GameResources* resources = registry ? registry->GameResources : nullptr;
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
            // A fixed name, yet it too needs the resources to be present, since the check above
            // returns first.
            text->InlineSprite = "ticket";
            break;
    }
}

}  // namespace game
