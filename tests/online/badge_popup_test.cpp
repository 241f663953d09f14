#include "online/badge_popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/game_resources.h"
#include "engine/crash_log.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_query.h"
#include "online/badge_element_ui.h"
#include "online/online_fixture.h"

namespace {

using game::BadgeElementUI;
using game::BadgePopup;
using online_test::BackendFixture;
using online_test::OnlineTest;
using Answer = BackendFixture::Answer;

const std::vector<std::string> BADGES = {"badge_a", "badge_b", "badge_c", "badge_d", "badge_e"};
constexpr int PREVIOUS = 1;

// A signed-in diamond-pass owner wearing badge 1 of a five-badge catalogue.
class BadgePopupTest : public OnlineTest {
protected:
    // The base fixture comes first because registry and engine are used right after it. The
    // catalogue has to be in place before a popup opens, as the elements show its sprites; if
    // SetCatalogue refuses it, the fatal assertion here keeps the test body from running.
    void SetUp() override {
        OnlineTest::SetUp();
        registry->GameResources =
            engine->CreateObject("GameResources", &registry->Object())->AddComponent<game::GameResources>();
        game::Catalogue catalogue;
        catalogue.BadgeSprites = BADGES;
        std::string error;
        ASSERT_TRUE(registry->GameResources->SetCatalogue(catalogue, error)) << error;
        Popups().BadgePopup = BadgePopup::Template();
        User().SetSelectedBadgeIndex(PREVIOUS);
    }

    // Shows the popup and steps 0.3 s so its opening is over before a test presses anything. The
    // result is nullptr when another popup, or none, is active, so callers assert on it first.
    BadgePopup* Open() {
        Popups().ShowBadgePopup([this] { ++closed; });
        Advance(0.3);
        return dynamic_cast<BadgePopup*>(Popups().ActivePopup());
    }
    bool Press(const std::string& name) { return engine::PressButton(*engine, name); }
    bool Shown(const std::string& name) { return engine::IsShown(*engine, name); }
    // Indices of the elements whose mark shows.
    std::vector<int> Selected(const BadgePopup& popup) const {
        std::vector<int> shown;
        for (const BadgeElementUI* element : popup.Elements())
            if (element->SelectedMark->ActiveSelf()) shown.push_back(element->Index());
        return shown;
    }
    std::vector<int> Completed(const BadgePopup& popup) const {
        std::vector<int> shown;
        for (const BadgeElementUI* element : popup.Elements())
            if (element->SelectionCompleteMark->ActiveSelf()) shown.push_back(element->Index());
        return shown;
    }

    // Counts runs of the close callback given to ShowBadgePopup; a value of 1 shows both that it
    // ran and that it did not run twice.
    int closed = 0;
};

TEST_F(BadgePopupTest, OffersEveryBadgeAndPickingOneMovesTheMarkAtOnce) {
    BadgePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "BadgePopup Opened"), crumbs.end());
    ASSERT_EQ(popup->Elements().size(), BADGES.size());
    for (std::size_t i = 0; i < BADGES.size(); ++i) {
        EXPECT_EQ(popup->Elements()[i]->Index(), static_cast<int>(i));
        EXPECT_EQ(popup->Elements()[i]->Picture->Sprite, BADGES[i]);
    }
    EXPECT_EQ(popup->PreviousSelectedBadge(), PREVIOUS);
    EXPECT_EQ(Selected(*popup), std::vector<int>{PREVIOUS});
    EXPECT_EQ(Completed(*popup), std::vector<int>{PREVIOUS});
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BadgeErrorText"));
    EXPECT_FALSE(Shown("LoadingIndicator"));

    std::vector<int> raised;
    // raised is declared before this handle, so it outlives the subscription that writes to it.
    auto heard = BadgeElementUI::BadgeSelected.Subscribe([&](int index) { raised.push_back(index); });
    ASSERT_TRUE(Press("Badge3"));
    EXPECT_EQ(User().GetSelectedBadgeIndex(), 3);
    EXPECT_EQ(raised, std::vector<int>{3});
    EXPECT_EQ(Selected(*popup), std::vector<int>{3});
    EXPECT_EQ(Completed(*popup), std::vector<int>{PREVIOUS}) << "registered only after select";
    EXPECT_TRUE(backend.Calls("userSetBadge").empty());
}

TEST_F(BadgePopupTest, WithNoBadgeYetNothingIsMarkedAndSelectWaitsForAPick) {
    User().SetSelectedBadgeIndex(-1);
    BadgePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Selected(*popup).empty());
    EXPECT_TRUE(Completed(*popup).empty());
    EXPECT_FALSE(Press("SelectButton"));
    Settle();
    EXPECT_TRUE(backend.Calls("userSetBadge").empty());

    // Index 0 is a real badge next to -1 for none, so this pick also shows that zero is not taken
    // for an empty choice.
    ASSERT_TRUE(Press("Badge0"));
    ASSERT_TRUE(Press("SelectButton"));
    Settle();
    const auto calls = backend.Calls("userSetBadge");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data["badge"], 0);
    EXPECT_EQ(Completed(*popup), std::vector<int>{0});
}

TEST_F(BadgePopupTest, ARegisteredBadgeClosesThePopupTwoSecondsAfterTheAnswer) {
    BadgePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Press("Badge3"));
    backend.Hold("userSetBadge");
    // Counted before the press, so the wait below ends with this very request at the backend,
    // whatever was sent earlier.
    const std::size_t before = backend.Requests();
    ASSERT_TRUE(Press("SelectButton"));
    ASSERT_TRUE(backend.WaitForRequests(before + 1));
    EXPECT_FALSE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BadgeErrorText"));
    EXPECT_TRUE(Shown("LoadingIndicator"));
    EXPECT_TRUE(popup->IsLoading());
    EXPECT_FALSE(Press("Badge4")) << "the choice sent cannot change while the answer is out";
    EXPECT_EQ(User().GetSelectedBadgeIndex(), 3);
    // Waiting for the answer does not count towards the 2 s.
    for (int frame = 0; frame < 180; ++frame) engine->Step();
    // 180 frames at 60 a second make 3 s, longer than the 2 s delay, so a timer started at the
    // press would have closed the popup by now.
    EXPECT_EQ(Popups().ActivePopup(), popup);

    backend.Release();
    Settle();
    const auto calls = backend.Calls("userSetBadge");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data["badge"], 3);
    EXPECT_EQ(calls[0].data["userId"], BackendFixture::ACCOUNT_ID);
    EXPECT_TRUE(popup->IsBadgeRequestCompleted());
    EXPECT_FALSE(Shown("LoadingIndicator"));
    EXPECT_EQ(Completed(*popup), std::vector<int>{3});

    // 1.9 s lies just inside the delay; with the next 0.35 s the total is 2.25 s, just past the
    // 2.2 s that delay and fade take together.
    Advance(1.9);
    EXPECT_EQ(Popups().ActivePopup(), popup);
    EXPECT_EQ(closed, 0);
    Advance(0.35);  // the 2 s, then the 0.2 s fade
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(User().GetSelectedBadgeIndex(), 3);
}

// However the popup goes, a pick the backend did not register gives way to the badge worn before.
TEST_F(BadgePopupTest, LeavingWithoutARegisteredPickKeepsThePreviousBadge) {
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    // An ASSERT inside one of these lambdas returns from the lambda alone, so the loop goes on to
    // its checks even after a press that failed.
    const Case cases[] = {
        {"close button", [this] { ASSERT_TRUE(Press("CloseButton")); }},
        {"tap beside the popup", [this] { Popups().OnDarkImageClicked(); }},
        {"another popup opens", [this] { Popups().ShowPopup(BadgePopup::Template()); }},
        {"failed select, then close",
         [this] {
             backend.AnswerWith("userSetBadge", {Answer{500, {}, "INTERNAL"}});
             ASSERT_TRUE(Press("SelectButton"));
             Settle();
             ASSERT_TRUE(Press("CloseButton"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closed = 0;
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(Press("Badge4"));
        ASSERT_EQ(User().GetSelectedBadgeIndex(), 4);
        c.leave();
        Advance(0.5);
        EXPECT_EQ(User().GetSelectedBadgeIndex(), PREVIOUS);
        EXPECT_EQ(closed, 1);
        // The case that opens another popup leaves that one active; closing it gives the next
        // round an empty screen to open on.
        Popups().CloseActivePopup();
        Advance(0.3);
    }
}

TEST_F(BadgePopupTest, ClosingAfterTheBackendRegisteredThePickKeepsIt) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Press("Badge2"));
    ASSERT_TRUE(Press("SelectButton"));
    Settle();
    ASSERT_TRUE(Press("CloseButton"));
    // 2.5 s outlasts the delay and the fade counted from the answer, so a second close by the
    // timer would show in the count.
    Advance(2.5);
    EXPECT_EQ(User().GetSelectedBadgeIndex(), 2);
    EXPECT_EQ(closed, 1) << "the close timer does not close a second time";
}

TEST_F(BadgePopupTest, AFailedSelectOffersSelectAgainWithTheError) {
    // Three ways to fail: an HTTP error, a proper answer that says no, and a 200 whose body is no
    // record.
    const Answer failures[] = {
        Answer{500, {}, "INTERNAL"},
        Answer{200, {{"success", false}, {"message", "no diamond pass"}}},
        Answer{200, "not a record"},
    };
    BadgePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Press("Badge3"));
    for (const Answer& failure : failures) {
        SCOPED_TRACE(failure.record.dump() + failure.errorStatus);
        backend.AnswerWith("userSetBadge", {failure});
        ASSERT_TRUE(Press("SelectButton"));
        Settle();
        EXPECT_TRUE(Shown("SelectButton"));
        EXPECT_TRUE(Shown("BadgeErrorText"));
        EXPECT_FALSE(Shown("LoadingIndicator"));
        EXPECT_FALSE(popup->IsBadgeRequestCompleted());
        EXPECT_EQ(User().GetSelectedBadgeIndex(), 3) << "the local pick stays while the popup is open";
        EXPECT_EQ(Completed(*popup), std::vector<int>{PREVIOUS});
        Advance(2.5);
        EXPECT_EQ(Popups().ActivePopup(), popup);
        EXPECT_EQ(closed, 0);
    }

    // Select again, hides the error and this time the backend takes it.
    backend.AnswerWith("userSetBadge", {});
    ASSERT_TRUE(Press("Badge0")) << "picking again after a failure";
    // The answer is held so that the error can be seen to vanish at the press and not at the
    // success.
    backend.Hold("userSetBadge");
    const std::size_t before = backend.Requests();
    ASSERT_TRUE(Press("SelectButton"));
    ASSERT_TRUE(backend.WaitForRequests(before + 1));
    EXPECT_FALSE(Shown("BadgeErrorText"));
    backend.Release();
    Settle();
    EXPECT_EQ(Completed(*popup), std::vector<int>{0});
    Advance(2.3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(User().GetSelectedBadgeIndex(), 0);
}

}  // namespace
