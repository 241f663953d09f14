#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "render/affine.h"
#include "render/font_cache.h"
#include "render/mesh.h"
#include "render/palette.h"
#include "render/text_layout.h"

namespace render {

// Draws laid-out text with SDL_ttf. Each piece is rendered once in white into a texture kept while it
// is in use, and tinted by vertex colours, so fades and colour changes cost no new texture.
class TextPainter {
public:
    // Textures not drawn for this many frames are released.
    static constexpr std::uint64_t KEEP_FRAMES = 90;

    TextPainter(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    FontCache& Fonts() { return fonts_; }

    // Lays out `text` for `rect` (canvas units) at `unitsToPixels` pixels per unit.
    // Layouts are kept while in use: measuring is the costly part of drawing a label.
    const TextLayout& Layout(const engine::UiText& text, const engine::Rect& rect, float unitsToPixels);
    // Places the layout in `rect` by `alignment` and draws it through `toPixels`, which maps canvas
    // units to window pixels including any scale of the element. `sprites` receives inline glyphs;
    // it is flushed before the first text piece so the order on screen stays the order of drawing.
    void Draw(const TextLayout& layout, const engine::Rect& rect, engine::TextAlignment alignment,
              float unitsToPixels, const Affine& toPixels, const Tint& tint, Mesh& sprites,
              std::string_view inlineSprite = {});
    // One line of plain text centred on `center` (pixels), for the world's labels.
    void DrawLabel(std::string_view text, engine::Vec2 center, int pixelSize, engine::Color color, bool bold,
                   Mesh& sprites);

    // Releases textures that were not used for a while; call once a frame.
    void EndFrame();

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };
    using Key = std::tuple<std::string, int, bool>;
    struct CachedLayout {
        TextLayout layout;
        std::uint64_t lastFrame = 0;
    };
    // Text, pixel size, bold, rich, wrap width, colour, and for a text that shrinks to fit, the height
    // and the smallest size (else -1): everything a layout depends on.
    using LayoutKey = std::tuple<std::string, int, bool, bool, int, std::uint32_t, int, int>;

    const CachedTexture* Texture(const std::string& text, int pixelSize, bool bold);
    void Flush(Mesh& mesh);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::map<Key, CachedTexture> textures_;
    std::map<LayoutKey, CachedLayout> layouts_;
    std::uint64_t frame_ = 1;
    bool warned_ = false;
};

}  // namespace render
