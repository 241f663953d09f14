#pragma once

#include "engine/event.h"

namespace game {

// What the in-battle settings popup tells the battle and its units. The popup inherits them, so they are
// SettingsPopup::EndRoundButtonClicked and ::SettingsChanged; the listeners need not know the popup.
class SettingsPopupEvents {
public:
    static inline engine::Event<> EndRoundButtonClicked;
    // The effects switch changed.
    static inline engine::Event<> SettingsChanged;
};

}  // namespace game
