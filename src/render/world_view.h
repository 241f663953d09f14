#pragma once

#include "engine/math.h"
#include "engine/world_draw_list.h"
#include "render/canvas_viewport.h"

namespace render {

// The map from world units (y up) to window pixels for a camera shown in a pixel area.
class WorldView {
public:
    static WorldView For(const engine::WorldCamera& camera, const PixelRect& area);

    float PixelsPerUnit() const { return pixelsPerUnit_; }
    engine::Vec2 ToPixel(engine::Vec2 world) const {
        return {areaCenter_.x + (world.x - center_.x) * pixelsPerUnit_,
                areaCenter_.y - (world.y - center_.y) * pixelsPerUnit_};
    }
    engine::Vec2 ToWorld(engine::Vec2 pixel) const {
        return {center_.x + (pixel.x - areaCenter_.x) / pixelsPerUnit_,
                center_.y - (pixel.y - areaCenter_.y) / pixelsPerUnit_};
    }

private:
    engine::Vec2 center_{};
    engine::Vec2 areaCenter_{};
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace render
