// The army panel: cards per unit kind, the army size, the new-unit tile and the unit tab bar.

#include <gtest/gtest.h>

#include "battle/roster/army_page_fixture.h"
#include "battle/roster/unit_ui.h"
#include "battle/roster/unlock_unit_ui.h"
#include "economy/game_utilities.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"

namespace {

using army_test::ArmyTest;
using game::ArmyPageUI;
using game::BigNumber;
using game::GameState;
using game::GameUtilities::RedTextColor;
using game::GameUtilities::WhiteColor;

class ArmyPage : public ArmyTest {
protected:
    std::string UnlockCostText() { return engine::TextOf(*engine, ArmyPageUI::UNLOCK_COST_TEXT_NAME); }
    // A tile that the lookup does not find counts as hidden.
    bool TileShown() { return engine::FindUi(*engine, ArmyPageUI::UNLOCK_TILE_NAME) != nullptr; }
    // Names the panel's live children in display order. Inactive children and those already marked
    // as destroyed are left out, since they can still hang under the parent.
    std::vector<std::string> ContentOrder() {
        std::vector<std::string> names;
        for (engine::GameObject* child : Army().ContentTransform->Children()) {
            if (child->ActiveSelf() && !child->IsDestroyed()) names.push_back(child->Name());
        }
        return names;
    }
    // Resumes a saved run whose army holds the warrior and these kinds, in this order.
    void Own(const std::vector<int>& unitIds) {
        // A fresh record already holds the warrior, so Own({2, 1}) gives the army 0, 2, 1.
        game::WorldModel record = game::WorldModel::Create();
        for (const int unitId : unitIds) record.AddUnitId(unitId);
        const std::string text = record.ToJsonText();
        engine->Prefs().SetString(game::WorldController::WORLD_KEY, text);
        // The hash is taken from the very string that was stored, together with the salt.
        // Serialising a second time or changing the text afterwards would risk a hash that does
        // not match the save.
        engine->Prefs().SetString(game::WorldController::WORLD_HASH_KEY,
                                  platform::GetSha256Hash(text, platform::BuildSecrets::Get().LevelSaveSalt));
        StartArmyRun();
    }
};

// The kinds are added as 2 then 1 to show that cards follow the order of joining, not the unit id,
// and that the unlock tile stays last.
TEST_F(ArmyPage, ShowsOneCardPerOwnedKindInOrderAndTheArmySize) {
    Own({2, 1});
    EXPECT_EQ(ContentOrder(),
              (std::vector<std::string>{"UnitUI_0", "UnitUI_2", "UnitUI_1", "UnlockNewUnit"}));
    EXPECT_EQ(engine::TextOf(*engine, "UnitTitle_2"), "Blade");
    // Three kinds with one unit apiece, against the cap of 20 that the run starts with.
    EXPECT_EQ(engine::TextOf(*engine, ArmyPageUI::MAX_UNIT_COUNT_TEXT_NAME), "3/20");

    // A death counts at once; a cap with a fraction shows its whole part.
    Economy().MaxUnitCount = 7.8;
    Spawner().DestroyCharacter(2);
    // One of three units has died, leaving 2, and the cap of 7.8 reads as 7.
    EXPECT_EQ(engine::TextOf(*engine, ArmyPageUI::MAX_UNIT_COUNT_TEXT_NAME), "2/7");
}

// The price is 250 times ten to the number of owned kinds: the warrior alone gives 2500, two kinds
// 25000, three kinds 250000. Once the fifth kind is owned there is nothing left to sell.
TEST_F(ArmyPage, TheUnlockTilePriceGrowsTenfoldPerOwnedKindAndHidesAtFive) {
    struct Case {
        std::vector<int> extraKinds;
        std::string costText;
        double price;
    };
    for (const Case& c :
         {Case{{}, "$2.50K", 2500.0}, Case{{3}, "$25.00K", 25000.0}, Case{{3, 4}, "$250.00K", 250000.0}}) {
        SCOPED_TRACE(c.costText);
        // Each round writes a new save and loads the scene again, so no army carries over from the
        // case before.
        Own(c.extraKinds);
        EXPECT_TRUE(TileShown());
        EXPECT_EQ(UnlockCostText(), c.costText);
        // One gold short and then the exact amount: the price itself must be enough, with nothing
        // to spare.
        World().SetGold(c.price - 1);
        EXPECT_FALSE(Interactable(ArmyPageUI::UNLOCK_BUTTON_NAME));
        EXPECT_EQ(ColorOf(ArmyPageUI::UNLOCK_COST_TEXT_NAME), RedTextColor);
        World().SetGold(c.price);
        EXPECT_TRUE(Interactable(ArmyPageUI::UNLOCK_BUTTON_NAME));
        EXPECT_EQ(ColorOf(ArmyPageUI::UNLOCK_COST_TEXT_NAME), WhiteColor);
    }
    Own({1, 2, 3, 4});
    EXPECT_FALSE(TileShown());
    // Five cards and no tile.
    EXPECT_EQ(ContentOrder().size(), 5u);
}

TEST_F(ArmyPage, AFullArmyCannotUnlockAKindEvenWithTheGold) {
    StartArmyRun();
    // The army is the single warrior, so a cap of 1 is already reached. A new kind brings a unit
    // with it and needs a free place.
    Economy().MaxUnitCount = 1;
    World().SetGold(1e6);
    EXPECT_FALSE(Interactable(ArmyPageUI::UNLOCK_BUTTON_NAME));
    EXPECT_EQ(ColorOf(ArmyPageUI::UNLOCK_TEXT_NAME), RedTextColor);
    // Affordable, so the price itself stays white.
    EXPECT_EQ(ColorOf(ArmyPageUI::UNLOCK_COST_TEXT_NAME), WhiteColor);
    Economy().MaxUnitCount = 2;
    // The gold is the same as before; setting it again after the cap change has the tile judged
    // anew, now with one place free.
    World().SetGold(1e6);
    EXPECT_TRUE(Interactable(ArmyPageUI::UNLOCK_BUTTON_NAME));
    EXPECT_EQ(ColorOf(ArmyPageUI::UNLOCK_TEXT_NAME), WhiteColor);
}

// Follows the whole path from the tile: press, pause, choice, purchase, closing, resume, and a
// panel that has taken in the new kind.
TEST_F(ArmyPage, UnlockingPausesTheBattleUntilThePopupCloses) {
    StartArmyRun();
    World().SetGold(2500);
    ASSERT_TRUE(engine::PressButton(*engine, ArmyPageUI::UNLOCK_BUTTON_NAME));
    EXPECT_EQ(Game().CurrentState(), GameState::Paused);
    auto* popup = engine->FindComponent<game::UnlockUnitPopup>();
    ASSERT_NE(popup, nullptr);

    // Jumps over the roulette to the choice page, where the buy buttons are.
    popup->Skip();
    // Four kinds are still unowned, yet the offer holds two of them.
    ASSERT_EQ(popup->OfferedUnits().size(), 2u);
    const int chosen = popup->OfferedUnits()[1];
    ASSERT_TRUE(engine::PressButton(*engine, game::UnlockUnitUI::ButtonName(chosen)));
    // Half a second is enough for the popup to fade out and be removed. This works although the
    // time scale is 0, because the interface runs in real time.
    engine->Advance(0.5);
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);
    EXPECT_EQ(engine->FindComponent<game::UnlockUnitPopup>(), nullptr);

    // The new card comes before the tile, which now asks the next price.
    EXPECT_EQ(ContentOrder(),
              (std::vector<std::string>{"UnitUI_0", game::UnitUI::CardName(chosen), "UnlockNewUnit"}));
    // Two kinds are owned now, so the price went from 2500 to 25000.
    EXPECT_EQ(UnlockCostText(), "$25.00K");
    EXPECT_EQ(engine::TextOf(*engine, ArmyPageUI::MAX_UNIT_COUNT_TEXT_NAME), "2/20");
    // The new card was made while the battle was paused; it takes part once the battle resumes.
    World().SetGold(1000);
    // The purchase spent the 2500, so gold is given again; 1000 is far above the price of a first
    // power level.
    EXPECT_TRUE(Interactable(Upgrade(chosen, game::UpgradeType::Power)));
}

// The close callback may resume the battle from Paused but must leave other states alone. Both
// cases use the same way of closing, so the state at that moment is the one difference.
TEST_F(ArmyPage, ClosingTheUnlockPopupResumesOnlyAPausedBattle) {
    StartArmyRun();
    World().SetGold(2500);
    ASSERT_TRUE(engine::PressButton(*engine, ArmyPageUI::UNLOCK_BUTTON_NAME));
    // A tap on the dark overlay closes the popup with its own callback.
    Popups().OnDarkImageClicked();
    engine->Advance(0.5);
    EXPECT_EQ(Game().CurrentState(), GameState::Playing);

    // The button can be pressed again without new gold: closing the popup without choosing cost
    // nothing.
    ASSERT_TRUE(engine::PressButton(*engine, ArmyPageUI::UNLOCK_BUTTON_NAME));
    // The run ends while the popup is open: closing it must not bring the battle back.
    Game().ChangeState(GameState::EndGame);
    Popups().OnDarkImageClicked();
    engine->Advance(0.5);
    EXPECT_EQ(Game().CurrentState(), GameState::EndGame);
    EXPECT_FALSE(Interactable(ArmyPageUI::UNLOCK_BUTTON_NAME));
    World().SetGold(1e6);
    // A gold change after the end refreshes the tile, and even a million must not switch it on.
    EXPECT_FALSE(Interactable(ArmyPageUI::UNLOCK_BUTTON_NAME));
}

// Needs no battle run; the fixture serves for the engine and for the reset of the tab bar's
// statics.
class UnitTabs : public army_test::ArmyTest {};

// Builds a small tab bar by hand: five buttons and five pages inside a scroll view. One selection
// has to change the button states, the page visibility and the announced tab together.
TEST_F(UnitTabs, SelectingATabShowsOnlyItsPageAndLocksItsButton) {
    engine::GameObject* root = engine->CreateObject("UnitTabBar");
    root->AddComponent<engine::UiRect>()->SizeDelta = {1000.0f, 400.0f};
    auto* scroll = root->AddComponent<engine::UiScrollView>();
    engine::GameObject* content = engine::CreateUiElement(*root, "Pages", {}, {5000.0f, 400.0f});
    scroll->Content = content;
    scroll->Horizontal = true;
    std::vector<engine::UiButton*> buttons;
    std::vector<engine::GameObject*> pages;
    for (int k = 0; k < game::TOTAL_UNIT; ++k) {
        buttons.push_back(engine::CreateUiButton(*root, "Tab" + std::to_string(k), "", 20.0f, {}, {},
                                                 {k * 100.0f, 250.0f}, {90.0f, 60.0f}));
        // Pages are 1000 wide and sit at -2000, -1000, 0, 1000 and 2000, side by side in the 5000
        // wide content. The view is 1000 wide, so one page fills it.
        pages.push_back(engine::CreateUiElement(*content, "Page" + std::to_string(k),
                                                {k * 1000.0f - 2000.0f, 0.0f}, {1000.0f, 400.0f}));
    }
    // The references are filled in while the component is being added, because Start, which runs
    // in the step below, already uses them.
    auto* bar = root->AddComponentWith<game::UnitTabBar>([&](game::UnitTabBar& tabs) {
        tabs.ScrollRect = scroll;
        tabs.Buttons = buttons;
        tabs.Pages = pages;
    });
    std::vector<game::UnitPageTab> selected;
    // Subscribed before the first step, otherwise the selection made by Start would be missed.
    subs +=
        game::UnitTabBar::TabBarSelected.Subscribe([&](game::UnitPageTab tab) { selected.push_back(tab); });

    engine->Step();  // Start selects the first tab
    ASSERT_EQ(selected, std::vector<game::UnitPageTab>{game::UnitPageTab::WarriorUnit});
    ASSERT_TRUE(engine::PressButton(*engine, "Tab3"));
    EXPECT_EQ(selected.back(), game::UnitPageTab::WizardUnit);
    // Tab3 is index 3, the same number as the wizard's unit id.
    EXPECT_EQ(bar->SelectedIndex(), 3);
    for (int k = 0; k < game::TOTAL_UNIT; ++k) {
        SCOPED_TRACE(k);
        // Button 3 is the locked one and page 3 the visible one; the other four are the other way
        // round.
        EXPECT_EQ(buttons[k]->Interactable, k != 3);
        EXPECT_EQ(pages[k]->ActiveSelf(), k == 3);
    }
    // The selected tab cannot be pressed again.
    EXPECT_FALSE(engine::PressButton(*engine, "Tab3"));
    // One selection from Start and one from the press of Tab3; the refused press added none.
    EXPECT_EQ(selected.size(), 2u);
}

}  // namespace
