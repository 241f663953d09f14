/*
 * The tests open the nickname popup, type into its field and press its buttons by name, then
 * compare what the popup shows, what the user controller holds and which userSetNickname calls
 * reached the backend. Settle delivers replies without moving the virtual clock, while Advance
 * moves it so that the popup can finish opening or closing. A name counts as set once the backend
 * has accepted it; until then the guest name stays and a refused popup remains open with a
 * warning.
 */
#include "online/nickname_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/crash_log.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_rect.h"
#include "online/online_fixture.h"
#include "platform/auth_session.h"

namespace {

using game::NicknamePopup;
using online_test::BackendFixture;
using online_test::OnlineTest;
using Answer = BackendFixture::Answer;

class NicknamePopupTest : public OnlineTest {
protected:
    void SetUp() override {
        // The base has to run first, because Popups() and User() reach through the registry it
        // builds.
        OnlineTest::SetUp();
        Popups().NicknamePopup = NicknamePopup::Template();
        // Kept so that tests can tell whether a refused name left the original one in place.
        guestName = User().GetNickname();
    }

    // Shows the popup and gives it 0.3 s of virtual time to open. The cast gives null when no
    // nickname popup is active, so callers assert the result before using it.
    NicknamePopup* Open() {
        Popups().ShowPopup(Popups().NicknamePopup, [this] { ++closed; });
        Advance(0.3);
        return dynamic_cast<NicknamePopup*>(Popups().ActivePopup());
    }
    // The field is looked up again on each call because tests may open several popups in turn. A
    // popup must be open, since the lookup result is dereferenced directly.
    engine::UiInputField& Field() {
        return *engine::FindUi(*engine, "NicknameInputField")->GetComponent<engine::UiInputField>();
    }
    // Types `text` into the empty field and presses done.
    bool Enter(const std::string& text) {
        // The field may still hold text from an earlier try in the same popup, and TypeText would
        // add to it.
        Field().SetText("");
        Field().TypeText(text);
        // False means the press did not go through, as happens while an answer is pending.
        return engine::PressButton(*engine, "DoneButton");
    }
    float ContentHeight(const NicknamePopup& popup) const { return popup.Content->SizeDelta.y; }
    bool Shown(const char* name) { return engine::IsShown(*engine, name); }
    std::string Warning() { return engine::TextOf(*engine, "NicknameWarningText"); }

    std::string guestName;
    // Raised by the callback handed to ShowPopup, so it counts the closings that report back.
    int closed = 0;
};

TEST_F(NicknamePopupTest, OpensWithNothingToWarnAbout) {
    NicknamePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const auto crumbs = engine::CrashLog::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "NicknamePopup Opened"), crumbs.end());
    EXPECT_FALSE(Shown("NicknameWarningText"));
    EXPECT_FALSE(Shown("LoadingIndicator"));
    EXPECT_EQ(ContentHeight(*popup), popup->DefaultSize().y);
    // If the two heights were equal, the height checks in the other tests would prove nothing.
    EXPECT_NE(popup->DefaultSize().y, NicknamePopup::INFORMATION_HEIGHT);
}

TEST_F(NicknamePopupTest, DoneWithAnEmptyFieldRegistersTheCurrentName) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with "Guest".
    ASSERT_EQ(guestName.rfind("Guest", 0), 0u);
    ASSERT_FALSE(User().IsNicknameSet());
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Enter(""));
    // Checked before Settle, so the name appears in the field as soon as it is sent and not when
    // the reply comes.
    EXPECT_EQ(Field().Text(), guestName) << "the name being registered is shown";
    Settle();

    const auto calls = backend.Calls("userSetNickname");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data["nickname"], guestName);
    EXPECT_EQ(calls[0].data["userId"], BackendFixture::ACCOUNT_ID);
    EXPECT_TRUE(User().IsNicknameSet());
    EXPECT_EQ(User().GetNickname(), guestName);
    // Settle ran frames of no time; the closing needs the clock to move.
    Advance(0.3);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(closed, 1);
}

// "Zoë" has three characters but four UTF-8 bytes, and it gets the invalid warning, not the short
// one. "abc" is the shortest name accepted.
TEST_F(NicknamePopupTest, OnlyLettersAndDigitsFromThreeCharactersOnAreSent) {
    struct Case {
        const char* entered;
        const char* warning;  // nullptr: sent and registered
    };
    const Case cases[] = {
        {"a", NicknamePopup::TOO_SHORT_WARNING},
        {"ab", NicknamePopup::TOO_SHORT_WARNING},
        {"ab_c", NicknamePopup::INVALID_WARNING},
        {"abc d", NicknamePopup::INVALID_WARNING},
        {"Zoë", NicknamePopup::INVALID_WARNING},  // three characters, one of them not ASCII
        {"abc", nullptr},
        {"Player42", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        // An accepted name would carry over into the next case, so each round starts again from an
        // unregistered guest.
        User().SetNickname(guestName);
        User().SetIsNicknameSet(false);
        // The backend's call list and the closed counter run on across cases, so the checks
        // compare with the values before this round.
        const std::size_t sentBefore = backend.Calls("userSetNickname").size();
        const int closedBefore = closed;
        NicknamePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(Enter(c.entered));
        Settle();
        if (c.warning) {
            ASSERT_EQ(Popups().ActivePopup(), popup);
            EXPECT_EQ(Warning(), c.warning);
            EXPECT_TRUE(Shown("NicknameWarningText"));
            EXPECT_FLOAT_EQ(ContentHeight(*popup), NicknamePopup::INFORMATION_HEIGHT);
            EXPECT_EQ(backend.Calls("userSetNickname").size(), sentBefore);
            EXPECT_FALSE(User().IsNicknameSet());
            EXPECT_EQ(User().GetNickname(), guestName);
            // A refused popup stays open, so it is closed by hand; an accepted one closes itself.
            // Both branches then end with one more closing.
            ASSERT_TRUE(engine::PressButton(*engine, "CloseButton"));
        } else {
            const auto calls = backend.Calls("userSetNickname");
            ASSERT_EQ(calls.size(), sentBefore + 1);
            EXPECT_EQ(calls.back().data["nickname"], c.entered);
            EXPECT_TRUE(User().IsNicknameSet());
            EXPECT_EQ(User().GetNickname(), c.entered);
        }
        Advance(0.3);
        EXPECT_EQ(Popups().ActivePopup(), nullptr);
        EXPECT_EQ(closed, closedBefore + 1);
    }
}

TEST_F(NicknamePopupTest, TheFieldStopsAtTheBackendsLimit) {
    ASSERT_NE(Open(), nullptr);
    // 23 characters are typed and the field keeps the first 20, dropping XYZ. The shortened name
    // is what gets sent and what the user ends up with.
    ASSERT_TRUE(Enter("abcdefghij0123456789XYZ"));
    Settle();
    const auto calls = backend.Calls("userSetNickname");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data["nickname"], "abcdefghij0123456789");
    EXPECT_EQ(User().GetNickname(), "abcdefghij0123456789");
}

TEST_F(NicknamePopupTest, TheIndicatorSpinsWhileTheAnswerIsOut) {
    NicknamePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // A refusal first, so the indicator replaces a warning.
    ASSERT_TRUE(Enter("ab"));
    // Held before the press, so the answer cannot arrive while the waiting state is being checked.
    backend.Hold("userSetNickname");
    // Requests counts earlier traffic as well, so the wait below is for one more than the present
    // number.
    const std::size_t before = backend.Requests();
    ASSERT_TRUE(Enter("abcd"));
    ASSERT_TRUE(backend.WaitForRequests(before + 1));
    EXPECT_FALSE(Shown("NicknameWarningText"));
    EXPECT_TRUE(Shown("LoadingIndicator"));
    EXPECT_TRUE(popup->IsLoading());
    EXPECT_FLOAT_EQ(ContentHeight(*popup), NicknamePopup::INFORMATION_HEIGHT);
    // Plain steps, because Settle and Advance would wait for the held reply until their 10 s
    // deadline and report a failure.
    for (int frame = 0; frame < 10; ++frame) engine->Step();
    // Ten frames at 60 per second are about 0.167 s; at one turn per 0.3 s that is -200 degrees.
    // One frame turns it by 20 degrees, so the tolerance of 25 allows for being a frame off.
    EXPECT_NEAR(popup->LoadingIndicator->LocalRotation(), -360.0f * (10.0f / 60.0f) / 0.3f, 25.0f);
    EXPECT_FALSE(engine::PressButton(*engine, "DoneButton")) << "one name at a time";

    backend.Release();
    Settle();
    EXPECT_FALSE(popup->IsLoading());
    // The press refused above must not have been queued and sent after the release.
    EXPECT_EQ(backend.Calls("userSetNickname").size(), 1u);
    EXPECT_EQ(User().GetNickname(), "abcd");
}

// The name counts as registered only when the backend took it: a refusal that came through the
// transport fine must not mark it set.
TEST_F(NicknamePopupTest, ANameTheBackendDidNotTakeStaysUnregistered) {
    struct Case {
        const char* what;
        Answer answer;
        const char* warning;
    };
    // Only a message from the backend is shown word for word. A failed status, a refusal without a
    // message and a result that is a bare string all fall back to the network warning.
    const Case cases[] = {
        {"transport failure", Answer{500, {}, "INTERNAL"}, NicknamePopup::NETWORK_WARNING},
        {"refused without a reason", Answer{200, {{"success", false}}}, NicknamePopup::NETWORK_WARNING},
        {"refused with a reason", Answer{200, {{"success", false}, {"message", "This nickname is taken"}}},
         "This nickname is taken"},
        {"not a record", Answer{200, "accepted"}, NicknamePopup::NETWORK_WARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.AnswerWith("userSetNickname", {c.answer});
        NicknamePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(Enter("Taken1"));
        Settle();
        // Time for a wrongly started closing to finish, so that the next check would notice it.
        Advance(0.5);
        ASSERT_EQ(Popups().ActivePopup(), popup) << "left open to try again";
        EXPECT_EQ(Warning(), c.warning);
        EXPECT_TRUE(Shown("NicknameWarningText"));
        EXPECT_FLOAT_EQ(ContentHeight(*popup), NicknamePopup::INFORMATION_HEIGHT);
        EXPECT_FALSE(Shown("LoadingIndicator"));
        EXPECT_FALSE(User().IsNicknameSet());
        EXPECT_EQ(User().GetNickname(), guestName);
        EXPECT_EQ(closed, 0);
        // The next round again expects closed to be 0, so this way of closing must not run the
        // callback given to ShowPopup, unlike the close button.
        Popups().CloseActivePopup();
        Advance(0.3);
    }

    // A later attempt that the backend takes registers the name.
    backend.AnswerWith("userSetNickname", {});
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Enter("Taken1"));
    Settle();
    EXPECT_TRUE(User().IsNicknameSet());
    EXPECT_EQ(User().GetNickname(), "Taken1");
}

TEST_F(NicknamePopupTest, ClosingChangesNothing) {
    ASSERT_NE(Open(), nullptr);
    Field().TypeText("Unsent");
    // The close button does run the callback, but the typed text is neither sent nor kept as the
    // name.
    ASSERT_TRUE(engine::PressButton(*engine, "CloseButton"));
    Advance(0.3);
    EXPECT_EQ(Popups().ActivePopup(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(backend.Calls("userSetNickname").empty());
    EXPECT_EQ(User().GetNickname(), guestName);
    EXPECT_FALSE(User().IsNicknameSet());
}

TEST_F(NicknamePopupTest, SignedOutTheDoneButtonSaysSoInsteadOfWaitingForever) {
    NicknamePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Signing out comes after the popup has opened, so the loss is met when done is pressed. The
    // session is shared by the whole process, and the next test's SetUp signs in again.
    platform::AuthSession::Instance().SignOut();
    ASSERT_TRUE(Enter("abcd"));
    Settle();
    EXPECT_EQ(Warning(), NicknamePopup::NETWORK_WARNING);
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_FALSE(Shown("LoadingIndicator"));
    // No call was made, so no reply could have ended the loading state; the popup has to end it by
    // itself.
    EXPECT_TRUE(backend.Calls("userSetNickname").empty());
    EXPECT_FALSE(User().IsNicknameSet());
}

}  // namespace
