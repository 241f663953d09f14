/*
 * Builds the path from the environment without creating anything; a variable set to empty text
 * counts as unset, and the working directory is the last resort.
 */
#include "backend/default_data_dir.h"

#include <cstdlib>

namespace backend {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "brassmoor-backend";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brassmoor-backend";
    return std::filesystem::current_path() / "brassmoor-backend-data";
}

}  // namespace backend
