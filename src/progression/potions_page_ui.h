#pragma once

#include "engine/component.h"

namespace game {

class EconomyController;

// The potion page: one tab per player unit kind, each with its chain of potion upgrades.
class PotionsPageUI : public engine::Component {
public:
    // Builds the five unit tabs' upgrade lists from the record and shows the first tab.
    void Init(EconomyController* economy);
};

}  // namespace game
