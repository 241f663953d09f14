#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The constants the build signs and encrypts with. The defaults are compiled in so the game runs without
// any file; data/secrets.json overrides them. None of these values is ever logged or shown.
//
// Load and Reset run on the main thread before anything hashes (start-up, test set-up): Get hands out
// the live values without a lock so that hashing on worker threads costs nothing.
struct BuildSecrets {
    static constexpr std::size_t HASH_PREFIX_LENGTH = 7;
    static constexpr std::size_t SALT_LENGTH = 9;
    static constexpr std::size_t PASS_PHRASE_LENGTH = 10;
    static constexpr std::size_t LEGACY_SALT_LENGTH = 13;
    // Five short texts; anything bigger is not a secrets file.
    static constexpr std::size_t MAX_FILE_BYTES = 4096;

    std::string HashPrefix;                // printable ASCII, 7 characters
    std::string SaveSalt;                  // printable ASCII, 9 characters
    std::string LevelSaveSalt;             // printable ASCII, 9 characters
    std::string PassPhrase;                // printable ASCII, 10 characters
    std::vector<std::uint8_t> LegacySalt;  // 13 bytes; 26 hexadecimal digits in the file

    static const BuildSecrets& Get();
    static BuildSecrets Defaults();

    // Reads a JSON object whose keys are the field names above; a key left out keeps its current value.
    // Any fault (unreadable file, bad JSON, unknown key, wrong type, length or character) logs one
    // warning naming the file and the key, changes nothing and returns false.
    static bool Load(const std::filesystem::path& file);

    // Back to the compiled-in defaults; forgets a failed Load.
    static void Reset();

    // The file text these values are shipped as: a JSON object with every key, two-space indented, the
    // legacy salt in lower-case hexadecimal. data/secrets.json is exactly this text of the defaults.
    static std::string FileText(const BuildSecrets& secrets);
    // SHA-256 of FileText, in 64 lower-case hexadecimal digits: what a build records of its file.
    static std::string FileSha256(const BuildSecrets& secrets);

    // SHA-256 (64 lower-case hexadecimal digits) of the bytes of the secrets file this build shipped,
    // fixed when the build was made (BRASSMOOR_SHIPPED_SECRETS_SHA256); empty when the build shipped
    // none or was made without recording it.
    static std::string_view ShippedFileSha256();

    // Whether the game may start on the values in force. Not when the last Load failed (missing,
    // unreadable or broken file) and the build shipped a file that differs from the defaults: the
    // defaults would hash every stored record differently, and every player would start over. A build
    // whose file equals the defaults, or that shipped none, starts on the defaults. False fills `why`
    // with a message that names the file but no value.
    static bool MayStart(std::string& why, std::string_view shippedFileSha256 = ShippedFileSha256());

    bool operator==(const BuildSecrets&) const = default;
};

}  // namespace platform
