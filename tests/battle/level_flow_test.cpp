/*
 * Follows what happens when a level is cleared in each run kind: normal episodes, boss events,
 * dungeon events and tournaments. A test sets up the player's records, starts a run, clears levels
 * through the fixture and then compares the level on the field, the world, the player, the saved
 * run and the fixture's event counters. Records are set before the run starts, and tests that loop
 * over cases rebuild the whole fixture for each one. The tournament reporting rule is also tested
 * alone, as a plain function.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle_fixture.h"
#include "engine/log.h"
#include "units/character.h"

namespace {

using battle_test::BattleTest;
using game::GameState;
using game::GameType;

using LevelFlow = BattleTest;

TEST_F(LevelFlow, ClearingAnEpisodeLevelLoadsTheNextSavesAndReports) {
    StartRun(GameType::Default);
    std::vector<std::string> ends;
    std::vector<int> starts;
    // The handlers capture local lists by reference; the bag ends the subscriptions when the test
    // returns.
    engine::SubscriptionBag watch;
    watch += game::GameEvents::OnLevelCompleted.Subscribe(
        [&](const std::string& runId, int episode, int level, game::LevelStatus status) {
            ends.push_back(fmt::format("{} {} {} {}", runId == World().WorldModel.RunId, episode, level,
                                       game::ToString(status)));
        });
    watch += game::GameEvents::OnLevelStarted.Subscribe(
        [&](const std::string&, int, int level) { starts.push_back(level); });
    // Kept only to compare addresses later and never followed, since the cleared level is gone by
    // then.
    game::Level* first = OnField();

    ClearLevel();

    EXPECT_EQ(ends, (std::vector<std::string>{"true 1 1 Completed"}));
    // Only level 2 appears, because the subscription was made after the run had already started
    // level 1.
    EXPECT_EQ(starts, (std::vector<int>{2}));
    EXPECT_EQ(OnFieldName(), "Level2");
    EXPECT_EQ(OnField()->No, 2);
    EXPECT_NE(OnField(), first);
    EXPECT_EQ(engine->Find("Level1"), nullptr) << "the cleared level is gone";
    EXPECT_EQ(World().WorldModel.Level, 2);
    EXPECT_EQ(User().GetLevel(), 2);
    // The save is read back from the preferences, so this proves that the new level number was
    // written and not only held in memory.
    const auto saved = nlohmann::json::parse(engine->Prefs().GetString(game::WorldController::WORLD_KEY));
    EXPECT_EQ(saved["Level"], 2);
    EXPECT_EQ(saved["RunId"], World().WorldModel.RunId);
    EXPECT_EQ(levelCompleted, 1);
    // One load comes from starting the run and one from the next level.
    EXPECT_EQ(levelLoaded, 2);
}

TEST_F(LevelFlow, ClearingLevelThirtyEndsTheEpisodeWithoutLoadingSavingOrPaying) {
    StartRun(GameType::Default);
    // Clears levels 1 to 29, which leaves level 30 on the field and 29 completions counted.
    for (int n = 1; n < game::LevelController::EPISODE_LEVELS; ++n) ClearLevel();
    ASSERT_EQ(OnFieldName(), "Level30");
    ASSERT_EQ(levelCompleted, 29);
    // The text of the save is compared as a whole afterwards, so any write during the last clear
    // that changes it would show.
    const std::string savedBefore = engine->Prefs().GetString(game::WorldController::WORLD_KEY);
    game::Level* last = OnField();
    int reported = 0;
    auto watch = game::GameEvents::OnLevelCompleted.Subscribe(
        [&](const std::string&, int, int level, game::LevelStatus) { reported = level; });

    ClearLevel();

    EXPECT_EQ(reported, 30);
    EXPECT_EQ(episodeCompleted, 1);
    EXPECT_EQ(levelCompleted, 29) << "no level bonus for the last level";
    EXPECT_EQ(OnField(), last) << "the last level stays on the field";
    EXPECT_EQ(World().WorldModel.Level, 30);
    EXPECT_EQ(engine->Prefs().GetString(game::WorldController::WORLD_KEY), savedBefore);
    EXPECT_EQ(Game().CurrentState(), GameState::EndGame);
}

// A level that is cleared after the run has ended (the last home unit died first) changes nothing.
TEST_F(LevelFlow, ALevelClearedAfterTheRunEndedIsIgnoredInEveryRunKind) {
    for (GameType type :
         {GameType::Default, GameType::EventDungeon, GameType::EventBoss, GameType::Tournament}) {
        SCOPED_TRACE(game::ToString(type));
        // The test framework calls these once per test, so they are called by hand to give each
        // run kind a fresh engine and player. The subscription below belongs to the loop body and
        // is gone before the next teardown.
        TearDown();
        SetUp();
        StartRun(type);
        int reports = 0;
        auto watch = game::GameEvents::OnLevelCompleted.Subscribe(
            [&](const std::string&, int, int, game::LevelStatus) { ++reports; });
        game::Level* level = OnField();
        // A copy, so that later changes to the player cannot alter the values compared against.
        const game::User before = User().CurrentUser();

        game::SpawnController::RunFailed.Raise();
        ClearLevel();

        EXPECT_EQ(OnField(), level);
        EXPECT_EQ(World().WorldModel.Level, 1);
        EXPECT_EQ(levelCompleted, 0);
        EXPECT_EQ(episodeCompleted, 0);
        EXPECT_EQ(reports, 0);
        EXPECT_EQ(User().GetEventDungeonLevel(), before.EventDungeonLevel);
        EXPECT_EQ(User().GetEventBossLevel(), before.EventBossLevel);
        EXPECT_EQ(User().GetTournamentWave(), before.TournamentWave);
        EXPECT_TRUE(World().Potion.IsZero());
    }
}

TEST_F(LevelFlow, ForcedCompletionRemovesTheLabelsOfLivingEnemiesOnly) {
    // Replaces the layout of level 1 with three enemies; it has to be registered before the run
    // starts, because that is when the level is built.
    game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout(
                                                      "Level1", {{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}}));
    StartRun(GameType::Default);
    auto& enemies = OnField()->Characters;
    ASSERT_EQ(enemies.size(), 3u);
    game::GameplayUI& hud = *Game().GameplayUI;
    game::Character* alive = enemies[0].Get();
    game::Character* dead = enemies[1].Get();
    for (auto& enemy : enemies) hud.AddHpUI(enemy.Get());
    // The flag is set without raising the death event, so the label is still there when the level
    // completes.
    dead->IsDead = true;
    // After the next frame the third handle is empty, so completing the level also has to cope
    // with a list entry that has no unit behind it.
    engine->Destroy(&enemies[2]->Object());
    engine->Step();
    ASSERT_FALSE(enemies[2]);

    Levels().CompleteLevel();

    EXPECT_FALSE(hud.HasHpUI(alive));
    EXPECT_TRUE(hud.HasHpUI(dead)) << "a dead unit's label goes with its death, not here";
    EXPECT_EQ(levelCompleted, 1);
}

TEST_F(LevelFlow, AMissingLayoutIsReportedAndLeavesTheLevelOnTheField) {
    // Empties the layout registry and puts back only level 1, so the load after it must fail.
    game::LevelLayouts::ResetStatics();
    game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout("Level1"));
    StartRun(GameType::Default);
    game::Level* first = OnField();
    engine::LogCapture log;

    ClearLevel();

    // The failure is reported by the missing layout's path. The old level stays and play goes on,
    // so the player is not left with an empty field.
    EXPECT_TRUE(log.Contains("Levels/Level2"));
    EXPECT_EQ(OnField(), first);
    EXPECT_NE(engine->Find("Level1"), nullptr);
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);
}

// Boss events.

TEST_F(LevelFlow, BossTimerAtDoubleSpeedBringsTheBossAfterHalfTheTimeAndFreezesWhilePaused) {
    StartRun(GameType::EventBoss);
    Game().EconomyController->SetGameSpeed(2.0f);
    engine->Advance(10.0);
    // The countdown is 45 seconds: 10 seconds at double speed use up 20 and leave 25.
    EXPECT_NEAR(Levels().BossRemainingTime(), 25.0f, 0.1f);

    Game().PauseGame(true);
    engine->Advance(30.0);
    EXPECT_NEAR(Levels().BossRemainingTime(), 25.0f, 0.1f);
    Game().PauseGame(false);

    // 12.4 seconds at double speed take 24.8 of the remaining 25, just short of the boss; the 0.2
    // seconds after that take another 0.4 and pass zero.
    engine->Advance(12.4);
    EXPECT_FALSE(Levels().IsBossLevel());
    EXPECT_EQ(OnFieldName(), "Level1");
    engine->Advance(0.2);
    EXPECT_TRUE(Levels().IsBossLevel());
    EXPECT_EQ(OnFieldName(), "BossLevel1");
    // The boss is not a numbered level, so the count stays at 1, although replacing the progress
    // level counts as one completion.
    EXPECT_EQ(World().WorldModel.Level, 1);
    EXPECT_EQ(levelCompleted, 1);

    // The boss level starts a fresh countdown, frozen while the boss is fought.
    EXPECT_FLOAT_EQ(Levels().BossRemainingTime(), game::LevelController::BOSS_DURATION);
    // Sixty seconds are more than a full countdown, so a timer that kept running would be noticed.
    engine->Advance(60.0);
    EXPECT_FLOAT_EQ(Levels().BossRemainingTime(), game::LevelController::BOSS_DURATION);
    EXPECT_EQ(OnFieldName(), "BossLevel1");
}

TEST_F(LevelFlow, BossTimerStopsWhenTheRunHasEnded) {
    StartRun(GameType::EventBoss);
    engine->Advance(5.0);
    // The run ends with the countdown only partly used, and the long wait afterwards would bring
    // the boss if the timer still ran.
    game::SpawnController::RunFailed.Raise();
    const float left = Levels().BossRemainingTime();
    engine->Advance(60.0);
    EXPECT_FLOAT_EQ(Levels().BossRemainingTime(), left);
    EXPECT_FALSE(Levels().IsBossLevel());
}

TEST_F(LevelFlow, BossProgressLevelsPastThirtyAreDrawnFromOneToTwentyNine) {
    StartRun(GameType::EventBoss);
    // Sets the number directly to 29, so a single clear reaches level 30.
    World().WorldModel.Level = game::LevelController::EPISODE_LEVELS - 1;
    ClearLevel();
    EXPECT_EQ(OnFieldName(), "Level30") << "level 30 itself is still played in order";
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
        ClearLevel();
        // A boss arriving during the loop would put a level on the field that was not drawn from
        // the progress range.
        ASSERT_FALSE(Levels().IsBossLevel());
        drawn.insert(OnField()->No);
    }
    EXPECT_EQ(World().WorldModel.Level, 330);
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 29);
    // 300 draws for 29 numbers: if each is equally likely, the chance that one is missing is below
    // one in a thousand.
    EXPECT_EQ(drawn.size(), 29u);
}

// Clearing the boss level: rewards, records and whether the event goes on.
TEST_F(LevelFlow, BeatingABossRecordsItAndOnlyTheSeventhEndsTheEvent) {
    // The boss beaten is bossLevel + 1, and "best" holds one entry per tier, the current tier's at
    // index tier - 1. A reward is paid only when the boss is above that entry: its number in gems,
    // and ten times the number times the tier in potions. The seventh boss in tier 2 gives 7 gems
    // and 7 * 10 * 2 = 140 potions.
    struct Case {
        int bossLevel;  // the player's event boss level before the fight, from 0
        int tier;
        std::vector<std::int32_t> best;
        int gems;
        int potions;
        std::vector<std::int32_t> bestAfter;
        int bossLevelAfter;
        int tierAfter;
        bool eventWon;
    };
    const Case cases[] = {
        {0, 1, {0}, 1, 10, {1}, 1, 1, false},
        {3, 2, {7, 5}, 0, 0, {7, 5}, 4, 2, false},  // this far already: no reward, best unchanged
        {5, 1, {5}, 6, 60, {6}, 6, 1, false},
        {6, 1, {6}, 7, 70, {6, 0}, 6, 2, true},  // the seventh boss: new tier, the tier's best not raised
        {6, 2, {7, 3}, 7, 140, {7, 3, 0}, 6, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "boss level " << c.bossLevel << ", tier " << c.tier);
        TearDown();
        SetUp();
        User().SetEventBossLevel(c.bossLevel);
        User().SetHighestEventBossTier(c.tier);
        User().SetHighestEventBossLevels(c.best);
        StartRun(GameType::EventBoss);
        // At this speed the 45-second countdown takes about 0.45 seconds of engine time; the step
        // limit ends the loop if the boss does not come.
        Game().EconomyController->SetGameSpeed(100.0f);
        for (int i = 0; i < 60 && !Levels().IsBossLevel(); ++i) engine->Step();
        ASSERT_TRUE(Levels().IsBossLevel());
        ASSERT_EQ(OnFieldName(), "BossLevel" + std::to_string(c.bossLevel + 1));
        // Back to normal speed before the fight, or the countdown after the boss would run far
        // below the full duration checked at the end.
        Game().EconomyController->SetGameSpeed(1.0f);
        engine->Step();  // the boss level starts
        // Bringing in the boss already counted as a completed level; the reset leaves only what
        // beating the boss adds.
        levelCompleted = 0;

        ClearLevel();

        EXPECT_EQ(World().EventRewardGem, c.gems);
        EXPECT_EQ(World().Potion, game::BigNumber(c.potions));
        EXPECT_EQ(User().GetPotion(), game::BigNumber(c.potions));
        EXPECT_EQ(User().GetHighestEventBossLevels(), c.bestAfter);
        EXPECT_EQ(User().GetEventBossLevel(), c.bossLevelAfter);
        EXPECT_EQ(User().GetHighestEventBossTier(), c.tierAfter);
        EXPECT_EQ(episodeCompleted, c.eventWon ? 1 : 0);
        EXPECT_EQ(levelCompleted, c.eventWon ? 0 : 1);
        if (!c.eventWon) {
            EXPECT_FALSE(Levels().IsBossLevel());
            EXPECT_EQ(OnFieldName(), "Level2") << "progress levels again, counted on from the boss";
            EXPECT_NEAR(Levels().BossRemainingTime(), game::LevelController::BOSS_DURATION, 0.1f);
        }
    }
}

TEST_F(LevelFlow, ClearingABossProgressLevelPaysNothingAndLoadsTheNextNumber) {
    StartRun(GameType::EventBoss);
    ClearLevel();
    EXPECT_EQ(OnFieldName(), "Level2");
    EXPECT_EQ(World().WorldModel.Level, 2);
    EXPECT_EQ(World().EventRewardGem, 0);
    EXPECT_TRUE(World().Potion.IsZero());
    // Only a beaten boss moves the player's event level on; progress levels raise just the run's
    // own number.
    EXPECT_EQ(User().GetEventBossLevel(), 0);
    EXPECT_EQ(levelCompleted, 1);
}

// Dungeon events.

TEST_F(LevelFlow, DungeonLevelsPayTheFirstTimeAndTheTenthEndsTheEvent) {
    // Rewards follow the same pattern as for bosses: clearing level 10 in tier 2 with a best of 3
    // gives 10 gems and 10 * 10 * 2 = 200 potions. Two things differ. The final level does raise
    // the tier's best, here from 3 to 10, before a zero entry is added for the new tier, and the
    // player's dungeon level goes up by one even when the event is won.
    struct Case {
        int dungeonLevel;  // before this one, from 0
        int tier;
        std::vector<std::int32_t> best;
        int gems;
        int potions;
        std::vector<std::int32_t> bestAfter;
        int tierAfter;
        bool eventWon;
    };
    const Case cases[] = {
        {0, 1, {0}, 1, 10, {1}, 1, false},       {4, 1, {7}, 0, 0, {7}, 1, false},
        {9, 1, {9}, 10, 100, {10, 0}, 2, true},  {9, 2, {10, 3}, 10, 200, {10, 10, 0}, 3, true},
        {9, 1, {10, 4}, 0, 0, {10, 4}, 1, true},  // an earlier tier: no new tier entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dungeon level " << c.dungeonLevel << ", tier " << c.tier);
        TearDown();
        SetUp();
        User().SetEventDungeonLevel(c.dungeonLevel);
        User().SetHighestEventDungeonTier(c.tier);
        User().SetHighestEventDungeonLevels(c.best);
        StartRun(GameType::EventDungeon);
        // The next dungeon level has the same object name as the first, so only the address shows
        // whether a new one was loaded.
        game::Level* cleared = OnField();

        ClearLevel();

        EXPECT_EQ(World().EventRewardGem, c.gems);
        EXPECT_EQ(World().Potion, game::BigNumber(c.potions));
        EXPECT_EQ(User().GetPotion(), game::BigNumber(c.potions));
        EXPECT_EQ(User().GetEventDungeonLevel(), c.dungeonLevel + 1);
        EXPECT_EQ(User().GetHighestEventDungeonLevels(), c.bestAfter);
        EXPECT_EQ(User().GetHighestEventDungeonTier(), c.tierAfter);
        EXPECT_EQ(episodeCompleted, c.eventWon ? 1 : 0);
        EXPECT_EQ(levelCompleted, c.eventWon ? 0 : 1);
        if (c.eventWon) {
            EXPECT_EQ(OnField(), cleared);
        } else {
            EXPECT_NE(OnField(), cleared);
            EXPECT_EQ(OnFieldName(), "DungeonLevel1");
        }
    }
}

// Tournaments.

TEST(TournamentProgressRule, ReportsNewBestsNearTheEndOrEveryTwentiethWave) {
    // A wave is reported only if it beats the highest one and the tournament is not over. It must
    // also be a multiple of 20 or fall within the last 120 seconds: wave 41 is reported with 119
    // seconds left but not with 120. At 0 seconds it still counts, at -1 it does not.
    struct Case {
        long remaining;
        int wave;
        int highest;
        bool report;
    };
    const Case cases[] = {
        {86400, 40, 10, true},   // a multiple of 20, long before the end
        {86400, 41, 10, false},  // not a multiple of 20 and plenty of time left
        {119, 41, 10, true},     // the last two minutes report every new best
        {120, 41, 10, false},   {0, 41, 10, true},     {-1, 40, 10, false},  // the tournament is over
        {86400, 40, 40, false},                                              // not above the best
        {100, 12, 12, false},   {86400, 20, 19, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ShouldReportTournamentProgress(c.remaining, c.wave, c.highest), c.report)
            << "remaining " << c.remaining << ", wave " << c.wave << ", highest " << c.highest;
    }
}

TEST_F(LevelFlow, TournamentWavesAdvanceAndReportByTheRule) {
    // waveBefore is the wave being cleared, and the rule is applied to the one after it. Clearing
    // 39 reaches 40, a multiple of 20, and is reported a day ahead; clearing 40 reaches 41, which
    // is reported only in the case with 100 seconds left.
    struct Case {
        int waveBefore;
        long remaining;
        bool reported;
    };
    const Case cases[] = {{39, 86400, true}, {40, 86400, false}, {40, 100, true}};
    const auto now = std::chrono::sys_seconds{std::chrono::seconds{1'700'000'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wave " << c.waveBefore + 1 << ", " << c.remaining << " s left");
        TearDown();
        SetUp();
        // A set clock makes the remaining time exact; the finish time below is this same moment
        // plus the case's seconds.
        engine::Clock::Set(now);
        User().SetTournamentFinishTime(static_cast<int>(1'700'000'000 + c.remaining));
        User().SetHighestTournamentWave(10);
        StartRun(GameType::Tournament);
        // Written after the run has started, so the case begins at its wave without playing the
        // earlier ones.
        World().WorldModel.Level = c.waveBefore;
        engine::LogCapture log;

        ClearLevel();

        EXPECT_EQ(World().WorldModel.Level, c.waveBefore + 1);
        EXPECT_EQ(User().GetTournamentWave(), c.waveBefore + 1);
        EXPECT_EQ(OnFieldName(), "TournamentLevel1");
        EXPECT_EQ(levelCompleted, 1);
        EXPECT_EQ(episodeCompleted, 0) << "tournaments have no completion";
        // The request is recognised by its name in the log, which is captured only from just
        // before the clear.
        EXPECT_EQ(log.Contains("UpdateTournamentRequest"), c.reported);
    }
}

}  // namespace
