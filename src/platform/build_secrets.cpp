#include "platform/build_secrets.h"

#include <openssl/evp.h>

#include <array>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/outside_file.h"

namespace platform {
namespace {

BuildSecrets& Current() {
    static BuildSecrets secrets = BuildSecrets::Defaults();
    return secrets;
}

// The file the last failed Load was given; none while the values in force are sound.
std::optional<std::filesystem::path>& FailedFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

std::string Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

// Printable ASCII without the space: the texts are hashed as bytes, so anything that an editor or a
// platform could re-encode or trim is kept out.
bool IsSecretText(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        if (c < '!' || c > '~') return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text, std::size_t byteCount) {
    if (text.size() != byteCount * 2) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(byteCount);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

void WarnFile(const std::filesystem::path& file, std::string_view problem) {
    engine::Log::Warning(
        fmt::format("Build secrets file {} {}; keeping the built-in values", file.string(), problem));
}

void WarnKey(const std::filesystem::path& file, std::string_view key) {
    // The key only: the value may be a real secret with a typo in it.
    engine::Log::Warning(fmt::format(
        "Build secrets file {}: key \"{}\" is not valid; keeping the built-in values", file.string(), key));
}

}  // namespace

BuildSecrets BuildSecrets::Defaults() {
    return BuildSecrets{
        .HashPrefix = "Tq7#mVe",
        .SaveSalt = "s4Vx!rK2p",
        .LevelSaveSalt = "L9wq$Zc3n",
        .PassPhrase = "Hb8&uR2k@W",
        .LegacySalt = {0x5c, 0x1e, 0x93, 0xa0, 0x7b, 0xd2, 0x46, 0x8f, 0x0e, 0x37, 0xc9, 0x4a, 0x21},
    };
}

const BuildSecrets& BuildSecrets::Get() {
    return Current();
}

void BuildSecrets::Reset() {
    Current() = Defaults();
    FailedFile().reset();
}

std::string BuildSecrets::FileText(const BuildSecrets& secrets) {
    std::string legacy;
    for (std::uint8_t byte : secrets.LegacySalt) legacy += fmt::format("{:02x}", byte);
    nlohmann::ordered_json json;
    json["HashPrefix"] = secrets.HashPrefix;
    json["SaveSalt"] = secrets.SaveSalt;
    json["LevelSaveSalt"] = secrets.LevelSaveSalt;
    json["PassPhrase"] = secrets.PassPhrase;
    json["LegacySalt"] = legacy;
    return json.dump(2) + "\n";
}

std::string BuildSecrets::FileSha256(const BuildSecrets& secrets) {
    return Sha256Hex(FileText(secrets));
}

std::string_view BuildSecrets::ShippedFileSha256() {
#ifdef BRASSMOOR_SHIPPED_SECRETS_SHA256
    return BRASSMOOR_SHIPPED_SECRETS_SHA256;
#else
    return {};
#endif
}

bool BuildSecrets::MayStart(std::string& why, std::string_view shippedFileSha256) {
    if (!FailedFile() || shippedFileSha256.empty()) return true;
    if (shippedFileSha256 == FileSha256(Defaults())) return true;
    why = fmt::format(
        "the build secrets file {} cannot be used, and this build's secrets differ from its built-in "
        "values; starting on those would make every stored record unreadable",
        FailedFile()->string());
    return false;
}

bool BuildSecrets::Load(const std::filesystem::path& file) {
    // Every early return is a failure; only a full success clears the mark.
    FailedFile() = file;
    const OutsideFile read = ReadOutsideFile(file, MAX_FILE_BYTES);
    if (!read) {
        WarnFile(file, fmt::format("could not be read ({})", read.Reason));
        return false;
    }
    // Without exceptions the parser reports no message, so no part of the text can reach the log.
    auto json = nlohmann::json::parse(read.Text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        WarnFile(file, "is not a JSON object");
        return false;
    }

    // Built on a copy so that a bad key later in the file cannot leave half of the values applied.
    BuildSecrets next = Current();
    struct TextKey {
        const char* name;
        std::string BuildSecrets::*field;
        std::size_t length;
    };
    static constexpr TextKey TEXT_KEYS[] = {
        {"HashPrefix", &BuildSecrets::HashPrefix, HASH_PREFIX_LENGTH},
        {"SaveSalt", &BuildSecrets::SaveSalt, SALT_LENGTH},
        {"LevelSaveSalt", &BuildSecrets::LevelSaveSalt, SALT_LENGTH},
        {"PassPhrase", &BuildSecrets::PassPhrase, PASS_PHRASE_LENGTH},
    };
    for (const auto& [key, value] : json.items()) {
        const std::string* text = value.get_ptr<const std::string*>();
        if (key == "LegacySalt") {
            auto bytes = text ? ParseHex(*text, LEGACY_SALT_LENGTH) : std::nullopt;
            if (!bytes) {
                WarnKey(file, key);
                return false;
            }
            next.LegacySalt = std::move(*bytes);
            continue;
        }
        const TextKey* known = nullptr;
        for (const auto& candidate : TEXT_KEYS) {
            if (key == candidate.name) known = &candidate;
        }
        // An unknown key is most likely a misspelt one, whose value would otherwise be silently ignored.
        if (!known || !text || !IsSecretText(*text, known->length)) {
            WarnKey(file, key);
            return false;
        }
        next.*(known->field) = *text;
    }
    Current() = std::move(next);
    FailedFile().reset();
    return true;
}

}  // namespace platform
