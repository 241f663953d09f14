#include "backend/secure_token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace backend {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(DIGITS[data[i] >> 4]);
        text.push_back(DIGITS[data[i] & 0x0f]);
    }
    return text;
}

constexpr std::size_t TOKEN_BYTES = 32;

}  // namespace

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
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

std::string IssueToken(Storage& storage, const std::string& accountId) {
    std::string token = RandomHex(TOKEN_BYTES);
    storage.AddTokenHash(accountId, Sha256Hex(token));
    return token;
}

std::optional<std::string> AccountOfToken(Storage& storage, std::string_view token) {
    // Anything but a token of ours is refused before it costs a query.
    if (token.size() != TOKEN_BYTES * 2) return std::nullopt;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return storage.FindAccountByTokenHash(Sha256Hex(token));
}

}  // namespace backend
