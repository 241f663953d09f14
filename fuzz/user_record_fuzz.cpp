// The stored player record in both forms the game reads: a text under its integrity hash, and the legacy
// encrypted text that has none. The first byte picks the form.
#include "engine/preferences.h"
#include "fuzz_support.h"
#include "platform/build_secrets.h"
#include "profile/user_json.h"
#include "profile/user_save.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    platform::BuildSecrets::Load(fuzz::SourceDir() / "data/secrets.json");  // the legacy seeds' secrets
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(fuzz::Text(data + 1, size - 1));
    engine::Preferences prefs;
    if (data[0] & 1) {
        prefs.SetString(game::UserSave::USER_KEY, text);
    } else {
        game::UserSave::StoreText(prefs, text);
    }
    const game::User user = game::UserSave::Load(prefs);
    // Whatever was read is stored again at the next save and must read back as itself.
    const std::string written = game::WriteUserText(user);
    const std::optional<game::User> again = game::ReadUserText(written);
    fuzz::Require(again && game::WriteUserText(*again) == written);
    return 0;
}
