/*
 * Computes made-up tournament players from a text id alone, so the same arguments give the same
 * player without any storage. RivalAt hashes the id to a seed, takes name, badge and curve from
 * one stream of draws, then reads the curve at the asked time. RivalsOf repeats this per seat, and
 * IsRivalId recognises the ids by their prefix.
 */
#include "backend/tournament_rivals.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backend/secure_token.h"

namespace backend::rivals {
namespace {

constexpr const char* ID_PREFIX = "rival-";
constexpr std::array<double, 5> TYPICAL_FINAL_WAVE = {30, 45, 60, 80, 100};
constexpr std::array<const char*, 24> SYLLABLES = {"Bor", "Ka",  "Zen", "Mir", "Tul", "Vex", "Dra", "Lo",
                                                   "Fen", "Gar", "Ith", "Quo", "Rax", "Sil", "Tor", "Ul",
                                                   "Wyn", "Yor", "Bel", "Cor", "Nim", "Pax", "Sha", "Eld"};

// splitmix64: a small generator whose stream depends on nothing but its seed.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // The bound must be above zero, as it divides; the result lies in [0, bound).
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

struct Curve {
    std::int64_t StartsAt = 0;  // when the rival begins to play
    std::int64_t FinishesAt = 0;
    double FinalWave = 0;
    double K = 4;

    int WaveAt(std::int64_t t) const {
        if (t <= StartsAt) return 0;
        // q is capped at 1, so the wave stays at its final value after the finish. With FinalWave
        // 60, K 4 and q 0.5 this gives 60 × 0.865 / 0.982 = 52.8, cut to wave 52.
        const double q = std::min(1.0, static_cast<double>(t - StartsAt) / (FinishesAt - StartsAt));
        return static_cast<int>(FinalWave * (1 - std::exp(-K * q)) / (1 - std::exp(-K)));
    }
    // The first second its wave reached `wave` (> 0), found by halving: the curve only grows.
    std::int64_t ReachedAt(int wave) const {
        // The wave must be one the curve has reached by FinishesAt; for a higher one the search
        // just ends at FinishesAt.
        std::int64_t low = StartsAt;
        std::int64_t high = FinishesAt;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (WaveAt(middle) >= wave)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }
};

std::uint64_t SeedOf(const std::string& text) {
    const std::string digest = Sha256Hex(text);
    // Sixteen hexadecimal digits are exactly 64 bits, so stoull can't overflow here.
    return std::stoull(digest.substr(0, 16), nullptr, 16);
}

}  // namespace

TournamentMember RivalAt(const TournamentPeriod& period, std::int32_t league, std::int32_t group, int seat,
                         int badgeCount, std::int64_t now) {
    const std::string id = ID_PREFIX + period.Id + "-" + std::to_string(league) + "-" +
                           std::to_string(group) + "-" + std::to_string(seat);
    // Everything below shares this stream, so adding, dropping or reordering a draw changes the
    // later traits of existing rivals.
    Draws draws(SeedOf(id));

    TournamentMember rival;
    rival.AccountId = id;
    const int syllables = 2 + draws.Below(2);
    for (int i = 0; i < syllables; ++i) {
        std::string syllable = SYLLABLES[static_cast<std::size_t>(draws.Below(SYLLABLES.size()))];
        if (i > 0) syllable[0] = static_cast<char>(syllable[0] - 'A' + 'a');
        rival.Shown.Nickname += syllable;
    }
    if (draws.Unit() < 0.5) rival.Shown.Nickname += std::to_string(draws.Below(100));
    // The && stops early, so with no badges neither draw is taken and the curve below gets other
    // numbers than with some.
    rival.Shown.Badge = badgeCount > 0 && draws.Unit() < 0.6 ? draws.Below(badgeCount) : -1;

    const std::int64_t length = period.FinishesAt - period.StartsAt;
    Curve curve;
    curve.StartsAt = period.StartsAt + static_cast<std::int64_t>(draws.Unit() * length / 3);
    curve.FinishesAt = period.FinishesAt;
    const std::size_t typical = static_cast<std::size_t>(std::clamp(league, 0, 4));
    // The factor lies in [0.45, 1.35): league 2, typically 60, ends between 27 and 81.
    curve.FinalWave = TYPICAL_FINAL_WAVE[typical] * (0.45 + 0.9 * draws.Unit());
    curve.K = 2 + 4 * draws.Unit();

    const std::int64_t at = std::min(now, period.FinishesAt);
    rival.BestWave = curve.WaveAt(at);
    // At wave 0 there is no moment to search for, so the tournament's start stands in.
    rival.ReachedAt = rival.BestWave > 0 ? curve.ReachedAt(rival.BestWave) : period.StartsAt;
    return rival;
}

std::vector<TournamentMember> RivalsOf(const TournamentPeriod& period, std::int32_t league,
                                       std::int32_t group, int count, int badgeCount, std::int64_t now) {
    std::vector<TournamentMember> rivals;
    for (int seat = 0; seat < count; ++seat)
        rivals.push_back(RivalAt(period, league, group, seat, badgeCount, now));
    return rivals;
}

bool IsRivalId(const std::string& userId) {
    return userId.rfind(ID_PREFIX, 0) == 0;
}

}  // namespace backend::rivals
