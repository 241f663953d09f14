#pragma once

#include <SDL.h>

#include "engine/world_draw_list.h"
#include "render/canvas_viewport.h"
#include "render/mesh.h"
#include "render/text_painter.h"

namespace render {

// Draws a engine::WorldDrawList into a pixel area, clipped to it.
class WorldRenderer {
public:
    WorldRenderer(SDL_Renderer* renderer, TextPainter& text) : renderer_(renderer), text_(text) {}

    void Draw(const engine::WorldDrawList& list, const PixelRect& area);

private:
    void Flush();

    SDL_Renderer* renderer_;
    TextPainter& text_;
    Mesh batch_;
};

}  // namespace render
