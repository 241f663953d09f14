/*
 * Turns Unix seconds into UTC calendar days to find the running tournament and whether it can
 * still be joined. TournamentAt steps back to the latest start day, and StartingOn steps forward
 * from there to the finish.
 */
#include "backend/tournament_schedule.h"

#include <chrono>
#include <cstdio>

namespace backend {
namespace {

using namespace std::chrono;

constexpr std::int64_t LAST_JOIN_SECOND = 23 * 3600 + 30 * 60 + 59;  // 23:30 counts as a whole minute

bool IsStartDay(weekday day) {
    return day == Wednesday || day == Saturday;
}

sys_days DayOf(std::int64_t unixSeconds) {
    // floor rounds down even for negative times, so moments before 1970 land on the right day.
    return floor<days>(sys_seconds{seconds{unixSeconds}});
}

std::int64_t SecondsOf(sys_days day) {
    return duration_cast<seconds>(day.time_since_epoch()).count();
}

TournamentPeriod StartingOn(sys_days start) {
    // The search begins a day later, or the start day would count as its own finish.
    sys_days finish = start + days{1};
    while (!IsStartDay(weekday{finish})) finish += days{1};
    const year_month_day date{start};
    char id[16];
    std::snprintf(id, sizeof id, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return {id, SecondsOf(start), SecondsOf(finish)};
}

}  // namespace

bool IsJoiningWindowOpen(std::int64_t unixSeconds) {
    const sys_days day = DayOf(unixSeconds);
    return IsStartDay(weekday{day}) && unixSeconds - SecondsOf(day) <= LAST_JOIN_SECOND;
}

TournamentPeriod TournamentAt(std::int64_t unixSeconds) {
    sys_days day = DayOf(unixSeconds);
    while (!IsStartDay(weekday{day})) day -= days{1};
    return StartingOn(day);
}

}  // namespace backend
