#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

// The level layouts of the game by resource path ("Levels/Level7", "DungeonLevel/Level1",
// "TournamentLevel/Level1", "BossLevel/Level3"). Each is a template building a GameObject with a Level.
class LevelLayouts {
public:
    // Adds or replaces the layout at `path`.
    static void Register(const std::string& path, engine::Prefab layout);
    // Null when there is no layout at `path`.
    static const engine::Prefab* Find(const std::string& path);

    // Reads every "<dir>/<path>.json" below `dir` and registers it at <path>. A layout file is an object
    // with "name" (text) and an optional "enemies" array of objects with optional numbers "x" and "y"
    // (the enemy's place in the layout). A bad file is reported with the file and the entry and keeps
    // whatever was registered at its path before. Returns the number of layouts registered.
    static int LoadDirectory(const std::filesystem::path& dir);

    // The template of a layout called `name`: a GameObject of that name with a Level numbered from the
    // name, and one enemy per position, each a child of the level.
    static engine::Prefab MakeLayout(const std::string& name, std::vector<engine::Vec2> enemies = {});

    static void ResetStatics();

private:
    static std::map<std::string, engine::Prefab, std::less<>>& Layouts();
};

}  // namespace game
