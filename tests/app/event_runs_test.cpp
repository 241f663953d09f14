// The dungeon and boss events end to end, in the whole game as it boots from its content: the remote
// configuration opens the events tab, the bot enters each event from the menu on one of its days and
// plays the run to its end, the payouts land in the record, and a potion upgrade bought with potions on
// the potion page fires in the next battle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "battle/game_controller.h"
#include "battle/spawn_controller.h"
#include "economy/economy_controller.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_names.h"
#include "support/game_statics.h"
#include "units/character.h"

namespace {

using namespace std::chrono;

// The events' days in the shipped data: the dungeon Monday to Wednesday, the boss Friday to Sunday.
constexpr sys_days MONDAY = sys_days{year{2026} / December / 28};
constexpr sys_days FRIDAY = sys_days{year{2027} / January / 1};

class EventRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGameStatics();
        engine::Clock::Set(MONDAY + 9h);
        engine::Clock::SetUtcOffset(0min);
        dataDir =
            std::filesystem::temp_directory_path() / ("brassmoor_event_runs_" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // The operator's switch that opens the events; the game's own default keeps them shut.
        std::ofstream(dataDir / "remote_config.json") << R"({"EVENTS_KEY": true})";
        game::LaunchOptions options;
        options.headless = true;
        options.seed = 7;
        options.dataDir = dataDir;
        options.contentDir = BRASSMOOR_SOURCE_DIR "/data";
        app = std::make_unique<game::GameApp>(options);
        ASSERT_TRUE(app->Boot());
        ASSERT_TRUE(RunUntil([&] { return CanPress("PlayButton"); }, 10.0)) << Scene();
        // A player past episode 1 with the tab tutorials behind them: the cards tab, and with it the
        // events tab, is open.
        User().SetRunCount(3);
        User().SetHighestEpisode(2);
        User().SetWorkshopTutorialCompleted(true);
        User().SetCardTutorialCompleted(true);
        User().SetEventsTutorialCompleted(true);
        Engine().LoadSceneImmediately(game::MENU_SCENE);
        Engine().Step();
    }
    void TearDown() override {
        app.reset();
        test::ResetGameStatics();
        engine::Clock::UseSystemTime();
        std::filesystem::remove_all(dataDir);
    }

    engine::Engine& Engine() { return app->Engine(); }
    std::string Scene() { return Engine().Scenes().ActiveSceneName(); }
    game::UserController& User() { return *game::ControllerManager::Instance->UserController; }

    bool CanPress(const std::string& name) { return engine::CanPress(Engine(), name); }
    bool Press(const std::string& name) {
        if (!CanPress(name)) return false;
        engine::PressButton(Engine(), name);
        Engine().Step();
        return true;
    }
    std::string Shown(const std::string& name) {
        if (!engine::IsShown(Engine(), name)) return "<" + name + " not shown>";
        const auto* text = engine::FindUi(Engine(), name)->GetComponent<engine::UiText>();
        return text ? text->Text : "<" + name + " has no text>";
    }
    // Runs frames until `done` holds or `seconds` of game time have passed; whether it holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::GameTime() + seconds;
        while (!done() && engine::Time::GameTime() < until) Engine().Step();
        return done();
    }
    // Lets a new bot play the plan to its summary line; what it printed.
    std::string Autoplay(const game::AutoplayPlan& plan, const std::function<void()>& eachFrame = {}) {
        auto out = std::make_shared<std::ostringstream>();
        outputs.push_back(out);
        app->StartAutoplay(plan, *out);
        RunUntil(
            [&] {
                if (eachFrame) eachFrame();
                return out->str().find("summary:") != std::string::npos;
            },
            4000.0);
        return out->str();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<game::GameApp> app;
    // The bots write here to the end of the test.
    std::vector<std::shared_ptr<std::ostringstream>> outputs;
};

// Levels 1..n of tier 1 first cleared pay 10 × L potions each at once and L gems each at the end.
int PotionsForLevels(int n) {
    return 10 * n * (n + 1) / 2;
}
int GemsForLevels(int n) {
    return n * (n + 1) / 2;
}

TEST_F(EventRunsTest, BothEventsArePlayedFromTheMenuAndABoughtPotionFiresInTheNextBattle) {
    // Monday: the dungeon is open with its free entry, the boss event is not.
    ASSERT_TRUE(Press("EventsTab"));
    EXPECT_TRUE(engine::IsShown(Engine(), "DungeonEventCard"));
    EXPECT_FALSE(engine::IsShown(Engine(), "BossEventCard"));
    EXPECT_EQ(Shown("DungeonEventFeeText"), "FREE");

    const std::string dungeon = Autoplay({.Runs = 0, .MetaSpending = false, .EventRuns = 1});
    ASSERT_NE(dungeon.find("event run 1: dungeon tier 1"), std::string::npos) << dungeon;
    const int dungeonLevels = User().GetEventDungeonLevel();
    ASSERT_GE(dungeonLevels, 1) << dungeon;
    EXPECT_EQ(User().GetLastJoinedEventDungeonId(), "28_EventDungeon");
    EXPECT_FALSE(User().HasEventDungeonFreeJoin());
    EXPECT_EQ(User().GetPotion(), game::BigNumber(PotionsForLevels(dungeonLevels)));
    EXPECT_EQ(User().GetGem(), GemsForLevels(dungeonLevels));
    EXPECT_EQ(User().GetHighestEventDungeonLevels().front(), dungeonLevels);

    // The free entry is spent: without a ticket or an advert the popup only waits.
    ASSERT_EQ(Scene(), game::MENU_SCENE);
    ASSERT_TRUE(RunUntil(
        [&] { return CanPress("EventsTab") || engine::IsShown(Engine(), "DungeonEventCard"); }, 5.0));
    Press("EventsTab");
    ASSERT_TRUE(Press("DungeonEventButton"));
    RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(Shown("FeeText"), "<sprite=0> 1");
    EXPECT_FALSE(CanPress("EnterButton"));
    EXPECT_TRUE(engine::IsShown(Engine(), "WaitingButton"));
    game::ControllerManager::Instance->PopupController->CloseActivePopup();
    RunUntil([] { return false; }, 0.5);

    // Friday: the boss event has opened with a fresh id and its own free entry.
    const game::BigNumber potionsBefore = User().GetPotion();
    const int gemsBefore = User().GetGem();
    engine::Clock::Set(FRIDAY + 9h);
    RunUntil([&] { return engine::IsShown(Engine(), "BossEventCard"); }, 5.0);
    EXPECT_TRUE(engine::IsShown(Engine(), "BossEventCard"));
    EXPECT_FALSE(engine::IsShown(Engine(), "DungeonEventCard"));
    EXPECT_EQ(Shown("BossEventFeeText"), "FREE");

    const std::string boss = Autoplay({.Runs = 0, .MetaSpending = false, .EventRuns = 1});
    ASSERT_NE(boss.find("event run 1: boss tier 1"), std::string::npos) << boss;
    const int bossLevels = User().GetEventBossLevel();
    EXPECT_EQ(User().GetLastJoinedEventBossId(), "1_EventBoss");
    EXPECT_FALSE(User().HasEventBossFreeJoin());
    EXPECT_EQ(User().GetPotion() - potionsBefore, game::BigNumber(PotionsForLevels(bossLevels))) << boss;
    EXPECT_EQ(User().GetGem() - gemsBefore, GemsForLevels(bossLevels)) << boss;

    // The potion page: the warrior's Cleave, third of its chain, opens once the first two are at level
    // 3. A run pays far less than an upgrade costs, so the record holds the rest of its price.
    User().SetPotionUpgradeLevelsDictionary({{"WarriorPower", 3}, {"WarriorHealth", 3}});
    const game::BigNumber price = game::EconomyController::GetPotionUpgradeCost(0, 2);
    User().SetPotion(price);
    Engine().LoadSceneImmediately(game::MENU_SCENE);
    Engine().Step();
    ASSERT_TRUE(Press("EventsTab"));
    ASSERT_TRUE(Press("EventsTab_Potions"));
    ASSERT_TRUE(engine::IsShown(Engine(), "PotionUpgrade_WarriorSplashDamage"));
    ASSERT_TRUE(Press("PotionBuyButton_WarriorSplashDamage"));
    EXPECT_EQ(User().GetPotion(), game::BigNumber::Zero());
    EXPECT_EQ(User().GetPotionUpgradeLevelsDictionary().at("WarriorSplashDamage"), 1);

    // The next battle: the warriors' blows splash onto the enemies around the one they strike.
    int splashes = 0;
    const auto countSplashes = [&] {
        const game::GameController* game = game::GameController::Instance;
        if (game == nullptr || game->SpawnController == nullptr) return;
        for (const auto& unit : game->SpawnController->HomeCharacters) {
            if (const game::Character* character = unit.Get())
                splashes = std::max(splashes, character->SplashCount);
        }
    };
    const std::string next = Autoplay({.Runs = 1, .MetaSpending = false}, countSplashes);
    EXPECT_NE(next.find("run 1: episode"), std::string::npos) << next;
    EXPECT_GT(splashes, 0) << next;
}

}  // namespace
