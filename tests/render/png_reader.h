#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace test {

// Reads back the PNG files the screenshot writer makes (RGBA, filter 0, stored deflate blocks), checking
// every length, checksum and block header on the way. Anything else reads as nothing.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::string> chunkTypes;
    std::size_t idatLength = 0;
    std::vector<std::uint8_t> rgba;

    std::uint32_t Pixel(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
               (std::uint32_t{rgba[i + 2]} << 8) | std::uint32_t{rgba[i + 3]};
    }
};

std::optional<DecodedPng> DecodeStoredPng(std::span<const std::uint8_t> file);
std::optional<DecodedPng> ReadStoredPng(const std::string& path);

}  // namespace test
