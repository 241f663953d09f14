/*
 * Drives the card page and its popups through named UI elements and checks what is shown against
 * what is saved. A test writes card counts, slots and gems into the user, builds the page on that
 * record, then presses or holds elements and lets frames run. Results are read from the elements,
 * from the user in memory and from a record loaded again out of the preferences. The card events
 * are static and shared between tests, so the fixture resets them before and after each one.
 * Popups are animated, so a test settles them before reading their contents or pressing their
 * buttons.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "economy/catalogue_types.h"
#include "economy/game_utilities.h"
#include "engine/crash_log.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_text.h"
#include "profile/user_save.h"
#include "progression/card_element_ui.h"
#include "progression/card_help_popup.h"
#include "progression/card_info_popup.h"
#include "progression/card_new_popup.h"
#include "progression/card_page_builder.h"
#include "progression/card_page_ui.h"
#include "progression/progression_fixture.h"

namespace {

using game::CardElementUI;
using game::CardEnum;
using game::CardPageUI;
using game::StringIntDictionary;

// Every drawable card complete except those named.
StringIntDictionary AllDrawableMaxedExcept(const StringIntDictionary& others) {
    // With {"MaxUnit", 79} the result has MaxUnit one copy short and the other drawable cards at
    // the maximum, which leaves a draw a single possible outcome.
    StringIntDictionary counts;
    // Casting the loop index works because the drawable cards come first in CardEnum; a card
    // without an effect placed among them would be filled in here by mistake.
    for (int card = 0; card < game::GameUtilities::DRAWABLE_CARD_COUNT; ++card)
        counts[game::ToString(static_cast<CardEnum>(card))] = game::GameUtilities::MAX_CARD_COPIES;
    // Runs after the fill so that a named count replaces the maximum. A name outside the drawable
    // range, such as HeroMode, is simply added.
    for (const auto& [name, copies] : others) counts[name] = copies;
    return counts;
}

// Holds one page at a time. The page is found by element names, so a test that builds a second one
// has to destroy the first, or both would answer to the same names.
class CardPageTest : public progression_test::ProgressionTest {
protected:
    void SetUp() override {
        // The reset comes before the subscription below, so that it cannot take the new subscriber
        // away again.
        ResetCardStatics();
        ProgressionTest::SetUp();
        // Refused purchases are counted through the page's event, since no popup of this fixture
        // opens for them.
        notEnoughGem = CardPageUI::NotEnoughGem.Subscribe([this] { ++notEnoughGemCount; });
        Popups().CardInfoPopup = game::CardInfoPopup::Template();
        Popups().NewCardPopup = game::NewCardPopup::Template();
        Popups().CardHelpPopup = game::CardHelpPopup::Template();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is detached before anything is torn down.
        notEnoughGem.Unsubscribe();
        ProgressionTest::TearDown();
        ResetCardStatics();
    }
    static void ResetCardStatics() {
        CardPageUI::ResetStatics();
        CardElementUI::ResetStatics();
    }

    // Stores the record the page starts from, builds the page and lets the first frame run.
    CardPageUI& Build(const StringIntDictionary& counts, const std::vector<std::string>& selected, int gems) {
        // The record has to be complete before Init, because the page creates its elements and
        // slots from it.
        User().SetCardCounts(counts);
        User().SetSelectedCards(selected);
        // The slot count follows from the list, so the two agree for pages built here. The test of
        // a mismatched record sets them by hand instead.
        User().SetUnlockedSlotCount(static_cast<int>(selected.size()));
        User().SetGem(gems);
        page = game::BuildCardPage(Page());
        page->Init(&Economy());
        engine->Step();
        return *page;
    }

    // The shown element of that name; a failure and a stand-in when there is none.
    CardElementUI& Element(const std::string& name) {
        // The lookup finds shown objects, so a hidden element counts as missing here.
        engine::GameObject* object = engine::FindUi(*engine, name);
        CardElementUI* element = object ? object->GetComponent<CardElementUI>() : nullptr;
        if (element) return *element;
        // The failure is recorded without ending the test, and a new element is returned because
        // the callers need a valid reference.
        ADD_FAILURE() << "no card element " << name;
        return *engine->Instantiate(game::CardElementPrefab("Missing", {100.0f, 100.0f}))
                    ->GetComponent<CardElementUI>();
    }
    bool Breadcrumb(const std::string& line) {
        const auto crumbs = engine::CrashLog::Breadcrumbs();
        return std::find(crumbs.begin(), crumbs.end(), line) != crumbs.end();
    }
    // A text found under an element, as the bot reads it.
    std::string TextUnder(const std::string& element, const char* text) {
        engine::GameObject* object = engine::FindUi(*engine, element);
        engine::GameObject* child = object ? object->Find(text) : nullptr;
        auto* label = child ? child->GetComponent<engine::UiText>() : nullptr;
        return label ? label->PlainText() : "<none>";
    }
    // The frame runs whether or not the press was accepted, so a refused press can be checked for
    // side effects too. The result tells whether the button took it.
    bool Press(const std::string& name) {
        const bool pressed = engine::PressButton(*engine, name);
        engine->Step();
        return pressed;
    }
    // Holds the element's button past the long-press time, then lets go.
    void Hold(const std::string& name) {
        // A failed assertion in this helper returns from Hold alone; the calling test carries on.
        engine::GameObject* object = engine::FindUi(*engine, name);
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<engine::UiButton>();
        ASSERT_NE(button, nullptr) << name;
        button->HandlePointerDown({});
        engine->Advance(0.4);
        button->HandlePointerUp({});
        // The click is sent after the release, as a real tap would do, so the tests can show that
        // a long press does not count as a tap as well.
        button->HandleClick({});
        engine->Step();
    }
    template <class PopupType>
    PopupType* Open() {
        // Null stands both for no popup and for a popup of another type.
        return ActivePopup() ? ActivePopup()->Object().GetComponent<PopupType>() : nullptr;
    }
    // Loaded anew from the preferences on each call, so a change that reached the user in memory
    // but was not saved fails the check.
    game::User Stored() { return game::UserSave::Load(engine->Prefs()); }
    std::vector<std::string> Selected() { return User().GetSelectedCards(); }

    CardPageUI* page = nullptr;
    int notEnoughGemCount = 0;
    engine::Subscription notEnoughGem;
};

// ---- what the page shows ----

TEST_F(CardPageTest, ElementsShowStarsAndProgressByCopies) {
    // Copies are a running total and the label shows the progress inside the current star. The
    // first steps cost 3 and 5, so 10 copies are 3 stars with 10 - 8 = 2 left over, shown as
    // "2/8".
    struct Case {
        CardEnum card;
        int copies;
        int stars;
        const char* count;
    };
    // At 79 copies the last step stands at 31 of 32, and copy 80 completes it. Cash with 0 copies
    // has an entry in the record and therefore counts as owned, with one star; a card with no
    // entry at all is locked.
    const Case cases[] = {
        {CardEnum::Power, 1, 1, "1/3"},    {CardEnum::AttackSpeed, 3, 2, "0/5"},
        {CardEnum::Health, 10, 3, "2/8"},  {CardEnum::HealthRegen, 79, 6, "31/32"},
        {CardEnum::Range, 80, 7, "MAXED"}, {CardEnum::Cash, 0, 1, "0/3"},
    };
    StringIntDictionary counts;
    for (const Case& c : cases) counts[game::ToString(c.card)] = c.copies;
    Build(counts, {"None"}, 0);
    for (const Case& c : cases) {
        const std::string name = std::string("Card_") + game::ToString(c.card);
        SCOPED_TRACE(name);
        CardElementUI& element = Element(name);
        EXPECT_EQ(element.ShownStarCount(), c.stars);
        EXPECT_EQ(TextUnder(name, "CardCountText"), c.count);
        EXPECT_TRUE(element.CountParent->ActiveSelf());
        EXPECT_FALSE(element.IsLocked());
        EXPECT_TRUE(element.Button->Interactable);
    }
    // Elements are named after the card's key, while the label shows its display name.
    EXPECT_EQ(TextUnder("Card_Power", "CardNameText"), "Sharpened Steel");
}

TEST_F(CardPageTest, UnownedCardsAreLockedAndSlotsShowTheirCardsOrLookEmpty) {
    Build({{"Power", 3}, {"Health", 1}}, {"Power", "None"}, 0);

    // A locked card still shows its name, but hides its progress and cannot be pressed.
    CardElementUI& locked = Element("Card_Shield");
    EXPECT_TRUE(locked.IsLocked());
    EXPECT_FALSE(locked.Button->Interactable);
    EXPECT_FALSE(locked.IsCountVisible());
    EXPECT_TRUE(locked.LockedLook->ActiveSelf());
    EXPECT_EQ(TextUnder("Card_Shield", "CardNameText"), "Buckler");

    // Every card kind has its element, the ones without an effect too.
    EXPECT_NE(engine::FindUi(*engine, "Card_HeroMode"), nullptr);
    EXPECT_TRUE(Element("Card_Power").SelectedMark->ActiveSelf());
    EXPECT_FALSE(Element("Card_Health").SelectedMark->ActiveSelf());

    // A slot uses the same element type as the collection, without the progress and without the
    // selected mark: 3 copies show as 2 stars and nothing else.
    CardElementUI& filled = Element("CardSlot_0");
    EXPECT_EQ(TextUnder("CardSlot_0", "CardNameText"), "Sharpened Steel");
    EXPECT_EQ(filled.ShownStarCount(), 2);
    EXPECT_FALSE(filled.CountParent->ActiveSelf());
    EXPECT_FALSE(filled.SelectedMark->ActiveSelf());
    EXPECT_FALSE(filled.IsEmpty());

    CardElementUI& empty = Element("CardSlot_1");
    EXPECT_TRUE(empty.IsEmpty());
    // An empty slot has no card at all, so code that handles a slot has to expect null here.
    EXPECT_EQ(empty.Card(), nullptr);
    EXPECT_EQ(TextUnder("CardSlot_1", "CardNameText"), "");
    EXPECT_EQ(empty.ShownStarCount(), 0);
    EXPECT_FALSE(empty.CardImage->Object().ActiveSelf());
    EXPECT_TRUE(empty.EmptyLook->ActiveSelf());
    EXPECT_EQ(engine::FindUi(*engine, "CardSlot_2"), nullptr);

    // Filled slots over unlocked slots, so the empty one counts in the second number.
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "1/2");
}

// A record whose slot list does not match its slot count gets one entry per slot, each a card or "None".
TEST_F(CardPageTest, ASlotListThatDisagreesWithTheSlotCountIsRepaired) {
    // Two entries, one of them an unknown name, against three slots. Power keeps its place, the
    // unknown name turns into "None" and a third entry is added.
    User().SetSelectedCards({"Power", "NoSuchCard"});
    User().SetCardCounts({{"Power", 1}});
    User().SetUnlockedSlotCount(3);
    page = game::BuildCardPage(Page());
    page->Init(&Economy());
    engine->Step();
    const std::vector<std::string> expected{"Power", "None", "None"};
    EXPECT_EQ(Selected(), expected);
    // The repair is saved as well, not just applied to the page.
    EXPECT_EQ(Stored().SelectedCardList, expected);
    EXPECT_EQ(page->ActiveSlots().size(), 3u);
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "1/3");
}

// ---- buying cards ----

TEST_F(CardPageTest, DrawingACardPaysGemsAndShowsTheNewMarkOnlyForTheFirstCopy) {
    // Only Power can be drawn, so the draw is known.
    StringIntDictionary counts = AllDrawableMaxedExcept({});
    // The key is removed instead of set to 0, because a card with an entry of 0 counts as owned
    // and would not be locked.
    counts.erase("Power");
    // A draw costs 20 gems, so 45 pays for two, going to 25 and then 5, and leaves too little for
    // a third.
    Build(counts, {"None"}, 45);
    ASSERT_TRUE(Element("Card_Power").IsLocked());

    ASSERT_TRUE(Press("NewCardButton"));
    Settle();
    // The payment and the new copy are both saved by the time the popup is open; claiming does not
    // have to happen first.
    EXPECT_EQ(User().GetGem(), 25);
    EXPECT_EQ(Stored().Gem, 25);
    EXPECT_EQ(Stored().CardCountDictionary.at("Power"), 1);
    CardElementUI& power = Element("Card_Power");
    EXPECT_FALSE(power.IsLocked());
    EXPECT_TRUE(power.IsCountVisible());
    EXPECT_EQ(TextUnder("Card_Power", "CardCountText"), "1/3");
    auto* first = Open<game::NewCardPopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsNewMarkShown());
    EXPECT_TRUE(engine::IsShown(*engine, "NewCardNewMark"));
    EXPECT_EQ(engine::TextOf(*engine, "NewCardTitle"), "Sharpened Steel");
    EXPECT_EQ(engine::TextOf(*engine, "NewCardRarityText"), "Common");
    // The description uses the value of the star reached: one copy is one star, which gives x1.10.
    EXPECT_EQ(engine::TextOf(*engine, "NewCardDescriptionText"), "All units deal x1.10 damage.");
    EXPECT_TRUE(first->IsRevealed());

    ASSERT_TRUE(Press("NewCardClaimButton"));
    Settle();
    EXPECT_EQ(ActivePopup(), nullptr);

    ASSERT_TRUE(Press("NewCardButton"));
    Settle();
    EXPECT_EQ(User().GetGem(), 5);
    EXPECT_EQ(Stored().CardCountDictionary.at("Power"), 2);
    auto* second = Open<game::NewCardPopup>();
    ASSERT_NE(second, nullptr);
    // The second copy finds the card already owned, so the mark stays hidden although the popup is
    // otherwise the same.
    EXPECT_FALSE(second->IsNewMarkShown());
    EXPECT_FALSE(engine::IsShown(*engine, "NewCardNewMark"));

    // 5 gems left: the third try is refused and costs nothing.
    ASSERT_TRUE(Press("NewCardCloseButton"));
    Settle();
    EXPECT_EQ(ActivePopup(), nullptr);
    ASSERT_TRUE(Press("NewCardButton"));
    Settle();
    // The refusal raises the event once, and the checks below make sure that gems, copies and
    // popups stay as they were.
    EXPECT_EQ(notEnoughGemCount, 1);
    EXPECT_EQ(User().GetGem(), 5);
    EXPECT_EQ(Stored().CardCountDictionary.at("Power"), 2);
    EXPECT_EQ(ActivePopup(), nullptr);
    EXPECT_TRUE(Breadcrumb("NewCardPopup Opened"));
}

TEST_F(CardPageTest, TheNewCardButtonGoesOnceEveryDrawableCardIsComplete) {
    struct Case {
        const char* name;
        StringIntDictionary counts;
        bool shownAtStart;
    };
    // The order matters: the last case leaves a page on which MaxUnit is one copy short, and the
    // purchase after the loop uses it.
    const Case cases[] = {
        {"a fresh player", {}, true},
        // Cards without an effect are never drawn, so they do not keep the button.
        {"all eleven complete", AllDrawableMaxedExcept({{"HeroMode", 1}}), false},
        {"one card short", AllDrawableMaxedExcept({{"MaxUnit", 79}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no page yet on the first round. Later the old one goes at once, so that the
        // name lookups below cannot hit it.
        if (page) engine->DestroyImmediate(&page->Object());
        Build(c.counts, {"None"}, 100);
        EXPECT_EQ(engine::FindUi(*engine, "NewCardButton") != nullptr, c.shownAtStart);
    }
    // The last copy bought hides it at once.
    ASSERT_EQ(User().GetCardCounts().at("MaxUnit"), 79);
    // MaxUnit is the one drawable card not complete, so this draw has to bring it from 79 to 80.
    ASSERT_TRUE(Press("NewCardButton"));
    Settle();
    EXPECT_EQ(User().GetCardCounts().at("MaxUnit"), 80);
    EXPECT_EQ(engine::FindUi(*engine, "NewCardButton"), nullptr);
    EXPECT_EQ(TextUnder("Card_MaxUnit", "CardCountText"), "MAXED");
}

TEST_F(CardPageTest, ANewCopyOfASlottedCardRaisesTheSlotsStarsToo) {
    // Power has 2 copies, still one star, and is the one card that can be drawn. The 20 gems pay
    // for exactly one draw, and the third copy reaches the second star.
    Build(AllDrawableMaxedExcept({{"Power", 2}}), {"Power"}, 20);
    ASSERT_EQ(Element("CardSlot_0").ShownStarCount(), 1);
    ASSERT_TRUE(Press("NewCardButton"));
    // Read without settling: the stars have to change within the frame that Press runs, not when
    // the popup has finished.
    EXPECT_EQ(Element("CardSlot_0").ShownStarCount(), 2);
    EXPECT_EQ(Element("Card_Power").ShownStarCount(), 2);
    EXPECT_TRUE(Element("Card_Power").SelectedMark->ActiveSelf());
}

// ---- unlocking slots ----

TEST_F(CardPageTest, UnlockingASlotPaysItsPriceAndAddsAnEmptySlot) {
    // The gems equal the price exactly, which has to count as enough: the price is white and the
    // purchase goes through.
    Build({{"Power", 1}}, {"Power"}, 50);
    EXPECT_EQ(Text("CardSlotCostText"), "50<sprite=0>");
    EXPECT_EQ(page->CardSlotCostText->Color, game::GameUtilities::WhiteColor);

    ASSERT_TRUE(Press("UnlockSlotButton"));
    EXPECT_EQ(User().GetGem(), 0);
    const game::User stored = Stored();
    EXPECT_EQ(stored.Gem, 0);
    EXPECT_EQ(stored.UnlockedSlotCount, 2);
    // The new slot is added at the end as "None", so the card already slotted keeps its position.
    EXPECT_EQ(stored.SelectedCardList, (std::vector<std::string>{"Power", "None"}));
    EXPECT_TRUE(Element("CardSlot_1").IsEmpty());
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "1/2");
    EXPECT_EQ(Text("CardSlotCostText"), "100<sprite=0>");
    // The next slot is out of reach now: its price turns red.
    EXPECT_EQ(page->CardSlotCostText->Color, game::GameUtilities::RedTextColor);

    // The button can still be pressed when the price is out of reach; the page answers with the
    // event instead of a purchase.
    ASSERT_TRUE(Press("UnlockSlotButton"));
    EXPECT_EQ(notEnoughGemCount, 1);
    EXPECT_EQ(User().GetGem(), 0);
    EXPECT_EQ(Stored().UnlockedSlotCount, 2);
    EXPECT_EQ(Stored().SelectedCardList.size(), 2u);
    EXPECT_EQ(engine::FindUi(*engine, "CardSlot_2"), nullptr);
}

TEST_F(CardPageTest, TheSeventeenthSlotIsTheLast) {
    // Sixteen slots put the page one purchase before the limit, with exactly the 4500 gems that
    // the last slot costs.
    Build({}, std::vector<std::string>(16, "None"), 4500);
    EXPECT_EQ(Text("CardSlotCostText"), "4500<sprite=0>");
    ASSERT_TRUE(Press("UnlockSlotButton"));
    EXPECT_EQ(User().GetGem(), 0);
    EXPECT_EQ(Stored().UnlockedSlotCount, 17);
    // Slot names count from 0, so the seventeenth slot is CardSlot_16.
    EXPECT_NE(engine::FindUi(*engine, "CardSlot_16"), nullptr);
    EXPECT_EQ(engine::FindUi(*engine, "UnlockSlotButton"), nullptr);
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "0/17");

    // A record already at 17 slots shows no button from the start.
    engine->DestroyImmediate(&page->Object());
    // Plenty of gems, so that the missing button can be due to the slot limit alone.
    Build({}, std::vector<std::string>(17, "None"), 99999);
    EXPECT_EQ(engine::FindUi(*engine, "UnlockSlotButton"), nullptr);
    EXPECT_EQ(page->ActiveSlots().size(), 17u);
}

// ---- slotting cards in and out ----

TEST_F(CardPageTest, PressingCardsMovesThemIntoAndOutOfSlots) {
    // The steps below form one sequence, each starting from the slots the one before left behind.
    // Gems are 0 throughout, since moving cards costs nothing.
    Build({{"Power", 3}, {"Health", 1}, {"Cash", 8}}, {"None", "None"}, 0);

    // Into the first free slot.
    ASSERT_TRUE(Press("Card_Health"));
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"Health", "None"}));
    EXPECT_TRUE(Element("Card_Health").SelectedMark->ActiveSelf());
    EXPECT_EQ(TextUnder("CardSlot_0", "CardNameText"), "Thick Hide");
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "1/2");

    ASSERT_TRUE(Press("Card_Power"));
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"Health", "Power"}));
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "2/2");

    // Every slot taken: another owned card stays out.
    ASSERT_TRUE(Press("Card_Cash"));
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"Health", "Power"}));
    EXPECT_FALSE(Element("Card_Cash").SelectedMark->ActiveSelf());

    // A slotted card pressed in the collection leaves its slot.
    ASSERT_TRUE(Press("Card_Health"));
    // The freed slot turns into "None" in place and Power stays in the second slot; the list is
    // not closed up.
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"None", "Power"}));
    EXPECT_FALSE(Element("Card_Health").SelectedMark->ActiveSelf());
    EXPECT_TRUE(Element("CardSlot_0").IsEmpty());
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "1/2");

    // A filled slot pressed empties itself and clears the collection's mark.
    ASSERT_TRUE(Press("CardSlot_1"));
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"None", "None"}));
    EXPECT_FALSE(Element("Card_Power").SelectedMark->ActiveSelf());
    EXPECT_TRUE(Element("CardSlot_1").IsEmpty());
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "0/2");

    // The freed first slot is the one taken next.
    ASSERT_TRUE(Press("Card_Cash"));
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"Cash", "None"}));
}

TEST_F(CardPageTest, PressesThatMeanNothingChangeNothing) {
    Build({{"Power", 3}}, {"None"}, 0);
    // Taken after Build, so that repairs made by the page on starting do not count as changes.
    const game::User before = Stored();

    // An unowned card cannot be pressed, and its selection is refused even if it comes.
    EXPECT_FALSE(Press("Card_Shield"));
    CardElementUI::CardSelected.Raise(&Element("Card_Shield"));
    // An empty slot takes no selection.
    Press("CardSlot_0");
    // Raising the event directly skips the button, so this reaches the page's own check for a slot
    // without a card.
    CardElementUI::CardSelected.Raise(&Element("CardSlot_0"));
    engine->Step();

    EXPECT_EQ(Stored().SelectedCardList, before.SelectedCardList);
    EXPECT_EQ(Stored().CardCountDictionary, before.CardCountDictionary);
    EXPECT_FALSE(Element("Card_Shield").SelectedMark->ActiveSelf());
    EXPECT_EQ(engine::TextOf(*engine, "CardActiveText"), "0/1");
}

// ---- long presses and the details popup ----

TEST_F(CardPageTest, HoldingAnOwnedCardOpensItsDetailsWithTheCurrentStarLit) {
    // Three copies are two stars with nothing yet towards the next, hence "0/5", x1.20 and the
    // second row lit below.
    Build({{"Power", 3}}, {"None"}, 0);
    Hold("Card_Power");
    Settle();
    auto* info = Open<game::CardInfoPopup>();
    ASSERT_NE(info, nullptr);
    // The hold is not a tap as well: nothing moved into a slot.
    EXPECT_EQ(Stored().SelectedCardList, (std::vector<std::string>{"None"}));

    EXPECT_EQ(engine::TextOf(*engine, "CardInfoTitle"), "Sharpened Steel");
    EXPECT_EQ(engine::TextOf(*engine, "CardInfoCount"), "0/5");
    EXPECT_EQ(engine::TextOf(*engine, "CardInfoDescription"), "All units deal x1.20 damage.");
    const char* values[] = {"1.10", "1.20", "1.30", "1.40", "1.50", "1.60", "1.70"};
    // Asserted because the loop indexes seven rows, one for each star.
    ASSERT_EQ(info->ValueTexts.size(), 7u);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        // Rows count from 0, so the lit row is the star count minus one.
        const bool current = row == 1;  // 3 copies: 2 stars
        EXPECT_EQ(info->ValueTexts[row]->Text, values[row]);
        EXPECT_EQ(info->ValueTexts[row]->Color,
                  current ? game::CardInfoPopup::CURRENT_VALUE_COLOR : game::CardInfoPopup::ROW_COLOR);
        EXPECT_EQ(info->LevelTexts[row]->Color,
                  current ? game::CardInfoPopup::CURRENT_LEVEL_COLOR : game::CardInfoPopup::ROW_COLOR);
    }
    // The loop compares against the popup's own constants and would pass whatever they hold; these
    // checks pin the actual colours.
    EXPECT_EQ(game::CardInfoPopup::ROW_COLOR,
              (engine::Color{171 / 255.0f, 171 / 255.0f, 171 / 255.0f, 1.0f}));
    EXPECT_EQ(game::CardInfoPopup::CURRENT_VALUE_COLOR,
              (engine::Color{37 / 255.0f, 242 / 255.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Breadcrumb("CardInfoPopup Opened"));

    // Declared before the second opening because the callback captures it by reference and runs on
    // closing. The popup opened by the hold is closed first.
    bool closed = false;
    ASSERT_TRUE(Press("CardInfoCloseButton"));
    Settle();
    EXPECT_EQ(ActivePopup(), nullptr);
    // Opened on its own, its callback runs when it closes.
    game::OpenCardInfoPopup(Popups(), CardEnum::Power, [&] { closed = true; });
    Settle();
    ASSERT_TRUE(Press("CardInfoCloseButton"));
    Settle();
    EXPECT_TRUE(closed);
}

TEST_F(CardPageTest, HoldingOpensDetailsOnlyForCardsThePlayerHas) {
    struct Case {
        const char* element;
        bool opens;
    };
    const Case cases[] = {
        {"Card_Shield", false},  // not owned
        {"CardSlot_1", false},   // an empty slot
        {"CardSlot_0", true},    // a filled slot
        {"Card_Health", true},
    };
    // Health has 80 copies and sits in the first slot, so the collection element and the slot have
    // to lead to the same details.
    Build({{"Health", 80}}, {"Health", "None"}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Hold(c.element);
        // The page refuses it even when the hold gets through.
        CardElementUI::CardLongPressed.Raise(&Element(c.element));
        Settle();
        auto* info = Open<game::CardInfoPopup>();
        // Asserted, since a popup left open by mistake would spoil the cases that follow.
        ASSERT_EQ(info != nullptr, c.opens);
        if (!info) continue;
        // For CardSlot_0 this shows that the slot passes on the card it holds, not its own
        // position.
        EXPECT_EQ(info->Card, CardEnum::Health);
        // 80 copies: the last row is the lit one.
        EXPECT_EQ(info->ValueTexts[6]->Color, game::CardInfoPopup::CURRENT_VALUE_COLOR);
        EXPECT_EQ(engine::TextOf(*engine, "CardInfoCount"), "MAXED");
        ASSERT_TRUE(Press("CardInfoCloseButton"));
        Settle();
    }
}

// ---- the new-card reveal ----

// The parts come in one after another in real time, so a paused game still shows the whole card.
TEST_F(CardPageTest, TheNewCardRevealRunsInRealTimePartByPart) {
    // One copy makes Range count as new, so the mark takes part in the reveal.
    User().SetCardCounts({{"Range", 1}});
    // Time is stopped before the popup opens, so any part that ran on scaled time would stay
    // invisible.
    engine::Time::SetTimeScale(0.0f);
    game::OpenNewCardPopup(Popups(), CardEnum::Range);
    auto* popup = Open<game::NewCardPopup>();
    ASSERT_NE(popup, nullptr);
    // Read before a frame has run: opening itself has to hide the parts, or the whole card would
    // flash up first.
    EXPECT_FLOAT_EQ(popup->CardGroup->Alpha, 0.0f);
    EXPECT_FLOAT_EQ(popup->ClaimButton->Object().LocalScale().x, 0.0f);

    // After a quarter of a second the card is fully in while the description has not begun, which
    // shows that the parts do not fade in together.
    engine->Advance(0.25);
    EXPECT_FLOAT_EQ(popup->CardGroup->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->DescriptionGroup->Alpha, 0.0f);
    EXPECT_FALSE(popup->IsRevealed());

    // This brings the total to 1.05 seconds, by which time the last parts are in.
    engine->Advance(0.8);
    EXPECT_FLOAT_EQ(popup->RarityGroup->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->NewMarkGroup->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->DescriptionGroup->Alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->ClaimButton->Object().LocalScale().x, 1.0f);
    EXPECT_TRUE(popup->IsRevealed());
    EXPECT_EQ(engine::TextOf(*engine, "NewCardRarityText"), "Rare");
}

// ---- the introduction ----

TEST_F(CardPageTest, TheIntroductionGivesItsGemsOnceAsItHides) {
    struct Case {
        const char* name;
        bool byOverlay;
    };
    // Both ways of closing have to pay. The gems are set back to 7 on each round, so both end at 7
    // + 40 = 47.
    for (const Case& c : {Case{"claim", false}, Case{"tap beside it", true}}) {
        SCOPED_TRACE(c.name);
        User().SetGem(7);
        Popups().ShowPopup(Popups().CardHelpPopup);
        Settle();
        ASSERT_NE(Open<game::CardHelpPopup>(), nullptr);
        // Still 7 while the popup is open, so the payment belongs to hiding and not to showing.
        EXPECT_EQ(User().GetGem(), 7);
        if (c.byOverlay) {
            Popups().OnDarkImageClicked();
        } else {
            ASSERT_TRUE(Press("CardHelpClaimButton"));
        }
        Settle();
        EXPECT_EQ(ActivePopup(), nullptr);
        // Exactly one payment: if the claim button paid in addition to the hiding, this would be
        // 87.
        EXPECT_EQ(User().GetGem(), 47);
        EXPECT_EQ(Stored().Gem, 47);
    }
    EXPECT_TRUE(Breadcrumb("CardHelpPopup Opened"));
}

}  // namespace
