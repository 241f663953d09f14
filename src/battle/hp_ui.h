#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"

namespace engine {
class UiText;
}

namespace game {

// One floating health label over a unit. The text is only replaced when it changes, so a steady
// health costs nothing per frame.
class HpUI : public engine::Component {
public:
    static constexpr float FONT_SIZE = 30.0f;

    engine::UiText* HPText = nullptr;

    void Awake() override;
    void SetText(const std::string& text);
    const std::string& CachedText() const { return cachedText; }

    // The label element: a small bold text on a rect pinned to its parent's bottom-left corner.
    static engine::Prefab Template();

private:
    std::string cachedText;
};

}  // namespace game
