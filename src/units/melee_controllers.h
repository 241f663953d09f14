/*
 * Declares the state controllers of four melee kinds, which differ only in the states their
 * CreateStates registers.
 */
#pragma once

#include "units/state_controller.h"

namespace game {

class MeleeStateController : public StateController {
public:
    void CreateStates() override;
};

class TankStateController : public StateController {
public:
    void CreateStates() override;
};

class BladeStateController : public StateController {
public:
    void CreateStates() override;
};

class AxeStateController : public StateController {
public:
    void CreateStates() override;
};

}  // namespace game
