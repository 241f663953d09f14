/*
 * Loads unit template definitions from a JSON file into one shared list and finds them by name.
 * Load reads the file under a size limit, parses it, checks entry after entry and puts the new
 * list in place only when the last one has passed. The first fault travels up as a string, and
 * each level adds its own position to it, from field to entry to file. Pointers returned by Find
 * point into the shared list, so a later successful Load or a ResetStatics leaves them dangling.
 */
#include "units/unit_template_defs.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/ui/rich_text.h"
#include "platform/outside_file.h"

namespace game {
namespace {

// The shipped file is a few kilobytes; a megabyte leaves room for any roster.
constexpr std::size_t MAX_FILE_BYTES = 1024u * 1024u;

// Created on first use, so callers do not depend on the order in which static objects are
// initialised.
std::vector<UnitTemplateDef>& Defs() {
    static std::vector<UnitTemplateDef> defs;
    return defs;
}

using Json = nlohmann::json;

// Checks one entry field by field; the first fault is reported through `fault`.
class EntryReader {
public:
    EntryReader(const Json& entry, std::string& fault) : entry(entry), fault(fault) {}

    // Keys that begin with an underscore are let through, which leaves room for notes in the file.
    // A misspelt key such as "Mas" is a fault; otherwise the mass would silently keep its default.
    void CheckKnownFields(const std::set<std::string>& known) {
        for (const auto& [key, value] : entry.items()) {
            if (key.starts_with("_")) continue;
            if (!known.contains(key)) Fail(fmt::format("unknown field '{}'", key));
        }
    }

    // For required fields: a missing, non-text or empty value is a fault, and the empty result
    // lets the caller read on.
    std::string Text(const char* field) {
        const auto found = entry.find(field);
        if (found == entry.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
            Fail(fmt::format("field '{}' must be a non-empty text", field));
            return {};
        }
        return found->get<std::string>();
    }

    // A missing field takes the fallback without a range check. With low 0, a value of 0 passes
    // when lowIncluded is true, as for Friction, and fails when it is false, as for Mass.
    float Number(const char* field, float fallback, float low, bool lowIncluded) {
        const auto found = entry.find(field);
        if (found == entry.end()) return fallback;
        if (!found->is_number() || !std::isfinite(found->get<double>())) {
            Fail(fmt::format("field '{}' must be a number", field));
            return fallback;
        }
        const float value = found->get<float>();
        if (value < low || (!lowIncluded && value == low)) {
            Fail(fmt::format("field '{}' must be {} {}", field, lowIncluded ? "at least" : "above", low));
        }
        // An out-of-range value is returned as well; only the fault marks it, so the caller must
        // test that before using the result.
        return value;
    }

    engine::Color Colour(const char* field) {
        const auto found = entry.find(field);
        if (found == entry.end()) return {};
        const auto colour = found->is_string() ? engine::RichText::ParseColor(found->get<std::string>())
                                               : std::optional<engine::Color>();
        if (!colour) {
            Fail(fmt::format("field '{}' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"", field));
            return {};
        }
        return *colour;
    }

    // The first message wins. Readers can therefore go on after a fault without hiding the one
    // reported first.
    void Fail(const std::string& message) {
        if (fault.empty()) fault = message;
    }

private:
    // Both members are references, so the entry and the fault string must outlive the reader.
    const Json& entry;
    std::string& fault;
};

// The match is exact, including case: "static" is not accepted for "Static".
std::optional<engine::BodyType> BodyTypeOf(const std::string& name) {
    if (name == "Dynamic") return engine::BodyType::Dynamic;
    if (name == "Kinematic") return engine::BodyType::Kinematic;
    if (name == "Static") return engine::BodyType::Static;
    return std::nullopt;
}

UnitTemplateDef ReadDef(const Json& entry, std::string& fault) {
    UnitTemplateDef def;
    if (!entry.is_object()) {
        fault = "must be an object";
        return def;
    }
    EntryReader read(entry, fault);
    read.CheckKnownFields({"Name", "Class", "Body", "Mass", "Bounciness", "Friction", "Weapons", "AreaRadius",
                           "BodyColor", "MarkColor", "WeaponColor"});
    def.Name = read.Text("Name");
    def.Class = read.Text("Class");
    // A missing Body means Dynamic, but one that is present and empty is a fault.
    const std::string body = entry.contains("Body") ? read.Text("Body") : std::string("Dynamic");
    if (const auto type = BodyTypeOf(body)) {
        def.BodyType = *type;
    } else if (fault.empty()) {
        read.Fail("field 'Body' must be \"Dynamic\", \"Kinematic\" or \"Static\"");
    }
    def.Mass = read.Number("Mass", 1.0f, 0.0f, false);
    def.Bounciness = read.Number("Bounciness", 1.0f, 0.0f, true);
    def.Friction = read.Number("Friction", 0.0f, 0.0f, true);
    def.AreaRadius = read.Number("AreaRadius", 0.0f, 0.0f, true);
    def.BodyColor = read.Colour("BodyColor");
    def.MarkColor = read.Colour("MarkColor");
    def.WeaponColor = read.Colour("WeaponColor");
    const auto weapons = entry.find("Weapons");
    if (weapons == entry.end()) return def;
    if (!weapons->is_array()) {
        read.Fail("field 'Weapons' must be an array");
        return def;
    }
    // Stops at the first faulty weapon, and reads none if an earlier field has already failed.
    for (std::size_t i = 0; i < weapons->size() && fault.empty(); ++i) {
        const Json& weapon = (*weapons)[i];
        // Kept apart from the entry's fault so that the index can be put in front: an unknown key
        // "Size" in the second weapon reads "Weapons[1]: unknown field 'Size'".
        std::string weaponFault;
        if (!weapon.is_object()) {
            weaponFault = "must be an object";
        } else {
            EntryReader readWeapon(weapon, weaponFault);
            readWeapon.CheckKnownFields({"Radius", "Distance", "Angle"});
            // The struct's own initial values serve as fallbacks, so an empty object gives radius
            // 0.6, distance 1.6 and angle 0.
            WeaponDef w;
            w.Radius = readWeapon.Number("Radius", w.Radius, 0.0f, false);
            w.Distance = readWeapon.Number("Distance", w.Distance, 0.0f, true);
            w.Angle = readWeapon.Number("Angle", w.Angle, -360.0f, true);
            def.Weapons.push_back(w);
        }
        if (!weaponFault.empty()) read.Fail(fmt::format("Weapons[{}]: {}", i, weaponFault));
    }
    return def;
}

}  // namespace

bool UnitTemplateDefs::Load(const std::filesystem::path& file, std::string& error) {
    const std::string where = file.filename().string();
    const platform::OutsideFile read = platform::ReadOutsideFile(file, MAX_FILE_BYTES);
    if (!read) {
        error = read.Problem == platform::OutsideFileProblem::Missing
                    ? fmt::format("{}: cannot be read", where)
                    : fmt::format("{}: cannot be read ({})", where, read.Reason);
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which has to be
    // tested before the document is used.
    const Json json = Json::parse(read.Text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("UnitTemplates") ||
        !json["UnitTemplates"].is_array()) {
        error = fmt::format("{}: must be a JSON object holding \"UnitTemplates\": [...]", where);
        return false;
    }
    std::vector<UnitTemplateDef> defs;
    std::set<std::string> names;
    const Json& entries = json["UnitTemplates"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string fault;
        UnitTemplateDef def = ReadDef(entries[i], fault);
        // insert reports false for a name already in the set. Names must be unique because Find
        // returns the first match.
        if (fault.empty() && !names.insert(def.Name).second) fault = "field 'Name' is used twice";
        if (!fault.empty()) {
            const std::string name = def.Name.empty() ? std::string() : fmt::format(" ({})", def.Name);
            // Entries are counted from 1 here, so index 2 reads "entry 3"; weapon indices count
            // from 0.
            error = fmt::format("{}: entry {}{}: {}", where, i + 1, name, fault);
            return false;
        }
        defs.push_back(std::move(def));
    }
    // The only place where Load touches the shared list: each earlier return leaves the previous
    // definitions as they were.
    Defs() = std::move(defs);
    return true;
}

const UnitTemplateDef* UnitTemplateDefs::Find(const std::string& name) {
    for (const UnitTemplateDef& def : Defs()) {
        if (def.Name == name) return &def;
    }
    return nullptr;
}

const std::vector<UnitTemplateDef>& UnitTemplateDefs::All() {
    return Defs();
}

void UnitTemplateDefs::ResetStatics() {
    Defs().clear();
}

}  // namespace game
