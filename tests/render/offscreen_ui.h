#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "engine/math.h"
#include "render/font_cache.h"
#include "render/palette.h"
#include "render/text_painter.h"
#include "render/ui_renderer.h"
#include "render/window.h"

// Draws an engine's canvases with the real UI renderer into a surface in memory: SDL's software
// renderer needs no display, so what the player would see can be checked pixel by pixel anywhere.
namespace rendertest {

class OffscreenUi {
public:
    explicit OffscreenUi(int width = 540, int height = 960)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          text_(renderer_, fonts_),
          ui_(renderer_, text_) {
        if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~OffscreenUi() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    OffscreenUi(const OffscreenUi&) = delete;
    OffscreenUi& operator=(const OffscreenUi&) = delete;

    bool Ready() const { return renderer_ && fonts_.Available(); }

    // One frame on the window's background, read back top row first.
    render::Image Draw(engine::Engine& engine) {
        const SDL_Color bg = render::ToSdl(render::palette::BACKGROUND);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        ui_.Draw(engine, {static_cast<float>(surface_->w), static_cast<float>(surface_->h)});
        SDL_RenderFlush(renderer_);
        text_.EndFrame();
        render::Image image;
        image.width = surface_->w;
        image.height = surface_->h;
        image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4);
        return image;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    render::FontCache fonts_;
    render::TextPainter text_;
    render::UiRenderer ui_;
};

inline int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// Pixels of `image` inside the window-pixel box [x0, x1) x [y0, y1) that `pass` accepts.
template <class Pass>
int CountPixels(const render::Image& image, int x0, int y0, int x1, int y1, Pass pass) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += pass(image.Pixel(x, y)) ? 1 : 0;
    }
    return count;
}

}  // namespace rendertest
