#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

// `popupTemplate` with `write` run on its popup once it is built, before the popup controller calls
// Init: how an opener hands a popup its value (a unit, a card, an upgrade). An empty template stays
// empty, so opening it is reported as any empty template is.
template <class PopupType>
engine::Prefab TemplateWithValue(const engine::Prefab& popupTemplate, std::function<void(PopupType&)> write) {
    if (!popupTemplate.build) return popupTemplate;
    return {popupTemplate.name, [build = popupTemplate.build, write = std::move(write),
                                 name = popupTemplate.name](engine::GameObject& root) {
                build(root);
                if (auto* popup = root.GetComponent<PopupType>()) {
                    write(*popup);
                } else {
                    engine::Log::Error("The template {} makes no popup of the kind its opener fills", name);
                }
            }};
}

}  // namespace game
