#pragma once

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// Gives the image the catalogue's sprite and colour of the league and the text its display name (the
// league's own name where the catalogue has none).
void ShowLeagueLook(int league, engine::UiImage* image, engine::UiText* name);

}  // namespace game
