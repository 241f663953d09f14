#include "profile/user_save.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"
#include "profile/user_json.h"

namespace game {
namespace fs = std::filesystem;
namespace {

std::string UtcText(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::Clock::UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[40] = {};
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

std::optional<std::string> StoredHash(const engine::Preferences& prefs) {
    if (!prefs.HasKey(UserSave::USER_HASH_KEY)) return std::nullopt;
    return prefs.GetString(UserSave::USER_HASH_KEY);
}

// Keeps a record about to be replaced by a default one beside the store, and logs why it was refused.
// Tampering is expected of some players, so only the other reasons are warnings.
User Refuse(const engine::Preferences& prefs, const std::string& text, const std::string& reason,
            engine::LogLevel level) {
    std::string kept;
    // A store kept only in memory has no directory to keep anything in.
    if (!prefs.File().empty()) {
        const fs::path copy = UserSave::KeepCopy(prefs.File().parent_path(), text, StoredHash(prefs), reason);
        if (!copy.empty()) kept = "; kept it as " + copy.string();
    }
    engine::Log::Write(level,
                       fmt::format("Stored player record refused: {}{}; starting a new one", reason, kept));
    return User{};
}

}  // namespace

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
        // A row the store could not read would be overwritten by the first save.
        if (auto unreadable = prefs.UnreadableValue(USER_KEY)) {
            return Refuse(prefs, *unreadable, "the store could not read it as text",
                          engine::LogLevel::Warning);
        }
        engine::Log::Info("There is no user in local data.");
        return User{};
    }
    const std::string text = prefs.GetString(USER_KEY);
    engine::Log::Info("Getting CurrentUser from local data.");

    if (prefs.HasKey(USER_HASH_KEY)) {
        // Edited outside the game, or written with other secrets: progress starts over.
        if (CheckHash(prefs) != HashState::Verifies) {
            return Refuse(prefs, text, "its hash does not verify with this build's secrets",
                          engine::LogLevel::Info);
        }
        if (auto user = ReadUserText(text)) return *std::move(user);
        return Refuse(prefs, text, "it is not a JSON object", engine::LogLevel::Warning);
    }

    if (auto plain = platform::Decrypt(text)) {
        if (auto user = ReadUserText(*plain)) return *std::move(user);
    }
    return Refuse(prefs, text, "it has no hash and is not a readable legacy record",
                  engine::LogLevel::Warning);
}

void UserSave::Store(engine::Preferences& prefs, const User& user) {
    StoreText(prefs, WriteUserText(user));
}

void UserSave::StoreText(engine::Preferences& prefs, const std::string& text) {
    prefs.SetString(USER_KEY, text);
    prefs.SetString(USER_HASH_KEY, Hash(text));
}

fs::path UserSave::KeepCopy(const fs::path& dataDir, const std::string& text,
                            const std::optional<std::string>& hash, const std::string& reason) {
    const std::vector<fs::path> kept = KeptCopies(dataDir);
    if (!kept.empty()) {
        // A game that stopped before its first save refuses the same record again at the next start.
        engine::Preferences newest;
        if (newest.Open(kept.back()) && newest.HasKey(USER_KEY) && newest.GetString(USER_KEY) == text &&
            StoredHash(newest) == hash) {
            return kept.back();
        }
    }

    const std::string stamp = UtcText("%Y%m%d-%H%M%S");
    fs::path file;
    std::error_code error;
    for (int n = 1;; ++n) {
        file = dataDir / (KEPT_COPY_PREFIX + stamp + (n > 1 ? "_" + std::to_string(n) : "") + ".db");
        if (!fs::exists(file, error)) break;
    }
    engine::Preferences copy;
    bool written = copy.Open(file);
    if (written) {
        copy.SetString(USER_KEY, text);
        if (hash) copy.SetString(USER_HASH_KEY, *hash);
        copy.SetString(KEPT_REASON_KEY, reason);
        copy.SetString(KEPT_AT_KEY, UtcText("%Y-%m-%d %H:%M:%S UTC"));
        written = copy.Save();
    }
    if (!written) {
        engine::Log::Warning("The refused player record could not be kept as {}", file.string());
        fs::remove(file, error);
        return {};
    }

    std::vector<fs::path> all = KeptCopies(dataDir);
    for (std::size_t i = 0; i + KEPT_COPIES < all.size(); ++i) fs::remove(all[i], error);
    return file;
}

std::vector<fs::path> UserSave::KeptCopies(const fs::path& dataDir) {
    std::vector<fs::path> copies;
    std::error_code error;
    for (fs::directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(KEPT_COPY_PREFIX) && name.ends_with(".db") && it->is_regular_file(error))
            copies.push_back(it->path());
    }
    // The names start with the time they were kept, so their order is the order of keeping.
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace game
