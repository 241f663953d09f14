#pragma once

#include <string>

namespace engine {
class UiText;
}

namespace game {

// The currencies whose amounts the game writes after an inline <sprite=0>.
enum class TextSprite { Crown, Gem, Potion, Ticket };

// Tells the text which picture its <sprite=0> stands for: the catalogue's inline sprite of the currency
// (its ticket picture for tickets), or the renderer's default when there is no catalogue.
void SetTextSprite(engine::UiText* text, TextSprite sprite);

}  // namespace game
