#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace render {

struct WindowConfig {
    int width = 540;  // a portrait phone at half size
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
// which works on any X server. Opening starts SDL's video; closing stops it again.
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
};

}  // namespace render
