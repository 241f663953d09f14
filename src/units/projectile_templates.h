#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

// Which class a projectile template builds.
enum class ProjectileKind { Rigidbody, Wizard, Bomb, Spear, FlameThrower, Scorpion };

// One authored projectile: its kind, shape, look and timing.
struct ProjectileTemplateData {
    std::string Name;
    ProjectileKind Kind = ProjectileKind::Rigidbody;
    // A circle of Radius, or a box of Size when IsBox.
    bool IsBox = false;
    float Radius = 0.1f;
    engine::Vec2 Size{0.1f, 0.1f};
    float Lifetime = 3.0f;
    // Linear damping of the body: a shot of speed v comes to rest about v / Drag away. 0 keeps its speed.
    float Drag = 0.0f;
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool HasTrail = false;
    // The burst shown when the shot explodes or burns out; none when empty.
    bool HasExplosion = false;
    engine::Color ExplosionColor{1.0f, 0.6f, 0.2f, 1.0f};
};

// The projectile templates by name, loaded once at start from the data file. Each builds a pooled
// object carrying one of the projectile kinds; the pool tells templates apart by name.
class ProjectileTemplates {
public:
    // Replaces every template by the file's. False, with a message naming the file and the entry, when
    // the file is missing or any entry is broken; the previous templates then stay.
    static bool Load(const std::filesystem::path& file, std::string& error);
    // Null when no template has the name.
    static const engine::Prefab* Find(std::string_view name);
    static const ProjectileTemplateData* FindData(std::string_view name);
    static std::vector<std::string> Names();
    // The object a template builds, for tests and tools that make one outside the registry.
    static engine::Prefab MakePrefab(const ProjectileTemplateData& data);
    static void ResetStatics();
};

inline bool LoadProjectileTemplates(const std::filesystem::path& file, std::string& error) {
    return ProjectileTemplates::Load(file, error);
}

}  // namespace game
