#pragma once

#include "shell/big_number.h"

namespace game {

// Progress of one assigned daily task, kept in the player record in the order of its task.
struct DailyTaskProgressData {
    BigNumber CurrentValue;
    BigNumber TargetValue;
    bool IsClaimed = false;

    bool operator==(const DailyTaskProgressData&) const = default;
};

}  // namespace game
