#pragma once

#include <cstdint>
#include <string>

namespace game::Util {

// The current time as Unix seconds (UTC), from the engine's clock; saturates at the int32 range.
std::int32_t GetUTCNow();

// Duration texts from a number of seconds. The parts are those of the span in whole seconds (a fraction
// of a second is dropped); a negative or non-numeric time reads as 0.

// "1d 02h:03m:04s" with at least a day, "02h:03m:04s" with at least an hour, else "03m:04s".
std::string GetMinutesSecondsFromSeconds(double time);
// "3m" when the seconds part is 0, else "3m 04s"; hours are dropped (3725 s reads "2m 05s").
std::string GetMinutesSecondsFromSecondsSync(double time);
// "3m" when the seconds part is 0, else "3m:04s"; hours are dropped.
std::string GetMinutesSecondsFromSecondsShort(double time);
// "02h 03m 04s"; days are dropped.
std::string GetHoursMinutesSecondsFromSeconds(double time);
// "26h 3m": whole hours, days included.
std::string GetHoursMinutesFromSeconds(double time);

}  // namespace game::Util
