/*
 * Tests the PNG encoder by decoding its output and comparing pixels, chunk order and sizes with
 * what went in. The checksum functions are pinned to known values on their own, since the decoder
 * calls the same ones and would agree with a wrong result. The file test writes under a temporary
 * directory named after the process id, so runs side by side do not disturb each other.
 */
#include "render/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "png_reader.h"

namespace {

// Red is x, green is y and blue is x ^ y, so swapped axes, rows or channels change the bytes:
// pixel (5, 3) is 5, 3, 6, 255.
std::vector<std::uint8_t> Gradient(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(x ^ y), 255});
        }
    }
    return rgba;
}

// The span only borrows the string. A temporary argument lives until the end of the full
// expression, which is long enough for the calls below.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PngChecksums, MatchTheReferenceValues) {
    EXPECT_EQ(render::Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(render::Crc32(Bytes("IEND")), 0xAE426082u);  // the tail of every PNG file
    EXPECT_EQ(render::Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(render::Adler32({}), 1u);
}

TEST(PngEncoder, WritesHeaderAndChunksInOrder) {
    const auto png = render::EncodePng(3, 2, Gradient(3, 2));
    // The signature takes 8 bytes and a whole IHDR chunk 25 (4 + 4 + 13 + 4). Stopping here keeps
    // the comparisons below inside the buffer.
    ASSERT_GE(png.size(), 8u + 25u);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    // IHDR: length 13, then width 3, height 2, 8 bits, colour type 6 (RGBA).
    const std::uint8_t ihdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(ihdr), std::end(ihdr), png.begin() + 8));
    const auto decoded = test::DecodeStoredPng(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->chunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(PngEncoder, StoresEveryPixelAcrossManyBlocks) {
    // Rows of 4 * 200 bytes plus a filter byte: 160,200 raw bytes, three stored blocks.
    struct Case {
        int width, height;
        std::size_t blocks;
    };
    for (const Case c : {Case{1, 1, 1}, Case{7, 5, 1}, Case{200, 200, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto rgba = Gradient(c.width, c.height);
        const auto decoded = test::DecodeStoredPng(render::EncodePng(c.width, c.height, rgba));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
        EXPECT_EQ(decoded->rgba, rgba);
        // For 200x200 this is 801 * 200 = 160200. A stored block holds at most 65535 bytes, so
        // three are needed and IDAT is 2 + 15 + 160200 + 4 = 160221 bytes long.
        const std::size_t raw =
            (static_cast<std::size_t>(c.width) * 4 + 1) * static_cast<std::size_t>(c.height);
        // zlib header, five bytes per block header, the data, the Adler-32.
        EXPECT_EQ(decoded->idatLength, 2 + 5 * c.blocks + raw + 4);
    }
}

TEST(PngEncoder, RefusesPixelsThatDoNotFitTheSize) {
    // 4x4 pixels are 64 bytes. Below, 4x3 needs 48 and 5x4 needs 80, so both too many and too few
    // bytes must be refused.
    const auto rgba = Gradient(4, 4);
    EXPECT_TRUE(render::EncodePng(0, 4, rgba).empty());
    EXPECT_TRUE(render::EncodePng(4, -1, rgba).empty());
    EXPECT_TRUE(render::EncodePng(4, 3, rgba).empty());
    EXPECT_TRUE(render::EncodePng(5, 4, rgba).empty());
    // The byte count here is 2^42, which would wrap to 0 in 32-bit arithmetic.
    EXPECT_TRUE(render::EncodePng(1 << 20, 1 << 20, rgba).empty());
}

TEST(PngFile, WritesThroughATemporaryAndReportsFailure) {
    const auto dir = std::filesystem::temp_directory_path() / ("brassmoor_png_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The nested directory does not exist yet, so WritePng has to create it.
    const auto path = dir / "nested" / "shot.png";
    ASSERT_TRUE(render::WritePng(path, 2, 2, Gradient(2, 2)));
    EXPECT_TRUE(test::ReadStoredPng(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));

    // Capturing starts after the good write, so only the two failures below are counted.
    engine::LogCapture log;
    EXPECT_FALSE(render::WritePng(dir / "bad.png", 3, 3, Gradient(2, 2)));
    // A directory where the file should go.
    std::filesystem::create_directories(dir / "taken.png");
    EXPECT_FALSE(render::WritePng(dir / "taken.png", 2, 2, Gradient(2, 2)));
    // Either wording will do for each failure, so only the sum is fixed.
    EXPECT_EQ(log.Count("not written") + log.Count("could not be written"), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
