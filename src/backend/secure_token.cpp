/*
 * Makes random tokens and their SHA-256 hashes, and finds the account behind a token that a client
 * presents. The clear token goes to the caller while the storage receives its hash, so both
 * issuing and lookup must hash in the same way.
 */
#include "backend/secure_token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <ctime>
#include <stdexcept>
#include <vector>

namespace backend {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3f gives "3f".
        text.push_back(DIGITS[data[i] >> 4]);
        text.push_back(DIGITS[data[i] & 0x0f]);
    }
    return text;
}

constexpr std::size_t TOKEN_BYTES = 32;

}  // namespace

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // Zero bytes skip the generator and give an empty text.
    if (bytes > 0 && RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the random generator gave no bytes");
    return Hex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

bool IsTokenText(std::string_view token) {
    // The 32 bytes become 64 digits. Upper-case digits are refused, since Hex does not write them.
    if (token.size() != TOKEN_BYTES * 2) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

SessionTokens MakeSessionTokens(std::int64_t now, bool withRefresh) {
    SessionTokens tokens;
    tokens.AccessToken = RandomHex(TOKEN_BYTES);
    tokens.Hashes.AccessHash = Sha256Hex(tokens.AccessToken);
    tokens.Hashes.AccessExpiresAt = now + ACCESS_TOKEN_SECONDS;
    // Without a refresh token its text and hash are left unset, and the hash is what tells the
    // storage whether to write a refresh row.
    if (withRefresh) {
        tokens.RefreshToken = RandomHex(TOKEN_BYTES);
        tokens.Hashes.RefreshHash = Sha256Hex(tokens.RefreshToken);
        tokens.Hashes.RefreshExpiresAt = now + REFRESH_TOKEN_SECONDS;
    }
    return tokens;
}

std::string IssueToken(Storage& storage, const std::string& accountId, std::int64_t now) {
    SessionTokens tokens = MakeSessionTokens(now, false);
    storage.AddSession(accountId, tokens.Hashes, now);
    return tokens.AccessToken;
}

std::string IssueToken(Storage& storage, const std::string& accountId) {
    return IssueToken(storage, accountId, static_cast<std::int64_t>(std::time(nullptr)));
}

std::optional<std::string> AccountOfAccessToken(Storage& storage, std::string_view token, std::int64_t now) {
    // Text of the wrong form is turned away before it is hashed or looked up.
    if (!IsTokenText(token)) return std::nullopt;
    return storage.FindAccountOfAccessHash(Sha256Hex(token), now);
}

}  // namespace backend
