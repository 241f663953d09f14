/*
 * Ends default, dungeon and boss runs and checks the popup that follows: its texts and groups, the
 * progress and rewards written to the player, and the episode events raised. A test sets the
 * player's progress, starts a run with NewRun and finishes it with EndRun, which raises the
 * battle's own closing event and waits out the popup delay. FakeAdverts lets a test decide when a
 * rewarded advert is ready and whether it was watched to the end. The fixture collects the raised
 * events in reports and episode1Completed, which grow until a test clears them.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "economy/methods.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "render/font_cache.h"
#include "render/text_painter.h"
#include "shell/advert_source_fake.h"

namespace {

using game::BigNumber;
using game::EndGamePopup;
using game::EpisodeStatus;
using game::GameType;
using shell_test::FakeAdverts;

// The arguments of one OnEpisodeCompleted event. The run id is stored by value because the handler
// receives it only by reference.
struct EpisodeReport {
    std::string runId;
    int episode;
    int attempts;
    int level;
    EpisodeStatus status;
    bool priorCompletion;
};

class EndGamePopupTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Cleared before the fake is created, and in TearDown only after it is destroyed, so no
        // advert state passes from one test to the next.
        game::AdvertSource::ResetStatics();
        adverts = std::make_unique<FakeAdverts>();
        watch += game::GameEvents::OnEpisodeCompleted.Subscribe([this](const std::string& runId, int episode,
                                                                       int attempts, int level,
                                                                       EpisodeStatus status, bool prior) {
            reports.push_back({runId, episode, attempts, level, status, prior});
        });
        watch += game::GameEvents::OnEpisode1Completed.Subscribe([this] { ++episode1Completed; });
    }
    void TearDown() override {
        // The handlers capture this fixture and write to its members, so they are removed before
        // anything else is taken down.
        watch.Clear();
        adverts.reset();
        BattleTest::TearDown();
        game::AdvertSource::ResetStatics();
    }

    // The player is in `episode` of `highestEpisode`, with the given best levels and attempts.
    void Progress(int episode, int highestEpisode, std::vector<std::int32_t> highestLevels,
                  std::vector<std::int32_t> attempts) {
        // Entry 0 of both lists belongs to episode 1. Progress(2, 2, {30, 10}, {4, 2}) therefore
        // means that episode 2 has a best level of 10 and two attempts.
        User().SetCurrentEpisode(episode);
        User().SetHighestEpisode(highestEpisode);
        User().SetEpisodeHighestLevels(highestLevels);
        User().SetEpisodeAttemptCounts(attempts);
    }

    // Ends the run the way the battle does and waits for the popup.
    EndGamePopup& EndRun(bool completed, int runLevel, BigNumber crowns) {
        // Level and crowns have to be in place before the event is raised, since ending the run
        // reads them for the texts, the best level and the reward.
        World().WorldModel.Level = runLevel;
        World().SetCrown(crowns);
        if (completed) {
            // Raising the event directly ends the run at any chosen level without fighting up to
            // it.
            game::LevelController::EpisodeCompleted.Raise();
        } else {
            game::SpawnController::RunFailed.Raise();
        }
        engine->Advance(game::GameController::END_GAME_POPUP_DELAY + 0.1);
        auto* popup = dynamic_cast<EndGamePopup*>(Popups().ActivePopup());
        EXPECT_NE(popup, nullptr);
        // The reference is to the popup now open. NewRun closes that popup, so use the reference
        // only until the next run.
        return *popup;
    }

    // Each case is its own run: the previous popup closes first, as it does on the way to the menu.
    void NewRun(GameType type) {
        if (Popups().ActivePopup()) {
            Popups().CloseActivePopup();
            engine->Advance(0.5);
        }
        StartRun(type);
    }

    bool Shown(const char* name) { return engine::FindUi(*engine, name) != nullptr; }

    std::unique_ptr<FakeAdverts> adverts;
    engine::SubscriptionBag watch;
    std::vector<EpisodeReport> reports;
    int episode1Completed = 0;
};

TEST_F(EndGamePopupTest, AFailedRunCountsTheAttemptRaisesTheBestLevelAndReportsTheEpisode) {
    Progress(2, 2, {30, 10}, {4, 2});
    NewRun(GameType::Default);
    // Set by hand so that the check below proves that ending the run clears it.
    User().SetUserInGame(true);
    const BigNumber playerCrowns = User().GetCrown();
    EndGamePopup& popup = EndRun(false, 12, 5);

    EXPECT_FALSE(User().IsUserInGame());
    // Only the entries of the current episode change: attempts go from 2 to 3 and the best level
    // from 10 to 12, while episode 1 keeps 4 and 30.
    EXPECT_EQ(User().GetEpisodeAttemptCounts(), (std::vector<std::int32_t>{4, 3}));
    EXPECT_EQ(User().GetEpisodeHighestLevels(), (std::vector<std::int32_t>{30, 12}));
    EXPECT_EQ(popup.LevelText->Text, "Level 12");
    EXPECT_EQ(popup.HighestLevelText->Text, "Highest Level: 12");
    EXPECT_EQ(popup.CrownRewardText->Text, "<sprite=0>" + game::Methods::Notate(5, 2));
    EXPECT_TRUE(Shown("DefaultFailGroup"));
    EXPECT_FALSE(Shown("DefaultSuccessGroup"));
    for (const char* other : {"DungeonGroup", "BossGroup", "TournamentGroup"}) EXPECT_FALSE(Shown(other));
    EXPECT_EQ(User().GetCrown(), playerCrowns) << "crowns were paid during the run";
    EXPECT_EQ(User().GetCurrentEpisode(), 2);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].runId, World().WorldModel.RunId);
    EXPECT_EQ(reports[0].episode, 2);
    // The report carries the count with this attempt included, 3 and not 2.
    EXPECT_EQ(reports[0].attempts, 3);
    EXPECT_EQ(reports[0].level, 12);
    EXPECT_EQ(reports[0].status, EpisodeStatus::Failed);
    EXPECT_FALSE(reports[0].priorCompletion);

    // A worse run later keeps the best level.
    NewRun(GameType::Default);
    // Level 7 is below the best of 12, so the best level stays, but the run still counts as an
    // attempt.
    EndGamePopup& again = EndRun(false, 7, 5);
    EXPECT_EQ(again.HighestLevelText->Text, "Highest Level: 12");
    EXPECT_EQ(User().GetEpisodeAttemptCounts(), (std::vector<std::int32_t>{4, 4}));
}

TEST_F(EndGamePopupTest, CompletingAnEpisodeUnlocksTheNextOnlyTheFirstTime) {
    // The first group of fields is the progress before the run, and the fields ending in After are
    // what must be stored once it is completed.
    struct Case {
        const char* name;
        int episode;
        int highestEpisode;
        std::vector<std::int32_t> levels;
        std::vector<std::int32_t> attempts;
        int currentAfter;
        int highestAfter;
        std::vector<std::int32_t> levelsAfter;
        std::vector<std::int32_t> attemptsAfter;
        bool priorCompletion;
        int episode1Reports;
    };
    // The first completion moves both episode numbers from 1 to 2, lifts the best level from 17 to
    // 30, adds a 1 for the new episode and leaves the attempts as a single 0. The replay of
    // episode 3 changes only its attempts, from 2 to 3, and reports a prior completion.
    const Case cases[] = {
        {"first completion of episode 1", 1, 1, {17}, {3}, 2, 2, {30, 1}, {0}, false, 1},
        {"replay of episode 3",
         3,
         5,
         {30, 30, 30, 30, 8},
         {1, 1, 2, 1, 6},
         3,
         5,
         {30, 30, 30, 30, 8},
         {1, 1, 3, 1, 6},
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so what the previous case recorded must go before this one
        // is counted.
        reports.clear();
        episode1Completed = 0;
        Progress(c.episode, c.highestEpisode, c.levels, c.attempts);
        NewRun(GameType::Default);
        EndGamePopup& popup = EndRun(true, 30, 40);
        EXPECT_TRUE(Shown("DefaultSuccessGroup"));
        EXPECT_FALSE(Shown("DefaultFailGroup"));
        EXPECT_EQ(popup.EpisodeText->Text, fmt::format("Episode {} Completed", c.episode));
        EXPECT_EQ(User().GetCurrentEpisode(), c.currentAfter);
        EXPECT_EQ(User().GetHighestEpisode(), c.highestAfter);
        EXPECT_EQ(User().GetEpisodeHighestLevels(), c.levelsAfter);
        EXPECT_EQ(User().GetEpisodeAttemptCounts(), c.attemptsAfter);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].status, EpisodeStatus::Completed);
        EXPECT_EQ(reports[0].priorCompletion, c.priorCompletion);
        // This event belongs to the first completion of episode 1 alone, so the replay of episode
        // 3 expects none.
        EXPECT_EQ(episode1Completed, c.episode1Reports);
    }
}

TEST_F(EndGamePopupTest, TheCompletedTitleStaysOnItsOwnLineAboveTheLevel) {
    render::FontCache fonts;
    ASSERT_TRUE(fonts.Available()) << "fonts-dejavu-core is part of the build's packages";
    // Only Layout is called on this painter. The test measures text and draws nothing, so it
    // passes null as the first argument.
    render::TextPainter painter(nullptr, fonts);
    // Episode 12 makes the title one digit longer, which is the harder case for staying on one
    // line.
    for (const int episode : {1, 12}) {
        SCOPED_TRACE(episode);
        // Both lists get one entry for each episode up to the current one, so the current episode
        // has an entry of its own.
        Progress(episode, episode, std::vector<std::int32_t>(static_cast<std::size_t>(episode), 30),
                 std::vector<std::int32_t>(static_cast<std::size_t>(episode), 1));
        NewRun(GameType::Default);
        EndGamePopup& popup = EndRun(true, 30, 40);
        const engine::Rect title = popup.EpisodeText->Object().GetComponent<engine::UiRect>()->WorldRect();
        const engine::Rect level = popup.LevelText->Object().GetComponent<engine::UiRect>()->WorldRect();
        // World y grows upwards and a rectangle's y is its lower edge, so the title must start at
        // or above the top of the level text.
        EXPECT_GE(title.y, level.y + level.height) << "the boxes do not overlap";
        // From a small window to a large one: glyph widths do not scale exactly with the size.
        for (const float unitsToPixels : {0.25f, 0.4167f, 0.5f, 1.0f}) {
            SCOPED_TRACE(unitsToPixels);
            const render::TextLayout& layout = painter.Layout(*popup.EpisodeText, title, unitsToPixels);
            EXPECT_EQ(layout.lines.size(), 1u);
            // The layout is measured in pixels and the rectangle in units, hence the scaling. Half
            // a pixel is allowed for rounding.
            EXPECT_LE(layout.width, title.width * unitsToPixels + 0.5f);
            EXPECT_LE(layout.height, title.height * unitsToPixels + 0.5f);
        }
    }
}

TEST_F(EndGamePopupTest, ARemoveAdsOwnerGetsTheDoublingWithoutAnAdvert) {
    User().SetRemoveAdsBought(true);
    // An advert is ready on purpose: the missing button must come from the purchase and not from
    // an empty advert source.
    adverts->rewardedReady = true;
    NewRun(GameType::Default);
    const BigNumber before = User().GetCrown();
    EndGamePopup& popup = EndRun(false, 3, 25);

    EXPECT_FALSE(Shown("RewardedButton"));
    // The 25 crowns of the run itself are paid while it is played, which EndRun does not imitate.
    // Only the extra 25 arrive here, while the text shows the doubled total of 50.
    EXPECT_EQ(User().GetCrown(), before + BigNumber(25));
    EXPECT_EQ(popup.CrownRewardText->Text, "<sprite=0>" + game::Methods::Notate(50, 2));
    const engine::Vec2 home = popup.HomeButton->Object().GetComponent<engine::UiRect>()->AnchoredPosition;
    // With no advert button beside it, the home button takes a position of its own.
    EXPECT_EQ(home.x, 0.0f);
    EXPECT_EQ(home.y, EndGamePopup::REMOVE_ADS_HOME_Y);
}

TEST_F(EndGamePopupTest, EventRunsShowTheirStepPotionsAndPayTheirGems) {
    struct Case {
        const char* name;
        GameType type;
        bool completed;
        int gems;
        const char* group;
        const char* shownBanner;
        const char* info;
    };
    const Case cases[] = {
        {"dungeon failed, no gems", GameType::EventDungeon, false, 0, "DungeonGroup", "DungeonFailGroup",
         "Dungeon 4"},
        {"dungeon won", GameType::EventDungeon, true, 12, "DungeonGroup", "DungeonSuccessGroup",
         "Dungeon Event Completed"},
        {"boss step", GameType::EventBoss, false, 3, "BossGroup", "BossFailGroup", "Boss 2"},
        {"boss event won", GameType::EventBoss, true, 7, "BossGroup", "BossSuccessGroup",
         "Boss Event Completed"},
    };
    // Stored event levels count from 0 and the texts from 1, so 3 is shown as "Dungeon 4" and 1 as
    // "Boss 2".
    User().SetEventDungeonLevel(3);
    User().SetEventBossLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so gems paid by the previous one do not enter the sum.
        User().SetGem(100);
        NewRun(c.type);
        // Written after NewRun, so the values belong to the run that is about to end.
        World().Potion = BigNumber(1250);
        World().EventRewardGem = c.gems;
        EndRun(c.completed, 1, 0);
        EXPECT_TRUE(Shown(c.group));
        EXPECT_FALSE(Shown("DefaultGroup"));
        EXPECT_TRUE(Shown(c.shownBanner));
        // The dungeon and boss groups name their texts alike apart from this prefix.
        const std::string prefix = c.type == GameType::EventDungeon ? "Dungeon" : "Boss";
        EXPECT_EQ(engine::TextOf(*engine, prefix + "InfoText"), c.info);
        // The leading space is part of the text, and 1250 is written out in full.
        EXPECT_EQ(engine::TextOf(*engine, prefix + "PotionRewardText"), " 1250");
        EXPECT_EQ(engine::TextOf(*engine, prefix + "GemText"), fmt::format(" {}", c.gems));
        // Gems are paid after a failed run too: the boss step ends at 103 and the dungeon without
        // gems stays at 100.
        EXPECT_EQ(User().GetGem(), 100 + c.gems);
        EXPECT_TRUE(reports.empty()) << "only episode runs are reported";
    }
}

TEST_F(EndGamePopupTest, TheDoublingAdvertPaysOnlyWhenWatchedThenLeavesForTheMenu) {
    NewRun(GameType::Default);
    EndGamePopup& popup = EndRun(false, 4, 30);
    // No advert has loaded yet, so the button is there but cannot be pressed, and the loading sign
    // shows in its place.
    EXPECT_FALSE(popup.RewardedButton->Interactable);
    EXPECT_TRUE(Shown("RewardedLoading"));
    EXPECT_FALSE(engine::PressButton(*engine, "RewardedButton"));

    // The popup is already open, so it has to react to the advert arriving later.
    adverts->LoadRewarded();
    EXPECT_TRUE(popup.RewardedButton->Interactable);
    EXPECT_TRUE(Shown("RewardedLoaded"));
    EXPECT_FALSE(Shown("RewardedLoading"));

    // Taken before the first press, so both the unpaid and the paid outcome are measured from the
    // same amount.
    const BigNumber before = User().GetCrown();
    ASSERT_TRUE(engine::PressButton(*engine, "RewardedButton"));
    EXPECT_EQ(adverts->shownRewarded, (std::vector<game::RewardedType>{game::RewardedType::CoinMultiplier}));
    // False stands for an advert closed before its end, which must pay nothing.
    adverts->FinishRewarded(false);
    EXPECT_EQ(User().GetCrown(), before);
    EXPECT_EQ(Popups().ActivePopup(), &popup) << "closed early, the popup stays";

    // The first advert has been used up, so another must load before the button works again.
    adverts->LoadRewarded();
    ASSERT_TRUE(engine::PressButton(*engine, "RewardedButton"));
    adverts->FinishRewarded(true);
    // The doubling adds the 30 crowns of the run once more.
    EXPECT_EQ(User().GetCrown(), before + BigNumber(30));
    // Gives the popup time to close and the menu scene time to load.
    engine->Advance(1.5);
    EXPECT_EQ(ActiveScene(), game::MENU_SCENE);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
}

TEST_F(EndGamePopupTest, EventAdvertsDoubleThePotionsUnderTheirOwnPlacement) {
    struct Case {
        GameType type;
        game::RewardedType placement;
    };
    for (const Case& c : {Case{GameType::EventDungeon, game::RewardedType::DungeonMultiplier},
                          Case{GameType::EventBoss, game::RewardedType::BossMultiplier}}) {
        SCOPED_TRACE(game::ToString(c.type));
        // The fake keeps every placement it has shown, so the list is emptied to leave only this
        // case's entry.
        adverts->shownRewarded.clear();
        // Ready before the popup opens, so the button can be pressed at once, with no loading step
        // as in the test above.
        adverts->rewardedReady = true;
        NewRun(c.type);
        World().Potion = BigNumber(80);
        EndRun(false, 1, 0);
        // Read after the run has ended, so the difference below is the advert's share alone: the
        // run's 80 potions once more.
        const BigNumber before = User().GetPotion();
        ASSERT_TRUE(engine::PressButton(*engine, "RewardedButton"));
        adverts->FinishRewarded(true);
        // Each kind of event asks for its own placement, not the CoinMultiplier of default runs.
        EXPECT_EQ(adverts->shownRewarded, (std::vector<game::RewardedType>{c.placement}));
        EXPECT_EQ(User().GetPotion(), before + BigNumber(80));
        engine->Advance(1.5);
        EXPECT_EQ(ActiveScene(), game::MENU_SCENE);
    }
}

}  // namespace
