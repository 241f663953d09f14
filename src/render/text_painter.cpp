/*
 * Draws laid-out text through an SDL renderer and caches both the layouts and the rendered pieces.
 * A caller gets a layout from Layout and passes it to Draw, which fetches a texture for each piece
 * and draws it at once, while inline sprites only collect in the caller's mesh. What is left in
 * that mesh after the last piece still needs a Flush. Both caches stamp entries with the current
 * frame number, and EndFrame, called once a frame, drops those unused for too long.
 */
#include "render/text_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/rich_text.h"
#include "render/sprite_art.h"

namespace render {

// The cache owns its textures. The renderer must still exist at this point, because SDL frees a
// renderer's textures together with it.
TextPainter::~TextPainter() {
    for (auto& [key, cached] : textures_) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    }
}

// Draws the collected shapes without a texture, in their vertex colours alone, and empties the
// mesh so they are not drawn twice.
void TextPainter::Flush(Mesh& mesh) {
    if (mesh.Empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    mesh.Clear();
}

const TextLayout& TextPainter::Layout(const engine::UiText& text, const engine::Rect& rect,
                                      float unitsToPixels) {
    // Static, so that a reference to it can be returned; Draw does nothing for a layout without
    // lines.
    static const TextLayout EMPTY;
    if (!fonts_.Available()) {
        if (!warned_) engine::Log::Warning("No font is available; texts are not drawn");
        // Layout may run for many labels each frame, so the warning is given once only.
        warned_ = true;
        return EMPTY;
    }
    if (text.Text.empty() || !(unitsToPixels > 0.0f) || !std::isfinite(text.FontSize)) return EMPTY;
    TextStyle style;
    style.pixelSize = std::round(std::min(text.FontSize * unitsToPixels, 4096.0f));
    style.color = text.Color;
    style.bold = text.Bold;
    if (style.pixelSize < FontCache::MIN_PIXEL_SIZE) return EMPTY;
    // A rectangle of negative size counts as zero, which puts each word on its own line.
    const float maxWidth = std::max(0.0f, rect.width * unitsToPixels);
    const float maxHeight = std::max(0.0f, rect.height * unitsToPixels);
    const int minPixelSize = static_cast<int>(std::max(static_cast<float>(FontCache::MIN_PIXEL_SIZE),
                                                       std::round(text.MinFontSize * unitsToPixels)));
    // Colour is part of the key because each piece stores its own, so a recoloured label needs a
    // new layout. The channels are packed as red, green, blue, alpha from the highest byte down.
    const SDL_Color packed = ToSdl(text.Color);
    // Height and minimum size matter only when shrinking. Otherwise both are -1, so labels that
    // differ just in height share an entry. The caps keep the casts to int in range.
    LayoutKey key{text.Text,
                  static_cast<int>(style.pixelSize),
                  text.Bold,
                  text.RichText,
                  static_cast<int>(std::min(maxWidth, 1.0e6f)),
                  (std::uint32_t{packed.r} << 24) | (std::uint32_t{packed.g} << 16) |
                      (std::uint32_t{packed.b} << 8) | std::uint32_t{packed.a},
                  text.ShrinkToFit ? static_cast<int>(std::min(maxHeight, 1.0e6f)) : -1,
                  text.ShrinkToFit ? minPixelSize : -1};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        std::vector<engine::TextRun> runs;
        if (text.RichText) {
            runs = engine::RichText::Parse(text.Text);
        } else {
            // Without rich text the whole string is a single run, and tags show as typed.
            runs.push_back({text.Text});
        }
        TextLayout layout = text.ShrinkToFit
                                ? LayOutTextToFit(runs, style, unitsToPixels, maxWidth, maxHeight,
                                                  static_cast<float>(minPixelSize), fonts_)
                                : LayOutText(runs, style, unitsToPixels, maxWidth, fonts_);
        it = layouts_.emplace(std::move(key), CachedLayout{std::move(layout), 0}).first;
    }
    // Marks the entry as used in this frame, which keeps EndFrame from dropping it.
    it->second.lastFrame = frame_;
    return it->second.layout;
}

const TextPainter::CachedTexture* TextPainter::Texture(const std::string& text, int pixelSize, bool bold) {
    // Keyed by the size really rendered, so requested sizes that share one also share a texture.
    Key key{text, FontCache::RenderSize(pixelSize), bold};
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        CachedTexture cached;
        if (TTF_Font* font = fonts_.Get(pixelSize, bold)) {
            // Rendered in white because the vertex colour multiplies the texture, so one texture
            // serves every colour and tint.
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (surface) {
                cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                cached.width = surface->w;
                cached.height = surface->h;
                // The texture has its own copy of the pixels, but width and height must be read
                // before the surface is freed.
                SDL_FreeSurface(surface);
                if (cached.texture) {
                    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
                }
            }
        }
        // A failure is kept too, so it is not retried every frame.
        it = textures_.emplace(std::move(key), cached).first;
    }
    it->second.lastFrame = frame_;
    // A remembered failure gives null, and Draw then skips the piece.
    return it->second.texture ? &it->second : nullptr;
}

void TextPainter::Draw(const TextLayout& layout, const engine::Rect& rect, engine::TextAlignment alignment,
                       float unitsToPixels, const Affine& toPixels, const Tint& tint, Mesh& sprites,
                       std::string_view inlineSprite) {
    if (layout.lines.empty() || !(unitsToPixels > 0.0f)) return;
    const float toUnits = 1.0f / unitsToPixels;
    const int h = engine::HorizontalAlign(alignment);
    const int v = engine::VerticalAlign(alignment);
    const float blockHeight = layout.height * toUnits;
    // Canvas units are y up: the block's top edge, then lines going down.
    float top =
        v > 0 ? rect.y + rect.height : (v < 0 ? rect.y + blockHeight : rect.Center().y + blockHeight * 0.5f);
    for (const TextLine& line : layout.lines) {
        const float lineWidth = line.width * toUnits;
        const float left =
            h < 0 ? rect.x : (h > 0 ? rect.x + rect.width - lineWidth : rect.Center().x - lineWidth * 0.5f);
        for (const TextPiece& piece : line.pieces) {
            const float x0 = left + piece.x * toUnits;
            // Layout offsets grow downwards while canvas units grow upwards, hence the
            // subtraction.
            const float y1 = top - piece.y * toUnits;
            if (piece.sprite >= 0) {
                const float side = piece.pixelSize * toUnits;
                // Centres the square in the slightly wider piece: at size 40 the piece is 42
                // pixels wide, leaving 1 on each side. The 0.8 matches the sprite ascent used by
                // the layout, so the box is placed relative to the baseline.
                const engine::Rect box{x0 + (piece.width * toUnits - side) * 0.5f,
                                       y1 - piece.height * 0.8f * toUnits + side * 0.1f, side, side * 0.95f};
                // The label's own sprite name replaces only sprite 0, and a name without a picture
                // falls back to the number.
                const std::optional<Glyph> named =
                    piece.sprite == 0 && !inlineSprite.empty() ? GlyphForSprite(inlineSprite) : std::nullopt;
                DrawGlyph(sprites, named.value_or(GlyphForTextSprite(piece.sprite)), box, toPixels, tint);
                continue;
            }
            const CachedTexture* texture = Texture(piece.text, piece.pixelSize, piece.bold);
            if (!texture) continue;
            // Sprites collected so far must be drawn before this text, or they would land on top
            // of it later.
            Flush(sprites);
            // The texture may be rendered smaller than asked (very large texts): stretch it to size.
            const float stretch = static_cast<float>(piece.pixelSize) /
                                  static_cast<float>(FontCache::RenderSize(piece.pixelSize));
            const float w = static_cast<float>(texture->width) * stretch * toUnits;
            const float hgt = static_cast<float>(texture->height) * stretch * toUnits;
            const SDL_Color color = ToSdl(tint.Apply(piece.color));
            if (color.a == 0) continue;
            // Each corner goes through the transform by itself, so rotated or skewed labels work
            // too. The order is top left, top right, bottom right, bottom left, matching the
            // texture coordinates below.
            const engine::Vec2 corners[4] = {toPixels.Apply({x0, y1}), toPixels.Apply({x0 + w, y1}),
                                             toPixels.Apply({x0 + w, y1 - hgt}),
                                             toPixels.Apply({x0, y1 - hgt})};
            const SDL_Vertex quad[4] = {{{corners[0].x, corners[0].y}, color, {0.0f, 0.0f}},
                                        {{corners[1].x, corners[1].y}, color, {1.0f, 0.0f}},
                                        {{corners[2].x, corners[2].y}, color, {1.0f, 1.0f}},
                                        {{corners[3].x, corners[3].y}, color, {0.0f, 1.0f}}};
            // Two triangles that share the diagonal from top left to bottom right.
            static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, texture->texture, quad, 4, QUAD, 6);
        }
        top -= line.height * toUnits;
    }
}

void TextPainter::DrawLabel(std::string_view text, engine::Vec2 center, int pixelSize, engine::Color color,
                            bool bold, Mesh& sprites) {
    if (text.empty() || pixelSize < FontCache::MIN_PIXEL_SIZE || !fonts_.Available()) return;
    // In pixels, y down: the identity map with a flip makes a rect of pixel units.
    engine::UiText label;
    label.Text = std::string(text);
    label.FontSize = static_cast<float>(pixelSize);
    label.Color = color;
    label.Bold = bold;
    label.RichText = false;
    // Wide enough that a short label does not wrap, and centred on the point with y negated: for
    // (100, 50) the middle is (100, -50), which the flip below turns back into (100, 50).
    const engine::Rect rect{center.x - 4096.0f, -center.y - 2048.0f, 8192.0f, 4096.0f};
    // At one pixel per unit the font size is already in pixels.
    const TextLayout& layout = Layout(label, rect, 1.0f);
    const Affine flip{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f};
    Draw(layout, rect, engine::TextAlignment::Center, 1.0f, flip, Tint{}, sprites);
}

void TextPainter::EndFrame() {
    std::erase_if(layouts_,
                  [this](const auto& entry) { return frame_ - entry.second.lastFrame > KEEP_FRAMES; });
    // Textures must be destroyed by hand before their entry goes, so this loop cannot use erase_if
    // as the layouts do. Going on from the iterator erase returns keeps the loop valid.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > KEEP_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced last, so that entries used in this frame have an age of zero during the sweep.
    ++frame_;
}

}  // namespace render
