/*
 * Reads projectile templates from a JSON file and turns each into a prefab that can build the
 * projectile's object tree. Load parses the file, ReadEntry checks each entry through an
 * EntryReader, and MakePrefab wraps the checked data in a builder that runs Build. The finished
 * set replaces the static registry, which Find, FindData and Names read. A failed check is thrown
 * as LoadError and leaves Load as false with a message, so a bad file changes nothing in the
 * registry.
 */
#include "units/projectile_templates.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/rich_text.h"
#include "platform/outside_file.h"
#include "units/projectile_bomb.h"
#include "units/projectile_effect.h"
#include "units/projectile_flame_thrower.h"
#include "units/projectile_rigidbody.h"
#include "units/projectile_scorpion.h"
#include "units/projectile_spear.h"
#include "units/projectile_wizard.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Projectiles are small and short-lived; larger values are typing mistakes, not designs.
constexpr float MAX_SIZE = 5.0f;
constexpr float MAX_LIFETIME = 60.0f;
// Drag of 20 stops a shot within a twentieth of its speed in distance; more would be a shot that never
// leaves its muzzle.
constexpr float MAX_DRAG = 20.0f;
// A projectile file is a few kilobytes.
constexpr std::uintmax_t MAX_FILE_BYTES = 1024u * 1024u;
// Pool names are shared with the units, so projectile templates carry a prefix of their own.
constexpr const char* PREFAB_PREFIX = "Projectile/";

// Keeps the checked data beside the prefab made from it, so Find and FindData answer from the same
// entry.
struct Registered {
    ProjectileTemplateData data;
    engine::Prefab prefab;
};

// Created on first use, which avoids depending on the order of static initialisation. The
// transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, Registered, std::less<>>& Registry() {
    static std::map<std::string, Registered, std::less<>> registry;
    return registry;
}

// The keys are the spellings accepted in the file; as views of literals they stay valid for the
// whole run. A new kind also needs a case in Build and its name in the error text of ReadEntry,
// which lists them by hand.
const std::map<std::string_view, ProjectileKind>& KindNames() {
    static const std::map<std::string_view, ProjectileKind> names = {
        {"Rigidbody", ProjectileKind::Rigidbody},
        {"Wizard", ProjectileKind::Wizard},
        {"Bomb", ProjectileKind::Bomb},
        {"Spear", ProjectileKind::Spear},
        {"FlameThrower", ProjectileKind::FlameThrower},
        {"Scorpion", ProjectileKind::Scorpion},
    };
    return names;
}

// Carries a finished message from a check up to Load. It does not derive from std::exception, so a
// handler for that type would not catch it.
struct LoadError {
    std::string Message;
};

// The members of one entry, read with checks; a member nobody reads is a misspelt field.
class EntryReader {
public:
    EntryReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) Fail("must be an object");
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw LoadError{fmt::format("{}: {}", where_, problem)};
    }
    // Lets later messages name the entry, which is possible only after its Name has been read.
    void Rename(std::string where) { where_ = std::move(where); }

    const Json* Find(const char* key) {
        // Noted even when the field is absent; that does no harm, since RejectUnread goes through
        // the fields that are present.
        read_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    const Json& Require(const char* key) {
        const Json* value = Find(key);
        if (value == nullptr) Fail(fmt::format("field '{}' is missing", key));
        return *value;
    }
    std::string Text(const char* key) {
        const Json& value = Require(key);
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            Fail(fmt::format("field '{}' must be a non-empty text", key));
        return value.get<std::string>();
    }
    // A missing field gives the fallback without a range check, while a written value must be
    // above 0. A caller can therefore pass a fallback of 0 to recognise a missing field.
    float Number(const char* key, float fallback, float max) {
        const Json* value = Find(key);
        if (value == nullptr) return fallback;
        if (!value->is_number()) Fail(fmt::format("field '{}' must be a number", key));
        const double number = value->get<double>();
        if (!std::isfinite(number) || number <= 0.0 || number > max)
            Fail(fmt::format("field '{}' must be a number above 0 and at most {}", key, max));
        return static_cast<float>(number);
    }
    bool Flag(const char* key) {
        const Json* value = Find(key);
        if (value == nullptr) return false;
        if (!value->is_boolean()) Fail(fmt::format("field '{}' must be true or false", key));
        return value->get<bool>();
    }
    engine::Color Color(const char* key, engine::Color fallback) {
        const Json* value = Find(key);
        if (value == nullptr) return fallback;
        // The leading # is demanded before parsing, so any other form of colour is refused here
        // whatever ParseColor makes of it.
        const std::optional<engine::Color> color =
            value->is_string() && value->get_ref<const std::string&>().starts_with("#")
                ? engine::RichText::ParseColor(value->get_ref<const std::string&>())
                : std::nullopt;
        if (!color) Fail(fmt::format("field '{}' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"", key));
        return *color;
    }
    // Must run after the last read, or a valid field not yet asked for would be reported. Keys
    // starting with an underscore pass, so "_note" is allowed while "Lifetme" is an error.
    void RejectUnread() const {
        for (const auto& [key, value] : object_.items()) {
            if (!key.starts_with("_") && !read_.contains(key)) Fail(fmt::format("unknown field '{}'", key));
        }
    }

private:
    // Held by reference, so the parsed document has to outlive the reader.
    const Json& object_;
    std::string where_;
    std::set<std::string, std::less<>> read_;
};

ProjectileTemplateData ReadEntry(const Json& entry, const std::string& file, std::size_t index) {
    EntryReader reader(entry, fmt::format("{}: entry {}", file, index));
    ProjectileTemplateData data;
    // Read first, so that messages about the other fields can carry the name as well as the index.
    data.Name = reader.Text("Name");
    reader.Rename(fmt::format("{}: entry {} ('{}')", file, index, data.Name));

    const std::string kind = reader.Text("Kind");
    const auto found = KindNames().find(kind);
    if (found == KindNames().end())
        reader.Fail(
            fmt::format("field 'Kind' names no projectile kind (found '{}'; one of Rigidbody, Wizard, "
                        "Bomb, Spear, FlameThrower, Scorpion)",
                        kind));
    data.Kind = found->second;

    // Only the fields of the chosen shape are read, so a Size on a Circle or a Radius on a Box is
    // later rejected as unknown.
    const std::string shape = reader.Text("Shape");
    if (shape == "Circle") {
        data.IsBox = false;
        data.Radius = reader.Number("Radius", 0.0f, MAX_SIZE);
        // Number refuses a written 0, so 0 here can only be the fallback of a missing field.
        if (data.Radius <= 0.0f) reader.Fail("field 'Radius' is missing");
    } else if (shape == "Box") {
        data.IsBox = true;
        const Json& size = reader.Require("Size");
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number())
            reader.Fail("field 'Size' must be a list of two numbers [width, height]");
        const double w = size[0].get<double>();
        const double h = size[1].get<double>();
        // Stated as the valid range and then negated, so a value that compares false with
        // everything, such as NaN, is refused too.
        if (!(w > 0.0 && w <= MAX_SIZE && h > 0.0 && h <= MAX_SIZE))
            reader.Fail(fmt::format("field 'Size' must hold numbers above 0 and at most {}", MAX_SIZE));
        data.Size = {static_cast<float>(w), static_cast<float>(h)};
        // A box gets half its longer side as radius: 2 by 0.5 gives 1.
        data.Radius = static_cast<float>(std::max(w, h) * 0.5);
    } else {
        reader.Fail(fmt::format("field 'Shape' must be \"Circle\" or \"Box\" (found '{}')", shape));
    }

    // The defaults already in data serve as fallbacks, so an omitted optional field keeps its
    // value.
    data.Lifetime = reader.Number("Lifetime", data.Lifetime, MAX_LIFETIME);
    data.Drag = reader.Number("Drag", data.Drag, MAX_DRAG);
    data.Color = reader.Color("Color", data.Color);
    data.HasTrail = reader.Flag("Trail");
    data.HasExplosion = reader.Flag("Explosion");
    // Read even when Explosion is false, because Build also colours a flame thrower's sparks with
    // it.
    data.ExplosionColor = reader.Color("ExplosionColor", data.ExplosionColor);
    reader.RejectUnread();
    return data;
}

template <class Kind>
Kind* AddProjectile(engine::GameObject& root, const ProjectileTemplateData& data,
                    engine::GameObject* renderer, engine::Collider2D* collider, engine::Rigidbody2D* body) {
    return root.AddComponentWith<Kind>([&](Kind& p) {
        p._lifetime = data.Lifetime;
        // A circle is drawn at its diameter: radius 0.25 gives a sprite of 0.5 by 0.5.
        p.SpriteRenderers = {
            ProjectileSprite{data.Color, 0, true, data.IsBox,
                             data.IsBox ? data.Size : engine::Vec2{data.Radius * 2.0f, data.Radius * 2.0f}}};
        if (data.HasTrail) p.TrailRenderer = ProjectileTrail{};
        // For a template named Arrow the effect prefab is called "Projectile/ArrowExplosion".
        if (data.HasExplosion)
            p.ExplosionEffect = MakeProjectileEffectPrefab((PREFAB_PREFIX + data.Name + "Explosion").c_str(),
                                                           data.ExplosionColor);
        p.RendererTransform = renderer;
        p.Collider = collider;
        p.Rigidbody = body;
    });
}

// The body and collider are made before the projectile component, because AddProjectile stores
// pointers to them. Both stay null for a flame thrower, so code shared by the kinds has to test
// them before use.
void Build(engine::GameObject& root, const ProjectileTemplateData& data) {
    engine::Engine& engine = root.Owner();
    engine::GameObject* renderer = engine.CreateObject("Renderer", &root);
    const bool flame = data.Kind == ProjectileKind::FlameThrower;

    engine::Rigidbody2D* body = nullptr;
    if (!flame) {
        // Impulse shots fly straight and keep their speed unless their template slows them (a bomb rolls
        // to a stop before its fuse ends); the sting is moved by the game.
        body = root.AddComponentWith<engine::Rigidbody2D>([&](engine::Rigidbody2D& b) {
            b.Mass = 1.0f;
            b.LinearDamping = data.Drag;
            b.AngularDamping = 0.0f;
            b.FixedRotation = true;
        });
        // Kinematic bodies are not moved by forces, which leaves the sting's path to the steps
        // taken in its Update.
        if (data.Kind == ProjectileKind::Scorpion) body->SetBodyType(engine::BodyType::Kinematic);
    }
    // Flames burn by a search around their landing point; they need no shape of their own.
    engine::Collider2D* collider = nullptr;
    if (!flame) {
        if (data.IsBox) {
            collider = root.AddComponentWith<engine::BoxCollider2D>([&](engine::BoxCollider2D& c) {
                // A trigger reports contacts without blocking them, so spears and stings can pass
                // through the units they hurt.
                c.IsTrigger = true;
                c.Size = data.Size;
            });
        } else {
            collider = root.AddComponentWith<engine::CircleCollider2D>([&](engine::CircleCollider2D& c) {
                c.IsTrigger = true;
                c.Radius = data.Radius;
            });
        }
    }

    // There is no default case, so a compiler can warn when a new kind is not handled.
    switch (data.Kind) {
        case ProjectileKind::Rigidbody:
            AddProjectile<ProjectileRigidbody>(root, data, renderer, collider, body);
            break;
        case ProjectileKind::Wizard:
            AddProjectile<ProjectileWizard>(root, data, renderer, collider, body);
            break;
        case ProjectileKind::Bomb:
            AddProjectile<ProjectileBomb>(root, data, renderer, collider, body);
            break;
        case ProjectileKind::Spear:
            AddProjectile<ProjectileSpear>(root, data, renderer, collider, body);
            break;
        case ProjectileKind::Scorpion:
            AddProjectile<ProjectileScorpion>(root, data, renderer, collider, body);
            break;
        case ProjectileKind::FlameThrower: {
            engine::GameObject* flameObject = engine.CreateObject("Flame", renderer);
            auto* effect = flameObject->AddComponentWith<ProjectileEffect>([&](ProjectileEffect& e) {
                e.StartColor = data.Color;
                e.Loop = true;
            });
            // Placed under the flame object, so the projectile's search through the children of
            // FlameParticleSystem reaches the sparks as well and switches their looping together
            // with the flame's.
            engine::GameObject* sparks = engine.CreateObject("Sparks", flameObject);
            sparks->AddComponentWith<ProjectileEffect>([&](ProjectileEffect& e) {
                e.StartColor = data.ExplosionColor;
                e.Loop = true;
            });
            auto* projectile = AddProjectile<ProjectileFlameThrower>(root, data, renderer, collider, body);
            projectile->FlameParticleSystem = effect;
            break;
        }
    }
}

}  // namespace

engine::Prefab ProjectileTemplates::MakePrefab(const ProjectileTemplateData& data) {
    // The builder holds its own copy of the data, so it keeps working after the caller's copy is
    // moved or destroyed. The prefix belongs to the prefab's name only; the registry key is the
    // plain name.
    return engine::Prefab{PREFAB_PREFIX + data.Name, [data](engine::GameObject& root) { Build(root, data); }};
}

// On failure error holds the reason and the registered templates stay as they were; on success
// error is left untouched.
bool ProjectileTemplates::Load(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    const platform::OutsideFile text = platform::ReadOutsideFile(file, MAX_FILE_BYTES);
    if (!text) {
        error = fmt::format("{}: cannot be read ({})", name, text.Reason);
        return false;
    }

    // Filled apart from the registry, so an error in a late entry cannot leave half a file
    // registered.
    std::map<std::string, Registered, std::less<>> loaded;
    try {
        const Json root = Json::parse(text.Text);
        if (!root.is_object()) throw LoadError{fmt::format("{}: must hold an object", name)};
        const auto list = root.find("Projectiles");
        if (list == root.end() || !list->is_array())
            throw LoadError{fmt::format("{}: field 'Projectiles' must be a list", name)};
        // The same rule as within an entry: an unknown key is an error unless it starts with an
        // underscore.
        for (const auto& [key, value] : root.items()) {
            if (!key.starts_with("_") && key != "Projectiles")
                throw LoadError{fmt::format("{}: unknown field '{}'", name, key)};
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            ProjectileTemplateData data = ReadEntry((*list)[i], name, i);
            if (loaded.contains(data.Name))
                throw LoadError{
                    fmt::format("{}: entry {} ('{}'): the name is used twice", name, i, data.Name)};
            engine::Prefab prefab = MakePrefab(data);
            // Copied beforehand, since data is moved from in the same call that needs the key.
            const std::string key = data.Name;
            loaded.emplace(key, Registered{std::move(data), std::move(prefab)});
        }
    } catch (const LoadError& e) {
        error = e.Message;
        return false;
    } catch (const Json::exception& e) {
        error = fmt::format("{}: is not valid JSON ({})", name, e.what());
        return false;
    }
    // Replaces the whole set instead of merging: templates of an earlier load are gone, and
    // pointers that Find or FindData returned for them no longer hold.
    Registry() = std::move(loaded);
    return true;
}

// Takes the name as written in the file, without the prefix, and gives null for an unknown one.
// The pointer is good until the next successful Load or ResetStatics.
const engine::Prefab* ProjectileTemplates::Find(std::string_view name) {
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second.prefab;
}

const ProjectileTemplateData* ProjectileTemplates::FindData(std::string_view name) {
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second.data;
}

// The names come out in sorted order, because the map keeps its keys sorted; their order in the
// file is lost.
std::vector<std::string> ProjectileTemplates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Registry()) names.push_back(name);
    return names;
}

void ProjectileTemplates::ResetStatics() {
    // Destroys the entries, so pointers obtained from Find or FindData must be dropped before this
    // is called.
    Registry().clear();
}

}  // namespace game
