/*
 * Feeds hand-built SDL events through the input bridge into a real engine and checks what the UI
 * widgets and the key queries make of them. Events go in through Send, and Frame then flushes
 * pending motion and steps the engine, so widget state is checked after a Frame. The fixture holds
 * the window size and the points-to-pixels factor, which a test may change between events.
 * Expected positions follow from a 1080x1920 canvas shown at half size with y flipped.
 */
#include "render/input_bridge.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"

namespace {

using engine::Key;

// A portrait canvas in a 540x960 window: half a pixel per canvas unit, y flipped.
class InputBridgeTest : public ::testing::Test {
protected:
    // Input is installed before the first event or step, since the tests reach the event system
    // through engine::Input. The canvas keeps its default reference size, on which the pixel
    // positions in the tests depend.
    InputBridgeTest() {
        engine::InstallInput(engine_);
        canvas_ = engine_.CreateObject("Canvas");
        canvas_->AddComponent<engine::UiCanvas>();
    }

    engine::GameObject* Element(const char* name, engine::Rect r) {
        engine::GameObject* o = engine_.CreateObject(name, canvas_);
        auto* rect = o->AddComponent<engine::UiRect>();
        // With both anchors and the pivot at the bottom-left corner, the position and size below
        // are plain canvas units, so r is the rectangle on the canvas, y up.
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0.0f, 0.0f};
        rect->AnchoredPosition = {r.x, r.y};
        rect->SizeDelta = {r.width, r.height};
        o->AddComponent<engine::UiImage>();
        return o;
    }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union and its motion and button members are laid out differently, so the
        // coordinates must go into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    // A held key arrives in SDL as further key-down events with repeat set; that flag is all that
    // tells them from a new press.
    void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Send(e);
    }
    void Send(const SDL_Event& e) { bridge_.Handle(e, engine_, window_, pointsToPixels_); }
    // Motion is flushed before the step so that the widgets see the latest pointer position in
    // this frame and not one frame late.
    void Frame() {
        bridge_.FlushMotion();
        engine_.Step();
    }

    // The engine owns the objects it creates; canvas_ and the pointers returned by Element only
    // borrow them and are valid while engine_ lives.
    engine::Engine engine_;
    engine::GameObject* canvas_ = nullptr;
    render::InputBridge bridge_;
    // The window size is in pixels, while mouse events are in points; pointsToPixels_ joins the
    // two and is 1 on an ordinary display.
    engine::Vec2 window_{540, 960};
    engine::Vec2 pointsToPixels_{1, 1};
};

TEST(KeyFromSdl, MapsTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // The letters, digits and function keys are probed at both ends of their ranges, and F13 just
    // past the end must not spill into a neighbouring key. The keypad's 7 shares a key with the
    // main row's 7.
    const Case cases[] = {
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_m, Key::M},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_KP_7, Key::Digit7},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_RETURN, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_LEFT, Key::Left},
        {SDLK_F13, Key::Unknown},
        {SDLK_LSHIFT, Key::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(render::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST_F(InputBridgeTest, AClickInWindowPixelsPressesTheButtonUnderIt) {
    // Canvas 100..400 x 1500..1700 is window pixels 50..200 x 110..210.
    auto* button = Element("Top", {100, 1500, 300, 200})->AddComponent<engine::UiButton>();
    int clicks = 0;
    auto sub = button->OnClick.Subscribe([&] { ++clicks; });

    // The same x near the bottom of the window: a click there must not reach a button at the top.
    Mouse(SDL_MOUSEBUTTONDOWN, 125, 960 - 160);
    Mouse(SDL_MOUSEBUTTONUP, 125, 960 - 160);
    Frame();
    EXPECT_EQ(clicks, 0);

    // Pixel (125, 160) is canvas (250, 1920 - 320 = 1600), the middle of the button. The press
    // gets a frame of its own so that the held state can be seen before the release.
    Mouse(SDL_MOUSEBUTTONDOWN, 125, 160);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(bridge_.PointerHeld());
    Mouse(SDL_MOUSEBUTTONUP, 125, 160);
    Frame();
    EXPECT_EQ(clicks, 1);

    // On a high-density display mouse coordinates are points, half the pixels.
    window_ = {1080, 1920};
    pointsToPixels_ = {2, 2};
    // The point doubles to pixel (250, 320), and the canvas now fits at scale 1, so it is again
    // canvas (250, 1600). Without the factor it would be (125, 1760), which misses the button.
    Mouse(SDL_MOUSEBUTTONDOWN, 125, 160);
    Mouse(SDL_MOUSEBUTTONUP, 125, 160);
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputBridgeTest, DraggingMovesASliderToTheLastPoint) {
    auto* slider = Element("Volume", {100, 900, 800, 100})->AddComponent<engine::UiSlider>();
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 475);  // canvas (100, 970): the left end
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    // All these moves fall within one frame, and the slider must end at the last: pixel 350 is
    // canvas 700, and (700 - 100) / 800 = 0.75.
    for (int x = 60; x <= 350; x += 10) Mouse(SDL_MOUSEMOTION, x, 475);
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);  // canvas x 700 of 100..900
    Mouse(SDL_MOUSEBUTTONUP, 350, 475);
    Frame();
    EXPECT_FALSE(bridge_.PointerHeld());
}

TEST_F(InputBridgeTest, TheWheelScrollsTheListUnderTheMouse) {
    // A 400x500 view at canvas (100, 200) on a list 1500 high: window pixels 50..250 x 610..860.
    engine::GameObject* view = Element("List", {100, 200, 400, 500});
    auto* scroll = view->AddComponent<engine::UiScrollView>();
    engine::GameObject* content = engine_.CreateObject("Rows", view);
    auto* rows = content->AddComponent<engine::UiRect>();
    // Pinned to the view's top-left corner, the list starts with its top at 200 + 500 = 700, the
    // base of the expected values below.
    rows->AnchorMin = rows->AnchorMax = rows->Pivot = {0.0f, 1.0f};
    rows->SizeDelta = {400, 1500};
    scroll->Content = content;
    auto top = [&] { return rows->WorldRect().y + rows->WorldRect().height; };

    struct Case {
        const char* what;
        int x, y;
        float notches;
        Uint32 direction;
        Uint32 which;
        float top;
    };
    // Turned towards the player (below 0) the list goes on: its top rises by a step a notch.
    const float step = scroll->WheelStep;
    // The cases share one list and run in order, so each top builds on the one before: one step
    // down, two more from the flipped wheel, one back, then two events that must change nothing.
    // Reordering them breaks the expected values. Pixel x 400 is canvas 800, right of the view's
    // edge at 500.
    const Case cases[] = {
        {"towards the player", 150, 700, -1, SDL_MOUSEWHEEL_NORMAL, 0, 700 + step},
        {"a flipped wheel reports the other way round", 150, 700, 2, SDL_MOUSEWHEEL_FLIPPED, 0,
         700 + 3 * step},
        {"away from the player", 150, 700, 1, SDL_MOUSEWHEEL_NORMAL, 0, 700 + 2 * step},
        {"the mouse is beside the list", 400, 700, -1, SDL_MOUSEWHEEL_NORMAL, 0, 700 + 2 * step},
        {"a touch pretending to be a wheel", 150, 700, -1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID,
         700 + 2 * step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = c.which;
        // SDL reports a turn both as whole notches and as a precise float, so both are filled in
        // to agree, as in a real event.
        e.wheel.y = static_cast<Sint32>(c.notches);
        e.wheel.preciseY = c.notches;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = c.x;
        e.wheel.mouseY = c.y;
        Send(e);
        Frame();
        EXPECT_FLOAT_EQ(top(), c.top);
    }
}

TEST_F(InputBridgeTest, KeysReachTheGameAndOnlyBackspaceRepeats) {
    auto* field = Element("Name", {0, 0, 600, 100})->AddComponent<engine::UiInputField>();
    field->SetText("abcd");
    field->BeginEdit();
    // These calls skip the bridge and take canvas units, not window pixels; (10, 10) lies inside
    // the field's 600x100 box.
    engine::Input::Module()->EventSystem().PointerDown({10, 10});  // the field takes the keyboard
    engine::Input::Module()->EventSystem().PointerUp({10, 10});
    ASSERT_TRUE(field->IsFocused());

    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    // One press and two repeats delete three characters, which leaves "a" of "abcd". If repeats
    // were dropped, "abc" would remain.
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(field->Text(), "a");

    // Typed characters come as text events, separate from key events. The copy is bounded because
    // SDL keeps the text in a fixed array inside the event.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "xy");
    Send(text);
    KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(field->Text(), "axy");
    EXPECT_TRUE(engine::Input::GetKeyUp(Key::Escape));
}

TEST_F(InputBridgeTest, F12TakesAScreenshotOncePerPress) {
    int shots = 0;
    bridge_.OnScreenshotKey = [&] { ++shots; };
    KeyEvent(SDL_KEYDOWN, SDLK_F12);
    // The repeat comes from holding the key and must not count as a second shot.
    KeyEvent(SDL_KEYDOWN, SDLK_F12, true);
    Frame();
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(engine::Input::GetKeyDown(Key::F12));  // the game sees the key too
}

TEST_F(InputBridgeTest, LosingFocusReportsItAndCancelsAHeldPress) {
    auto* button = Element("Hold", {0, 0, 1080, 400})->AddComponent<engine::UiButton>();
    std::string events;
    auto down = button->OnPointerDown.Subscribe([&] { events += 'd'; });
    auto up = button->OnPointerUp.Subscribe([&] { events += 'u'; });
    auto click = button->OnClick.Subscribe([&] { events += 'c'; });
    std::vector<bool> focus;
    bridge_.OnFocusChanged = [&](bool focused) { focus.push_back(focused); };

    // Pixel (270, 900) is canvas (540, 120), inside the button, so a normal release here would
    // have clicked. The missing 'c' therefore comes from the lost focus and not from where the
    // pointer was.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 900);
    Frame();
    Focus(false);
    Frame();
    EXPECT_EQ(events, "du");  // released, but not a click
    EXPECT_FALSE(button->IsPressed());
    // No Frame follows, so the check below also requires the callback to run while the event is
    // handled, not at the next step.
    Focus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

}  // namespace
