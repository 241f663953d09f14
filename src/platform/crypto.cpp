#include "platform/crypto.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "engine/log.h"
#include "engine/random.h"
#include "platform/build_secrets.h"

namespace platform {
namespace {

struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Fetched once: an implicit fetch on every digest would look the algorithm up again each time.
const EVP_MD* Sha256() {
    static const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, "SHA256", nullptr));
    return md.get();
}

const EVP_CIPHER* Aes256Cbc() {
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    return cipher.get();
}

// One digest context per thread, reused for every hash: hashes are requested from worker threads too,
// and a shared context would need a lock on a hot path.
EVP_MD_CTX* DigestContext() {
    thread_local const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    return ctx.get();
}

constexpr char HEX_DIGITS[] = "0123456789abcdef";

constexpr std::string_view BASE64_ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    auto at = BASE64_ALPHABET.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Key and IV material is wiped when it goes out of scope.
template <std::size_t N>
struct SecretBytes {
    std::array<unsigned char, N> bytes{};
    SecretBytes() = default;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

constexpr int LEGACY_ITERATIONS = 1000;
constexpr std::size_t KEY_LENGTH = 32;
constexpr std::size_t IV_LENGTH = 16;
constexpr std::size_t AES_BLOCK = 16;

}  // namespace

std::string GetSha256Hash(std::string_view input, std::string_view salt) {
    const std::string& prefix = BuildSecrets::Get().HashPrefix;
    EVP_MD_CTX* ctx = DigestContext();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // Init resets the context, so nothing of an earlier (or failed) hash carries over.
    bool ok = ctx && Sha256() && EVP_DigestInit_ex2(ctx, Sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx, prefix.data(), prefix.size()) == 1 &&
              EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
              EVP_DigestUpdate(ctx, input.data(), input.size()) == 1 &&
              EVP_DigestFinal_ex(ctx, digest.data(), &length) == 1;
    if (!ok) {
        // No valid hash matches "", so whatever was signed reads as tampered rather than as trusted.
        engine::Log::Error("SHA-256 is not available from the crypto library");
        return {};
    }
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(HEX_DIGITS[digest[i] >> 4]);
        hex.push_back(HEX_DIGITS[digest[i] & 0x0F]);
    }
    return hex;
}

std::string GetSalt() {
    return std::to_string(engine::Random::Range(0, 2147483647));
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return text;
    // EVP_EncodeBlock takes an int count: chunks of whole 3-byte groups keep any size correct. Its
    // terminating NUL lands on the next chunk's first character, or on the string's own terminator.
    constexpr std::size_t CHUNK = 3 * (1 << 20);
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += CHUNK) {
        std::size_t count = std::min(CHUNK, bytes.size() - at);
        written +=
            static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                     bytes.data() + at, static_cast<int>(count)));
    }
    text.resize(written);
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    // Written out rather than EVP_DecodeBlock, which skips white space and cannot tell padding from
    // zero bytes: a strict reader must refuse what the writer could never have produced.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        bool last = at + 4 == text.size();
        std::uint32_t group = 0;
        int digits = last ? 4 - static_cast<int>(padding) : 4;
        for (int i = 0; i < digits; ++i) {
            int value = Base64Value(text[at + i]);
            if (value < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        group <<= 6 * (4 - digits);
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits > 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (digits > 3) bytes.push_back(static_cast<std::uint8_t>(group));
        // Bits below the last whole byte must be zero, else two texts would decode to the same bytes.
        std::uint32_t unused = digits == 2 ? 0xFFFFu : (digits == 3 ? 0xFFu : 0u);
        if (group & unused) return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    auto unitAt = [&](std::size_t i) { return static_cast<std::uint32_t>(bytes[i] | bytes[i + 1] << 8); };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t unit = unitAt(i);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return std::nullopt;
            std::uint32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::optional<std::string> Decrypt(std::string_view cipherText) {
    // The old writer's text passed through a form encoding that turned "+" into spaces.
    std::string base64(cipherText);
    for (char& c : base64) {
        if (c == ' ') c = '+';
    }
    auto cipherBytes = Base64Decode(base64);
    if (!cipherBytes || cipherBytes->empty() || cipherBytes->size() % AES_BLOCK != 0) return std::nullopt;
    if (cipherBytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - AES_BLOCK) {
        return std::nullopt;
    }

    const BuildSecrets& secrets = BuildSecrets::Get();
    SecretBytes<KEY_LENGTH + IV_LENGTH> keyAndIv;
    if (PKCS5_PBKDF2_HMAC(secrets.PassPhrase.data(), static_cast<int>(secrets.PassPhrase.size()),
                          secrets.LegacySalt.data(), static_cast<int>(secrets.LegacySalt.size()),
                          LEGACY_ITERATIONS, EVP_sha1(), static_cast<int>(keyAndIv.bytes.size()),
                          keyAndIv.bytes.data()) != 1) {
        return std::nullopt;
    }

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || !Aes256Cbc()) return std::nullopt;
    std::vector<std::uint8_t> plain(cipherBytes->size() + AES_BLOCK);
    int updated = 0;
    int finished = 0;
    // Padding stays on (the default): a wrong key or a damaged last block fails the PKCS#7 check here.
    bool ok = EVP_DecryptInit_ex2(ctx.get(), Aes256Cbc(), keyAndIv.bytes.data(),
                                  keyAndIv.bytes.data() + KEY_LENGTH, nullptr) == 1 &&
              EVP_DecryptUpdate(ctx.get(), plain.data(), &updated, cipherBytes->data(),
                                static_cast<int>(cipherBytes->size())) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), plain.data() + updated, &finished) == 1;
    if (!ok) return std::nullopt;
    plain.resize(static_cast<std::size_t>(updated + finished));
    return Utf16LeToUtf8(plain);
}

}  // namespace platform
