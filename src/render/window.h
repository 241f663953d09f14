#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "render/window_fit.h"

namespace render {

struct WindowConfig {
    // The wanted size in points: a portrait phone at half size. Shrunk in proportion where the
    // display's usable area is smaller.
    int width = 540;
    int height = 960;
    std::string title = "Brassmoor";
    bool softwareRenderer = false;  // skip the accelerated renderer (virtual X servers, tests)
    bool vsync = true;
};

// The RGBA pixels of a drawn frame, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) from the top-left, as 0xRRGGBBAA; 0 outside the image.
    std::uint32_t Pixel(int x, int y) const;
};

// An SDL window with its renderer: accelerated when the machine has one, else the software renderer,
// which works on any X server. It opens fitted into the usable area of the first display, title bar
// included. Opening starts SDL's video; closing stops it again.
class Window {
public:
    // Null, with a log line, when there is no display or no renderer.
    static std::unique_ptr<Window> Open(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Sdl() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    const std::string& RendererName() const { return rendererName_; }
    // Where the window was put when it opened, client area in points: a later size other than this
    // one was the player's choice.
    const WindowRect& Placement() const { return placement_; }

    // The drawable size in pixels (larger than the window size on high-density displays).
    engine::Vec2 PixelSize() const;
    // Pixels per window coordinate, for turning mouse positions into pixels.
    engine::Vec2 PixelsPerPoint() const;

    // The frame drawn so far (before Present), or an empty image when it cannot be read.
    Image ReadPixels() const;
    bool SaveScreenshot(const std::filesystem::path& path) const;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    WindowRect placement_;
};

}  // namespace render
