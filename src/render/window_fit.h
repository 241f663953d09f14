#pragma once

namespace render {

// A rectangle in screen coordinates (SDL's points), y down.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

// What the window manager adds around a window's client area: title bar and borders.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where a window of `wantedWidth` x `wantedHeight` (the first-start size, or the size the player chose
// last time) goes on a display whose usable area is `usable`: its client area, frame included, inside
// the usable area and centred there, shrunk in proportion when it does not fit, so a portrait window
// stays portrait. Never grown; never smaller than one point. A wanted size of zero or less gives the
// default size.
WindowRect FitWindow(const WindowRect& usable, int wantedWidth, int wantedHeight,
                     const WindowFrame& frame = {});

}  // namespace render
