#include "render/world_view.h"

#include <cmath>

namespace render {

WorldView WorldView::For(const engine::WorldCamera& camera, const PixelRect& area) {
    WorldView view;
    view.center_ = camera.Center;
    view.areaCenter_ = {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    // A camera with no sensible height still maps one unit to one pixel rather than dividing by zero.
    const bool usable = std::isfinite(camera.ViewHeight) && camera.ViewHeight > 1e-4f && area.height > 0.0f;
    view.pixelsPerUnit_ = usable ? area.height / camera.ViewHeight : 1.0f;
    return view;
}

}  // namespace render
