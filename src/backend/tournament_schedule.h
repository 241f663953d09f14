#pragma once

#include <cstdint>
#include <string>

namespace backend {

// A tournament: it starts at 00:00 UTC of a Wednesday or a Saturday and runs until the next of those
// start days begins (Wednesday to Saturday, Saturday to Wednesday), so one is always running and a
// finish is never more than four days away.
struct TournamentPeriod {
    std::string Id;  // the start day, "2026-12-30"
    std::int64_t StartsAt = 0;
    std::int64_t FinishesAt = 0;
};

// Joins are taken on the start day from 00:00 up to and including 23:30 UTC, the window the game
// offers the join in.
bool IsJoiningWindowOpen(std::int64_t unixSeconds);
// The tournament running at that moment.
TournamentPeriod TournamentAt(std::int64_t unixSeconds);

}  // namespace backend
