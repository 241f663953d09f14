#pragma once

#include <filesystem>
#include <memory>

#include "engine/math.h"
#include "render/canvas_viewport.h"
#include "render/font_cache.h"
#include "render/text_painter.h"
#include "render/ui_renderer.h"
#include "render/world_renderer.h"

namespace engine {
class Engine;
}

namespace render {

class Window;

struct RendererConfig {
    std::filesystem::path font = DEFAULT_FONT;
    std::filesystem::path boldFont = DEFAULT_BOLD_FONT;
};

// Draws one frame of an engine into a window: the background, the world's draw list (when the game
// registered one) in the phone-shaped area, then every canvas. Presenting is separate so a frame can be
// read back first.
class Renderer {
public:
    Renderer(Window& window, const RendererConfig& config = {});

    void DrawFrame(engine::Engine& engine);
    void Present();

    // Where the world is shown: the area of a default-sized canvas in the window.
    static PixelRect WorldArea(engine::Vec2 windowPixels);

private:
    Window& window_;
    FontCache fonts_;
    TextPainter text_;
    UiRenderer ui_;
    WorldRenderer world_;
};

// The canvas point under a window pixel, in the units of the topmost canvas (the default canvas size
// when there is none): where the mouse is, as the UI sees it.
engine::Vec2 PointerToCanvas(engine::Engine& engine, engine::Vec2 pixel, engine::Vec2 windowPixels);

}  // namespace render
