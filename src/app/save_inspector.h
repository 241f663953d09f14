#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace game {

// `brassmoor save show`, `brassmoor save reset --yes` and `brassmoor save restore FILE`: look at, delete
// or put back the stored player record of a data directory without starting the game. `args` are the
// words after "save". Uses the build secrets in force (load data/secrets.json first when the data was
// written with it). Show lists the copies kept of refused records too; restore takes one of them (a path,
// or a name in the data directory) whose hash verifies, and keeps the record it replaces as a copy.
// Reset and restore refuse while a game holds the data directory. Never creates a missing store, except
// that restore writes one. Returns 0 on success, 2 for bad arguments or a refused reset or restore, 1 when
// the store cannot be read or written.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err);

}  // namespace game
