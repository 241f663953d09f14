#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine

namespace game {

// One segment of the join popup's progress bar, a level of the tier: in the event's colour once
// cleared, light grey until then.
class EventProgressUI : public engine::Component {
public:
    static constexpr engine::Color EMPTY_COLOR{0.8666667f, 0.8666667f, 0.8666667f, 0.8666667f};

    engine::UiImage* Image = nullptr;

    void SetFilled(bool filled, engine::Color eventColor);
    bool IsFilled() const { return filled; }

    // "EventProgress_<index>", counted from 1 like the levels.
    static std::string ObjectName(int index);
    static EventProgressUI* Create(engine::GameObject& parent, int index, engine::Vec2 position,
                                   engine::Vec2 size);

private:
    bool filled = false;
};

}  // namespace game
