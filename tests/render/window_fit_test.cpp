/*
 * Feeds FitWindow a table of displays, wanted sizes and window frames, and compares the returned
 * rectangle field by field with one worked out by hand. In the rows, a wanted size that is too
 * tall shrinks by one factor for both sides, and the result is then centred in what the frame
 * leaves of the usable area. PrintTo sits in the namespace of WindowRect because gtest finds it by
 * argument-dependent lookup when a comparison fails.
 */
#include "render/window_fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace render {
// Readable failures.
void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
}
}  // namespace render

namespace {

using render::FitWindow;
using render::WindowFrame;
using render::WindowRect;

TEST(FitWindow, KeepsTheWindowInsideTheUsableAreaAndItsShapeWhenShrunk) {
    struct Case {
        const char* what;
        WindowRect usable;
        int wantedWidth, wantedHeight;
        WindowFrame frame;
        WindowRect expected;
    };
    // Fractions are dropped. With a 30 pixel title bar, 770 of 800 rows remain, so the width is
    // 540 * 770 / 960 = 433.125, giving 433, and x is (1280 - 433) / 2 = 423.5, giving 423. A
    // second display adds its own origin: 1920 + (1440 - 492) / 2 = 2394. When the frame leaves no
    // room, each side stops at 1 rather than reaching zero or below.
    const Case cases[] = {
        {"a 1280x800 laptop: 800 high, portrait, centred",
         {0, 0, 1280, 800},
         540,
         960,
         {},
         {415, 0, 450, 800}},
        {"its title bar stays on the display too",
         {0, 0, 1280, 800},
         540,
         960,
         {30, 0, 0, 0},
         {423, 30, 433, 770}},
        {"1920x1080 above a task bar: the whole size fits",
         {0, 0, 1920, 1040},
         540,
         960,
         {},
         {690, 40, 540, 960}},
        {"a tiny display", {0, 0, 320, 240}, 540, 960, {}, {92, 0, 135, 240}},
        {"a remembered size larger than the display shrinks in proportion",
         {0, 0, 1920, 1080},
         2000,
         3000,
         {},
         {600, 0, 720, 1080}},
        {"a remembered landscape size that fits stays as it is",
         {0, 0, 1920, 1080},
         800,
         600,
         {},
         {560, 240, 800, 600}},
        {"a second display right of the first, under a menu bar",
         {1920, 25, 1440, 875},
         540,
         960,
         {},
         {2394, 25, 492, 875}},
        {"no wanted size: the default one", {0, 0, 1920, 1080}, 0, -5, {}, {690, 60, 540, 960}},
        {"a frame larger than the display still leaves a window",
         {0, 0, 100, 100},
         540,
         960,
         {200, 0, 0, 0},
         {49, 200, 1, 1}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the rows share one expectation.
        SCOPED_TRACE(c.what);
        const WindowRect fitted = FitWindow(c.usable, c.wantedWidth, c.wantedHeight, c.frame);
        EXPECT_EQ(fitted, c.expected);
    }
}

}  // namespace
