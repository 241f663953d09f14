/*
 * Assembles a clickable choice button from an empty-captioned button with a picture and three text
 * lines as its children, and formats the crown factor shown on such buttons. Build hands back
 * pointers to the parts with all texts still blank; filling them and subscribing to the click is
 * left to the caller.
 */
#include "battle/choice_button_layout.h"

#include "economy/methods.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shell/big_number.h"

namespace game {
namespace {
constexpr engine::Color BUTTON_COLOR{0.22f, 0.25f, 0.36f, 1.0f};
constexpr engine::Color TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vec2 SIZE{600.0f, 240.0f};
}  // namespace

std::string CrownMultiplierLabel(double multiplier) {
    // The sprite tag is plain text here; ChooserPopup::Refresh pairs it with a SetTextSprite call
    // on the text that shows it.
    return "<sprite=0> x " + Methods::NotateFloat(BigNumber(multiplier), 2);
}

ChoiceButtonLayout ChoiceButtonLayout::Build(engine::GameObject& parent, const std::string& prefix,
                                             engine::Vec2 position) {
    ChoiceButtonLayout layout;
    const std::string name = prefix + "Button";
    layout.button = engine::CreateUiButton(parent, name, "", 40.0f, BUTTON_COLOR, TEXT_COLOR, position, SIZE);
    engine::GameObject& root = layout.button->Object();
    // Taken as centres, the offsets make picture and texts meet without overlap: the picture ends
    // at -200 + 80 = -120, and the labels start at 80 - 200 = -120.
    layout.image = engine::CreateUiPanel(root, name + "Image", {1.0f, 1.0f, 1.0f, 1.0f}, {-200.0f, 0.0f},
                                         {160.0f, 160.0f});
    // Keeps the picture from catching the pointer in place of the button beneath it.
    layout.image->RaycastTarget = false;
    layout.title = engine::CreateUiLabel(root, name + "Title", "", 56.0f, TEXT_COLOR, {80.0f, 60.0f},
                                         {400.0f, 70.0f}, true);
    layout.highest = engine::CreateUiLabel(root, name + "HighestLevel", "", 40.0f, TEXT_COLOR,
                                           {80.0f, -10.0f}, {400.0f, 60.0f});
    layout.multiplier = engine::CreateUiLabel(root, name + "CrownMultiplier", "", 40.0f, TEXT_COLOR,
                                              {80.0f, -70.0f}, {400.0f, 60.0f});
    return layout;
}

}  // namespace game
