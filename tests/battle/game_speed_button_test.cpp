/*
 * Checks the battle's speed button: the state it starts in, what a tap does to the speed and how
 * an advert grants a timed speed-up. Start stores purchases, advert seconds and the run count
 * before the battle begins, because the starting state follows from them and from the fake
 * source's readiness. Tests then tap, finish adverts by hand or advance time. They compare the
 * button's state with the economy's speed, the stored seconds and the visible groups, since these
 * must change together.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/game_speed_button_ui.h"
#include "battle_fixture.h"
#include "engine/time.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "shell/advert_source_fake.h"

namespace {

using game::GameSpeedButtonState;
using game::GameSpeedButtonUI;
using game::GameState;
using game::GameType;
using shell_test::FakeAdverts;

class GameSpeedButtonTest : public battle_test::BattleTest {
protected:
    // Advert statics are reset before the fake is created, so the reset cannot undo anything the
    // fake sets up.
    void SetUp() override {
        BattleTest::SetUp();
        game::AdvertSource::ResetStatics();
        adverts = std::make_unique<FakeAdverts>();
    }
    // The fake goes before the battle, and the statics are reset last so that values such as a
    // request time set by one test do not reach the next.
    void TearDown() override {
        adverts.reset();
        BattleTest::TearDown();
        game::AdvertSource::ResetStatics();
    }

    struct Owned {
        bool speed = false;
        bool speedX3 = false;
        int advertSeconds = 0;
        // Above the limit of 1 at which the button is disabled, so a test that ignores experience
        // gets a usable button.
        int runCount = 5;
    };
    // Everything is stored before StartRun because the button takes its starting state from it. A
    // test may call this again to begin another battle with other values.
    void Start(Owned owned) {
        User().SetGameSpeedBought(owned.speed);
        User().SetGameSpeedX3Bought(owned.speedX3);
        User().SetGameSpeedRemainingTime(owned.advertSeconds);
        User().SetRunCount(owned.runCount);
        StartRun(GameType::Default);
    }
    // Looked up anew on each call, since a second Start builds another battle and a kept reference
    // would point at the old button. It needs a started battle.
    GameSpeedButtonUI& Button() {
        return *engine->Find("GameSpeedButton")->GetComponent<GameSpeedButtonUI>();
    }
    float Speed() { return Game().EconomyController->GameSpeed; }
    // The timed speed-up and the bought speeds have separate buttons, so the state picks the one
    // to press. A failed assertion here ends only this helper; the calling test goes on.
    void Tap() {
        ASSERT_TRUE(engine::PressButton(*engine, Button().State() == GameSpeedButtonState::Active
                                                     ? "GameSpeedActiveButton"
                                                     : "GameSpeedBoughtButton"));
    }

    std::unique_ptr<FakeAdverts> adverts;
};

TEST_F(GameSpeedButtonTest, TheStartingStateSpeedAndLookFollowPurchasesAdvertTimeAndExperience) {
    struct Case {
        const char* name;
        Owned owned;
        bool advertReady;
        GameSpeedButtonState state;
        float speed;
        const char* shownGroup;  // the one look group shown besides the bought group
        const char* boughtText;
    };
    // The rows fix the precedence: a purchase beats advert time, advert time beats readiness, and
    // a run count of 1 or less disables the button even with an advert ready.
    const Case cases[] = {
        {"both purchases", {true, true, 0, 5}, true, GameSpeedButtonState::BoughtX3, 3.0f, "", "x3.0"},
        {"first purchase", {true, false, 0, 5}, true, GameSpeedButtonState::Bought, 1.5f, "", "x1.5"},
        {"advert time left",
         {false, false, 150, 5},
         false,
         GameSpeedButtonState::Active,
         1.5f,
         "GameSpeedActive",
         ""},
        {"advert ready",
         {false, false, 0, 2},
         true,
         GameSpeedButtonState::Loaded,
         1.0f,
         "GameSpeedLoaded",
         ""},
        {"advert loading",
         {false, false, 0, 2},
         false,
         GameSpeedButtonState::Loading,
         1.0f,
         "GameSpeedLoading",
         ""},
        {"first run, advert ready", {false, false, 0, 1}, true, GameSpeedButtonState::Disabled, 1.0f, "", ""},
        {"no run yet", {false, false, 0, 0}, false, GameSpeedButtonState::Disabled, 1.0f, "", ""},
        {"purchase keeps its speed over advert time",
         {true, true, 150, 5},
         false,
         GameSpeedButtonState::BoughtX3,
         3.0f,
         "",
         "x3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adverts->rewardedReady = c.advertReady;
        Start(c.owned);
        EXPECT_EQ(Button().State(), c.state);
        EXPECT_FLOAT_EQ(Speed(), c.speed);
        // An empty shownGroup equals none of these names, so such a row demands that all three
        // groups are hidden.
        for (const char* group : {"GameSpeedLoading", "GameSpeedLoaded", "GameSpeedActive"})
            EXPECT_EQ(engine::FindUi(*engine, group) != nullptr, std::string(group) == c.shownGroup) << group;
        // The bought group depends on the first purchase alone; in this table the second purchase
        // appears only together with it.
        EXPECT_EQ(engine::FindUi(*engine, "GameSpeedBought") != nullptr, c.owned.speed);
        if (c.owned.speed) {
            EXPECT_EQ(engine::TextOf(*engine, "GameSpeedBoughtText"), c.boughtText);
        }
        // A first-time player is never offered the advert.
        if (c.owned.runCount <= 1) {
            EXPECT_FALSE(engine::PressButton(*engine, "GameSpeedRewardedButton"));
        }
    }
}

TEST_F(GameSpeedButtonTest, TheTogglesCycleThroughTheBoughtSpeedsAndBack) {
    Start({true, true, 0, 5});
    struct Step {
        float speed;
        const char* text;
        bool fastImage;
    };
    // With both purchases the battle starts at 3.0, so the first tap wraps round to 1.0 and the
    // third returns to the start. The fast image is shown only at 1.0, the slowed image at the two
    // raised speeds.
    const Step steps[] = {{1.0f, "x1.0", true}, {1.5f, "x1.5", false}, {3.0f, "x3.0", false}};
    for (const Step& step : steps) {
        Tap();
        EXPECT_FLOAT_EQ(Speed(), step.speed);
        EXPECT_EQ(engine::TextOf(*engine, "GameSpeedBoughtText"), step.text);
        EXPECT_EQ(engine::FindUi(*engine, "GameSpeedFastImage") != nullptr, step.fastImage);
        EXPECT_EQ(engine::FindUi(*engine, "GameSpeedSlowedImage") != nullptr, !step.fastImage);
    }

    // The first purchase alone flips between normal and 1.5.
    Start({true, false, 0, 5});
    Tap();
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_EQ(engine::TextOf(*engine, "GameSpeedBoughtText"), "x1.0");
    Tap();
    EXPECT_FLOAT_EQ(Speed(), 1.5f);
    EXPECT_EQ(engine::TextOf(*engine, "GameSpeedBoughtText"), "x1.5");
}

TEST_F(GameSpeedButtonTest, AWatchedAdvertPausesThenGrantsTheTimedSpeedUp) {
    Start({false, false, 0, 5});
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loading);
    // The state is read right after the load with no frame in between, so the button must react to
    // the event itself.
    adverts->LoadRewarded();
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loaded);

    ASSERT_TRUE(engine::PressButton(*engine, "GameSpeedRewardedButton"));
    EXPECT_EQ(adverts->shownRewarded, (std::vector<game::RewardedType>{game::RewardedType::GameSpeed}));
    EXPECT_EQ(Game().CurrentState(), GameState::Paused);

    adverts->FinishRewarded(true);
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Active);
    EXPECT_FLOAT_EQ(Speed(), 1.5f);
    EXPECT_EQ(User().GetGameSpeedRemainingTime(), 300);
    // The label is read after one frame, which gives it time to show the new grant. 300 seconds
    // appear as "5m", without a seconds part.
    engine->Step();
    EXPECT_EQ(Button().ActiveText->Text, "<color=white>x1.5</color>\r\n<size=34>5m</size>");

    // Slowed down, the countdown keeps running at normal speed.
    Tap();
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    engine->Advance(1.0);
    // One second leaves 299, which is 4 * 60 + 59. The slowed label says x1 here, unlike the x1.0
    // of the bought button.
    EXPECT_EQ(Button().ActiveText->Text, "<color=white>x1</color>\r\n<size=34>4m:59s</size>");
}

TEST_F(GameSpeedButtonTest, AnAdvertClosedEarlyGrantsNothingAndTheButtonWaitsForTheNextOne) {
    Start({false, false, 0, 5});
    adverts->LoadRewarded();
    ASSERT_TRUE(engine::PressButton(*engine, "GameSpeedRewardedButton"));
    adverts->FinishRewarded(false);
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);
    // The fake's advert has been used up, so the button falls back to Loading; the battle resumes
    // although nothing was granted.
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loading);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_EQ(User().GetGameSpeedRemainingTime(), 0);
}

TEST_F(GameSpeedButtonTest, AdvertTimeCountsDownInRealTimeOnlyWhilePlayingAndCarriesIntoTheNextRun) {
    Start({false, false, 150, 5});
    EXPECT_EQ(Button().ActiveText->Text, "<color=white>x1.5</color>\r\n<size=34>2m:30s</size>");
    engine->Advance(10.0);
    // The battle runs at 1.5, so counting in game time would take 15 seconds and leave 135. The
    // tolerance of 1 around 140 excludes that.
    EXPECT_NEAR(User().GetGameSpeedRemainingTime(), 140, 1);

    Game().PauseGame(true);
    // One frame passes after the pause before the value is read, so the later comparison starts
    // from a settled number.
    engine->Step();
    const int paused = User().GetGameSpeedRemainingTime();
    engine->Advance(30.0);
    EXPECT_EQ(User().GetGameSpeedRemainingTime(), paused) << "paused battles keep their speed-up";
    Game().PauseGame(false);

    // Leaving and starting again continues from the stored whole seconds.
    Start({false, false, paused, 5});
    EXPECT_NEAR(Button().RemainingTime(), static_cast<float>(paused), 0.1f);
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Active);

    // Uses up the roughly 140 seconds carried over. With no advert ready in the fake, the expired
    // button goes to Loading instead of Loaded.
    engine->Advance(140.0);
    EXPECT_EQ(User().GetGameSpeedRemainingTime(), 0);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loading);
}

TEST_F(GameSpeedButtonTest, AnUnansweredRewardedRequestLetsAReadyInterstitialStandIn) {
    adverts->interstitialReady = true;
    game::AdvertSource::RewardedAdRequestTime = static_cast<float>(engine::Time::RealTime());
    Start({false, false, 0, 5});
    engine->Advance(10.0);
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loading) << "the rewarded request is still young";
    engine->Advance(6.0);
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loaded);

    ASSERT_TRUE(engine::PressButton(*engine, "GameSpeedRewardedButton"));
    // The count and the empty rewarded list together prove which kind was shown. Finishing it
    // grants the same speed-up as a rewarded advert.
    EXPECT_EQ(adverts->shownInterstitials, 1);
    EXPECT_TRUE(adverts->shownRewarded.empty());
    EXPECT_EQ(Game().CurrentState(), GameState::Paused);
    adverts->FinishInterstitial();
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Active);
    EXPECT_FLOAT_EQ(Speed(), 1.5f);
}

TEST_F(GameSpeedButtonTest, WithoutAnAdvertisingControllerTheButtonKeepsLoading) {
    // Removed before Start, so the button never sees a source. The 20 seconds below exceed the 16
    // after which an interstitial could stand in, so that route must not change the state either.
    adverts.reset();
    Start({false, false, 0, 5});
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loading);
    EXPECT_FALSE(engine::PressButton(*engine, "GameSpeedRewardedButton"));
    engine->Advance(20.0);
    EXPECT_EQ(Button().State(), GameSpeedButtonState::Loading);
}

}  // namespace
