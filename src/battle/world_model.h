#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/random.h"

namespace game {

// The level-save record of one run: what a resumed run needs. Stored as JSON with the members in this
// order; the army, gold and damage records join it with the run-state work.
struct WorldModel {
    // The run's level number, from 1; the wave in a tournament.
    std::int32_t Level = 1;
    // A random GUID in its 36-character hyphenated lower-case form.
    std::string RunId;

    // A record for a new run.
    static WorldModel Create() {
        WorldModel model;
        model.RunId = NewRunId();
        return model;
    }

    nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["Level"] = Level;
        json["RunId"] = RunId;
        return json;
    }

    // A version-4 GUID from the game's seeded generator, so a seeded run repeats its ids too.
    static std::string NewRunId() {
        auto& generator = engine::Random::Generator();
        const std::uint64_t high = (generator() & ~0xF000ull) | 0x4000ull;
        const std::uint64_t low = (generator() & ~(0x3ull << 62)) | (0x2ull << 62);
        return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                           high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFull);
    }
};

}  // namespace game
