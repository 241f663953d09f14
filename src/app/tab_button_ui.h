#pragma once

#include "shell/press_button_ui.h"

namespace game {

// The press look for the tab bar: the content is down while the pointer is on it or while the tab cannot
// be pressed (a locked or the selected tab reads as pushed in), up otherwise. Tabs never repeat.
class TabButtonUI : public PressButtonUI {
public:
    bool IsPointerDown() const { return isPointerDown; }

protected:
    bool WantsContentDown() const override;
    void OnPressed() override;
    void OnReleased() override;

    bool isPointerDown = false;
};

}  // namespace game
