// The workshop and card pages as the player sees them: the game draws its menu into a window under the
// virtual X server, and each page's screenshot and shown texts are checked. Without a display it is
// skipped, unless BRASSMOOR_REQUIRE_DISPLAY is set (the ctest entry that wraps it in xvfb-run sets it).
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "app/windowed_game_fixture.h"
#include "economy/config_controller.h"
#include "engine/clock.h"
#include "engine/ui/ui_query.h"
#include "profile/user_controller.h"
#include "render/png_reader.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "shell/scene_names.h"

namespace {

class MenuPagesScreenshot : public app_test::WindowedGameTest {
protected:
    void SetUp() override {
        BootGame("menu_pages", 2);
        if (IsSkipped() || HasFatalFailure()) return;
        // A player a few runs in, the tutorials behind them: both pages open, with some of everything.
        game::UserController& user = *game::ControllerManager::Instance->UserController;
        user.SetRunCount(3);
        user.SetWorkshopTutorialCompleted(true);
        user.SetCardTutorialCompleted(true);
        user.SetCrown(game::BigNumber(450));
        user.SetGem(60);
        user.SetCardCounts({{"Power", 3}, {"Health", 80}});
        user.SetSelectedCards({"Health"});
        Engine().LoadSceneImmediately(game::MENU_SCENE);
        Engine().Step();
    }
    // Opens the tab, lets its page settle, and draws a frame into a window.
    std::optional<test::DecodedPng> Screenshot(const std::string& tab, const std::string& file) {
        engine::PressButton(Engine(), tab);
        RunUntil([] { return false; }, 0.5);
        return WindowedGameTest::Screenshot(file);
    }
};

// Not blank: a page of panels, texts and pictures has many colours, and light text over the page area
// (between the top bar and the tab bar, a band in the middle of the window).
void ExpectAPage(const test::DecodedPng& png) {
    ASSERT_GT(png.width, 100);
    std::set<std::uint32_t> colours;
    int light = 0;
    for (int y = png.height / 6; y < png.height * 5 / 6; y += 2) {
        for (int x = 0; x < png.width; x += 2) {
            const std::uint32_t pixel = png.Pixel(x, y);
            colours.insert(pixel);
            light +=
                ((pixel >> 24) > 220 && ((pixel >> 16) & 0xFF) > 220 && ((pixel >> 8) & 0xFF) > 220) ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 30u);
    EXPECT_GT(light, 200) << "the page's texts";
}

TEST_F(MenuPagesScreenshot, TheWorkshopAndCardPagesAreDrawnWithTheirTexts) {
    const auto workshop = Screenshot("WorkshopTab", "workshop.png");
    ASSERT_TRUE(workshop) << dir;
    ExpectAPage(*workshop);
    EXPECT_EQ(Shown("WorkshopTitleText_Power"), "Power");
    EXPECT_EQ(Shown("WorkshopValueText_Power"), "x1.00");
    EXPECT_TRUE(Shown("WorkshopCostText_Power").starts_with("<sprite=0>")) << Shown("WorkshopCostText_Power");
    EXPECT_EQ(Shown("WorkshopUnlockTitleText_Attack"), "Unlock Critical Strikes");
    EXPECT_EQ(Shown("WorkshopUnlockCostText_Attack"), "<sprite=0>300");

    const auto cards = Screenshot("CardsTab", "cards.png");
    ASSERT_TRUE(cards) << dir;
    ExpectAPage(*cards);
    EXPECT_EQ(Shown("CardActiveText"), "1/1");
    EXPECT_EQ(Shown("CardSlotCostText"), "50<sprite=0>");
    const engine::GameObject* power = engine::FindUi(Engine(), "Card_Power");
    ASSERT_NE(power, nullptr);
    const engine::GameObject* count = power->Find("CardCountText");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<engine::UiText>()->Text, "0/5");
}

TEST_F(MenuPagesScreenshot, TheEventsAndPotionPagesAreDrawnWithTheirTexts) {
    // A Monday: the dungeon is open; the operator's switch opens the events tab.
    engine::Clock::Set(std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 28} +
                       std::chrono::hours{9});
    engine::Clock::SetUtcOffset(std::chrono::minutes{0});
    game::ControllerManager::Instance->ConfigController->IsEventsEnabled = true;
    game::UserController& user = *game::ControllerManager::Instance->UserController;
    user.SetEventsTutorialCompleted(true);
    user.SetPotion(game::BigNumber(4500));
    user.SetPotionUpgradeLevelsDictionary({{"WarriorPower", 3}});
    Engine().LoadSceneImmediately(game::MENU_SCENE);
    Engine().Step();

    const auto events = Screenshot("EventsTab", "events.png");
    engine::Clock::UseSystemTime();
    ASSERT_TRUE(events) << dir;
    // A card on an empty page: the event's colour in its title and the dungeon gate's stone.
    int titled = 0;
    int stone = 0;
    for (int y = 0; y < events->height; ++y) {
        for (int x = 0; x < events->width; ++x) {
            const std::uint32_t pixel = events->Pixel(x, y);
            const int r = static_cast<int>(pixel >> 24), g = static_cast<int>((pixel >> 16) & 0xFF),
                      b = static_cast<int>((pixel >> 8) & 0xFF);
            titled += std::abs(r - 0x8A) < 8 && std::abs(g - 0x5C) < 8 && std::abs(b - 0xE6) < 8 ? 1 : 0;
            stone += std::abs(r - 140) < 6 && std::abs(g - 145) < 6 && std::abs(b - 163) < 6 ? 1 : 0;
        }
    }
    EXPECT_GT(titled, 300) << "the dungeon's title";
    EXPECT_GT(stone, 1000) << "the dungeon's gate";
    EXPECT_EQ(Shown("DungeonEventFeeText"), "FREE");
    EXPECT_EQ(Shown("DungeonEventTierText"), "Tier 1");
    EXPECT_EQ(Shown("DungeonEventTimeText"), "Event ends in 2d 14h 59min");

    const auto join = Screenshot("DungeonEventButton", "join.png");
    ASSERT_TRUE(join) << dir;
    EXPECT_EQ(Shown("EventTitleText"), "Crypt Dungeon");
    EXPECT_EQ(Shown("FeeText"), "FREE");
    game::ControllerManager::Instance->PopupController->CloseActivePopup();
    RunUntil([] { return false; }, 0.5);

    const auto potions = Screenshot("EventsTab_Potions", "potions.png");
    ASSERT_TRUE(potions) << dir;
    ExpectAPage(*potions);
    EXPECT_EQ(Shown("PotionTitleText_WarriorPower"), "Warrior Power");
    EXPECT_EQ(Shown("PotionUnlockTitleText_WarriorHealth"), "Unlock Warrior Health");
}

}  // namespace
