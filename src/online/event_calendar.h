#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "economy/catalogue_records.h"
#include "engine/clock.h"
#include "shell/advert_source.h"
#include "shell/game_types.h"

namespace game {

class UserController;

// When the dungeon and boss events are open, by the device's local calendar, and what a new run of
// open days does to the player's event record. Every time is a local time point
// (engine::Clock::LocalNow()), so the functions are plain and a test only picks the moment.
namespace EventCalendar {

using TimePoint = engine::Clock::TimePoint;

// How far the id looks back and the countdown looks ahead: one week covers every pattern of days.
inline constexpr int LOOK_DAYS = 7;
inline constexpr const char* NOT_EVENT_DAY_ERROR = "TODAY IS NOT EVENT DAY ERROR";
inline constexpr const char* NOT_ACTIVE_TEXT = "Event is not active today.";

std::chrono::sys_days LocalDay(TimePoint localNow);
bool IsEventDay(const EventData& data, std::chrono::sys_days day);
bool IsOpenToday(const EventData& data, TimePoint localNow);

// The day of the month of the first day of today's run of open days, "_Event" and the type's name
// ("12_EventBoss"). Empty, with an error logged, when the event is closed today.
std::string GetEventId(const EventData& data, TimePoint localNow);

// For every event open today whose id differs from the one the player's progress belongs to: a free
// entry and fresh progress (level 0, tier 1, one tier cleared to 0). True when any event was renewed.
bool UpdateFreeJoins(UserController& user, const std::vector<EventData>& events, TimePoint localNow);

// The last moment (one tick before midnight) of the last day that still belongs to today's event: the
// run of open days from today, as long as the id stays the same. An event open all week gets a new id
// every day (the id looks back a whole week), so it ends tonight. None when closed today.
std::optional<TimePoint> GetEventEndTime(const EventData& data, TimePoint localNow);
// Midnight at the start of the next open day within the coming week; none for an event without days.
std::optional<TimePoint> GetNextStartTime(const EventData& data, TimePoint localNow);

// "{d}d " when at least a day, "{h}h " when at least an hour, then "{m}min"; whole units, rounded down.
std::string FormatTimeLeft(std::chrono::system_clock::duration left);
// "Event ends in ..." for an open event, NOT_ACTIVE_TEXT for a closed one.
std::string GetEndsInText(const EventData& data, TimePoint localNow);
// "Next in ..." to the next opening; NOT_ACTIVE_TEXT when the event never opens.
std::string GetNextInText(const EventData& data, TimePoint localNow);

}  // namespace EventCalendar

// The player's record of one event, by type.
namespace EventRecord {

bool IsUnlocked(const UserController& user, EventTypeEnum type);
bool HasFreeJoin(const UserController& user, EventTypeEnum type);
void SetFreeJoin(UserController& user, EventTypeEnum type, bool free);
// The entry costs nothing: the free join or the diamond battle pass.
bool IsEntryFree(const UserController& user, EventTypeEnum type);
void SetLevel(UserController& user, EventTypeEnum type, int level);
// The tier being played, at least 1.
int GetTier(const UserController& user, EventTypeEnum type);
// The highest level cleared in the tier being played; 0 when the record has no entry for that tier.
int GetProgress(UserController& user, EventTypeEnum type);
const std::string& GetLastJoinedId(const UserController& user, EventTypeEnum type);

GameType RunKind(EventTypeEnum type);
RewardedType AdvertType(EventTypeEnum type);

}  // namespace EventRecord

}  // namespace game
