/*
 * Places a window by taking the room left inside its frame, shrinking the wanted size by one
 * common factor and centring frame and client area together.
 */
#include "render/window_fit.h"

#include <algorithm>
#include <cmath>

#include "render/window.h"

namespace render {

WindowRect FitWindow(const WindowRect& usable, int wantedWidth, int wantedHeight, const WindowFrame& frame) {
    if (wantedWidth <= 0 || wantedHeight <= 0) {
        const WindowConfig defaults;
        wantedWidth = defaults.width;
        wantedHeight = defaults.height;
    }
    // A frame larger than the display (a broken report) cannot be honoured: the client area keeps a point.
    const int roomWidth = std::max(1, usable.width - frame.left - frame.right);
    const int roomHeight = std::max(1, usable.height - frame.top - frame.bottom);
    // With 720 points of room for a height of 960 the scale is 0.75, so 540 x 960 becomes 405 x
    // 720.
    const double scale = std::min(
        {1.0, static_cast<double>(roomWidth) / wantedWidth, static_cast<double>(roomHeight) / wantedHeight});
    WindowRect fitted;
    // The 1e-9 keeps a product that lands just under a whole number from losing a point to floor.
    fitted.width = std::clamp(static_cast<int>(std::floor(wantedWidth * scale + 1e-9)), 1, roomWidth);
    fitted.height = std::clamp(static_cast<int>(std::floor(wantedHeight * scale + 1e-9)), 1, roomHeight);
    // Half the spare room places the frame's corner; adding the left border steps to the client
    // area.
    fitted.x =
        usable.x + std::max(0, usable.width - frame.left - frame.right - fitted.width) / 2 + frame.left;
    fitted.y =
        usable.y + std::max(0, usable.height - frame.top - frame.bottom - fitted.height) / 2 + frame.top;
    return fitted;
}

}  // namespace render
