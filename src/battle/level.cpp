#include "battle/level.h"

#include <charconv>

namespace game {

void Level::ResetStatics() {
    LevelLoaded.Clear();
    LevelCompleted.Clear();
}

int Level::NumberFromName(std::string_view name) {
    std::size_t begin = name.size();
    while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9') --begin;
    int number = 0;
    const char* first = name.data() + begin;
    const char* last = name.data() + name.size();
    if (first == last) return 0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last) return 0;
    return number;
}

void Level::Start() {
    LevelLoaded.Raise();
}

void Level::CompleteLevel() {
    if (isLevelCompleted) return;
    isLevelCompleted = true;
    LevelCompleted.Raise();
}

}  // namespace game
