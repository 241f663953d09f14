/*
 * Opens fonts from two files held in memory and measures text with them. Get serves each size and
 * boldness from a map, opening a font on first use and stamping each use, while Evict closes the
 * ones unused longest. The measuring methods go through Get and scale their results back to the
 * size asked for. A pointer from Get belongs to the cache and may be closed by a later Get, so
 * callers should not store it.
 */
#include "render/font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.h"

namespace render {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

FontCache::FontCache(std::filesystem::path regular, std::filesystem::path bold) {
    if (TTF_Init() != 0) {
        engine::Log::Warning("The font library could not start ({}); texts are not drawn", TTF_GetError());
        return;
    }
    ttfReady_ = true;
    regular_ = ReadFile(regular);
    bold_ = ReadFile(bold);
    if (regular_.empty() && bold_.empty()) {
        engine::Log::Error(
            "Font {} could not be read; texts are not drawn (the font comes with the package {})",
            regular.string(), FONT_PACKAGE);
    } else if (regular_.empty()) {
        engine::Log::Warning("Font {} could not be read (package {}); using the bold face for all texts",
                             regular.string(), FONT_PACKAGE);
    } else if (bold_.empty()) {
        engine::Log::Warning("Font {} could not be read (package {}); bold texts use the regular face",
                             bold.string(), FONT_PACKAGE);
    }
}

FontCache::~FontCache() {
    // Fonts are closed before TTF_Quit and before the byte vectors they read from are destroyed.
    for (auto& [key, entry] : fonts_) {
        if (entry.font) TTF_CloseFont(entry.font);
    }
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

int FontCache::RenderSize(int pixelSize) {
    return std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    // Sizes below the minimum give null rather than being raised to it, so such texts measure 0.
    if (!ttfReady_ || !Available() || pixelSize < MIN_PIXEL_SIZE) return nullptr;
    const int size = RenderSize(pixelSize);
    const auto key = std::make_pair(size, bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        const bool useBold = bold && !bold_.empty();
        // Falls back both ways: bold without a bold file takes the regular bytes, and regular
        // without a regular file takes the bold ones.
        const std::vector<std::uint8_t>& data = (useBold || regular_.empty()) ? bold_ : regular_;
        // The bytes are not copied, so both vectors must stay unchanged while a font is open.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        // The 1 hands the stream to SDL_ttf, which frees it even when opening fails.
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) {
            // Keep the failure, so a broken file is reported once and not reopened every frame.
            engine::Log::Warning("A font of size {} could not be opened ({})", size, TTF_GetError());
        } else {
            if (bold && !useBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        }
        // Makes room before inserting, since the new entry starts with lastUse 0 and would
        // otherwise be picked as the oldest.
        Evict();
        it = fonts_.emplace(key, Entry{font, 0}).first;
    }
    it->second.lastUse = ++uses_;
    return it->second.font;
}

void FontCache::Evict() {
    while (fonts_.size() >= MAX_OPEN_FONTS) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

float FontCache::Width(std::string_view utf8, int pixelSize, bool bold) {
    TTF_Font* font = Get(pixelSize, bold);
    if (!font || utf8.empty()) return 0.0f;
    int w = 0, h = 0;
    // The copy supplies the terminating zero that a string_view does not guarantee.
    if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return 0.0f;
    // At size 512 the font is rendered at 256, so a measured width of 100 becomes 200.
    return static_cast<float>(w) * Stretch(pixelSize);
}

float FontCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Get(pixelSize, bold);
    return font ? static_cast<float>(TTF_FontHeight(font)) * Stretch(pixelSize) : 0.0f;
}

float FontCache::Ascent(int pixelSize, bool bold) {
    TTF_Font* font = Get(pixelSize, bold);
    return font ? static_cast<float>(TTF_FontAscent(font)) * Stretch(pixelSize) : 0.0f;
}

}  // namespace render
