/*
 * Decodes a PNG from memory or disk and gives nullopt as soon as any part of its framing is off.
 * ReadStoredPng loads the bytes and hands them to DecodeStoredPng, which walks the chunks, checks
 * each CRC and collects the IDAT payloads. Only after IEND has closed the file does Inflate unpack
 * them, and each row then loses its filter byte to leave packed RGBA. The checksums come from the
 * writer's own functions, so their correctness has to be tested separately against fixed values.
 */
#include "png_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "render/png_writer.h"

namespace test {
namespace {

// Big-endian, as PNG and the zlib trailer store numbers. There is no bounds check: the caller must
// know that four bytes follow at.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// Stored deflate blocks only.
std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> z) {
    // Two header bytes and a four-byte Adler-32 are the least a zlib stream holds. The header read
    // as one number must divide by 31: 0x7801 is 30721, or 31 * 991.
    if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0F) != 8) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::size_t at = 2;
    for (;;) {
        if (at + 5 > z.size()) return std::nullopt;
        const std::uint8_t header = z[at];
        if ((header >> 1) != 0) return std::nullopt;  // not a stored block
        // Block lengths are little-endian, unlike everything U32 reads, and nlen must be the
        // bitwise complement of len.
        const std::size_t len = z[at + 1] | (z[at + 2] << 8);
        const std::size_t nlen = z[at + 3] | (z[at + 4] << 8);
        if ((len ^ 0xFFFF) != nlen || at + 5 + len > z.size()) return std::nullopt;
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
        if (header & 1) break;
    }
    // Exactly the checksum may remain after the final block, so trailing bytes also fail.
    if (at + 4 != z.size() || U32(z, at) != render::Adler32(out)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<DecodedPng> DecodeStoredPng(std::span<const std::uint8_t> file) {
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), SIGNATURE, 8) != 0) return std::nullopt;
    DecodedPng png;
    std::vector<std::uint8_t> idat;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::size_t length = U32(file, at);
        if (at + 12 + length > file.size()) return std::nullopt;
        const std::string type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        const auto data = file.subspan(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence the start at at +
        // 4.
        if (U32(file, at + 8 + length) != render::Crc32(file.subspan(at + 4, 4 + length)))
            return std::nullopt;
        png.chunkTypes.push_back(type);
        if (type == "IHDR") {
            // The length test comes first because it makes the reads of data[8] (bit depth) and
            // data[9] (colour type) valid.
            if (length != 13 || data[8] != 8 || data[9] != 6) return std::nullopt;
            png.width = static_cast<int>(U32(data, 0));
            png.height = static_cast<int>(U32(data, 4));
        } else if (type == "IDAT") {
            png.idatLength += length;
            idat.insert(idat.end(), data.begin(), data.end());
        }
        at += 12 + length;
    }
    if (at != file.size() || png.chunkTypes.empty() || png.chunkTypes.back() != "IEND") return std::nullopt;
    const auto raw = Inflate(idat);
    const std::size_t row = static_cast<std::size_t>(png.width) * 4;
    // Each row carries one filter byte before its pixels: a 3x2 image must unpack to (12 + 1) * 2
    // = 26 bytes.
    if (!raw || raw->size() != (row + 1) * static_cast<std::size_t>(png.height)) return std::nullopt;
    for (int y = 0; y < png.height; ++y) {
        const auto* line = raw->data() + static_cast<std::size_t>(y) * (row + 1);
        if (line[0] != 0) return std::nullopt;
        png.rgba.insert(png.rgba.end(), line + 1, line + 1 + row);
    }
    return png;
}

std::optional<DecodedPng> ReadStoredPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return DecodeStoredPng(bytes);
}

}  // namespace test
