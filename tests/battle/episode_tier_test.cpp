/*
 * Builds a battle registry and a bare main page in code, then drives the episode and tier buttons
 * and their choosers by pressing objects by name, reading the outcome from texts, visible objects
 * and stored user progress. SetUp fills the registry with popup templates and a small catalogue.
 * Tests that need progress store it before calling BuildPage, which creates and initialises both
 * buttons. A press on a page button opens a chooser whose cursor moves freely, while the stored
 * choice changes only through its select button.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle_registry.h"
#include "battle/choice_button_layout.h"
#include "battle/episode_button_ui.h"
#include "battle/episode_popup.h"
#include "battle/tier_button_ui.h"
#include "battle/tier_popup.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/pw_popup_controller.h"
#include "support/game_statics.h"

namespace {

using game::EpisodePopup;
using game::TierPopup;

// The registry with the two choosers registered, and a main page holding both buttons.
class EpisodeTierTest : public ::testing::Test {
protected:
    // The order matters: old statics are cleared first, the registry needs the engine, and the
    // user and popup templates need the registry. A refused catalogue ends SetUp before the
    // subscription is made, yet TearDown still runs, so it has to cope with an empty subscription.
    void SetUp() override {
        test::ResetGameStatics();
        TierPopup::ResetStatics();
        engine = std::make_unique<engine::Engine>();
        game::CreateBattleRegistry(*engine);
        User().InitUser();
        Registry().PopupController->EpisodePopup = EpisodePopup::Template();
        Registry().PopupController->TierPopup = TierPopup::Template();
        game::Catalogue catalogue;
        // Two pictures serve any number of episodes by wrapping: episode 3 lands on index (3 - 1)
        // % 2 = 0, the forest, and episode 2 on index 1, the desert.
        catalogue.EpisodeDatas.resize(2);
        catalogue.EpisodeDatas[0].Sprite = "EpisodeForest";
        catalogue.EpisodeDatas[1].Sprite = "EpisodeDesert";
        catalogue.TierDatas.resize(13);
        // Index i holds tier i + 1, so tier 12 sits at index 11 and is named Tier12. A shifted
        // lookup would show up as a wrong name.
        for (int i = 0; i < 13; ++i)
            catalogue.TierDatas[static_cast<std::size_t>(i)].Sprite = fmt::format("Tier{}", i + 1);
        std::string error;
        ASSERT_TRUE(Registry().GameResources->SetCatalogue(catalogue, error)) << error;
        tierChanged = TierPopup::TierChanged.Subscribe([this] { ++tierChanges; });
    }
    // The subscription goes first because its handler writes to this fixture. The engine goes
    // before the statics are reset, so objects being destroyed still find them in place.
    void TearDown() override {
        tierChanged.Unsubscribe();
        engine.reset();
        TierPopup::ResetStatics();
        test::ResetGameStatics();
    }

    // The main page as it starts, with the tier loop switch as given.
    void BuildPage(bool tierLoop) {
        // Set before Init, which already decides the visible button: the first test reads both
        // right after this method, without stepping a frame.
        Registry().ConfigController->IsTierLoopEnabled = tierLoop;
        engine::GameObject* canvas = engine->CreateObject("MenuCanvas");
        canvas->AddComponent<engine::UiCanvas>();
        canvas->AddComponent<engine::UiRect>()->StretchToParent();
        economy = engine->CreateObject("EconomyController")->AddComponent<game::EconomyController>();
        episodeButton = game::EpisodeButtonUI::Create(*canvas, {0.0f, 200.0f});
        // The episode button gets its economy by hand before Init. The tier button needs none
        // here, as the tier multiplier is a static function.
        episodeButton->Economy = economy;
        tierButton = game::TierButtonUI::Create(*canvas, {0.0f, -200.0f});
        episodeButton->Init();
        tierButton->Init();
    }

    game::ControllerManager& Registry() { return *game::ControllerManager::Instance; }
    game::UserController& User() { return *Registry().UserController; }
    std::string Text(const char* name) { return engine::TextOf(*engine, name); }
    bool Shown(const char* name) { return engine::FindUi(*engine, name) != nullptr; }
    // Null means either that no popup is open or that the open one is of another type, so a null
    // result alone does not prove the screen is empty.
    template <class T>
    T* Active() {
        return dynamic_cast<T*>(Registry().PopupController->ActivePopup());
    }
    // Expected labels pass through the same formatter as the page, so comparisons test the factor.
    // The format itself is pinned once, by the literal check for 1.5.
    std::string Multiplier(double factor) { return game::CrownMultiplierLabel(factor); }

    std::unique_ptr<engine::Engine> engine;
    // These raw pointers refer to components owned by the engine's objects; they dangle once the
    // page is destroyed or the engine is reset.
    game::EconomyController* economy = nullptr;
    game::EpisodeButtonUI* episodeButton = nullptr;
    game::TierButtonUI* tierButton = nullptr;
    int tierChanges = 0;
    engine::Subscription tierChanged;
};

TEST_F(EpisodeTierTest, OnlyTheButtonOfTheActiveLoopIsShown) {
    for (bool tierLoop : {false, true}) {
        SCOPED_TRACE(tierLoop);
        BuildPage(tierLoop);
        EXPECT_EQ(episodeButton->Object().ActiveSelf(), !tierLoop);
        EXPECT_EQ(tierButton->Object().ActiveSelf(), tierLoop);
        // The old page is destroyed and given a frame to go before the next pass builds objects
        // with the same names, which lookups by name could otherwise confuse.
        engine->Destroy(engine->Find("MenuCanvas"));
        engine->Step();
    }
}

TEST_F(EpisodeTierTest, TheEpisodeButtonShowsTheCurrentEpisode) {
    User().SetHighestEpisode(3);
    User().SetCurrentEpisode(3);
    // Entry 0 belongs to episode 1, so episode 3 reads the third entry, 14.
    User().SetEpisodeHighestLevels({30, 30, 14});
    BuildPage(false);
    EXPECT_EQ(Text("EpisodeButtonTitle"), "EPISODE 3");
    EXPECT_EQ(Text("EpisodeButtonHighestLevel"), "Highest Level: 14");
    EXPECT_EQ(episodeButton->CrownMultiplierText->Text, Multiplier(economy->GetEpisodeCrownMultiplier(3)));
    EXPECT_EQ(episodeButton->EpisodeImage->Sprite, "EpisodeForest") << "the pictures cycle: 3 uses the first";
    EXPECT_EQ(game::CrownMultiplierLabel(1.5), "<sprite=0> x 1.50");
}

TEST_F(EpisodeTierTest, TheEpisodeChooserWalksLockedAndUnlockedEpisodesAndSelects) {
    User().SetHighestEpisode(3);
    User().SetCurrentEpisode(3);
    User().SetEpisodeHighestLevels({30, 22, 14});
    BuildPage(false);
    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeButton"));
    engine->Advance(0.3);
    EpisodePopup* popup = Active<EpisodePopup>();
    ASSERT_NE(popup, nullptr);
    // The chooser comes from a template, so it is handed the page's economy before the cursor
    // moves and multipliers are shown again.
    popup->Economy = economy;
    EXPECT_EQ(popup->Cursor(), 3);

    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeRightButton"));
    EXPECT_EQ(Text("EpisodeTitle"), "EPISODE 4");
    EXPECT_EQ(Text("EpisodeHighestLevel"), "Clear Episode 3 to Unlock");
    EXPECT_TRUE(Shown("EpisodeLockGroup"));
    EXPECT_FALSE(Shown("EpisodeSelectButton"));
    EXPECT_FALSE(Shown("EpisodeImage"));
    EXPECT_FALSE(Shown("EpisodeCrownMultiplier"));
    EXPECT_TRUE(Shown("EpisodeRightButton")) << "episodes have no upper bound";
    // The button is hidden and cannot be pressed, so the handler is called directly to prove that
    // it refuses a locked episode by itself.
    popup->OnSelectButtonClicked();
    EXPECT_EQ(User().GetCurrentEpisode(), 3) << "a locked episode cannot be chosen";

    // The presses happen at 4, 3 and 2 and each must succeed, so the left button may disappear
    // only on reaching 1.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine::PressButton(*engine, "EpisodeLeftButton"));
    EXPECT_EQ(popup->Cursor(), 1);
    EXPECT_FALSE(Shown("EpisodeLeftButton"));
    EXPECT_FALSE(Shown("EpisodeLockGroup"));
    EXPECT_EQ(Text("EpisodeHighestLevel"), "Highest Level: 30");

    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeRightButton"));
    EXPECT_EQ(Text("EpisodeHighestLevel"), "Highest Level: 22");
    EXPECT_EQ(popup->Image->Sprite, "EpisodeDesert");
    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeSelectButton"));
    engine->Advance(0.3);
    EXPECT_EQ(User().GetCurrentEpisode(), 2);
    EXPECT_EQ(Active<EpisodePopup>(), nullptr);
    EXPECT_EQ(Text("EpisodeButtonTitle"), "EPISODE 2") << "the button refreshes when the chooser closes";
    EXPECT_EQ(Text("EpisodeButtonHighestLevel"), "Highest Level: 22");

    // Closing changes nothing.
    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeButton"));
    // The cursor moves from 2 to 1 before closing, so a close that stored the cursor would be
    // caught.
    engine->Advance(0.3);
    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeLeftButton"));
    ASSERT_TRUE(engine::PressButton(*engine, "EpisodeCloseButton"));
    engine->Advance(0.3);
    EXPECT_EQ(User().GetCurrentEpisode(), 2);
}

TEST_F(EpisodeTierTest, TheTierChooserStaysWithinTheTiersAndAnnouncesTheChoice) {
    User().SetHighestTier(12);
    User().SetCurrentTier(12);
    // Tier t reads entry t - 1: tier 5 gets 61 and tier 12 gets 40. The filler value 1 exposes a
    // read of a wrong entry.
    std::vector<std::int32_t> levels(13, 1);
    levels[4] = 61;
    levels[11] = 40;
    User().SetTierHighestLevels(levels);
    BuildPage(true);
    EXPECT_EQ(Text("TierButtonTitle"), "TIER 12");
    EXPECT_EQ(Text("TierButtonHighestLevel"), "Highest Level: 40");
    EXPECT_EQ(tierButton->CrownMultiplierText->Text,
              Multiplier(game::EconomyController::GetTierCrownMultiplier(12)));
    EXPECT_EQ(tierButton->TierImage->Sprite, "Tier12");

    ASSERT_TRUE(engine::PressButton(*engine, "TierButton"));
    engine->Advance(0.3);
    TierPopup* popup = Active<TierPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown("TierBadge"));
    ASSERT_TRUE(engine::PressButton(*engine, "TierRightButton"));
    EXPECT_EQ(Text("TierTitle"), "TIER 13");
    EXPECT_EQ(Text("TierHighestLevel"), "Reach Tier 12 Level 100 to Unlock");
    EXPECT_FALSE(Shown("TierRightButton"));
    EXPECT_FALSE(Shown("TierBadge"));
    EXPECT_FALSE(Shown("TierSelectButton"));
    // With the right button hidden, only a direct call can test the handler's own upper limit. The
    // same is done below for the lower limit of 1.
    popup->OnDirectionButtonClicked(1);
    EXPECT_EQ(popup->Cursor(), 13) << "no tier above 13";

    for (int i = 0; i < 12; ++i) popup->OnDirectionButtonClicked(-1);
    EXPECT_EQ(popup->Cursor(), 1);
    EXPECT_FALSE(Shown("TierLeftButton"));
    popup->OnDirectionButtonClicked(-1);
    EXPECT_EQ(popup->Cursor(), 1);

    for (int i = 0; i < 4; ++i) ASSERT_TRUE(engine::PressButton(*engine, "TierRightButton"));
    EXPECT_EQ(Text("TierHighestLevel"), "Highest Level: 61");
    ASSERT_TRUE(engine::PressButton(*engine, "TierSelectButton"));
    // Read before time advances: the stored tier, the announcement and the page title all change
    // with the press itself, while the popup is given 0.3 seconds to close.
    EXPECT_EQ(User().GetCurrentTier(), 5);
    EXPECT_EQ(tierChanges, 1);
    EXPECT_EQ(Text("TierButtonTitle"), "TIER 5");
    engine->Advance(0.3);
    EXPECT_EQ(Active<TierPopup>(), nullptr);
}

}  // namespace
