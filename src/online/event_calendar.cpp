#include "online/event_calendar.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "profile/user_controller.h"

namespace game {
namespace EventCalendar {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The first day of the run of open days that `day` belongs to; `day` must be open.
sys_days FirstDayOfRun(const EventData& data, sys_days day) {
    for (int step = 0; step < LOOK_DAYS && IsEventDay(data, day - days(1)); ++step) day -= days(1);
    return day;
}

}  // namespace

sys_days LocalDay(TimePoint localNow) {
    return std::chrono::floor<days>(localNow);
}

bool IsEventDay(const EventData& data, sys_days day) {
    const auto dayOfWeek = static_cast<DayOfWeek>(std::chrono::weekday(day).c_encoding());
    return std::find(data.EventDays.begin(), data.EventDays.end(), dayOfWeek) != data.EventDays.end();
}

bool IsOpenToday(const EventData& data, TimePoint localNow) {
    return IsEventDay(data, LocalDay(localNow));
}

std::string GetEventId(const EventData& data, TimePoint localNow) {
    const sys_days today = LocalDay(localNow);
    if (!IsEventDay(data, today)) {
        engine::Log::Error(NOT_EVENT_DAY_ERROR);
        return {};
    }
    const std::chrono::year_month_day first{FirstDayOfRun(data, today)};
    return fmt::format("{}_Event{}", static_cast<unsigned>(first.day()), ToString(data.EventType));
}

bool UpdateFreeJoins(UserController& user, const std::vector<EventData>& events, TimePoint localNow) {
    bool renewed = false;
    for (const EventData& data : events) {
        if (!IsOpenToday(data, localNow)) continue;
        const std::string id = GetEventId(data, localNow);
        const EventTypeEnum type = data.EventType;
        const std::string& last = EventRecord::GetLastJoinedId(user, type);
        if (!last.empty() && last == id) continue;
        renewed = true;
        EventRecord::SetFreeJoin(user, type, true);
        if (type == EventTypeEnum::Boss) {
            user.SetLastJoinedEventBossId(id);
            user.SetEventBossLevel(0);
            user.SetHighestEventBossTier(1);
            user.SetHighestEventBossLevels({0});
        } else {
            user.SetLastJoinedEventDungeonId(id);
            user.SetEventDungeonLevel(0);
            user.SetHighestEventDungeonTier(1);
            user.SetHighestEventDungeonLevels({0});
        }
    }
    return renewed;
}

std::optional<TimePoint> GetEventEndTime(const EventData& data, TimePoint localNow) {
    sys_days last = LocalDay(localNow);
    if (!IsEventDay(data, last)) return std::nullopt;
    const sys_days first = FirstDayOfRun(data, last);
    for (int step = 0; step < LOOK_DAYS; ++step) {
        const sys_days next = last + days(1);
        if (!IsEventDay(data, next) || FirstDayOfRun(data, next) != first) break;
        last = next;
    }
    return TimePoint(last + days(1)) - TimePoint::duration(1);
}

std::optional<TimePoint> GetNextStartTime(const EventData& data, TimePoint localNow) {
    const sys_days today = LocalDay(localNow);
    for (int ahead = 1; ahead <= LOOK_DAYS; ++ahead) {
        const sys_days day = today + days(ahead);
        if (IsEventDay(data, day)) return TimePoint(day);
    }
    return std::nullopt;
}

std::string FormatTimeLeft(std::chrono::system_clock::duration left) {
    const auto minutes = std::max<std::int64_t>(0, std::chrono::floor<std::chrono::minutes>(left).count());
    const std::int64_t wholeDays = minutes / (24 * 60);
    const std::int64_t wholeHours = minutes % (24 * 60) / 60;
    std::string text;
    if (wholeDays >= 1) text += fmt::format("{}d ", wholeDays);
    if (wholeHours >= 1) text += fmt::format("{}h ", wholeHours);
    text += fmt::format("{}min", minutes % 60);
    return text;
}

std::string GetEndsInText(const EventData& data, TimePoint localNow) {
    const std::optional<TimePoint> end = GetEventEndTime(data, localNow);
    if (!end) return NOT_ACTIVE_TEXT;
    return "Event ends in " + FormatTimeLeft(*end - localNow);
}

std::string GetNextInText(const EventData& data, TimePoint localNow) {
    const std::optional<TimePoint> start = GetNextStartTime(data, localNow);
    if (!start) return NOT_ACTIVE_TEXT;
    return "Next in " + FormatTimeLeft(*start - localNow);
}

}  // namespace EventCalendar

namespace EventRecord {

bool IsUnlocked(const UserController& user, EventTypeEnum type) {
    return type == EventTypeEnum::Boss ? user.IsBossEventUnlocked() : user.IsDungeonEventUnlocked();
}

bool HasFreeJoin(const UserController& user, EventTypeEnum type) {
    return type == EventTypeEnum::Boss ? user.HasEventBossFreeJoin() : user.HasEventDungeonFreeJoin();
}

void SetFreeJoin(UserController& user, EventTypeEnum type, bool free) {
    if (type == EventTypeEnum::Boss)
        user.SetEventBossFreeJoin(free);
    else
        user.SetEventDungeonFreeJoin(free);
}

bool IsEntryFree(const UserController& user, EventTypeEnum type) {
    return HasFreeJoin(user, type) || user.IsDiamondBattlePassBought();
}

void SetLevel(UserController& user, EventTypeEnum type, int level) {
    if (type == EventTypeEnum::Boss)
        user.SetEventBossLevel(level);
    else
        user.SetEventDungeonLevel(level);
}

int GetTier(const UserController& user, EventTypeEnum type) {
    const int tier =
        type == EventTypeEnum::Boss ? user.GetHighestEventBossTier() : user.GetHighestEventDungeonTier();
    return std::max(1, tier);
}

int GetProgress(UserController& user, EventTypeEnum type) {
    const std::vector<std::int32_t>& levels =
        type == EventTypeEnum::Boss ? user.GetHighestEventBossLevels() : user.GetHighestEventDungeonLevels();
    const auto index = static_cast<std::size_t>(GetTier(user, type) - 1);
    return index < levels.size() ? std::max(0, levels[index]) : 0;
}

const std::string& GetLastJoinedId(const UserController& user, EventTypeEnum type) {
    return type == EventTypeEnum::Boss ? user.GetLastJoinedEventBossId() : user.GetLastJoinedEventDungeonId();
}

GameType RunKind(EventTypeEnum type) {
    return type == EventTypeEnum::Boss ? GameType::EventBoss : GameType::EventDungeon;
}

RewardedType AdvertType(EventTypeEnum type) {
    return type == EventTypeEnum::Boss ? RewardedType::EventBoss : RewardedType::EventDungeon;
}

}  // namespace EventRecord
}  // namespace game
