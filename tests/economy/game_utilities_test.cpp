/*
 * Pins the rules of the GameUtilities helpers at their edges, mostly through tables of inputs and
 * expected results that one loop walks, printing the failing input. The cases sit on both sides of
 * each threshold, so a change of one in a comparison shows up. The helpers are called directly,
 * but two groups depend on state shared by the whole process: the random draws on engine::Random
 * and the tournament times on engine::Clock. The fixtures for these restore the default seed or
 * the system time after each test, so that no test depends on the order in which the tests run.
 */
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "economy/game_utilities.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "platform/crypto.h"
#include "shell/camera_view.h"

namespace game {
namespace {

namespace GU = GameUtilities;
using namespace std::chrono_literals;

// --- Cards ---------------------------------------------------------------------------------------------

TEST(CardStars, FollowTheCopyTotals) {
    struct Case {
        int copies;
        int stars;
        int gathered;
        int nextStarSpan;
    };
    // The spans 3, 5, 8, 12, 20 and 32 add up to the star thresholds 3, 8, 16, 28, 48 and 80. So
    // 47 copies are 19 past 28 and stand at 19 of 20 on star 5, and one more copy gives star 6
    // with nothing gathered. Star 7 is the last: its span is -1, while the gathered count keeps
    // growing, 500 - 80 = 420. A negative total reads as 0 copies.
    const Case cases[] = {{-5, 1, 0, 3},   {0, 1, 0, 3},   {2, 1, 2, 3},     {3, 2, 0, 5},    {7, 2, 4, 5},
                          {8, 3, 0, 8},    {10, 3, 2, 8},  {16, 4, 0, 12},   {47, 5, 19, 20}, {48, 6, 0, 32},
                          {79, 6, 31, 32}, {80, 7, 0, -1}, {500, 7, 420, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GU::GetCardStarCount(c.copies), c.stars) << c.copies;
        EXPECT_EQ(GU::GetLevelCardCount(c.copies), c.gathered) << c.copies;
        EXPECT_EQ(GU::GetNextLevelCardCount(c.copies), c.nextStarSpan) << c.copies;
    }
}

TEST(CardSlots, CostByUnlockedSlots) {
    // Both ends of the price list are covered: a negative count costs 0 like an empty one, and
    // from 17 slots on the price stays at 99999 however large the count gets.
    const std::pair<int, int> cases[] = {{-1, 0},    {0, 0},      {1, 50},      {8, 750},
                                         {16, 4500}, {17, 99999}, {1000, 99999}};
    for (const auto& [slots, cost] : cases) EXPECT_EQ(GU::GetNewCardSlotCost(slots), cost) << slots;
}

// A fixed seed makes the draws the same on each run. The generator is shared, so the default seed
// has to come back afterwards.
class RandomDraws : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(1234); }
    void TearDown() override { engine::Random::InitState(engine::Random::DEFAULT_SEED); }
};

TEST_F(RandomDraws, NewCardOnlyAmongIncompleteEffectCards) {
    // 80 copies is the last star threshold, so these nine cards are complete and must not be
    // drawn. Shield is one copy short of it and stays open.
    std::map<std::string, std::int32_t> counts;
    for (const char* name : {"Power", "AttackSpeed", "Health", "HealthRegen", "Range", "Cash", "Crowns",
                             "CriticalChance", "ExtraDefense"}) {
        counts[name] = 80;
    }
    counts["Shield"] = 79;
    counts["FreeUpgrades"] = 0;  // never drawn, whatever its count
    std::set<CardEnum> drawn;
    // With two open cards, 200 draws leave practically no chance of missing one of them, so the
    // set shows both who can be drawn and who cannot.
    for (int i = 0; i < 200; ++i) drawn.insert(GU::GetRandomNewCard(counts));
    EXPECT_EQ(drawn, (std::set<CardEnum>{CardEnum::Shield, CardEnum::MaxUnit}))
        << "MaxUnit is absent: 0 copies";

    // Now each effect card is at or above 80 copies. The draw has to report None instead of
    // searching for a card that does not exist.
    counts["Shield"] = 80;
    counts["MaxUnit"] = 120;
    EXPECT_EQ(GU::GetRandomNewCard(counts), CardEnum::None);
}

TEST_F(RandomDraws, NewCardIsUniformOverTheOpenCards) {
    // An empty unordered_map, where the test above passes a std::map: both kinds of dictionary are
    // accepted, and a card without an entry counts as open.
    const std::unordered_map<std::string, std::int32_t> none;
    std::map<CardEnum, int> hits;
    // 11000 draws over 11 cards give 1000 hits each on average with a standard deviation of about
    // 30, so the tolerance of 150 below is some five deviations wide.
    for (int i = 0; i < 11000; ++i) ++hits[GU::GetRandomNewCard(none)];
    ASSERT_EQ(hits.size(), 11u);
    for (const auto& [card, count] : hits) {
        EXPECT_GE(static_cast<int>(card), 0);
        EXPECT_LE(static_cast<int>(card), 10);
        EXPECT_NEAR(count, 1000, 150) << ToString(card);
    }
}

TEST_F(RandomDraws, IntNotIncludingSkipsTheListAndNeverHangs) {
    // The upper bound is exclusive: 10 is not in the list and still must not appear, which leaves
    // 3 and 9 from the range 1 to 9.
    const std::vector<std::int32_t> taken = {1, 2, 4, 5, 6, 7, 8};
    std::set<std::int32_t> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(GU::GetRandomIntNotIncluding(1, 10, taken));
    EXPECT_EQ(drawn, (std::set<std::int32_t>{3, 9}));

    const std::vector<std::int32_t> all = {1, 2, 3};
    EXPECT_EQ(GU::GetRandomIntNotIncluding(1, 4, all), 1) << "nothing left: min, not an endless loop";
    // An empty range has no value to draw either and falls back to the minimum in the same way.
    EXPECT_EQ(GU::GetRandomIntNotIncluding(5, 5, {}), 5);
}

// --- Curves and prices ---------------------------------------------------------------------------------

PolynomialData Curve(float base, float growthRate, float exponent, PolynomialOption option, bool isInteger) {
    // The parameters come in the order of the formula, so a row of the table below reads as base,
    // growth, exponent.
    PolynomialData data;
    data.Base = base;
    data.GrowthRate = growthRate;
    data.Exponent = exponent;
    data.PolynomialOption = option;
    data.IsInteger = isInteger;
    return data;
}

TEST(GrowthCurves, BasePlusGrowthToTheExponent) {
    using enum PolynomialOption;
    struct Case {
        PolynomialData data;
        int level;
        BigNumber expected;
    };
    // The rule is base + (growth * level) ^ exponent, with the level added once more for
    // BaseLevelSumLevel. Rounding down applies only below 1000, which is why 0.5 + 90^3 keeps its
    // half even with the integer flag set. In the row with 100^100 the added 1 is far below the
    // precision of the mantissa.
    const Case cases[] = {
        {Curve(10, 2, 2, BaseLevel, false), 3, 46},          // 10 + 6^2
        {Curve(10, 2, 2, BaseLevelSumLevel, false), 3, 49},  // 10 + 3 + 6^2
        {Curve(1.5f, 0.5f, 1, BaseLevel, false), 3, 3},      // 1.5 + 1.5
        {Curve(1.5f, 0.5f, 1, BaseLevel, true), 4, 3},       // 3.5 rounded down
        {Curve(0, 10, 3, BaseLevel, true), 10, 1e6},         // no rounding from 1000 on
        {Curve(0.5f, 10, 3, BaseLevel, true), 9, 729000.5},
        {Curve(7, 3, 0, BaseLevel, false), 0, 8},  // x^0 is 1
        {Curve(1, 2, 100, BaseLevel, false), 50, BigNumber(1, 200) + 1},
        {Curve(10, 2, 2, static_cast<PolynomialOption>(7), false), 3, 36}};  // unknown option: no base
    for (const Case& c : cases) {
        const BigNumber value = GU::GetPolynomial(c.level, c.data);
        // Mantissa and exponent are compared apart, so the tolerance is relative to the size of
        // the number. An absolute one would mean nothing at 1e200.
        EXPECT_NEAR(value.Mantissa(), c.expected.Mantissa(), 1e-12) << value << " vs " << c.expected;
        EXPECT_EQ(value.Exponent(), c.expected.Exponent()) << value;
    }
}

TEST(GrowthCurves, ValueTimesMultiplierAndIntRoundsDownBelowAThousand) {
    EXPECT_DOUBLE_EQ(GU::GetPolynomialValue(2, 3, 2, 1.5).ToDouble(), 16.5);  // (2 + 9) * 1.5
    // The same 16.5 as above, rounded down after the multiplier is applied. Rounding 11 first and
    // multiplying later would leave the half in place.
    EXPECT_EQ(GU::GetPolynomialValueInt(2, 3, 2, 1.5), BigNumber(16));
    EXPECT_EQ(GU::GetPolynomialValueInt(0.5f, 10, 3, 1), BigNumber(1000.5));
    // Tells rounding down from cutting off the decimals, which would give -1.
    EXPECT_EQ(GU::GetPolynomialValueInt(-3, 2, 0.5f, 1), BigNumber(-2));  // -1.585... down to -2
    EXPECT_EQ(GU::GetPolynomialValue(std::nanf(""), 2, 2, 1), BigNumber(4)) << "NaN reads as 0";
}

TEST(UnitUnlockCost, TenTimesPerOwnedKind) {
    // The price is 250 * 10^owned, so three owned kinds make the next one cost 250 * 1000 =
    // 250000.
    const std::pair<int, double> cases[] = {{0, 250}, {1, 2500}, {2, 25000}, {3, 250000}, {4, 2.5e6}};
    for (const auto& [owned, cost] : cases)
        EXPECT_EQ(GU::GetNewUnitUnlockCost(owned), BigNumber(cost)) << owned;
    EXPECT_EQ(GU::GetNewUnitUnlockCost(-2), BigNumber(3)) << "2.5 rounds half away from zero";
}

TEST(Tables, ShapesMatchTheirUses) {
    EXPECT_EQ(GU::BattlePassLevels.front(), 10);
    EXPECT_EQ(GU::BattlePassLevels.back(), 4500);
    // is_sorted lets equal neighbours pass, so this guards against a falling step and not against
    // a repeated one.
    EXPECT_TRUE(std::is_sorted(GU::BattlePassLevels.begin(), GU::BattlePassLevels.end()));
    EXPECT_FLOAT_EQ(GU::TierCrownMultiplier[0], 1.0f);
    EXPECT_FLOAT_EQ(GU::TierCrownMultiplier[12], 14.7f);
    // The comparison is exact, so the constant has to come from the same float division by 255 and
    // not from rounded decimals.
    EXPECT_EQ(GU::RedTextColor, (engine::Color{246 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1}));
}

// --- Workshop groups -----------------------------------------------------------------------------------

WorkshopUpgradeGroupData Group(std::string name, std::string title, WorkshopCategory category) {
    WorkshopUpgradeGroupData data;
    data.Name = std::move(name);
    data.Title = std::move(title);
    data.WorkshopCategory = category;
    return data;
}

class WorkshopGroups : public ::testing::Test {
protected:
    // The helpers return pointers into this vector, so it must outlive the results and must not
    // grow. The lists of unlocked groups hold the Title, while the Name carries the number prefix
    // that marks a free group.
    const std::vector<WorkshopUpgradeGroupData> all = {Group("000Basics", "Basics", WorkshopCategory::Attack),
                                                       Group("01Blades", "Blades", WorkshopCategory::Attack),
                                                       Group("02Walls", "Walls", WorkshopCategory::Defense),
                                                       Group("03Arrows", "Arrows", WorkshopCategory::Attack),
                                                       Group("04Coins", "Coins", WorkshopCategory::Utility)};
};

TEST_F(WorkshopGroups, UnlockedByCategoryInTheOrderOfTheNames) {
    // Arrows comes first here but fourth in the fixture, so the expected order can only come from
    // this list. The repeated Arrows yields one entry, Walls falls out by category and Nonsense
    // matches no title.
    const std::vector<std::string> unlocked = {"Arrows", "Walls", "Nonsense", "Basics", "Arrows"};
    const auto attack =
        GU::GetUnlockedWorkshopUpgradeGroupsByCategory(unlocked, WorkshopCategory::Attack, all);
    ASSERT_EQ(attack.size(), 2u);
    EXPECT_EQ(attack[0], &all[3]);
    EXPECT_EQ(attack[1], &all[0]);
    EXPECT_TRUE(
        GU::GetUnlockedWorkshopUpgradeGroupsByCategory(unlocked, WorkshopCategory::Utility, all).empty());
}

TEST_F(WorkshopGroups, NextIsTheFirstLockedOneThatIsNotFree) {
    std::vector<std::string> unlocked;
    EXPECT_EQ(GU::GetNextWorkshopUpgradeGroupCategory(unlocked, all, WorkshopCategory::Attack), &all[1])
        << "a 000 group is never offered";
    // Basics is still locked at this point, yet the search passes over it and over the Walls
    // group, which belongs to another category.
    unlocked = {"Blades"};
    EXPECT_EQ(GU::GetNextWorkshopUpgradeGroupCategory(unlocked, all, WorkshopCategory::Attack), &all[3]);
    unlocked = {"Blades", "Arrows"};
    // Of the Attack groups only the free Basics is left locked, and that is not an offer, so the
    // answer is null.
    EXPECT_EQ(GU::GetNextWorkshopUpgradeGroupCategory(unlocked, all, WorkshopCategory::Attack), nullptr);
    EXPECT_EQ(GU::GetNextWorkshopUpgradeGroupCategory(unlocked, all, WorkshopCategory::Defense), &all[2]);
}

// --- Camera and hierarchy ------------------------------------------------------------------------------

TEST(DungeonEnemyInsideCamera, WholeCircleStrictlyInside) {
    // A view 8 wide and 10 high around the origin, so the edges lie at x = -4 and 4 and at y = -5
    // and 5.
    CameraView camera;
    camera.BottomLeftWorldPosition = {-4, -5};
    camera.BottomRightWorldPosition = {4, -5};
    camera.TopLeftWorldPosition = {-4, 5};
    camera.TopRightWorldPosition = {4, 5};
    struct Case {
        engine::Vec2 position;
        float radius;
        bool inside;
    };
    // Inside means that the centre's distance plus the radius stays below the edge: 2.9 + 1 = 3.9
    // fits under 4, while 3 + 1 = 4 does not. With radius -2 the centre at x = 5 would slip in as
    // 3, so a negative radius must not widen the view. NaN fails each comparison, so a check
    // asking only whether an edge is crossed would let it through.
    const Case cases[] = {{{0, 0}, 1, true},
                          {{2.9f, 0}, 1, true},
                          {{3, 0}, 1, false},  // touching is outside
                          {{-3, 0}, 1, false},
                          {{0, 4}, 1, false},
                          {{0, -4}, 1, false},
                          {{0, 3.9f}, 1, true},
                          {{0, 0}, 5, false},
                          {{5, 0}, -2, false},  // no negative widening
                          {{0, 0}, std::nanf(""), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(GU::IsDungeonEnemyInsideCamera(c.position, c.radius, &camera), c.inside)
            << c.position.x << "," << c.position.y << " r " << c.radius;
    }
    EXPECT_FALSE(GU::IsDungeonEnemyInsideCamera({0, 0}, 1, nullptr));
}

// A component type that only this test uses, so the search cannot find anything the test did not
// place.
struct Marker : engine::Component {};

TEST(Hierarchy, DescendantsWithAComponentDepthFirst) {
    engine::Engine engine;
    engine::GameObject* root = engine.CreateObject("root");
    // The root carries a Marker too and must be missing from the result, which holds descendants
    // only.
    root->AddComponent<Marker>();
    engine::GameObject* a = engine.CreateObject("a", root);
    engine::GameObject* a1 = engine.CreateObject("a1", a);
    engine::GameObject* b = engine.CreateObject("b", root);
    engine::GameObject* b1 = engine.CreateObject("b1", b);
    // The child gets its Marker before the parent does, so an order by creation of the components
    // would differ from the expected depth-first one.
    Marker* a1Marker = a1->AddComponent<Marker>();
    Marker* aMarker = a->AddComponent<Marker>();
    // An inactive object is still searched, and b has no Marker of its own, so the walk must go on
    // through it to reach b1.
    b->SetActive(false);
    Marker* b1Marker = b1->AddComponent<Marker>();
    EXPECT_EQ(GU::GetAllChildrenWithComponent<Marker>(*root),
              (std::vector<Marker*>{aMarker, a1Marker, b1Marker}));
}

// --- Tournaments ---------------------------------------------------------------------------------------

class TournamentClock : public ::testing::Test {
protected:
    void TearDown() override { engine::Clock::UseSystemTime(); }
    // 2024-03-06 was a Wednesday.
    static engine::Clock::TimePoint Utc(int day, std::chrono::seconds timeOfDay) {
        // The constant is midnight UTC at the start of March 6, and day is a day of that March:
        // day 9 adds three days and lands on the Saturday.
        return engine::Clock::TimePoint{} + 1709683200s + std::chrono::days(day - 6) + timeOfDay;
    }
};

TEST_F(TournamentClock, JoinableOnWednesdaysAndSaturdaysUntil2330) {
    struct Case {
        int day;
        std::chrono::seconds timeOfDay;
        bool joinable;
    };
    // Days 6 and 13 are Wednesdays and 9 is a Saturday. The limit counts whole minutes, so
    // 23:30:59 can still join and 23:31:00 cannot.
    const Case cases[] = {{6, 0s, true},
                          {6, 23h + 30min, true},
                          {6, 23h + 30min + 59s, true},
                          {6, 23h + 31min, false},
                          {6, 23h + 59min + 59s, false},
                          {5, 12h, false},
                          {7, 0s, false},
                          {9, 8h, true},
                          {9, 23h + 45min, false},
                          {10, 1h, false},
                          {13, 0s, true}};
    for (const Case& c : cases) {
        engine::Clock::Set(Utc(c.day, c.timeOfDay));
        EXPECT_EQ(GU::IsTournamentJoinable(), c.joinable)
            << "March " << c.day << " + " << c.timeOfDay.count();
    }
    // Dates before 1970 work the same (1969-12-31 was a Wednesday).
    EXPECT_TRUE(GU::IsTournamentJoinableAt(-86400 + 3600));
}

TEST_F(TournamentClock, ActiveUntilTheFinishTime) {
    engine::Clock::Set(Utc(6, 12h));
    const auto now = static_cast<std::int32_t>(engine::Clock::UnixSeconds());
    EXPECT_TRUE(GU::IsTournamentActive(now + 1));
    // The finish second itself no longer belongs to the tournament.
    EXPECT_FALSE(GU::IsTournamentActive(now));
    EXPECT_FALSE(GU::IsTournamentActive(-1));
}

TEST(TournamentStatus, RunningEndedOrTooFarAhead) {
    const std::int32_t server = 1'700'000'000;
    // A finish time at or before the server time has ended. The upper limit is 14 days of 86400
    // seconds, 1209600, and reaching it exactly is already invalid.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{server, GU::TOURNAMENT_ENDED},
                                                           {server - 1, GU::TOURNAMENT_ENDED},
                                                           {server + 1, GU::TOURNAMENT_RUNNING},
                                                           {server + 1'209'599, GU::TOURNAMENT_RUNNING},
                                                           {server + 1'209'600, GU::TOURNAMENT_INVALID},
                                                           {INT32_MAX, GU::TOURNAMENT_INVALID},
                                                           {-1, GU::TOURNAMENT_ENDED}};
    for (const auto& [finish, status] : cases)
        EXPECT_EQ(GU::GetTournamentStatus(finish, server), status) << finish;
    // The distance here is 2^32 - 1, which wraps to -1 in 32 bits and would then read as ended.
    // The difference therefore needs a wider type.
    EXPECT_EQ(GU::GetTournamentStatus(INT32_MAX, INT32_MIN), GU::TOURNAMENT_INVALID) << "no 32-bit overflow";
}

TEST(Leagues, NamesAndPrizesByLeague) {
    EXPECT_EQ(GU::GetLeagueName(0), "Bronze League");
    EXPECT_EQ(GU::GetLeagueName(4), "Legend League");
    EXPECT_EQ(GU::GetLeagueName(5), "");
    EXPECT_EQ(GU::GetLeagueName(-1), "");

    const auto gems = GU::GetGemPrizesForLeague(3);
    const auto potions = GU::GetPotionPrizesForLeague(0);
    // An assertion that stops the test, because the lines below index up to place ten, which is
    // index 9.
    ASSERT_EQ(gems.size(), 10u);
    ASSERT_EQ(potions.size(), 10u);
    EXPECT_EQ(gems[0], 400);
    EXPECT_EQ(gems[9], 30);
    EXPECT_EQ(potions[0], 16000);
    EXPECT_EQ(potions[9], 0);
    EXPECT_EQ(GU::GetGemPrizesForLeague(4)[2], 425);
    EXPECT_TRUE(GU::GetGemPrizesForLeague(5).empty());
    EXPECT_TRUE(GU::GetPotionPrizesForLeague(-1).empty());
    for (int league = 0; league < GU::LEAGUE_COUNT; ++league) {
        const auto row = GU::GetGemPrizesForLeague(league);
        // Walking a row backwards must never go down. Equal prizes for neighbouring places pass.
        EXPECT_TRUE(std::is_sorted(row.rbegin(), row.rend())) << "a better place never pays less: " << league;
    }
}

TEST(TournamentHash, SignsTheScoreWithSaltAndUser) {
    const std::string hash = GU::GetHash(42, "pepper", "user-7");
    // The score is hashed as decimal text, and the second argument is the salt followed directly
    // by the user id. Swapping the two would give another hash.
    EXPECT_EQ(hash, platform::GetSha256Hash("42", "pepperuser-7"));
    // 256 bits written as hexadecimal digits of 4 bits each.
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_NE(hash, GU::GetHash(43, "pepper", "user-7"));
    EXPECT_EQ(GU::GetHash(-5, "", ""), platform::GetSha256Hash("-5", ""));
}

}  // namespace
}  // namespace game
