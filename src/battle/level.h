#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/life.h"

namespace game {

class Character;

// One level layout on the field: its number and its enemies. Tells the level controller when it has
// started and when it has been cleared.
class Level : public engine::Component {
public:
    static inline engine::Event<> LevelLoaded;
    static inline engine::Event<> LevelCompleted;
    static void ResetStatics();

    // The level's own number: the trailing number of its layout's name.
    int No = 0;
    // The enemies of the level; entries go stale when a unit is gone.
    std::vector<engine::Handle<Character>> Characters;

    // "Level12" -> 12; a name without trailing digits (or with too many) -> 0.
    static int NumberFromName(std::string_view name);

    void Start() override;

    // Reports the level as cleared. It fires once: a level that was already reported stays silent.
    void CompleteLevel();
    bool IsLevelCompleted() const { return isLevelCompleted; }

private:
    bool isLevelCompleted = false;
};

}  // namespace game
