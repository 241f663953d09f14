#pragma once

#include <cstddef>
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

// A fresh bearer token of 256 random bits for the account; the storage keeps only its hash, so the
// caller holds the only copy. A salt is not needed: tokens are random, not chosen by people.
std::string IssueToken(Storage& storage, const std::string& accountId);
// The account a presented token signs in as.
std::optional<std::string> AccountOfToken(Storage& storage, std::string_view token);

}  // namespace backend
