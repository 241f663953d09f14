#pragma once

#include <filesystem>
#include <string>

namespace platform {

// How writing a file only its owner may read went.
enum class OwnerOnlyWrite { Written, Exists, Failed };

// Creates `path` with mode 0600 from the start and writes `text` to disk (fsync) before it returns.
// Never follows a link nor replaces a file already there (Exists). A partly written file is removed.
// `why` gets the system's reason on failure.
OwnerOnlyWrite CreateOwnerOnlyFile(const std::filesystem::path& path, const std::string& text,
                                   std::string& why);
// Writes `text` beside `path` and renames it over, so readers see the old file or the new one whole.
bool ReplaceOwnerOnlyFile(const std::filesystem::path& path, const std::string& text, std::string& why);

}  // namespace platform
