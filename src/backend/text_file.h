#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace backend {

// A whole file, refused when missing, unreadable or larger than `maxBytes` (with `why` saying which).
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes,
                                        std::string& why);

}  // namespace backend
