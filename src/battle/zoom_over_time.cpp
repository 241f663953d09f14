#include "battle/zoom_over_time.h"

#include <cmath>

#include "engine/time.h"

namespace game {

void ShaderMaterial::SetFloat(std::string_view name, float value) {
    auto it = Floats.find(name);
    if (it == Floats.end()) {
        Floats.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float ShaderMaterial::GetFloat(std::string_view name, float fallback) const {
    auto it = Floats.find(name);
    return it == Floats.end() ? fallback : it->second;
}

float ZoomOverTime::ScaleAt(double seconds, float speedFactor) {
    return static_cast<float>(std::exp(std::fmod(static_cast<double>(speedFactor) * seconds, CYCLE)));
}

void ZoomOverTime::Awake() {
    sceneLoadedAt = engine::Time::GameTime();
}

void ZoomOverTime::Update() {
    if (!Material) return;
    const float scale = ScaleAt(engine::Time::GameTime() - sceneLoadedAt, speedFactor);
    // A speed that is not a number would hand the shader a scale that is not one either.
    if (std::isfinite(scale)) Material->SetFloat(SCALE_PROPERTY, scale);
}

}  // namespace game
