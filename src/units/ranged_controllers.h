/*
 * State machines of the ranged kinds, which differ only in the states they register: each
 * overrides CreateStates, called by the base's Awake, and inherits the stepping, switching and
 * resetting from StateController.
 */
#pragma once

#include "units/state_controller.h"

namespace game {

class RangedStateController : public StateController {
public:
    void CreateStates() override;
};

class MinigunStateController : public StateController {
public:
    void CreateStates() override;
};

class SpearmanStateController : public StateController {
public:
    void CreateStates() override;
};

class WizardStateController : public StateController {
public:
    void CreateStates() override;
};

class HealerStateController : public StateController {
public:
    void CreateStates() override;
};

class TowerStateController : public StateController {
public:
    void CreateStates() override;
};

}  // namespace game
