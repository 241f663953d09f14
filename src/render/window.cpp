#include "render/window.h"

#include <algorithm>

#include "engine/log.h"
#include "render/png_writer.h"

namespace render {

std::uint32_t Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | std::uint32_t{rgba[i + 3]};
}

std::unique_ptr<Window> Window::Open(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Warning("No display for a window ({})", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    const int width = std::clamp(config.width, 1, 16384);
    const int height = std::clamp(config.height, 1, 16384);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        engine::Log::Warning("The window could not be opened ({})", SDL_GetError());
        return nullptr;  // the destructor stops the video again
    }
    const Uint32 vsync = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!config.softwareRenderer)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        engine::Log::Warning("No renderer for the window ({})", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0 && info.name) w->rendererName_ = info.name;
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    engine::Log::Info("Window {}x{} with the {} renderer", width, height, w->rendererName_);
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Vec2 Window::PixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::PixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const engine::Vec2 pixels = PixelSize();
    if (w <= 0 || h <= 0 || pixels.x <= 0.0f || pixels.y <= 0.0f) return {1.0f, 1.0f};
    return {pixels.x / static_cast<float>(w), pixels.y / static_cast<float>(h)};
}

Image Window::ReadPixels() const {
    Image image;
    const engine::Vec2 size = PixelSize();
    image.width = static_cast<int>(size.x);
    image.height = static_cast<int>(size.y);
    if (image.width <= 0 || image.height <= 0) return {};
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0) {
        engine::Log::Warning("The frame could not be read back ({})", SDL_GetError());
        return {};
    }
    // The window is opaque whatever the blending left in the alpha channel.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Window::SaveScreenshot(const std::filesystem::path& path) const {
    const Image image = ReadPixels();
    if (image.rgba.empty()) return false;
    return WritePng(path, image.width, image.height, image.rgba);
}

}  // namespace render
