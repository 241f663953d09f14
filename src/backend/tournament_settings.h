#pragma once

#include <cstdint>
#include <string>

namespace backend {

// How the tournament service runs; the defaults are a live game's.
struct TournamentSettings {
    // Players per group; a join opens a new group of its league when every one is full.
    int GroupSize = 30;
    // The 7-character prefix the game's tournament calls hash with (its "HashPrefix"); usually read at
    // start from ServerOptions::SecretsFile. Empty: joins and scores are refused. Never logged.
    std::string HashPrefix;
    // A score may be at most WaveAllowance + MaxWavesPerMinute per minute since the tournament began:
    // the first waves go quickly, later ones take longer than this rate at the fastest game speed.
    double MaxWavesPerMinute = 6.0;
    int WaveAllowance = 10;
    // A finished tournament stays readable, for claiming, this long after its finish; then it is
    // answered as removed.
    std::int64_t RetentionSeconds = 30 * 24 * 3600;
    // Fill every group up to GroupSize with computed rival players, for a player alone on one machine.
    bool Rivals = false;
};

}  // namespace backend
