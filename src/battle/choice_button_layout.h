#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// "<sprite=0> x " and the factor with two decimals: how the episode and tier buttons and choosers show a
// crown factor.
std::string CrownMultiplierLabel(double multiplier);

// The look shared by the main page's episode and tier buttons: a button named "<prefix>Button" holding
// "<prefix>ButtonImage", "<prefix>ButtonTitle", "<prefix>ButtonHighestLevel" and
// "<prefix>ButtonCrownMultiplier".
struct ChoiceButtonLayout {
    engine::UiButton* button = nullptr;
    engine::UiText* title = nullptr;
    engine::UiText* highest = nullptr;
    engine::UiText* multiplier = nullptr;
    engine::UiImage* image = nullptr;

    static ChoiceButtonLayout Build(engine::GameObject& parent, const std::string& prefix,
                                    engine::Vec2 position);
};

}  // namespace game
