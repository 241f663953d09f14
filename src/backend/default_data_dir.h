#pragma once

#include <filesystem>

namespace backend {

// Where a backend keeps its storage unless told otherwise, one folder per user:
// $XDG_DATA_HOME/brassmoor-backend, else ~/.local/share/brassmoor-backend. A backend run on its own and
// the one a game starts inside itself share it.
std::filesystem::path DefaultDataDir();

}  // namespace backend
