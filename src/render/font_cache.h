#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

inline constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* DEFAULT_BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The Debian package the default faces come from; named when they are missing.
inline constexpr const char* FONT_PACKAGE = "fonts-dejavu-core";

// Fonts by pixel size and boldness. The files are read once into memory, so a new size costs no disk
// access; the least recently used sizes are closed beyond a limit. A missing file is logged once and
// texts are then drawn as nothing: a bold face falls back to the regular one drawn bold, and the other
// way round.
class FontCache : public TextMeasure {
public:
    static constexpr int MIN_PIXEL_SIZE = 2;
    // Larger texts are rendered at this size and stretched: glyphs that big are rare and costly.
    static constexpr int MAX_PIXEL_SIZE = 256;
    static constexpr std::size_t MAX_OPEN_FONTS = 40;

    FontCache(std::filesystem::path regular = DEFAULT_FONT, std::filesystem::path bold = DEFAULT_BOLD_FONT);
    ~FontCache() override;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool Available() const { return !regular_.empty() || !bold_.empty(); }
    // The font to render `pixelSize` with (clamped to the limits), or null.
    TTF_Font* Get(int pixelSize, bool bold);
    static int RenderSize(int pixelSize);

    float Width(std::string_view utf8, int pixelSize, bool bold) override;
    float LineHeight(int pixelSize, bool bold) override;
    float Ascent(int pixelSize, bool bold) override;

private:
    struct Entry {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    // The ratio between the asked size and the size a font is rendered at.
    static float Stretch(int pixelSize) {
        return static_cast<float>(pixelSize) / static_cast<float>(RenderSize(pixelSize));
    }
    void Evict();

    bool ttfReady_ = false;
    std::vector<std::uint8_t> regular_;
    std::vector<std::uint8_t> bold_;
    std::map<std::pair<int, bool>, Entry> fonts_;
    std::uint64_t uses_ = 0;
};

}  // namespace render
