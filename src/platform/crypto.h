#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 64 lowercase hexadecimal digits of SHA-256 over prefix + salt + input, the prefix being the build's
// hash prefix. Signs the save, the level save, the settings and the backend requests. Any thread.
std::string GetSha256Hash(std::string_view input, std::string_view salt);

// A random integer in [0, 2147483647) as decimal text, from the game's generator. Main thread only.
std::string GetSalt();

// Standard alphabet with padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict: only the standard alphabet, a length that is a multiple of 4, padding only at the end and
// unused trailing bits zero. Anything else is nullopt.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// UTF-16LE bytes as UTF-8; nullopt for an odd byte count or an unpaired surrogate.
std::optional<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes);

// Reads the legacy encrypted text (Base64 of AES-256-CBC over UTF-16LE, key and IV from the build's pass
// phrase and legacy salt) as UTF-8. The game never writes this form. nullopt on any fault; never throws
// and logs nothing. Any thread.
std::optional<std::string> Decrypt(std::string_view cipherText);

}  // namespace platform
