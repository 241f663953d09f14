#include "battle/level_layouts.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "battle/level.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "units/character.h"

namespace game {
namespace {

struct LayoutFile {
    std::string name;
    std::vector<engine::Vec2> enemies;
};

// Null with a message naming the file and the entry when the file is not a layout.
std::optional<LayoutFile> ParseLayout(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warning(fmt::format("Level layout {}: cannot be read", where));
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Warning(fmt::format("Level layout {}: not valid JSON", where));
        return std::nullopt;
    }
    if (!json.is_object()) {
        engine::Log::Warning(fmt::format("Level layout {}: the layout must be an object", where));
        return std::nullopt;
    }
    LayoutFile layout;
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        engine::Log::Warning(fmt::format("Level layout {}: \"name\" must be a non-empty text", where));
        return std::nullopt;
    }
    layout.name = name->get<std::string>();
    const auto enemies = json.find("enemies");
    if (enemies == json.end()) return layout;
    if (!enemies->is_array()) {
        engine::Log::Warning(fmt::format("Level layout {}: \"enemies\" must be an array", where));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < enemies->size(); ++i) {
        const nlohmann::json& entry = (*enemies)[i];
        if (!entry.is_object()) {
            engine::Log::Warning(fmt::format("Level layout {}: enemies[{}] must be an object", where, i));
            return std::nullopt;
        }
        engine::Vec2 position{};
        for (auto [key, target] : {std::pair{"x", &position.x}, std::pair{"y", &position.y}}) {
            const auto value = entry.find(key);
            if (value == entry.end()) continue;
            if (!value->is_number()) {
                engine::Log::Warning(
                    fmt::format("Level layout {}: enemies[{}] \"{}\" must be a number", where, i, key));
                return std::nullopt;
            }
            *target = value->get<float>();
        }
        layout.enemies.push_back(position);
    }
    return layout;
}

}  // namespace

std::map<std::string, engine::Prefab, std::less<>>& LevelLayouts::Layouts() {
    static std::map<std::string, engine::Prefab, std::less<>> layouts;
    return layouts;
}

void LevelLayouts::Register(const std::string& path, engine::Prefab layout) {
    Layouts()[path] = std::move(layout);
}

const engine::Prefab* LevelLayouts::Find(const std::string& path) {
    const auto& layouts = Layouts();
    const auto it = layouts.find(path);
    return it == layouts.end() ? nullptr : &it->second;
}

int LevelLayouts::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        engine::Log::Warning(fmt::format("Level layouts: {} is not a directory", dir.string()));
        return 0;
    }
    int loaded = 0;
    auto it = std::filesystem::recursive_directory_iterator(dir, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".json" || !it->is_regular_file(error)) continue;
        std::optional<LayoutFile> layout = ParseLayout(file);
        if (!layout) continue;
        // The resource path: relative, without the extension, with '/' on every system.
        const std::string path =
            std::filesystem::relative(file, dir, error).replace_extension().generic_string();
        if (error || path.empty()) {
            engine::Log::Warning(fmt::format("Level layout {}: no resource path", file.string()));
            continue;
        }
        Register(path, MakeLayout(layout->name, std::move(layout->enemies)));
        ++loaded;
    }
    if (error)
        engine::Log::Warning(
            fmt::format("Level layouts: reading {} stopped: {}", dir.string(), error.message()));
    return loaded;
}

engine::Prefab LevelLayouts::MakeLayout(const std::string& name, std::vector<engine::Vec2> enemies) {
    return {name, [name, enemies = std::move(enemies)](engine::GameObject& object) {
                auto* level =
                    object.AddComponentWith<Level>([&](Level& l) { l.No = Level::NumberFromName(name); });
                for (const engine::Vec2& position : enemies) {
                    engine::GameObject* enemy = object.Owner().CreateObject("Enemy", &object);
                    enemy->SetLocalPosition(position);
                    level->Characters.emplace_back(enemy->AddComponent<Character>());
                }
            }};
}

void LevelLayouts::ResetStatics() {
    Layouts().clear();
}

}  // namespace game
