#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace game {

// `brassmoor save show` and `brassmoor save reset --yes`: look at or delete the stored player record of a
// data directory without starting the game. `args` are the words after "save". Uses the build secrets in
// force (load data/secrets.json first when the data was written with it). Reset refuses while a game
// holds the data directory. Never creates a missing store.
// Returns 0 on success, 2 for bad arguments or a refused reset, 1 when the store cannot be read or written.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err);

}  // namespace game
