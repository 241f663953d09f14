/*
 * Opens the menu and battle settings popups through the real popup controller and presses their
 * buttons by name. The fixture builds an engine, the controller registry and an initialised user;
 * Open then shows a popup and lets time pass before anything is looked up. Effects are read from
 * four places: the UI tree, the user's profile, static events, and the recorded links and log
 * lines. The events and several settings are static, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "app/game_settings.h"
#include "app/menu_settings_popup.h"
#include "app/settings_popup.h"
#include "app/tab_bar_ui.h"
#include "battle/end_game_popup.h"
#include "engine/crash_log.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_toggle.h"
#include "platform/url_opener.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "support/game_statics.h"

namespace {

using game::SettingsPopup;
using game::SettingsPopupCommon;

class SettingsPopups : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        engine = std::make_unique<engine::Engine>();
        // The registry must exist before User() or Popups() is called, since both go through
        // ControllerManager::Instance. The user is initialised before the first step, so frames
        // run with a loaded profile.
        game::CreateControllerRegistry(*engine);
        User().InitUser();
        engine->Step();
        game::GameSettings::Get().CommunityUrl = "https://community.test/app/invite";
        game::GameSettings::Get().CommunityWebUrl = "https://community.test/invite";
    }
    void TearDown() override {
        // The engine is destroyed first, so none of its objects are left to touch the statics once
        // they have been reset.
        engine.reset();
        ResetStatics();
    }
    static void ResetStatics() {
        test::ResetGameStatics();
        game::TabBarUI::ResetStatics();
        SettingsPopupCommon::ResetStatics();
        SettingsPopup::ResetStatics();
    }

    game::UserController& User() { return *game::ControllerManager::Instance->UserController; }
    game::PWPopupController& Popups() { return *game::ControllerManager::Instance->PopupController; }
    void Open(const engine::Prefab& popup, std::function<void()> onComplete = {}) {
        Popups().ShowPopup(popup, std::move(onComplete));
        // Gives the popup time to appear; a lookup straight after ShowPopup could come too early.
        // Closing is given the same 0.3 s in the tests below.
        engine->Advance(0.3);
    }
    bool Shown(const char* name) { return engine::FindUi(*engine, name) != nullptr; }
    bool Breadcrumb(const std::string& line) {
        const auto crumbs = engine::CrashLog::Breadcrumbs();
        return std::find(crumbs.begin(), crumbs.end(), line) != crumbs.end();
    }

    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SettingsPopups, FxButtonFlipsThePlayersEffectsFlagAndItsText) {
    for (const engine::Prefab& popup : {Popups().MenuSettingsPopup, Popups().SettingsPopup}) {
        SCOPED_TRACE(popup.name);
        // Sets the starting state for each popup, before the subscription, so the counter sees
        // only what the button presses cause.
        User().SetFXEnabled(false);
        int changes = 0;
        auto sub = SettingsPopup::SettingsChanged.Subscribe([&] { ++changes; });
        Open(popup);
        EXPECT_TRUE(Breadcrumb(popup.name + " Opened"));
        EXPECT_EQ(engine::TextOf(*engine, "FxText"), "FX OFF");
        ASSERT_TRUE(engine::PressButton(*engine, "FxButton"));
        EXPECT_TRUE(User().IsFXEnabled());
        EXPECT_EQ(engine::TextOf(*engine, "FxText"), "FX ON");
        ASSERT_TRUE(engine::PressButton(*engine, "FxButton"));
        EXPECT_FALSE(User().IsFXEnabled());
        EXPECT_EQ(engine::TextOf(*engine, "FxText"), "FX OFF");
        // The two flips raise the event twice from the battle popup and not at all from the menu
        // popup, although both change the same flag in the profile.
        EXPECT_EQ(changes, popup.name == "SettingsPopup" ? 2 : 0) << "only the battle hears of it";
        ASSERT_TRUE(engine::PressButton(*engine, "CloseButton"));
        engine->Advance(0.3);
        EXPECT_FALSE(Shown(popup.name.c_str()));
    }
}

TEST_F(SettingsPopups, BadgeButtonOnlyForDiamondPassOwners) {
    for (bool owner : {false, true}) {
        SCOPED_TRACE(owner);
        // Set before opening, so the popup is built with the ownership under test. The other two
        // buttons are checked as well to show that only the badge depends on it.
        User().SetDiamondBattlePassBought(owner);
        Open(Popups().MenuSettingsPopup);
        EXPECT_EQ(Shown("BadgeButton"), owner);
        EXPECT_TRUE(Shown("NicknameButton"));
        EXPECT_TRUE(Shown("CloudSaveButton"));
    }
}

TEST_F(SettingsPopups, CommunityOpensTheAppLinkThenTheWebPageUnlessTheAppTookOver) {
    struct Case {
        const char* name;
        double pauseAt;  // negative: the app stays in front
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"no app", -1.0, {"https://community.test/app/invite", "https://community.test/invite"}},
        {"app took over", 0.05, {"https://community.test/app/invite"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the links recorded by the previous case, so the sizes below count from zero.
        platform::UrlOpener::Reset();
        Open(Popups().MenuSettingsPopup);
        ASSERT_TRUE(engine::PressButton(*engine, "CommunityButton"));
        EXPECT_EQ(platform::UrlOpener::Opened().size(), 1u);
        if (c.pauseAt >= 0) {
            engine->Advance(c.pauseAt);
            // Raised by hand to stand for the system moving the game to the background, which
            // means the community app opened. It arrives at 0.05 s, inside the waiting time, and
            // has to cancel the web page.
            SettingsPopupCommon::ApplicationPaused.Raise(true);
        }
        engine->Advance(0.1);
        EXPECT_EQ(platform::UrlOpener::Opened().size(), 1u) << "not before 0.15 s";
        // Without a pause, checks fall at 0.1 s, with one link, and at 0.2 s, with two, on either
        // side of the 0.15 s delay. With the pause the total is 0.25 s and the list still holds
        // only the app link.
        engine->Advance(0.1);
        EXPECT_EQ(platform::UrlOpener::Opened(), c.opened);
    }
}

TEST_F(SettingsPopups, EndRoundMarksTheRunAsLeftAndTellsTheBattle) {
    int endRounds = 0;
    auto sub = SettingsPopup::EndRoundButtonClicked.Subscribe([&] { ++endRounds; });
    Open(Popups().SettingsPopup);
    ASSERT_TRUE(engine::PressButton(*engine, "EndRoundButton"));
    EXPECT_EQ(endRounds, 1);
    // The status is a static on the end-of-game popup, so it can be read here without that popup
    // being open.
    EXPECT_EQ(game::EndGamePopup::EpisodeStatus, game::EpisodeStatus::Exit);
}

TEST_F(SettingsPopups, EveryWayOutOfTheBattleSettingsResumesTheBattleOnce) {
    struct Case {
        const char* button;
        const char* log;
        bool rateUsOpens;
    };
    const Case cases[] = {
        {"CloseButton", nullptr, false},
        {"RateButton", "Open Rate Us", true},
        {"WriteUsButton", "Open Write Us", false},
        {"NicknameButton", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clears whatever the previous case left open, such as the rate-us popup after RateButton,
        // so that each case starts from the battle settings alone.
        Popups().CloseActivePopup();
        engine->Advance(0.3);
        int resumed = 0;
        Open(Popups().SettingsPopup, [&] { ++resumed; });
        // Capturing starts after the popup is open, so a match can only come from the button press
        // or what follows it.
        engine::LogCapture log;
        ASSERT_TRUE(engine::PressButton(*engine, c.button));
        engine->Advance(0.5);
        // Exactly one: zero would leave the battle paused, and two would mean that both the button
        // and the closing popup ran the callback.
        EXPECT_EQ(resumed, 1);
        EXPECT_FALSE(Shown("SettingsPopup"));
        EXPECT_EQ(Shown("RateUsPopup"), c.rateUsOpens);
        // A null log means the case makes no claim about the log, not that the log must be empty.
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

TEST_F(SettingsPopups, MusicAndVibrationAreSwitchesThatSayTheirState) {
    Open(Popups().SettingsPopup);
    struct Case {
        const char* name;
        const char* on;
        const char* off;
    };
    for (const Case& c : {Case{"MusicToggle", "MUSIC ON", "MUSIC OFF"},
                          Case{"VibrationToggle", "VIBRATION ON", "VIBRATION OFF"}}) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        // The label is read from the toggle object itself. Both switches are expected to be on for
        // a new user, and one press must change the state and the wording together.
        EXPECT_EQ(engine::TextOf(*engine, name), c.on);
        auto* toggle = engine::FindUi(*engine, name)->GetComponent<engine::UiToggle>();
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->IsOn());
        ASSERT_TRUE(engine::PressButton(*engine, name));
        EXPECT_FALSE(toggle->IsOn());
        EXPECT_EQ(engine::TextOf(*engine, name), c.off);
        EXPECT_TRUE(Shown("SettingsPopup")) << "a switch does not close the popup";
    }
}

}  // namespace
