/*
 * Drives three button behaviours through a real engine by calling the pointer handlers directly
 * and stepping frames, with no input device involved. The fixture supplies a canvas, and each test
 * puts one behaviour at a time beside a button whose content has a known resting height. The
 * engine is stepped once after building, before the first pointer event, and again after a change,
 * because the results are read from state the behaviours update as frames pass. Two things are
 * observed: how often events fire, and how far the content has moved from rest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/tab_button_ui.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "shell/button_long_press.h"
#include "shell/press_button_ui.h"
#include "support/game_statics.h"

namespace {

using engine::GameObject;

// Not zero, so content put back where it started can be told apart from content simply moved to 0.
constexpr float CONTENT_Y = 10.0f;

class PressButtons : public ::testing::Test {
protected:
    // Statics are reset on both sides of a test, so state left by an earlier one cannot leak in.
    // The canvas needs its stretched rect before buttons are placed under it.
    void SetUp() override {
        test::ResetGameStatics();
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::UiCanvas>();
        canvas->AddComponent<engine::UiRect>()->StretchToParent();
    }
    void TearDown() override { test::ResetGameStatics(); }

    // A button with a "Content" child resting at CONTENT_Y, and the behaviour T next to it.
    template <class T>
    T* MakeButton() {
        // Overwrites the fixture's button and content pointers, so after a second call the checks
        // look at the newest button only. The pointers do not own anything.
        button = engine::CreateUiButton(*canvas, "Button", "BUY", 40.0f, {}, {}, {}, {200.0f, 100.0f});
        content = engine::CreateUiElement(button->Object(), "Content", {0.0f, CONTENT_Y}, {200.0f, 100.0f})
                      ->GetComponent<engine::UiRect>();
        return button->Object().AddComponent<T>();
    }
    float ContentY() const { return content->AnchoredPosition.y; }

    engine::Engine engine;
    GameObject* canvas = nullptr;
    engine::UiButton* button = nullptr;
    engine::UiRect* content = nullptr;
};

// The expected first frame is measured in the loop instead of being written as a constant, so the
// test follows the engine's own clock.
TEST_F(PressButtons, HeldPressButtonRepeatsEveryFourthFrameFromHalfASecond) {
    auto* press = MakeButton<game::PressButtonUI>();
    std::vector<std::uint64_t> firedAt;
    auto sub = press->ButtonHoldDown.Subscribe([&] { firedAt.push_back(engine::Time::FrameCount()); });
    engine.Step();

    button->HandlePointerDown({});
    const double pressedAt = engine::Time::RealTime();
    engine.Step();
    EXPECT_NEAR(ContentY(), CONTENT_Y + game::PressButtonUI::PressYValue, 1e-5);
    std::uint64_t firstFrameAtHalfSecond = 0;
    // The 1e-9 margins absorb rounding in the summed frame times, which could otherwise move
    // either limit by one frame. Repeats land on frames 30, 34, 38 and so on up to 58 after the
    // press, which makes 8; the next would be frame 62, outside the second.
    while (engine::Time::RealTime() < pressedAt + 1.0 - 1e-9) {
        engine.Step();
        if (firstFrameAtHalfSecond == 0 && engine::Time::RealTime() + 1e-9 >= pressedAt + 0.5)
            firstFrameAtHalfSecond = engine::Time::FrameCount();
    }
    ASSERT_FALSE(firedAt.empty());
    EXPECT_EQ(firedAt.front(), firstFrameAtHalfSecond) << "nothing before 0.5 s, the first repeat at it";
    for (std::size_t i = 1; i < firedAt.size(); ++i) EXPECT_EQ(firedAt[i] - firedAt[i - 1], 4u);
    EXPECT_EQ(firedAt.size(), 8u);  // frames 30..60 after the press, every fourth

    button->HandlePointerUp({});
    // The count is taken after release. Ten more frames would leave room for at least two further
    // repeats if the hold were still running.
    const std::size_t count = firedAt.size();
    engine.RunFrames(10);
    EXPECT_EQ(firedAt.size(), count);
    EXPECT_FALSE(press->IsButtonPressed());
    EXPECT_NEAR(ContentY(), CONTENT_Y, 1e-5);
}

TEST_F(PressButtons, ButtonThatStopsBeingPressableEndsTheHoldAndRaisesItsContent) {
    auto* press = MakeButton<game::PressButtonUI>();
    int fired = 0;
    auto sub = press->ButtonHoldDown.Subscribe([&] { ++fired; });
    engine.Step();
    button->HandlePointerDown({});
    // 0.3 s is short of the 0.5 s delay, so nothing has fired when the button is disabled. The
    // later full second would carry a surviving hold well past the delay and show up in the
    // counter.
    engine.Advance(0.3);
    button->Interactable = false;
    engine.Step();
    EXPECT_FALSE(press->IsButtonPressed());
    EXPECT_NEAR(ContentY(), CONTENT_Y, 1e-5);
    engine.Advance(1.0);
    EXPECT_EQ(fired, 0);

    // A press on a button that cannot be pressed does not start a hold.
    button->HandlePointerDown({});
    engine.Advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(ContentY(), CONTENT_Y, 1e-5);
}

// Unlike the press button, whose content rises when it stops being interactable, a tab button
// keeps its content lowered in that state, even with no pointer on it.
TEST_F(PressButtons, TabButtonContentIsDownWhilePointerIsDownOrTabCannotBePressed) {
    MakeButton<game::TabButtonUI>();
    engine.Step();
    EXPECT_NEAR(ContentY(), CONTENT_Y, 1e-5);
    button->HandlePointerDown({});
    engine.Step();
    EXPECT_NEAR(ContentY(), CONTENT_Y + game::PressButtonUI::PressYValue, 1e-5);
    button->HandlePointerUp({});
    engine.Step();
    EXPECT_NEAR(ContentY(), CONTENT_Y, 1e-5);
    button->Interactable = false;
    engine.Step();
    EXPECT_NEAR(ContentY(), CONTENT_Y + game::PressButtonUI::PressYValue, 1e-5);
}

TEST_F(PressButtons, LongPressFiresOnceAndSwallowsItsClickShortTapIsAShortPress) {
    struct Case {
        const char* name;
        double hold;
        bool disableWhileHeld;
        int shortPresses;
        int longPresses;
    };
    // The hold times bracket the threshold: 0.25 s still counts as a tap and 0.3 s is already a
    // long press. The last case is held for 0.1 s, disabled, then held for another 0.5 s, and must
    // report neither kind.
    const Case cases[] = {
        {"tap", 0.1, false, 1, 0},
        {"just under the hold time", 0.25, false, 1, 0},
        {"hold", 0.3, false, 0, 1},
        {"long hold", 2.0, false, 0, 1},
        {"disabled while held", 0.5, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is null only in the first case. Later the previous button is destroyed
        // before MakeButton replaces the pointer, so one button exists at a time.
        if (button) engine.DestroyImmediate(&button->Object());
        auto* longPress = MakeButton<game::ButtonLongPress>();
        int shortPresses = 0;
        int longPresses = 0;
        auto s1 = longPress->ButtonShortPressed.Subscribe([&] { ++shortPresses; });
        auto s2 = longPress->ButtonLongPressed.Subscribe([&] { ++longPresses; });
        engine.Step();

        button->HandlePointerDown({});
        if (c.disableWhileHeld) {
            engine.Advance(0.1);
            button->Interactable = false;
        }
        engine.Advance(c.hold);
        button->HandlePointerUp({});
        // The click follows the release in every case, even after a long hold. The behaviour has
        // to drop it then, or a long press would also count as a short one.
        button->HandleClick({});
        engine.Step();
        EXPECT_EQ(shortPresses, c.shortPresses);
        EXPECT_EQ(longPresses, c.longPresses);
    }
}

}  // namespace
