#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/ui_rect.h"
#include "render/affine.h"
#include "render/mesh.h"
#include "render/palette.h"

namespace render {

// Small pictures built from shapes, standing in for the image assets the game does not ship.
enum class Glyph { Gem, Coin, Crown, Potion, Star, Card, Skull, Gate };

// The picture for an image's Sprite name ("icon_gem", "gem", ...); none draws the image's plain shape.
std::optional<Glyph> GlyphForSprite(std::string_view spriteName);
// The picture for an inline <sprite=N> in a text: 0 gem, 1 crown, 2 potion, any other a coin.
Glyph GlyphForTextSprite(int index);

// Draws the glyph centred in `rect` (canvas units, kept square) through `toPixels`.
void DrawGlyph(Mesh& mesh, Glyph glyph, const engine::Rect& rect, const Affine& toPixels, const Tint& tint);

}  // namespace render
