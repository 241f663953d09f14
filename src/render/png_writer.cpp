/*
 * Encodes RGBA pixels as an uncompressed PNG in memory and saves it to disk. EncodePng prefixes
 * the rows with their filter bytes, wraps them in a zlib stream and frames the pieces as chunks,
 * each with its length and CRC. WritePng treats an empty result as bad input, and otherwise writes
 * a temporary file and renames it. Byte order matters throughout: PNG and zlib numbers are
 * big-endian, while the deflate block lengths are little-endian.
 */
#include "render/png_writer.h"

#include <array>
#include <fstream>
#include <system_error>

#include "engine/log.h"

namespace render {
namespace {

// A stored block holds its length in 16 bits, so this is the largest one possible.
constexpr std::size_t MAX_STORED_BLOCK = 65535;
// Far beyond any window; keeps the size arithmetic below from overflowing.
constexpr int MAX_SIDE = 1 << 15;

// Precomputes the effect of eight one-bit CRC steps for each byte value, so that Crc32 needs one
// lookup per byte.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Most significant byte first, as PNG requires: 0x01020304 is written as 01 02 03 04.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The type is four letters plus the terminating zero, which is not written. The length field
// counts the data alone, without the type or checksum.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index because the inserts below may reallocate the vector and invalidate a
    // pointer or iterator.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data.
    PutU32(out, Crc32(std::span(out).subspan(typeAt, 4 + data.size())));
}

// A zlib stream of stored deflate blocks.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> raw) {
    std::vector<std::uint8_t> out;
    // Five header bytes per block; the extra 16 cover the stream header (2), the last block's
    // header (5) and the checksum (4).
    out.reserve(raw.size() + raw.size() / MAX_STORED_BLOCK * 5 + 16);
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // no preset dictionary; header check bits make 0x7801 a multiple of 31
    std::size_t at = 0;
    // The body runs at least once, so even empty input gets the final block that a deflate stream
    // must have. 70000 bytes become a block of 65535 with flag 0 and one of 4465 with flag 1.
    do {
        const std::size_t len = std::min(MAX_STORED_BLOCK, raw.size() - at);
        const bool last = at + len == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
        const auto len16 = static_cast<std::uint16_t>(len);
        // The format repeats the length with its bits inverted, and a decoder rejects the block if
        // the two disagree.
        const auto nlen16 = static_cast<std::uint16_t>(~len16);
        out.push_back(static_cast<std::uint8_t>(len16 & 0xFF));
        out.push_back(static_cast<std::uint8_t>(len16 >> 8));
        out.push_back(static_cast<std::uint8_t>(nlen16 & 0xFF));
        out.push_back(static_cast<std::uint8_t>(nlen16 >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    // Taken over the raw bytes, not over the blocks with their headers.
    PutU32(out, Adler32(raw));
    return out;
}

}  // namespace

// Inverting on entry and exit lets calls be chained: passing the result for one piece as `crc`
// with the next piece gives the checksum of both joined. Empty input returns `crc` unchanged.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Reducing at each step keeps both sums below 65521, so they cannot overflow and each fits its
// half of the result. The single byte 1 gives a = 2 and b = 2, hence 0x00020002.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t MOD = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        a = (a + byte) % MOD;
        b = (b + a) % MOD;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    // The sides are checked before they are multiplied.
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height)) return {};

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);

    // Each row starts with its filter type; 0 leaves the bytes as they are.
    std::vector<std::uint8_t> raw;
    // One extra byte per row for the filter type: a 2x2 image takes 2 * (8 + 1) = 18 bytes.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgba.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba) {
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    if (png.empty()) {
        engine::Log::Warning("Screenshot {} not written: bad image size {}x{}", path.string(), width, height);
        return false;
    }
    std::error_code error;
    // An error here is not reported by itself; if the directory is missing, opening the file below
    // fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    // Appended to the full name, so shot.png is written as shot.png.part in the same directory,
    // and the rename stays within one file system.
    temporary += ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Catches a failed open as well, since writing to an unopened stream leaves it in a failed
        // state.
        if (!file) {
            engine::Log::Warning("Screenshot {} could not be written", path.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Logged before the clean-up, because remove overwrites `error`.
        engine::Log::Warning("Screenshot {} could not be written ({})", path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace render
