/*
 * Composes a frame from back to front and maps window pixels back to canvas units. DrawFrame only
 * fills the back buffer; the caller shows it with Present, after any read-back. Drawing and
 * pointer mapping both rely on CanvasViewport::Fit.
 */
#include "render/renderer.h"

#include "engine/engine.h"
#include "engine/ui/ui_canvas.h"
#include "engine/world_draw_list.h"
#include "render/palette.h"
#include "render/window.h"

namespace render {

// The text painter takes the font cache, and both renderers take the text painter, so the members
// must stay declared in this order. The window is held by reference and must outlive the renderer.
Renderer::Renderer(Window& window, const RendererConfig& config)
    : window_(window),
      fonts_(config.font, config.boldFont),
      text_(window.Renderer(), fonts_),
      ui_(window.Renderer(), text_),
      world_(window.Renderer(), text_) {}

PixelRect Renderer::WorldArea(engine::Vec2 windowPixels) {
    return CanvasViewport::Fit(engine::UiCanvas::DEFAULT_REFERENCE_SIZE, windowPixels).Area();
}

void Renderer::DrawFrame(engine::Engine& engine) {
    SDL_Renderer* sdl = window_.Renderer();
    const engine::Vec2 size = window_.PixelSize();
    // SDL keeps a clip rectangle until it is changed, so one left set would crop this frame.
    SDL_RenderSetClipRect(sdl, nullptr);
    const SDL_Color bg = ToSdl(palette::BACKGROUND);
    SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(sdl);
    if (size.x < 1.0f || size.y < 1.0f) return;  // minimised
    if (const engine::WorldDrawList* world = engine.FindService<engine::WorldDrawList>())
        world_.Draw(*world, WorldArea(size));
    // Drawn after the world so that the canvases lie on top of it.
    ui_.Draw(engine, size);
    text_.EndFrame();
}

void Renderer::Present() {
    SDL_RenderPresent(window_.Renderer());
}

engine::Vec2 PointerToCanvas(engine::Engine& engine, engine::Vec2 pixel, engine::Vec2 windowPixels) {
    const std::vector<engine::UiCanvas*> canvases = engine::UiCanvas::All(engine);
    const engine::Vec2 reference =
        canvases.empty() ? engine::UiCanvas::DEFAULT_REFERENCE_SIZE : canvases.back()->ReferenceSize;
    return CanvasViewport::Fit(reference, windowPixels).PixelToCanvas(pixel);
}

}  // namespace render
