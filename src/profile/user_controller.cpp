#include "profile/user_controller.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"

namespace game {
namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr std::int64_t SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;

engine::Preferences& Prefs() {
    return engine::Engine::Current().Prefs();
}

std::string RandomDigits(std::string text, int count) {
    // The first digit is never 0, so the number keeps its length when read as a number.
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + engine::Random::Range(i == 0 ? 1 : 0, 10));
    return text;
}

}  // namespace

void UserController::ResetStatics() {
    GemChanged.Clear();
    CrownChanged.Clear();
    PotionChanged.Clear();
    TicketChanged.Clear();
    GoldUpdated.Clear();
    TrackingAllowed.Clear();
}

void UserController::Update() {
    if (!shouldSave) return;
    const double now = engine::Time::GameTime();
    if (now - lastSaveTime < FLUSH_INTERVAL) return;
    Prefs().Save();
    lastSaveTime = now;
    shouldSave = false;
}

void UserController::InitUser() {
    // The network controller (IsHaveConnection) is taken from the registry here once it joins it; of the
    // configuration only the build version is needed, and that is a constant.
    GetUserFromLocalData();
    InitializeUserData();
    if (currentUser.SessionCount == 0) {
        currentUser.FirstOpenVersion = User::FIRST_OPEN_VERSION;
        currentUser.IsFirstSession = true;
        currentUser.Nickname = GetRandomNickname();
    } else {
        currentUser.IsFirstSession = false;
    }
    engine::Log::Info("First Open Version: {}", currentUser.FirstOpenVersion);
}

void UserController::GetUserFromLocalData() {
    currentUser = UserSave::Load(Prefs());
    loaded = true;
}

void UserController::InitializeUserData() {
    auto& levels = currentUser.TierHighestLevels;
    if (levels.size() < BATTLE_PASS_TIER_COUNT) levels.resize(BATTLE_PASS_TIER_COUNT, 0);
}

void UserController::SaveCurrentUser(bool forceSave) {
    if (!loaded) {
        engine::Log::Warning("The player record was saved before it was loaded; the stored record is kept");
        return;
    }
    UserSave::Store(Prefs(), currentUser);
    if (forceSave) shouldSave = true;
}

void UserController::ForceSaveCurrentUser() {
    Prefs().Save();
    // Everything stored is on disk now, and this write counts towards the throttle like any other.
    shouldSave = false;
    lastSaveTime = engine::Time::GameTime();
}

void UserController::ResetUser() {
    currentUser = User{};
    loaded = true;
    InitializeUserData();
    currentUser.Nickname = GetRandomNickname();
    SaveCurrentUser(true);
    ForceSaveCurrentUser();
}

UserDictionary UserController::GetUserDictionary() const {
    return BuildUserDictionary(currentUser);
}

void UserController::SetUserJSON(const SyncResponseDTO& responseDTO) {
    const auto cloud = ReadSyncUserResponse(responseDTO.userData);
    if (!cloud) {
        engine::Log::Warning("The cloud copy of the player record could not be read; kept the local record");
        return;
    }
    currentUser.SyncVersion = responseDTO.syncVersion;
    ApplySyncUser(*cloud, currentUser);
    // The cloud copy may come from a build that kept fewer tiers.
    InitializeUserData();
    SaveCurrentUser(true);
}

std::string UserController::GetRandomNickname() {
    return RandomDigits("Guest", 4);
}

std::string UserController::GetRandomUserId() {
    return RandomDigits("", 15);
}

bool UserController::IsWithin(std::int64_t seconds) const {
    if (currentUser.RegisterTime == 0) return false;
    return engine::Clock::UnixSeconds() - currentUser.RegisterTime < seconds;
}

bool UserController::IsWithinDay0() const {
    return IsWithin(SECONDS_PER_DAY);
}

bool UserController::IsWithinDay7() const {
    return IsWithin(SECONDS_PER_WEEK);
}

bool UserController::IsHaveConnection() const {
    // Reads the network controller's connection flag once that controller joins the registry.
    return true;
}

void UserController::Commit(SaveMode mode) {
    if (mode == SaveMode::Memory) return;
    SaveCurrentUser(mode == SaveMode::StoreAndFlush);
}

}  // namespace game
