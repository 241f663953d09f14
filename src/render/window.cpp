/*
 * Opens an SDL window with a renderer, reports its size in pixels and reads finished frames back
 * for screenshots. Open fills a Window step by step while a unique_ptr owns it, so a failure at
 * any step releases what was already made. The size queries and ReadPixels build on PixelSize, and
 * SaveScreenshot builds on ReadPixels. Failures come back as a null window, an empty image or
 * false, not as exceptions thrown here.
 */
#include "render/window.h"

#include <algorithm>
#include <optional>

#include "engine/log.h"
#include "render/png_writer.h"

namespace render {

// Packs red into the highest byte and alpha into the lowest. Outside the image the result is 0,
// the same as a fully transparent black pixel. In an image 10 wide, (3, 2) starts at byte (2 * 10
// + 3) * 4 = 92.
std::uint32_t Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | std::uint32_t{rgba[i + 3]};
}

namespace {

// The first display's area without task bars and docks; its whole area where the platform cannot tell.
std::optional<WindowRect> UsableBounds() {
    SDL_Rect r{};
    // The second query runs just when the first one fails.
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return std::nullopt;
    if (r.w <= 0 || r.h <= 0) return std::nullopt;
    return WindowRect{r.x, r.y, r.w, r.h};
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Warning("No display for a window ({})", SDL_GetError());
        return nullptr;
    }
    // Created after the video start has succeeded, because the destructor always stops the video
    // once and the two calls must pair up.
    std::unique_ptr<Window> w(new Window());
    const std::optional<WindowRect> usable = UsableBounds();
    // A reference into the window, so the later correction for the frame is stored as well.
    WindowRect& place = w->placement_;
    if (usable) {
        place = FitWindow(*usable, config.width, config.height);
    } else {
        place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::clamp(config.width, 1, 16384),
                 std::clamp(config.height, 1, 16384)};
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        engine::Log::Warning("The window could not be opened ({})", SDL_GetError());
        return nullptr;  // the destructor stops the video again
    }
    // The title bar's height is known only once the window is shown: fit again with it, so the bar
    // does not end above the display.
    WindowFrame frame;
    if (usable &&
        SDL_GetWindowBordersSize(w->window_, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
        (frame.top | frame.left | frame.bottom | frame.right) != 0) {
        const WindowRect framed = FitWindow(*usable, config.width, config.height, frame);
        if (framed != place) {
            place = framed;
            SDL_SetWindowSize(w->window_, place.width, place.height);
            SDL_SetWindowPosition(w->window_, place.x, place.y);
        }
    }
    const Uint32 vsync = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!config.softwareRenderer)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached both when software was asked for and when the accelerated renderer could not be
    // created; vsync is not requested here.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        engine::Log::Warning("No renderer for the window ({})", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0 && info.name) w->rendererName_ = info.name;
    // SDL's default for drawing without a texture is no blending, which would ignore alpha.
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    engine::Log::Info("Window {}x{} at ({}, {}) with the {} renderer", place.width, place.height, place.x,
                      place.y, w->rendererName_);
    return w;
}

// Also runs for a window that Open gave up on, hence the null checks. The renderer goes before the
// window it draws to.
Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On a high-DPI display the output has more pixels than the window has points; the window size is
// the fallback when the renderer cannot tell.
engine::Vec2 Window::PixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// A window of 1280 points with 2560 pixels gives 2. A size of zero gives 1, which avoids a
// division by zero.
engine::Vec2 Window::PixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const engine::Vec2 pixels = PixelSize();
    if (w <= 0 || h <= 0 || pixels.x <= 0.0f || pixels.y <= 0.0f) return {1.0f, 1.0f};
    return {pixels.x / static_cast<float>(w), pixels.y / static_cast<float>(h)};
}

// Call it after drawing and before presenting, since SDL does not keep the back buffer's content
// past that. RGBA32 means the bytes lie as R, G, B, A on any machine, as Pixel expects.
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
    // An empty buffer is how ReadPixels reports failure, so no file is written then.
    if (image.rgba.empty()) return false;
    return WritePng(path, image.width, image.height, image.rgba);
}

}  // namespace render
