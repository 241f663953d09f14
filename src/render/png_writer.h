#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace render {

// 8-bit RGBA PNG files for screenshots. The image data goes into zlib "stored" blocks: no compression,
// so no library is needed and the encoder stays a page long; screenshots are rare and small.
// Returns nothing when the size does not match the pixels.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);
// Writes the file (through a temporary, so a half-written screenshot never appears); false and a log
// line when it cannot.
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba);

// The checksums of the format, exposed for tests.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

}  // namespace render
