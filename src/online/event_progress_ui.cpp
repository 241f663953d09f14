/*
 * Draws one level of the progress bar as a plain coloured panel that the join popup creates and
 * recolours.
 */
#include "online/event_progress_ui.h"

#include "engine/game_object.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"

namespace game {

void EventProgressUI::SetFilled(bool isFilled, engine::Color eventColor) {
    // Recorded even without an image, so IsFilled still answers correctly.
    filled = isFilled;
    if (Image) Image->Color = isFilled ? eventColor : EMPTY_COLOR;
}

std::string EventProgressUI::ObjectName(int index) {
    return "EventProgress_" + std::to_string(index);
}

EventProgressUI* EventProgressUI::Create(engine::GameObject& parent, int index, engine::Vec2 position,
                                         engine::Vec2 size) {
    engine::UiImage* image = engine::CreateUiPanel(parent, ObjectName(index), EMPTY_COLOR, position, size);
    // The segment is only for show, so it must not catch presses.
    image->RaycastTarget = false;
    return image->Object().AddComponentWith<EventProgressUI>(
        [&](EventProgressUI& segment) { segment.Image = image; });
}

}  // namespace game
