#pragma once

#include <filesystem>
#include <string>

namespace game {

struct Catalogue;

// The authored content of this run, loaded once at start: the catalogue (and, through the level
// layouts, the levels). The registry hands the catalogue to its GameResources.
class GameContent {
public:
    // False, with the loader's message naming the file and the entry, when the content is broken (a
    // level layout the game places counts as content) or the build's secrets file cannot be used.
    static bool Load(const std::filesystem::path& contentDir, std::string& error);
    // The loaded catalogue, or nullptr before a successful Load.
    static const Catalogue* LoadedCatalogue();
    static void Reset();
};

}  // namespace game
