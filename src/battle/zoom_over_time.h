#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace game {

// The named numbers a shader reads. Shared: every object drawn with one material sees the same values.
struct ShaderMaterial {
    std::map<std::string, float, std::less<>> Floats;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
};

// Zooms a material's pattern in, over and over: its "_Scale" grows from 1 to e^10 and starts again every
// 10 / speedFactor seconds of game time since the scene loaded.
class ZoomOverTime : public engine::Component {
public:
    static constexpr const char* SCALE_PROPERTY = "_Scale";
    static constexpr double CYCLE = 10.0;

    float speedFactor = 1.0f;
    std::shared_ptr<ShaderMaterial> Material;

    // The scale `seconds` after the scene loaded.
    static float ScaleAt(double seconds, float speedFactor);

    void Awake() override;
    void Update() override;

private:
    // The component is built with its scene, so its waking is when the scene loaded.
    double sceneLoadedAt = 0.0;
};

}  // namespace game
