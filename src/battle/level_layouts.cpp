/*
 * Keeps the level layouts by resource path and builds them from JSON files. LoadFiles walks a
 * directory, ParseFile checks each file through a LayoutReader and fills a LevelLayoutData,
 * MakeLayout wraps that data in a prefab whose builder creates the level's objects, and Register
 * stores the prefab for Find. The registry is one static map shared by all callers, so loading or
 * registering has to come before a level is requested. LoadDirectory logs problems and carries on,
 * while LoadAll fails on a problem or when a required path has no layout.
 */
#include "battle/level_layouts.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "battle/camera_controller.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "economy/catalogue_types.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/outside_file.h"
#include "units/character.h"

namespace game {
namespace {

using Json = nlohmann::json;

// A layout is a few dozen entries, well under a kilobyte; a megabyte is no layout.
constexpr std::size_t MAX_FILE_BYTES = 1024u * 1024u;

// The level's origin lies inside the play area, which is PLAY_AREA_HEIGHT high and no wider: a point
// farther than that from the origin is behind the walls, where an enemy can never be reached and the
// level never ends. The bound also keeps spawn areas small enough that generation stays quick.
constexpr float MAX_COORDINATE = CameraController::PLAY_AREA_HEIGHT;
// A turn is a turn: more than one either way is a typing mistake.
constexpr float MAX_ROTATION = 360.0f;

// The middle of the arena in the level's coordinates: the level sits 0.96 of the way up.
constexpr engine::Vec2 DEFAULT_SPAWN_POINT{
    0.0f, -(CameraController::LEVEL_HEIGHT_FRACTION - 0.5f) * CameraController::PLAY_AREA_HEIGHT};

// Reading one file; the first problem stops it and is kept in `error`.
class LayoutReader {
public:
    explicit LayoutReader(std::string where) : where_(std::move(where)) {}

    // Returning false lets a check report and leave in one statement, as in `return Fail(...)`. An
    // empty entry stands for the file as a whole; otherwise the message names the spot, such as
    // enemies[2].
    bool Fail(const std::string& entry, const std::string& problem) {
        error = entry.empty() ? fmt::format("Level layout {}: {}", where_, problem)
                              : fmt::format("Level layout {}: {} {}", where_, entry, problem);
        return false;
    }

    // Members starting with '_' are comments; any other name outside `known` is a mistake.
    bool OnlyKnownKeys(const Json& object, const std::string& entry,
                       std::initializer_list<const char*> known) {
        for (const auto& [key, value] : object.items()) {
            // The empty test protects front(); an empty key then goes on to the lookup and is
            // reported as unknown.
            if (!key.empty() && key.front() == '_') continue;
            bool found = false;
            for (const char* name : known) found = found || key == name;
            if (!found) return Fail(entry, fmt::format("has an unknown field \"{}\"", key));
        }
        return true;
    }

    // A number within [-limit, limit].
    bool Number(const Json& object, const std::string& entry, const char* key, bool required, float limit,
                float& out) {
        const auto value = object.find(key);
        // A missing optional field succeeds and leaves `out` as the caller set it, so the caller's
        // initial value is the default.
        if (value == object.end()) return required ? Fail(entry, fmt::format("needs \"{}\"", key)) : true;
        if (!value->is_number() || !std::isfinite(value->get<double>()))
            return Fail(entry, fmt::format("\"{}\" must be a number", key));
        const double number = value->get<double>();
        // The range is checked on the double, before narrowing to float. The limit itself is
        // allowed.
        if (std::fabs(number) > limit)
            return Fail(entry, fmt::format("\"{}\" {} is outside [-{}, {}]", key, number, limit, limit));
        out = static_cast<float>(number);
        return true;
    }

    bool Point(const Json& object, const std::string& entry, bool required, engine::Vec2& out) {
        // The && stops at a bad x, so its message is not overwritten by one about y.
        return Number(object, entry, "x", required, MAX_COORDINATE, out.x) &&
               Number(object, entry, "y", required, MAX_COORDINATE, out.y);
    }

    // Filled by Fail and copied out by ParseFile; it means something only after a check has
    // returned false.
    std::string error;

private:
    std::string where_;
};

// Entries are appended as they are read, so a failure midway leaves `layout` half filled;
// ParseFile then drops it.
bool ReadEnemies(LayoutReader& reader, const Json& list, LevelLayoutData& layout) {
    if (!list.is_array()) return reader.Fail("", "\"enemies\" must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = fmt::format("enemies[{}]", i);
        const Json& item = list[i];
        if (!item.is_object()) return reader.Fail(entry, "must be an object");
        if (!reader.OnlyKnownKeys(item, entry, {"unit", "x", "y", "rotation"})) return false;
        PlacedEnemy enemy;
        const auto unit = item.find("unit");
        if (unit == item.end()) return reader.Fail(entry, "needs \"unit\"");
        // The range is tested as long long, so an id such as 3000000000 is refused instead of
        // being narrowed to int. A number written as 12.0 is not an integer to the JSON library
        // and is refused too.
        if (!unit->is_number_integer() || unit->get<long long>() < 0 || unit->get<long long>() > 1'000'000)
            return reader.Fail(entry, "\"unit\" must be a unit id");
        enemy.UnitId = unit->get<int>();
        if (enemy.UnitId < TOTAL_UNIT)
            return reader.Fail(entry,
                               fmt::format("\"unit\" {} is a player kind, not an enemy", enemy.UnitId));
        if (!reader.Point(item, entry, true, enemy.Position)) return false;
        // Position is required but rotation is not; without it the enemy keeps the initial
        // rotation of PlacedEnemy.
        if (!reader.Number(item, entry, "rotation", false, MAX_ROTATION, enemy.Rotation)) return false;
        layout.Enemies.push_back(enemy);
    }
    return true;
}

bool ReadSpawnAreas(LayoutReader& reader, const Json& list, const std::string& path,
                    LevelLayoutData& layout) {
    if (!list.is_array()) return reader.Fail("", "\"spawnAreas\" must be an array");
    // An empty list is accepted for a dungeon layout; only actual areas are refused. This is the
    // one rule that depends on the resource path and not on the file's content.
    if (!list.empty() && path.starts_with(LevelLayouts::DUNGEON_PREFIX))
        return reader.Fail("spawnAreas[0]", "is not allowed: dungeon enemies come from the dungeon spawner");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = fmt::format("spawnAreas[{}]", i);
        const Json& item = list[i];
        if (!item.is_object()) return reader.Fail(entry, "must be an object");
        if (!reader.OnlyKnownKeys(item, entry, {"x", "y", "width", "height"})) return false;
        SpawnArea area;
        if (!reader.Point(item, entry, true, area.Center)) return false;
        // Each pair joins a field name to the member it fills, so both sizes go through the same
        // checks. The limit is doubled because an area centred on the origin may reach
        // MAX_COORDINATE on both sides.
        for (auto [key, target] : {std::pair{"width", &area.Size.x}, std::pair{"height", &area.Size.y}}) {
            if (!reader.Number(item, entry, key, true, 2.0f * MAX_COORDINATE, *target)) return false;
            if (*target <= 0.0f) return reader.Fail(entry, fmt::format("\"{}\" must be above 0", key));
        }
        const engine::Vec2 half{area.Size.x / 2.0f, area.Size.y / 2.0f};
        // Centre and size can each be in range and still reach too far together: a centre at 0.75
        // of the limit with a width equal to the limit ends at 0.75 + 0.5 = 1.25 times the limit.
        if (std::fabs(area.Center.x) + half.x > MAX_COORDINATE ||
            std::fabs(area.Center.y) + half.y > MAX_COORDINATE)
            return reader.Fail(entry,
                               fmt::format("reaches outside [-{}, {}]", MAX_COORDINATE, MAX_COORDINATE));
        layout.SpawnAreas.push_back(area);
    }
    return true;
}

}  // namespace

// A static inside the function is created on first use, so a registration during program start-up
// finds a constructed map.
std::map<std::string, engine::Prefab, std::less<>>& LevelLayouts::Layouts() {
    static std::map<std::string, engine::Prefab, std::less<>> layouts;
    return layouts;
}

void LevelLayouts::Register(const std::string& path, engine::Prefab layout) {
    // Registering a path again replaces its layout.
    Layouts()[path] = std::move(layout);
}

// The pointer refers to the entry inside the map. Adding other paths does not move it, but
// ResetStatics ends its life.
const engine::Prefab* LevelLayouts::Find(const std::string& path) {
    const auto& layouts = Layouts();
    const auto it = layouts.find(path);
    return it == layouts.end() ? nullptr : &it->second;
}

// On failure the result is empty and `error` holds the first problem found; on success `error` is
// left alone. `path` is needed only for the dungeon rule on spawn areas.
std::optional<LevelLayoutData> LevelLayouts::ParseFile(const std::filesystem::path& file,
                                                       const std::string& path, std::string& error) {
    LayoutReader reader(file.string());
    auto failed = [&] {
        error = reader.error;
        return std::nullopt;
    };
    const platform::OutsideFile text = platform::ReadOutsideFile(file, MAX_FILE_BYTES);
    if (!text) {
        reader.Fail("", fmt::format("cannot be read ({})", text.Reason));
        return failed();
    }
    // The false argument turns off exceptions, so bad JSON comes back as a discarded value, tested
    // next.
    const Json json = Json::parse(text.Text, nullptr, false);
    if (json.is_discarded()) {
        reader.Fail("", "not valid JSON");
        return failed();
    }
    if (!json.is_object()) {
        reader.Fail("", "the layout must be an object");
        return failed();
    }
    if (!reader.OnlyKnownKeys(json, "", {"name", "enemies", "spawnAreas", "spawnPoint"})) return failed();
    LevelLayoutData layout;
    const auto name = json.find("name");
    // The name is mandatory because MakeLayout derives the level's number from it and not from the
    // file path: a file named Level3.json whose name says "Level12" becomes level 12.
    if (name == json.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        reader.Fail("", "\"name\" must be a non-empty text");
        return failed();
    }
    layout.Name = name->get<std::string>();
    // Enemies, spawn areas and spawn point are all optional; a layout with only a name is
    // accepted.
    if (const auto enemies = json.find("enemies");
        enemies != json.end() && !ReadEnemies(reader, *enemies, layout))
        return failed();
    if (const auto areas = json.find("spawnAreas");
        areas != json.end() && !ReadSpawnAreas(reader, *areas, path, layout))
        return failed();
    if (const auto point = json.find("spawnPoint"); point != json.end()) {
        if (!point->is_object()) {
            reader.Fail("", "\"spawnPoint\" must be an object");
            return failed();
        }
        engine::Vec2 position{};
        if (!reader.OnlyKnownKeys(*point, "spawnPoint", {"x", "y"}) ||
            !reader.Point(*point, "spawnPoint", true, position))
            return failed();
        // Without this the optional stays empty and MakeLayout falls back to DEFAULT_SPAWN_POINT.
        layout.SpawnPoint = position;
    }
    return layout;
}

// A bad file adds one entry to `problems` and the walk goes on; only an error of the walk itself
// ends it early. Layouts read up to then stay registered, and the result counts them.
int LevelLayouts::LoadFiles(const std::filesystem::path& dir, std::vector<std::string>& problems) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        problems.push_back(fmt::format("Level layouts: {} is not a directory", dir.string()));
        return 0;
    }
    int loaded = 0;
    auto it = std::filesystem::recursive_directory_iterator(dir, error);
    // The default-constructed iterator marks the end. Stepping with increment(error) reports
    // trouble through `error`, where ++ would throw.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& file = it->path();
        // Anything named like a layout is read, so a directory or a FIFO of that name is reported.
        if (file.extension() != ".json" || it->is_directory(error)) continue;
        // The resource path: relative, without the extension, with '/' on every system.
        const std::string path =
            std::filesystem::relative(file, dir, error).replace_extension().generic_string();
        if (error || path.empty()) {
            problems.push_back(fmt::format("Level layout {}: no resource path", file.string()));
            error.clear();
            continue;
        }
        std::string problem;
        std::optional<LevelLayoutData> layout = ParseFile(file, path, problem);
        if (!layout) {
            problems.push_back(std::move(problem));
            continue;
        }
        // The key is the form LevelController asks for: BossLevel/Level2.json below `dir` is
        // registered as "BossLevel/Level2".
        Register(path, MakeLayout(std::move(*layout)));
        ++loaded;
    }
    if (error)
        problems.push_back(
            fmt::format("Level layouts: reading {} stopped: {}", dir.string(), error.message()));
    return loaded;
}

int LevelLayouts::LoadDirectory(const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    const int loaded = LoadFiles(dir, problems);
    for (const std::string& problem : problems) engine::Log::Warning(problem);
    return loaded;
}

// These are the paths LevelController can ask for: 30 numbered levels, one dungeon, one tournament
// and 7 bosses, 39 in all. A new path there needs an entry here, or LoadAll will not notice that
// its layout is missing.
std::vector<std::string> LevelLayouts::RequiredPaths() {
    std::vector<std::string> paths;
    for (int level = 1; level <= LevelController::EPISODE_LEVELS; ++level)
        paths.push_back(fmt::format("Levels/Level{}", level));
    paths.push_back(std::string(DUNGEON_PREFIX) + "Level1");
    paths.push_back("TournamentLevel/Level1");
    for (int boss = 1; boss <= LevelController::BOSS_LEVELS; ++boss)
        paths.push_back(fmt::format("BossLevel/Level{}", boss));
    return paths;
}

bool LevelLayouts::LoadAll(const std::filesystem::path& dir, std::string& error) {
    std::vector<std::string> problems;
    LoadFiles(dir, problems);
    // Any problem fails the load, even in a file that is not required, though the good layouts
    // stay registered. With three problems the message is the first one plus "(and 2 more
    // problems)".
    if (!problems.empty()) {
        error = problems.front();
        if (problems.size() > 1) error += fmt::format(" (and {} more problems)", problems.size() - 1);
        return false;
    }
    for (const std::string& path : RequiredPaths()) {
        // The test looks at the registry, so a layout registered before this call also satisfies
        // it.
        if (!Find(path)) {
            error =
                fmt::format("Level layout {}: the layout is missing ({}.json)", path, (dir / path).string());
            return false;
        }
    }
    return true;
}

engine::Prefab LevelLayouts::MakeLayout(LevelLayoutData layout) {
    // Copied first, because the capture below moves `layout` and its name away.
    const std::string name = layout.Name;
    // The prefab owns the layout data through this capture and can be built repeatedly. The
    // captured data is const inside the builder, so each build copies from it and leaves it
    // unchanged.
    return {name, [layout = std::move(layout)](engine::GameObject& object) {
                engine::Engine& engine = object.Owner();
                engine::GameObject* spawnPoint = engine.CreateObject(SPAWN_POINT_NAME, &object);
                spawnPoint->SetLocalPosition(layout.SpawnPoint.value_or(DEFAULT_SPAWN_POINT));
                // Hand-placed enemies exist before the level wakes, so generation adds to them.
                std::vector<engine::Handle<Character>> placed;
                const std::string where = fmt::format("Level layout {}", layout.Name);
                for (const PlacedEnemy& enemy : layout.Enemies) {
                    Character* character = nullptr;
                    // Negative ids come from the overload below and get a bare Character without a
                    // template.
                    if (enemy.UnitId < 0) {
                        engine::GameObject* standIn = engine.CreateObject("Enemy", &object);
                        standIn->SetLocalPosition(enemy.Position);
                        standIn->SetLocalRotation(enemy.Rotation);
                        character = standIn->AddComponent<Character>();
                    } else {
                        // No record is passed, so the enemy's UnitData comes from the registry's
                        // GameResources and stays null without it. When no character can be built,
                        // CreateEnemy logs it and returns null; that enemy is left out and the
                        // rest of the level is still built.
                        character = level_generation::CreateEnemy(object, enemy.UnitId, nullptr,
                                                                  enemy.Position, enemy.Rotation, where);
                    }
                    if (character) placed.emplace_back(character);
                }
                // The fields are handed over through the callback because Level::Awake generates
                // enemies into SpawnAreas, so the areas must be known by then.
                object.AddComponentWith<Level>([&](Level& level) {
                    level.No = Level::NumberFromName(layout.Name);
                    level.Characters = std::move(placed);
                    level.SpawnAreas = layout.SpawnAreas;
                    level.SpawnTransform = spawnPoint;
                    level.CompletesWhenCleared = layout.CompletesWhenCleared;
                });
            }};
}

engine::Prefab LevelLayouts::MakeLayout(const std::string& name, std::vector<engine::Vec2> enemies) {
    LevelLayoutData layout;
    layout.Name = name;
    layout.CompletesWhenCleared = false;
    for (const engine::Vec2& position : enemies) layout.Enemies.push_back({-1, position, 0.0f});
    return MakeLayout(std::move(layout));
}

// Pointers obtained from Find dangle after this, and layouts must be registered again before the
// next level is placed.
void LevelLayouts::ResetStatics() {
    Layouts().clear();
}

}  // namespace game
