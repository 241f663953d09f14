#pragma once

#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;

// Finding and driving UI by object name, for tests and the autoplay bot. Only objects active in the
// hierarchy count; the first match depth-first from the roots wins.
GameObject* FindUi(Engine& engine, std::string_view name);
// Presses the UiButton (or flips the UiToggle) of the active object called `name`. Logs and returns
// false when there is none or it cannot be pressed now.
bool PressButton(Engine& engine, std::string_view name);
// What the player reads on the object: the input field's text, else the plain text of the UiText on the
// object or its first descendant with one; "" when there is none.
std::string TextOf(Engine& engine, std::string_view name);
// Active in the hierarchy and not faded out by its canvas groups.
bool IsShown(Engine& engine, std::string_view name);
// Shown, and a button that takes a press now: what a player could press.
bool CanPress(Engine& engine, std::string_view name);
// Presses the button when CanPress, quietly doing nothing otherwise; whether it pressed.
bool PressIfPressable(Engine& engine, std::string_view name);

}  // namespace engine
