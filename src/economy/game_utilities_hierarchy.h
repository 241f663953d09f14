#pragma once

#include <vector>

#include "engine/game_object.h"

namespace game::GameUtilities {

// The first T of every descendant of `root` (not root itself) that has one, depth first in child order,
// active or not.
template <class T>
std::vector<T*> GetAllChildrenWithComponent(const engine::GameObject& root) {
    std::vector<T*> found;
    const auto visit = [&found](const engine::GameObject& object, const auto& self) -> void {
        for (const engine::GameObject* child : object.Children()) {
            if (T* component = child->GetComponent<T>()) found.push_back(component);
            self(*child, self);
        }
    };
    visit(root, visit);
    return found;
}

}  // namespace game::GameUtilities
