#pragma once

#include <string>
#include <string_view>

#include "engine/preferences.h"
#include "profile/user.h"

namespace game {

// The player record in the stored-preferences store: its JSON text under USER_KEY and the text's
// integrity hash under USER_HASH_KEY. A text without a hash is the old encrypted form, read only.
struct UserSave {
    static constexpr const char* USER_KEY = "current_user";
    static constexpr const char* USER_HASH_KEY = "current_user_hash";

    enum class HashState { None, Verifies, DoesNotVerify };

    // The integrity hash of a stored text, with the build's save salt.
    static std::string Hash(std::string_view text);
    // What the stored hash says about the stored text; None when there is no hash (or no record).
    static HashState CheckHash(const engine::Preferences& prefs);

    // The stored record, or a default one when there is none, its hash does not match (tampered), or it
    // cannot be read. Logs what it found; never shows the player anything.
    static User Load(const engine::Preferences& prefs);

    // Writes text and hash to the store's memory; the disk write is the caller's.
    static void Store(engine::Preferences& prefs, const User& user);
    static void StoreText(engine::Preferences& prefs, const std::string& text);
};

}  // namespace game
