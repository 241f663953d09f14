#include "profile/user_save.h"

#include "engine/log.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"
#include "profile/user_json.h"

namespace game {

std::string UserSave::Hash(std::string_view text) {
    return platform::GetSha256Hash(text, platform::BuildSecrets::Get().SaveSalt);
}

UserSave::HashState UserSave::CheckHash(const engine::Preferences& prefs) {
    if (!prefs.HasKey(USER_KEY) || !prefs.HasKey(USER_HASH_KEY)) return HashState::None;
    // Exact comparison: the writer only ever produces lower-case digits.
    return Hash(prefs.GetString(USER_KEY)) == prefs.GetString(USER_HASH_KEY) ? HashState::Verifies
                                                                             : HashState::DoesNotVerify;
}

User UserSave::Load(const engine::Preferences& prefs) {
    if (!prefs.HasKey(USER_KEY)) {
        engine::Log::Info("There is no user in local data.");
        return User{};
    }
    const std::string text = prefs.GetString(USER_KEY);
    engine::Log::Info("Getting CurrentUser from local data.");

    if (prefs.HasKey(USER_HASH_KEY)) {
        if (CheckHash(prefs) != HashState::Verifies) {
            // Edited outside the game: progress starts over, and the next save overwrites the text.
            engine::Log::Info("Stored player record failed its integrity check; starting a new one");
            return User{};
        }
        if (auto user = ReadUserText(text)) return *std::move(user);
        engine::Log::Warning("Stored player record is not a JSON object; starting a new one");
        return User{};
    }

    if (auto plain = platform::Decrypt(text)) {
        if (auto user = ReadUserText(*plain)) return *std::move(user);
    }
    engine::Log::Warning(
        "Stored player record has no hash and is not a readable legacy record; starting a new one");
    return User{};
}

void UserSave::Store(engine::Preferences& prefs, const User& user) {
    StoreText(prefs, WriteUserText(user));
}

void UserSave::StoreText(engine::Preferences& prefs, const std::string& text) {
    prefs.SetString(USER_KEY, text);
    prefs.SetString(USER_HASH_KEY, Hash(text));
}

}  // namespace game
