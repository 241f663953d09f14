// The engine's statics, for every test binary.
#include "engine/clock.h"
#include "engine/crash_log.h"
#include "engine/time.h"
#include "support/game_statics.h"

namespace {
const test::StaticsReset engineStatics(0, [] {
    engine::CrashLog::Clear();
    engine::Time::SetTimeScale(1.0f);
    engine::Clock::UseSystemTime();
});
}  // namespace
