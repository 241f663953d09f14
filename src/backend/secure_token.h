#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/storage.h"

namespace backend {

// Bytes from OpenSSL's CSPRNG as lower-case hexadecimal text; throws std::runtime_error when the
// generator cannot give them, since a guessable token is worse than none.
std::string RandomHex(std::size_t bytes);
// Lower-case hexadecimal SHA-256 of the text's bytes.
std::string Sha256Hex(std::string_view text);

// How long a session's tokens work.
constexpr std::int64_t ACCESS_TOKEN_SECONDS = 15 * 60;
constexpr std::int64_t REFRESH_TOKEN_SECONDS = 30 * 24 * 3600;

// Whether the text has the form of our tokens (64 lower-case hex digits); anything else is refused
// before it costs a query.
bool IsTokenText(std::string_view token);

// A session's tokens in the clear, for the one answer that hands them out, and their hashes, for the
// storage. A salt is not needed: tokens are random, not chosen by people.
struct SessionTokens {
    std::string AccessToken;
    std::string RefreshToken;  // empty for an access token alone
    NewSession Hashes;
};
// A fresh access token of 256 random bits, with a refresh token when `withRefresh`.
SessionTokens MakeSessionTokens(std::int64_t now, bool withRefresh = true);

// An access token of the normal lifetime for the account, in a session without a refresh token: the
// caller holds the only copy. For tools and tests that make accounts directly in the storage.
std::string IssueToken(Storage& storage, const std::string& accountId, std::int64_t now);
std::string IssueToken(Storage& storage, const std::string& accountId);
// The account an unexpired, unrevoked access token signs in as.
std::optional<std::string> AccountOfAccessToken(Storage& storage, std::string_view token, std::int64_t now);

}  // namespace backend
