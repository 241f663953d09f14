#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace game {

// The battle's orthographic camera. It looks straight at the world from its object's position and shows
// OrthographicSize world units above and below its centre; the width follows the shape of the screen.
// Viewport coordinates run from 0 to 1 across the screen, origin bottom-left.
class BattleCamera : public engine::Component {
public:
    // A portrait phone, for screens that report no usable size.
    static constexpr float FALLBACK_ASPECT = 1080.0f / 1920.0f;

    // Half the view height, in world units.
    float OrthographicSize = 5.0f;

    // Whether the render resolution has a width and a height to take the shape from.
    static bool ScreenIsUsable();
    // Width / height of the render resolution, or FALLBACK_ASPECT when the screen has no usable size.
    static float Aspect();

    engine::Vec2 Center() const;
    float ViewHeight() const { return 2.0f * OrthographicSize; }

    engine::Vec2 ViewportToWorldPoint(engine::Vec2 viewport) const;
    engine::Vec2 WorldToViewportPoint(engine::Vec2 world) const;

    // Hands the centre and view height to the window, which draws the battle through them.
    void Publish();

    void LateUpdate() override;
};

}  // namespace game
