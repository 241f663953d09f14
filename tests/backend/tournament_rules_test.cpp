// What the tournament service decides without a server: the calendar, the signature of a call and the
// rivals of a lone player.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "backend/tournament_hash.h"
#include "backend/tournament_rivals.h"
#include "backend/tournament_schedule.h"

namespace {

using namespace std::chrono;

// Takes seconds as well, so that a case can sit on the last second of a minute or a day.
std::int64_t At(year_month_day day, int hour, int minute = 0, int second = 0) {
    return duration_cast<seconds>(sys_days{day}.time_since_epoch()).count() + hour * 3600 + minute * 60 +
           second;
}

constexpr year_month_day TUESDAY = 2027y / 1 / 5;
constexpr year_month_day WEDNESDAY = 2027y / 1 / 6;
constexpr year_month_day THURSDAY = 2027y / 1 / 7;
constexpr year_month_day SATURDAY = 2027y / 1 / 9;
constexpr year_month_day NEXT_WEDNESDAY = 2027y / 1 / 13;

// The last joining minute counts in full: 23:30:59 is open and 23:31:00 is closed. Midnight
// belongs to the day it begins, so Wednesday 00:00 is open and Thursday 00:00 is not.
TEST(TournamentCalendarTest, EntriesAreTakenOnWednesdaysAndSaturdaysUpTo2330Utc) {
    const struct {
        std::int64_t at;
        bool open;
    } cases[] = {
        {At(WEDNESDAY, 0), true},        {At(WEDNESDAY, 23, 30), true},    {At(WEDNESDAY, 23, 30, 59), true},
        {At(WEDNESDAY, 23, 31), false},  {At(TUESDAY, 23, 59, 59), false}, {At(THURSDAY, 0), false},
        {At(SATURDAY, 0), true},         {At(SATURDAY, 12), true},         {At(SATURDAY, 23, 45), false},
        {At(2027y / 1 / 10, 10), false},  // Sunday
    };
    for (const auto& c : cases) EXPECT_EQ(backend::IsJoiningWindowOpen(c.at), c.open) << c.at;
}

// The start belongs to a tournament and the finish to the next one: a second before Saturday's
// midnight the id is still 2027-01-06, at midnight it is 2027-01-09. Wednesday's tournament lasts
// three days and Saturday's four, so Tuesday night still falls under 2027-01-02.
TEST(TournamentCalendarTest, EachTournamentRunsUntilTheNextStartDay) {
    const struct {
        std::int64_t at;
        const char* id;
        std::int64_t startsAt;
        std::int64_t finishesAt;
    } cases[] = {
        {At(WEDNESDAY, 0), "2027-01-06", At(WEDNESDAY, 0), At(SATURDAY, 0)},
        {At(THURSDAY, 15), "2027-01-06", At(WEDNESDAY, 0), At(SATURDAY, 0)},
        {At(SATURDAY, 0) - 1, "2027-01-06", At(WEDNESDAY, 0), At(SATURDAY, 0)},
        {At(SATURDAY, 0), "2027-01-09", At(SATURDAY, 0), At(NEXT_WEDNESDAY, 0)},
        {At(TUESDAY, 23, 59, 59), "2027-01-02", At(2027y / 1 / 2, 0), At(WEDNESDAY, 0)},
        // Across a year's end.
        {At(2026y / 12 / 31, 8), "2026-12-30", At(2026y / 12 / 30, 0), At(2027y / 1 / 2, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const backend::TournamentPeriod period = backend::TournamentAt(c.at);
        EXPECT_EQ(period.Id, c.id);
        EXPECT_EQ(period.StartsAt, c.startsAt);
        EXPECT_EQ(period.FinishesAt, c.finishesAt);
        EXPECT_LT(period.FinishesAt - c.at, 14 * 24 * 3600) << "a device would take it for invalid";
    }
}

// The expected digest is a fixed text worked out apart from the code, so a change in the order or
// the joining of the parts shows up here. A match needs the full digest in lower case: the same
// digits in capitals and the first eight digits alone are both refused.
TEST(TournamentHashTest, IsTheDigestOfPrefixSaltUserAndValue) {
    // printf '%s' 'Tq7#mVe1234567abcdef9' | sha256sum
    EXPECT_EQ(backend::TournamentHash("Tq7#mVe", "1234567", "abcdef", 9),
              "fcf7c35ec9c5e5c97b45ffc3028bbe53e03be5ea2b3b2e9861498670f2661ee1");
    EXPECT_TRUE(
        backend::TournamentHashMatches("Tq7#mVe", "1234567", "abcdef", 9,
                                       "fcf7c35ec9c5e5c97b45ffc3028bbe53e03be5ea2b3b2e9861498670f2661ee1"));
    EXPECT_FALSE(
        backend::TournamentHashMatches("Tq7#mVe", "1234567", "abcdef", 9,
                                       "FCF7C35EC9C5E5C97B45FFC3028BBE53E03BE5EA2B3B2E9861498670F2661EE1"));
    EXPECT_FALSE(backend::TournamentHashMatches("Tq7#mVe", "1234567", "abcdef", 9, "fcf7c35e"));
}

// A salt is a number from 0 to 2147483646 written in the one plain way, without sign, space or
// leading zero. 2147483647 is one too high, and 99999999999 does not even fit in 32 bits, so it
// must be refused and not wrapped.
TEST(TournamentHashTest, ASaltIsTheGamesDecimalText) {
    for (const char* salt : {"0", "7", "2147483646", "1000000000"})
        EXPECT_TRUE(backend::IsSaltText(salt)) << salt;
    for (const char* salt : {"", "2147483647", "99999999999", "-1", "+5", "007", "12a", " 12", "1.5"})
        EXPECT_FALSE(backend::IsSaltText(salt)) << salt;
}

class RivalsTest : public ::testing::Test {
protected:
    const backend::TournamentPeriod period_ = backend::TournamentAt(At(WEDNESDAY, 12));
    // The bound for a rival's badge, itself excluded: badges run from -1 to 11.
    static constexpr int BADGES = 12;
};

TEST_F(RivalsTest, AreTheSameForTheSameGroupAndDifferForAnother) {
    const auto first = backend::rivals::RivalsOf(period_, 0, 1, 29, BADGES, At(THURSDAY, 12));
    const auto again = backend::rivals::RivalsOf(period_, 0, 1, 29, BADGES, At(THURSDAY, 12));
    // Differs from the first call in the group number alone, 2 instead of 1.
    const auto otherGroup = backend::rivals::RivalsOf(period_, 0, 2, 29, BADGES, At(THURSDAY, 12));
    ASSERT_EQ(first.size(), 29u);
    std::set<std::string> ids;
    // Names may coincide by chance between groups, so a few equal ones among the 29 are allowed.
    // Within one group the ids must all differ.
    int sameNames = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].AccountId, again[i].AccountId);
        EXPECT_EQ(first[i].Shown.Nickname, again[i].Shown.Nickname);
        EXPECT_EQ(first[i].Shown.Badge, again[i].Shown.Badge);
        EXPECT_EQ(first[i].BestWave, again[i].BestWave);
        EXPECT_EQ(first[i].ReachedAt, again[i].ReachedAt);
        sameNames += first[i].Shown.Nickname == otherGroup[i].Shown.Nickname;
        ids.insert(first[i].AccountId);
        EXPECT_TRUE(backend::rivals::IsRivalId(first[i].AccountId));

        const std::string& name = first[i].Shown.Nickname;
        EXPECT_GE(name.size(), 3u);
        EXPECT_LE(name.size(), 20u);
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
                  std::string::npos)
            << name;
        EXPECT_GE(first[i].Shown.Badge, -1);
        EXPECT_LT(first[i].Shown.Badge, BADGES);
    }
    EXPECT_EQ(ids.size(), first.size());
    EXPECT_LT(sameNames, 5) << "another group meets other rivals";
    EXPECT_FALSE(backend::rivals::IsRivalId("0123456789abcdef0123456789abcdef"));
}

TEST_F(RivalsTest, WavesGrowOverTheTournamentAndStopAtItsFinish) {
    int grown = 0;
    for (int seat = 0; seat < 29; ++seat) {
        int previous = -1;
        // Samples every three hours and for a day past the finish, 33 moments in this three-day
        // tournament. previous starts at -1 so that a first wave of 0 passes.
        for (std::int64_t t = period_.StartsAt; t <= period_.FinishesAt + 86400; t += 3 * 3600) {
            const backend::TournamentMember rival = backend::rivals::RivalAt(period_, 2, 1, seat, BADGES, t);
            EXPECT_GE(rival.BestWave, previous) << "a best wave never falls";
            EXPECT_LE(rival.ReachedAt, std::max(t, period_.StartsAt));
            // Wave 0 is skipped, as there is no earlier second at which the wave was lower.
            if (rival.BestWave > 0) {
                EXPECT_GE(rival.ReachedAt, period_.StartsAt);
                // Reached at that second and not a second before.
                EXPECT_EQ(backend::rivals::RivalAt(period_, 2, 1, seat, BADGES, rival.ReachedAt).BestWave,
                          rival.BestWave);
                EXPECT_LT(backend::rivals::RivalAt(period_, 2, 1, seat, BADGES, rival.ReachedAt - 1).BestWave,
                          rival.BestWave);
            }
            previous = rival.BestWave;
        }
        const int early =
            backend::rivals::RivalAt(period_, 2, 1, seat, BADGES, period_.StartsAt + 3600).BestWave;
        // previous now holds the wave a day after the finish. It must be above the wave of the
        // first hour, and equal to the one at the finish, which shows that growth stops there.
        grown += previous > early;
        EXPECT_EQ(previous,
                  backend::rivals::RivalAt(period_, 2, 1, seat, BADGES, period_.FinishesAt).BestWave);
    }
    EXPECT_EQ(grown, 29);
}

// Single rivals vary, so leagues are compared by the mean of 10 groups of 29, hence the 290, taken
// at the finish when the waves no longer grow. previous starts at 0, so league 0 must have a mean
// above zero as well.
TEST_F(RivalsTest, AHigherLeagueHoldsHigherWaves) {
    double previous = 0;
    for (std::int32_t league = 0; league <= 4; ++league) {
        double sum = 0;
        for (int group = 1; group <= 10; ++group)
            for (const auto& rival :
                 backend::rivals::RivalsOf(period_, league, group, 29, BADGES, period_.FinishesAt))
                sum += rival.BestWave;
        const double mean = sum / 290;
        EXPECT_GT(mean, previous) << "league " << league;
        previous = mean;
    }
    // After the loop previous is the mean of league 4, the highest of the five.
    EXPECT_LT(previous, 200) << "waves a person could reach in four days";
}

}  // namespace
