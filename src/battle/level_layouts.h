#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/level_generation.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

// One enemy placed by hand in a layout. A unit id below 0 is a bare stand-in character (tools, tests).
struct PlacedEnemy {
    int UnitId = -1;
    engine::Vec2 Position{};
    // Degrees about the view axis; enemies face down the field unless the layout turns them.
    float Rotation = level_generation::ENEMY_ROTATION;
};

// What a layout file describes, in the level's own coordinates (the level sits near the top edge of the
// arena, see CameraController::GetLevelPosition).
struct LevelLayoutData {
    std::string Name;
    std::vector<PlacedEnemy> Enemies;
    std::vector<SpawnArea> SpawnAreas;
    // Absent: the middle of the arena.
    std::optional<engine::Vec2> SpawnPoint;
    // False for stand-ins: the level is then cleared only through CompleteLevel.
    bool CompletesWhenCleared = true;
};

// The level layouts of the game by resource path ("Levels/Level7", "DungeonLevel/Level1",
// "TournamentLevel/Level1", "BossLevel/Level3"). Each is a template building a GameObject with a Level.
class LevelLayouts {
public:
    // The child of every layout that marks its spawn point.
    static constexpr const char* SPAWN_POINT_NAME = "SpawnTransform";
    // Layouts whose enemies come from the dungeon spawner and so may not have spawn areas.
    static constexpr const char* DUNGEON_PREFIX = "DungeonLevel/";

    // Adds or replaces the layout at `path`.
    static void Register(const std::string& path, engine::Prefab layout);
    // Null when there is no layout at `path`.
    static const engine::Prefab* Find(const std::string& path);

    // Reads every "<dir>/<path>.json" below `dir` and registers it at <path>. A layout file is an object
    // with "name" (text) and optional "enemies" (objects with "unit", "x", "y" and "rotation"),
    // "spawnAreas" (objects with "x", "y", "width", "height") and "spawnPoint" (an object with "x", "y").
    // A bad file is reported with the file and the entry and keeps whatever was registered at its path
    // before. Returns the number of layouts registered.
    static int LoadDirectory(const std::filesystem::path& dir);
    // Every layout the game places: the episode levels, the dungeon, the tournament and the boss levels.
    static std::vector<std::string> RequiredPaths();
    // LoadDirectory for start-up, where broken content must stop the game rather than leave a run that
    // never ends: false, with `error` naming the file and the entry, when a layout file is broken or a
    // layout of RequiredPaths is missing.
    static bool LoadAll(const std::filesystem::path& dir, std::string& error);
    // One file; `path` is its resource path. Null with `error` naming the file and the entry when the
    // file is not a layout.
    static std::optional<LevelLayoutData> ParseFile(const std::filesystem::path& file,
                                                    const std::string& path, std::string& error);

    // The template of a layout: a GameObject of that name holding its hand-placed enemies, its spawn point
    // and a Level numbered from the name, which generates the rest when it is created.
    static engine::Prefab MakeLayout(LevelLayoutData layout);
    // A stand-in layout called `name` with one bare enemy per position and nothing generated, cleared
    // only through CompleteLevel (its bare enemies never die on their own).
    static engine::Prefab MakeLayout(const std::string& name, std::vector<engine::Vec2> enemies = {});

    static void ResetStatics();

private:
    static std::map<std::string, engine::Prefab, std::less<>>& Layouts();
    // Registers every good file below `dir`; each problem is one message naming the file and the entry.
    static int LoadFiles(const std::filesystem::path& dir, std::vector<std::string>& problems);
};

}  // namespace game
