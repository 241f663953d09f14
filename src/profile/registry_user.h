#pragma once

#include <cassert>

#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace game {

// The player's record as the registry holds it, for screens that only live while the registry does.
inline UserController& RegistryUser() {
    ControllerManager* registry = ControllerManager::Instance;
    assert(registry && registry->UserController);
    return *registry->UserController;
}

}  // namespace game
