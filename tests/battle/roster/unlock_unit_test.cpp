// The unlock popup: drawing and keeping the offer, the roulette and its skip, and buying the chosen kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/roster/army_page_fixture.h"
#include "battle/roster/lucky_unit_element_ui.h"
#include "battle/roster/unlock_unit_ui.h"
#include "engine/crash_log.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"

namespace {

using army_test::ArmyTest;
using game::BigNumber;
using game::LuckyUnitElementUI;
using game::UnlockUnitPopup;

// Adds a log of unlocked kinds and of closings, and can start a run from any saved army and offer.
class UnlockPopup : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        subs +=
            UnlockUnitPopup::NewUnitUnlocked.Subscribe([this](int unitId) { unlocked.push_back(unitId); });
    }

    // Resumes a saved run with the warrior, these kinds and this kept offer; by default one offer was
    // drawn for each kind bought, as the game draws them.
    void Resume(const std::vector<int>& unitIds, std::vector<std::int32_t> offer = {}, int offerIndex = -1) {
        // With the default, Resume({1, 2, 3}) stores 3: three kinds bought, three offers drawn.
        // That leaves no offer waiting, so the next opening draws a new one. Passing an index sets
        // up a save where the two numbers differ.
        if (offerIndex < 0) offerIndex = static_cast<int>(unitIds.size());
        game::WorldModel record = game::WorldModel::Create();
        for (const int unitId : unitIds) record.AddUnitId(unitId);
        record.LastBallOrders = std::move(offer);
        // Offer and counter go into the save together, because the popup needs both to tell a kept
        // offer from a used one.
        record.LastBallOrderIndex = offerIndex;
        const std::string text = record.ToJsonText();
        engine->Prefs().SetString(game::WorldController::WORLD_KEY, text);
        engine->Prefs().SetString(game::WorldController::WORLD_HASH_KEY,
                                  platform::GetSha256Hash(text, platform::BuildSecrets::Get().LevelSaveSalt));
        StartArmyRun();
    }
    UnlockUnitPopup* Open() {
        // Opens the popup directly and not through the tile, so no gold is needed to get here. The
        // callback counts how often a popup closed.
        Popups().ShowUnlockBallPopup([this] { ++closed; });
        return engine->FindComponent<UnlockUnitPopup>();
    }
    void CloseAndWait() {
        Popups().OnDarkImageClicked();
        // Lets the fade run out, so the popup is gone when the test goes on.
        engine->Advance(0.5);
    }
    // Slot numbers of the roulette elements that carry the offer, in ascending order. They are
    // selected whether or not they are lit at the moment.
    std::vector<int> SelectedSlots(const UnlockUnitPopup& popup) {
        std::vector<int> slots;
        for (std::size_t k = 0; k < popup.LuckyUnitElements.size(); ++k) {
            if (popup.LuckyUnitElements[k]->IsSelected) slots.push_back(static_cast<int>(k));
        }
        return slots;
    }
    bool Shown(const char* name) { return engine::IsShown(*engine, name); }

    std::vector<int> unlocked;
    int closed = 0;
};

// Draws with twelve seeds, since a single lucky draw could hide a repeated kind or slots that do
// not touch.
TEST_F(UnlockPopup, AFreshOfferHoldsTwoUnownedKindsOnConsecutiveRouletteSlots) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(seed);
        Resume({3});
        // Seeded after the run has started and right before opening, so random numbers used by the
        // start do not shift the draw.
        engine::Random::InitState(seed);
        UnlockUnitPopup* popup = Open();
        ASSERT_NE(popup, nullptr);

        const std::vector<int> offer = popup->OfferedUnits();
        ASSERT_EQ(offer.size(), 2u);
        EXPECT_NE(offer[0], offer[1]);
        // The army holds 0 and 3, which leaves 1, 2 and 4.
        for (const int unitId : offer) EXPECT_TRUE(unitId == 1 || unitId == 2 || unitId == 4) << unitId;
        EXPECT_EQ(World().WorldModel.LastBallOrders, (std::vector<std::int32_t>{offer[0], offer[1]}));
        // The save came with 1 for the one kind bought; drawing this offer makes it 2.
        EXPECT_EQ(World().WorldModel.LastBallOrderIndex, 2);
        // The stored text already equals the current model, so the offer is saved on opening,
        // before the player has chosen anything.
        EXPECT_EQ(engine->Prefs().GetString(game::WorldController::WORLD_KEY),
                  World().WorldModel.ToJsonText());

        EXPECT_TRUE(Shown("RandomUnitParent"));
        EXPECT_FALSE(Shown("UnitSelectParent"));
        const std::vector<int> slots = SelectedSlots(*popup);
        ASSERT_EQ(slots.size(), 2u);
        // The offered slots are neighbours, in the order of the offer, and the last selected index
        // is the second of them. The spin relies on that index to know where to stop.
        EXPECT_EQ(slots[1], slots[0] + 1);
        EXPECT_EQ(popup->LastSelectedIndex(), slots[1]);
        EXPECT_EQ(popup->LuckyUnitElements[slots[0]]->UnitId, offer[0]);
        EXPECT_EQ(popup->LuckyUnitElements[slots[1]]->UnitId, offer[1]);
        // The slots outside the offer also show kinds that could still be bought, not ones already
        // owned.
        for (const LuckyUnitElementUI* element : popup->LuckyUnitElements) {
            EXPECT_TRUE(element->UnitId == 1 || element->UnitId == 2 || element->UnitId == 4);
        }
        CloseAndWait();
        game::WorldController::ClearLevelData();
    }
    const std::vector<std::string> trail = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(trail.begin(), trail.end(), "UnlockUnitPopup Opened"), trail.end());
}

// Otherwise a player could close and reopen the popup until a better pair came up.
TEST_F(UnlockPopup, ClosingWithoutChoosingKeepsTheOfferAcrossARestart) {
    StartArmyRun();
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const std::vector<int> offer = popup->OfferedUnits();
    CloseAndWait();
    // Closing without a choice still runs the callback once.
    EXPECT_EQ(closed, 1);

    // The app is closed and the run resumed.
    ASSERT_TRUE(engine->LoadSceneImmediately(game::MENU_SCENE));
    StartArmyRun();
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->OfferedUnits(), offer);
    // Still 1: the first opening drew the offer and the second one reused it.
    EXPECT_EQ(World().WorldModel.LastBallOrderIndex, 1);
    // No roulette for an offer already seen.
    EXPECT_TRUE(popup->IsChoicePageShown());
    EXPECT_FALSE(Shown("RandomUnitParent"));
    for (const int unitId : offer) EXPECT_TRUE(Shown(game::UnlockUnitUI::CardName(unitId).c_str()));
}

// The smallest offer: with four kinds owned just kind 4 remains, so one slot is selected instead
// of two and the whole roulette shows the same kind.
TEST_F(UnlockPopup, WithOneKindLeftTheOfferAndTheSelectedRunHoldOne) {
    Resume({1, 2, 3});
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->OfferedUnits(), std::vector<int>{4});
    const std::vector<int> slots = SelectedSlots(*popup);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(popup->LastSelectedIndex(), slots[0]);
    for (const LuckyUnitElementUI* element : popup->LuckyUnitElements) EXPECT_EQ(element->UnitId, 4);
}

// With nothing to draw the popup goes straight to an empty choice page and does not start a
// roulette.
TEST_F(UnlockPopup, WithEveryKindOwnedNothingIsOffered) {
    Resume({1, 2, 3, 4});
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->OfferedUnits().empty());
    EXPECT_TRUE(popup->IsChoicePageShown());
    EXPECT_TRUE(popup->UnlockUnitUIs().empty());
}

TEST_F(UnlockPopup, AKeptOfferOfAKindOwnedSinceIsDrawnAgain) {
    // Kinds 2 and 4 joined the army some other way (creative mode) after the offer of 2 and 3 was
    // drawn, so the count of offers no longer matches the army.
    Resume({2, 4}, {2, 3}, 1);
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->OfferedUnits().size(), 2u);
    // The stored offer still had 2, which is owned now. The new one is drawn from what is left, 1
    // and 3, so both must appear.
    for (const int unitId : popup->OfferedUnits()) EXPECT_TRUE(unitId == 1 || unitId == 3) << unitId;
    // The redraw counts as another offer: 1 becomes 2.
    EXPECT_EQ(World().WorldModel.LastBallOrderIndex, 2);
}

// Follows the animation by the clock: flash, wait, spin, pulse, choice page. Each check sits a
// little before or after a change, so a frame more or less does not matter.
TEST_F(UnlockPopup, TheRouletteFlashesSpinsOnItsCurveAndThenOffersTheChoice) {
    StartArmyRun();
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    LuckyUnitElementUI* first = popup->LuckyUnitElements.front();

    // The opening flash: lit at the end of its first leg, dark again at the end of the second.
    engine->Advance(0.45);
    EXPECT_TRUE(first->IsLit());
    engine->Advance(0.4);
    EXPECT_FALSE(first->IsLit());

    // Brings the time since opening to 2.3 seconds, just before the spin; the next step goes to
    // 2.45, when it must be running.
    engine->Advance(2.3 - 0.85);
    EXPECT_FALSE(popup->IsSpinning());
    engine->Advance(0.15);
    ASSERT_TRUE(popup->IsSpinning());

    // The schedule lists when each slot lights up, counted from the start of the spin.
    const std::vector<UnlockUnitPopup::SpinLight> lights = popup->SpinSchedule();
    const int elements = static_cast<int>(popup->LuckyUnitElements.size());
    const int last = popup->LastSelectedIndex();
    // Every slot in the first four loops, then the last loop up to the last offered slot.
    ASSERT_EQ(static_cast<int>(lights.size()), 4 * elements + last + 1);
    // The n-th light comes at 3 * (n / steps)^2 seconds, so the gaps widen and the spin slows
    // down. With 10 slots and the last offered slot at 4 there are 45 lights and 50 steps: the
    // first comes at 0.0012 seconds, the last at 2.43.
    const double steps = 5.0 * elements;
    EXPECT_NEAR(lights.front().At, 3.0 * (1.0 / steps) * (1.0 / steps), 1e-6);
    EXPECT_NEAR(lights.back().At, 3.0 * std::pow((4 * elements + last + 1) / steps, 2.0), 1e-6);
    EXPECT_EQ(lights.back().Element, last);
    EXPECT_TRUE(lights.back().StaysLit);
    for (const auto& light : lights) {
        // A slot of the offer is passed in the earlier loops too and must go dark again there. It
        // stays lit from the fifth loop on, which begins at entry 4 * elements; comparing times
        // tells the loops apart.
        EXPECT_EQ(light.StaysLit,
                  light.At >= lights[4 * elements].At && popup->LuckyUnitElements[light.Element]->IsSelected);
    }

    // The spin ends with the offered slots lit, they pulse, then the choice page opens.
    engine->Advance(lights.back().At + 0.02);
    EXPECT_FALSE(popup->IsSpinning());
    // The wait began when the spin was already running, so its full length plus 0.02 is surely
    // past the last light.
    for (const int slot : SelectedSlots(*popup)) EXPECT_TRUE(popup->LuckyUnitElements[slot]->IsLit());
    EXPECT_FALSE(popup->IsChoicePageShown());
    // Covers the pulse of the lit slots, after which the page changes by itself.
    engine->Advance(0.8);
    EXPECT_TRUE(popup->IsChoicePageShown());
    // The choice page was reached by the animation's own end, not by a skip.
    EXPECT_FALSE(popup->IsAnimationSkipped());
    EXPECT_FALSE(Shown("RandomUnitParent"));
    EXPECT_EQ(popup->UnlockUnitUIs().size(), 2u);
}

TEST_F(UnlockPopup, SkippingStopsTheRouletteAndShowsTheChoiceAtOnce) {
    StartArmyRun();
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // One second in, the opening flash is over and the spin has not begun, so the skip has to
    // cancel something still waiting.
    engine->Advance(1.0);
    ASSERT_TRUE(engine::PressButton(*engine, "UnlockSkipButton"));
    EXPECT_TRUE(popup->IsAnimationSkipped());
    EXPECT_TRUE(popup->IsChoicePageShown());
    EXPECT_FALSE(Shown("RandomUnitParent"));
    EXPECT_TRUE(Shown("UnitSelectParent"));
    // The spin that was due never starts.
    engine->Advance(6.0);
    // Seven seconds after opening, the untouched animation would be over: the spin starts before
    // 2.45 and lasts at most 3 seconds. A timer left behind would have shown itself by now.
    EXPECT_FALSE(popup->IsSpinning());
    EXPECT_TRUE(popup->IsChoicePageShown());
    // Two cards and not four: the page was not filled a second time.
    EXPECT_EQ(popup->UnlockUnitUIs().size(), 2u);
}

// Covers a purchase from one gold short up to the closed popup: the kind joins the army, the gold
// is paid, one unit appears and the event fires.
TEST_F(UnlockPopup, ChoosingBuysTheKindAnnouncesItAndCloses) {
    StartArmyRun();
    // One below the price of the second kind, so the card has to open disabled.
    World().SetGold(2499);
    UnlockUnitPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->Skip();
    EXPECT_EQ(popup->UnlockCost(), BigNumber(2500));
    const int chosen = popup->OfferedUnits()[0];
    const std::string button = game::UnlockUnitUI::ButtonName(chosen);
    // The card reads the kind's name first.
    EXPECT_EQ(engine::TextOf(*engine, game::UnlockUnitUI::CardName(chosen)), army_test::UNIT_NAMES[chosen]);
    EXPECT_FALSE(Interactable(button));

    World().SetGold(2500);
    // The gold changed while the popup was open, and the card follows without being rebuilt.
    ASSERT_TRUE(Interactable(button));
    // Has to exist before the press, since it is there to catch the line the purchase writes.
    engine::LogCapture log;
    ASSERT_TRUE(engine::PressButton(*engine, button));
    EXPECT_TRUE(World().WorldModel.ContainsUnitId(chosen));
    // The exact price was paid, 2500 of 2500.
    EXPECT_EQ(World().Gold(), BigNumber::Zero());
    EXPECT_EQ(HomeCount(chosen), 1);
    EXPECT_EQ(unlocked, std::vector<int>{chosen});
    EXPECT_TRUE(log.Contains("New unit selected: " + std::to_string(chosen)));
    // A second tap while the popup fades buys nothing more.
    World().SetGold(1e6);
    // The gold would cover it now, so it is the choice already made that keeps the button off.
    EXPECT_FALSE(Interactable(button));
    engine->Advance(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine->FindComponent<UnlockUnitPopup>(), nullptr);
    // Still a single announcement after the fade, together with the one closing counted above.
    EXPECT_EQ(unlocked.size(), 1u);
}

}  // namespace
