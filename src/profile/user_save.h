#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/preferences.h"
#include "profile/user.h"

namespace game {

// The player record in the stored-preferences store: its JSON text under USER_KEY and the text's
// integrity hash under USER_HASH_KEY. A text without a hash is the old encrypted form, read only.
//
// A record the game refuses is not thrown away: before a new one replaces it, its text and hash are kept
// beside the store as a dated copy (a small store of its own, named KEPT_COPY_PREFIX + UTC time), the
// newest KEPT_COPIES of them, so support can look at it and `brassmoor save restore` can put it back.
struct UserSave {
    static constexpr const char* USER_KEY = "current_user";
    static constexpr const char* USER_HASH_KEY = "current_user_hash";
    // In a kept copy, beside the two keys above: why and when it was kept.
    static constexpr const char* KEPT_REASON_KEY = "kept_because";
    static constexpr const char* KEPT_AT_KEY = "kept_at";
    static constexpr const char* KEPT_COPY_PREFIX = "rejected_user_";
    static constexpr int KEPT_COPIES = 5;

    enum class HashState { None, Verifies, DoesNotVerify };

    // The integrity hash of a stored text, with the build's save salt.
    static std::string Hash(std::string_view text);
    // What the stored hash says about the stored text; None when there is no hash (or no record).
    static HashState CheckHash(const engine::Preferences& prefs);

    // The stored record, or a default one when there is none, its hash does not match (tampered), or it
    // cannot be read; a refused record is kept as a copy first. Logs what it found and why it refused;
    // never shows the player anything.
    static User Load(const engine::Preferences& prefs);

    // Writes text and hash to the store's memory; the disk write is the caller's.
    static void Store(engine::Preferences& prefs, const User& user);
    static void StoreText(engine::Preferences& prefs, const std::string& text);

    // Keeps `text` and `hash` as a dated copy in `dataDir` and drops the oldest copies beyond KEPT_COPIES;
    // the same record as the newest copy is not kept twice. Returns the copy's path, or an empty one when
    // it could not be written (logged).
    static std::filesystem::path KeepCopy(const std::filesystem::path& dataDir, const std::string& text,
                                          const std::optional<std::string>& hash, const std::string& reason);
    // The copies kept in `dataDir`, oldest first.
    static std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& dataDir);
};

}  // namespace game
