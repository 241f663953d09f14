#include <gtest/gtest.h>

#include "app/settings_popup.h"
#include "battle/battle_fixture.h"
#include "engine/input.h"

namespace {

// The battle's back key with the app's own settings popup, as the starter scene wires it.
class BackKeyTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Popups().SettingsPopup = game::SettingsPopup::Template();
    }
    void Tap(engine::Key key) {
        engine::InputModule& input = engine::InstallInput(*engine);
        input.QueueKey(key, true);
        engine->Step();
        input.QueueKey(key, false);
        engine->Step();
    }
};

TEST_F(BackKeyTest, BackOpensTheBattleSettingsThenClosesThemAndNeverTheEndOfRun) {
    StartRun(game::GameType::Default);
    ASSERT_EQ(Game().CurrentState(), game::GameState::Playing);
    Tap(engine::Key::Escape);
    EXPECT_EQ(Game().CurrentState(), game::GameState::Paused) << "back pauses into the settings";
    ASSERT_NE(Popups().ActivePopup(), nullptr);
    Tap(engine::Key::Escape);
    engine->Advance(0.5);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(Game().CurrentState(), game::GameState::Playing) << "closing the settings resumes";

    // The end-of-run popup must be answered: back leaves it open.
    Popups().ShowEndGamePopup(false);
    engine->Advance(0.5);
    ASSERT_NE(Popups().ActivePopup(), nullptr);
    Tap(engine::Key::Escape);
    engine->Advance(0.5);
    EXPECT_NE(Popups().ActivePopup(), nullptr);
}

}  // namespace
