/*
 * Gathers the resets of the platform layer's configuration, secrets, haptics, link opening and
 * sign-in state into one callback, handed over during static initialisation.
 */
#include "platform/auth_session.h"
#include "platform/build_secrets.h"
#include "platform/haptics.h"
#include "platform/remote_config.h"
#include "platform/url_opener.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset platformStatics(1, [] {
    platform::RemoteConfig::Reset();
    platform::BuildSecrets::Reset();
    platform::Haptics::ResetStatics();
    platform::UrlOpener::Reset();
    platform::AuthSession::Reset();
});
}  // namespace
