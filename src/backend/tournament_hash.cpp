/*
 * Hashes a tournament value with a secret prefix and checks a received hash, and vets two of that
 * hash's inputs: the salt's text and the prefix read from a JSON secrets file.
 * TournamentHashMatches recomputes through TournamentHash, so signing and checking join the parts
 * in the same order. Nothing is kept between calls.
 */
#include "backend/tournament_hash.h"

#include <openssl/crypto.h>

#include <nlohmann/json.hpp>

#include "backend/secure_token.h"
#include "backend/text_file.h"

namespace backend {

std::string TournamentHash(std::string_view prefix, std::string_view salt, std::string_view userId,
                           std::int32_t value) {
    std::string text;
    text.append(prefix).append(salt).append(userId).append(std::to_string(value));
    return Sha256Hex(text);
}

bool TournamentHashMatches(std::string_view prefix, std::string_view salt, std::string_view userId,
                           std::int32_t value, std::string_view hash) {
    const std::string expected = TournamentHash(prefix, salt, userId, value);
    // The sizes must agree first, since CRYPTO_memcmp reads hash.size() bytes from both buffers.
    return hash.size() == expected.size() && CRYPTO_memcmp(hash.data(), expected.data(), hash.size()) == 0;
}

bool IsSaltText(std::string_view salt) {
    // At most ten digits keep the sum below within 9999999999, which 64 bits hold, so it can't
    // overflow before the range check.
    if (salt.empty() || salt.size() > 10) return false;
    if (salt.size() > 1 && salt[0] == '0') return false;
    std::int64_t value = 0;
    for (char c : salt) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 2147483646;
}

std::optional<std::string> LoadHashPrefix(const std::filesystem::path& secretsFile, std::string& why) {
    constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
    const std::optional<std::string> text = ReadTextFile(secretsFile, MAX_FILE_BYTES, why);
    if (!text) return std::nullopt;
    // With exceptions off, malformed JSON yields a discarded value, which is_object() turns down.
    const nlohmann::json secrets = nlohmann::json::parse(*text, nullptr, false);
    if (!secrets.is_object() || !secrets.contains("HashPrefix") || !secrets["HashPrefix"].is_string()) {
        why = secretsFile.string() + " has no \"HashPrefix\" text";
        return std::nullopt;
    }
    std::string prefix = secrets["HashPrefix"].get<std::string>();
    bool printable = prefix.size() == HASH_PREFIX_LENGTH;
    for (char c : prefix) printable = printable && c >= '!' && c <= '~';
    if (!printable) {
        why = secretsFile.string() + ": \"HashPrefix\" must be " + std::to_string(HASH_PREFIX_LENGTH) +
              " printable ASCII characters";
        return std::nullopt;
    }
    return prefix;
}

}  // namespace backend
