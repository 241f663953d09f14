/*
 * Checks the calendar rules of weekly events, first as plain functions of an event's open days and
 * a moment, then through the player's record. The earlier tests compare run ids and countdown
 * texts for fixed event data. The later ones store a played or untouched boss event, call
 * UpdateFreeJoins at a chosen moment and read the user back. The id links both halves: when
 * today's differs from the stored one, the free entry is renewed and progress starts over.
 */
#include "online/event_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/event_fixture.h"
#include "online/online_fixture.h"

namespace {

using game::DayOfWeek;
using game::EventData;
using game::EventTypeEnum;
using online_test::At;
using namespace std::chrono_literals;
namespace Calendar = game::EventCalendar;

EventData Event(EventTypeEnum type, std::vector<DayOfWeek> days) {
    EventData data;
    data.EventType = type;
    data.EventDays = std::move(days);
    return data;
}

const EventData BOSS =
    Event(EventTypeEnum::Boss, {DayOfWeek::Friday, DayOfWeek::Saturday, DayOfWeek::Sunday});
const EventData DUNGEON =
    Event(EventTypeEnum::Dungeon, {DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday});
const EventData ALL_WEEK = Event(
    EventTypeEnum::Dungeon, {DayOfWeek::Sunday, DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday,
                             DayOfWeek::Thursday, DayOfWeek::Friday, DayOfWeek::Saturday});
const EventData NEVER = Event(EventTypeEnum::Boss, {});

// The id starts with the day of the month on which the current run began, so it holds for the
// whole run: 12 from Friday to Sunday, then 19 a week later. The last case crosses a month: 1
// February 2026 is a Sunday, so its run began on Friday 30 January.
TEST(EventCalendar, TheIdIsTheFirstDayOfTodaysRunOfOpenDays) {
    struct Case {
        const char* name;
        const EventData& data;
        engine::Clock::TimePoint now;
        const char* id;
    };
    const Case cases[] = {
        {"boss Friday the 12th", BOSS, At(12, 0min), "12_EventBoss"},
        {"boss Saturday", BOSS, At(13, 9h), "12_EventBoss"},
        {"boss Sunday the 14th, last minute", BOSS, At(14, 23h + 59min), "12_EventBoss"},
        {"boss the next Friday", BOSS, At(19, 8h), "19_EventBoss"},
        {"dungeon Wednesday", DUNGEON, At(17, 20h), "15_EventDungeon"},
        {"a run that began last month", BOSS, At(1, 10h, std::chrono::February), "30_EventBoss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Calendar::IsOpenToday(c.data, c.now));
        EXPECT_EQ(Calendar::GetEventId(c.data, c.now), c.id);
    }
}

TEST(EventCalendar, AClosedDayHasNoIdAndSaysSo) {
    online_test::LogLines log;
    EXPECT_FALSE(Calendar::IsOpenToday(BOSS, At(18, 12h)));
    EXPECT_EQ(Calendar::GetEventId(BOSS, At(18, 12h)), "");
    // Looked up before the NEVER call, so the message must come from the boss event's closed day.
    EXPECT_TRUE(log.Contains("TODAY IS NOT EVENT DAY ERROR"));
    EXPECT_EQ(Calendar::GetEventId(NEVER, At(13, 12h)), "");
}

// An event ends one clock tick before the midnight after its last open day, and the text rounds
// down to whole minutes, so 23:30 gives 29min, not 30. Zero days and hours are left out while
// minutes stay even at zero: 1d 0h 59min becomes 1d 59min.
TEST(EventCalendar, EndsInCountsToTheLastMomentOfTheLastOpenDay) {
    struct Case {
        const char* name;
        const EventData& data;
        engine::Clock::TimePoint now;
        const char* text;
    };
    const Case cases[] = {
        {"23:30 on the last day: minutes only", BOSS, At(14, 23h + 30min), "Event ends in 29min"},
        {"the first morning", BOSS, At(12, 10h), "Event ends in 2d 13h 59min"},
        {"a whole day and no hour", BOSS, At(13, 23h), "Event ends in 1d 59min"},
        {"the last minute", BOSS, At(14, 23h + 59min) + 30s, "Event ends in 0min"},
        {"dungeon Monday noon", DUNGEON, At(15, 12h), "Event ends in 2d 11h 59min"},
        {"closed today", BOSS, At(16, 12h), "Event is not active today."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Calendar::GetEndsInText(c.data, c.now), c.text);
    }
    EXPECT_EQ(Calendar::GetEventEndTime(BOSS, At(12, 10h)), At(15, 0min) - engine::Clock::Duration(1));
}

// An opening falls exactly on midnight, so no minute is lost as it is in the end countdown:
// Thursday 10:15 to Friday 0:00 is 13h 45min.
TEST(EventCalendar, NextInCountsToMidnightOfTheNextOpenDay) {
    struct Case {
        const char* name;
        const EventData& data;
        engine::Clock::TimePoint now;
        const char* text;
    };
    const Case cases[] = {
        {"boss from Monday midnight", BOSS, At(15, 0min), "Next in 4d 0min"},
        {"boss on Thursday evening", BOSS, At(18, 23h + 30min), "Next in 30min"},
        {"boss on Thursday morning", BOSS, At(18, 10h + 15min), "Next in 13h 45min"},
        {"dungeon on Saturday noon", DUNGEON, At(13, 12h), "Next in 1d 12h 0min"},
        {"an event without days never opens", NEVER, At(13, 12h), "Event is not active today."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Calendar::GetNextInText(c.data, c.now), c.text);
    }
    EXPECT_EQ(Calendar::GetNextStartTime(BOSS, At(15, 9h)), At(19, 0min));
}

// The id looks back a whole week, so an event open every day has a new id, and fresh progress, every
// day; its time left therefore ends tonight.
TEST(EventCalendar, AnEventOpenAllWeekRenewsEveryDayAndEndsTonight) {
    // No closed day stops the search, so it goes back the full seven days: 13 - 7 gives 6, and a
    // day later 14 - 7 gives 7.
    EXPECT_EQ(Calendar::GetEventId(ALL_WEEK, At(13, 12h)), "6_EventDungeon");
    EXPECT_EQ(Calendar::GetEventId(ALL_WEEK, At(14, 12h)), "7_EventDungeon");
    EXPECT_EQ(Calendar::GetEndsInText(ALL_WEEK, At(13, 20h)), "Event ends in 3h 59min");
}

class EventFreeJoinTest : public online_test::EventTest {
protected:
    // A player deep into the boss event of the 12th.
    void PlayedBossEvent() {
        // Levels are kept by tier: 7 in tiers one and two, 2 in tier three. These values differ
        // from a fresh record's, so a reset shows.
        User().SetLastJoinedEventBossId("12_EventBoss");
        User().SetEventBossFreeJoin(false);
        User().SetHighestEventBossTier(3);
        User().SetHighestEventBossLevels({7, 7, 2});
        User().SetEventBossLevel(2);
    }
    bool Update(engine::Clock::TimePoint now) {
        return Calendar::UpdateFreeJoins(User(), Resources().EventDatas, now);
    }
    void ExpectFresh(const char* id) {
        // Renewal stores the new id at once, before the player has entered, which keeps a later
        // update in the same run from granting again.
        EXPECT_TRUE(User().HasEventBossFreeJoin());
        EXPECT_EQ(User().GetLastJoinedEventBossId(), id);
        EXPECT_EQ(User().GetHighestEventBossTier(), 1);
        EXPECT_EQ(User().GetHighestEventBossLevels(), std::vector<std::int32_t>{0});
        EXPECT_EQ(User().GetEventBossLevel(), 0);
    }
    void ExpectStillPlayed() {
        EXPECT_FALSE(User().HasEventBossFreeJoin());
        EXPECT_EQ(User().GetLastJoinedEventBossId(), "12_EventBoss");
        EXPECT_EQ(User().GetHighestEventBossTier(), 3);
        EXPECT_EQ(User().GetHighestEventBossLevels(), (std::vector<std::int32_t>{7, 7, 2}));
    }
};

TEST_F(EventFreeJoinTest, AFirstVisitOnAnOpenDayGrantsTheFreeEntryOfOnlyThatEvent) {
    EXPECT_TRUE(Update(At(13, 12h)));
    ExpectFresh("12_EventBoss");
    EXPECT_FALSE(User().HasEventDungeonFreeJoin()) << "the dungeon is closed on Saturday";
    EXPECT_EQ(User().GetLastJoinedEventDungeonId(), "");
}

// Thursday the 18th has no id at all, so the update has to skip a closed event rather than take
// the mismatch with the stored id for a new run. The first moment of Friday then resets.
TEST_F(EventFreeJoinTest, ProgressLastsThroughTheOpenDaysAndTheClosedOnesUntilANewId) {
    PlayedBossEvent();
    EXPECT_FALSE(Update(At(14, 22h)));
    ExpectStillPlayed();
    EXPECT_FALSE(Update(At(18, 12h))) << "closing erases nothing";
    ExpectStillPlayed();
    EXPECT_TRUE(Update(At(19, 0min)));
    ExpectFresh("19_EventBoss");
}

TEST_F(EventFreeJoinTest, DaysChangedDuringTheWeekMakeANewIdAndResetTierThree) {
    PlayedBossEvent();
    std::vector<game::EventData> events = Resources().EventDatas;
    for (game::EventData& data : events)
        if (data.EventType == EventTypeEnum::Boss) data.EventDays = {DayOfWeek::Saturday, DayOfWeek::Sunday};
    // Without Friday, the run open on Sunday the 14th starts on Saturday the 13th. That no longer
    // matches the stored 12, so progress is lost within the same weekend.
    EXPECT_TRUE(Calendar::UpdateFreeJoins(User(), events, At(14, 12h)));
    ExpectFresh("13_EventBoss");
}

}  // namespace
