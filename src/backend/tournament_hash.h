#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

constexpr std::size_t HASH_PREFIX_LENGTH = 7;

// What the game signs a tournament call's value with: lower-case hexadecimal SHA-256 of prefix, salt,
// user id and the value's decimal text, one after the other.
std::string TournamentHash(std::string_view prefix, std::string_view salt, std::string_view userId,
                           std::int32_t value);
// Whether `hash` is that of the value, compared in constant time so the answer's timing gives no
// digit away.
bool TournamentHashMatches(std::string_view prefix, std::string_view salt, std::string_view userId,
                           std::int32_t value, std::string_view hash);
// The decimal text of an integer in [0, 2147483646], as the game draws its salts; no sign, no leading
// zero.
bool IsSaltText(std::string_view salt);
// The "HashPrefix" of the game's secrets file; nullopt with `why` (which never quotes the value) when
// the file or the entry is not right.
std::optional<std::string> LoadHashPrefix(const std::filesystem::path& secretsFile, std::string& why);

}  // namespace backend
