#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class ImageShape { Rectangle, RoundedRectangle, Circle };

// A coloured shape filling the object's UiRect. Sprite names something the renderer knows how to
// draw; the game has no image assets, so an unknown name falls back to the plain Shape.
class UiImage : public Component {
public:
    engine::Color Color{};
    std::string Sprite;
    // How much of the image is shown, 0..1, along FillMethod (progress bars, cooldown dials).
    float FillAmount = 1.0f;
    engine::FillMethod FillMethod = FillMethod::None;
    bool RaycastTarget = true;
    ImageShape Shape = ImageShape::Rectangle;
};

}  // namespace engine
