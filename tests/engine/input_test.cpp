/*
 * Drives the static input interface through engine frames: events are queued, then take effect in
 * order during the next Step. InstallInput gives an engine the module that holds this state. The
 * tests read the flags after a Step or from inside a component's Update, which pins down the order
 * of input events, UI callbacks and updates. They also cover an engine without the module and one
 * engine following another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/ui_input_field.h"
#include "ui_test_support.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Input;
using engine::Key;
using engine::PointerEventKind;

// Down and up are edges that last one frame, while held is the state at the end of the frame's
// events. The defaulted comparison lets a test check all three together.
struct KeyState {
    bool down, held, up;
    bool operator==(const KeyState&) const = default;
};

KeyState Read(Key k) {
    return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)};
}

TEST(Input, KeyFlagsLastForTheFrameTheyHappenIn) {
    Engine engine;
    engine::InstallInput(engine);
    Input::QueueKey(Key::Space, true);
    EXPECT_EQ(Read(Key::Space), (KeyState{false, false, false})) << "queued events wait for the next frame";
    engine.Step();
    EXPECT_EQ(Read(Key::Space), (KeyState{true, true, false}));
    engine.Step();
    EXPECT_EQ(Read(Key::Space), (KeyState{false, true, false}));
    Input::QueueKey(Key::Space, true);  // key repeat is not a new press
    engine.Step();
    EXPECT_EQ(Read(Key::Space), (KeyState{false, true, false}));
    Input::QueueKey(Key::Space, false);
    engine.Step();
    EXPECT_EQ(Read(Key::Space), (KeyState{false, false, true}));
    engine.Step();
    EXPECT_EQ(Read(Key::Space), (KeyState{false, false, false}));

    Input::QueueKey(Key::F12, true);  // a tap within one frame is seen both ways
    Input::QueueKey(Key::F12, false);
    // An unknown key is accepted in the same queue and must not show up as another key; Escape
    // still reads as untouched below.
    Input::QueueKey(Key::Unknown, true);
    engine.Step();
    EXPECT_EQ(Read(Key::F12), (KeyState{true, false, true}));
    EXPECT_EQ(Read(Key::Escape), (KeyState{false, false, false}));
}

// Records, in its Update, what the pointer flags said and whether the button had been clicked.
struct Watcher : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override {
        std::string s;
        s += Input::PointerDown() ? 'D' : '-';
        s += Input::PointerHeld() ? 'H' : '-';
        s += Input::PointerUp() ? 'U' : '-';
        log->push_back(s);
    }
};

TEST(Input, PointerEventsReachTheUiBeforeUpdates) {
    Engine engine;
    engine::InstallInput(engine);
    auto* canvas = uitest::MakeCanvas(engine);
    auto* button = uitest::MakeButton(engine, "Go", canvas, {0, 0, 200, 200});
    std::vector<std::string> log;
    auto sub = button->OnClick.Subscribe([&] { log.push_back("click"); });
    engine.CreateObject("Watcher")->AddComponentWith<Watcher>([&](Watcher& w) { w.log = &log; });
    // Runs one frame before the log is cleared, so the watcher's entry for a frame without input
    // stays out of the comparison.
    engine.Step();
    log.clear();

    Input::QueuePointer(PointerEventKind::Down, {50, 50});
    engine.Step();
    Input::QueuePointer(PointerEventKind::Move, {60, 60});
    engine.Step();
    Input::QueuePointer(PointerEventKind::Up, {60, 60});
    engine.Step();
    Input::QueuePointer(PointerEventKind::Down, {100, 100});
    Input::QueuePointer(PointerEventKind::Up, {100, 100});
    engine.Step();
    // The button and the watcher share one log, which shows their order. Press gives "DH-", move
    // "-H-", release "click" and then "--U", since the UI hears the event before Update runs. A
    // press and release in one frame still click, and read "D-U".
    EXPECT_EQ(log, (std::vector<std::string>{"DH-", "-H-", "click", "--U", "click", "D-U"}));
    EXPECT_EQ(Input::PointerPosition(), engine::Vec2(100, 100));
}

TEST(Input, KeyboardTextGoesToTheFocusedInputField) {
    Engine engine;
    engine::InstallInput(engine);
    auto* canvas = uitest::MakeCanvas(engine);
    auto* field =
        uitest::MakeBox(engine, "Nickname", canvas, {0, 0, 600, 100})->AddComponent<engine::UiInputField>();
    std::vector<std::string> ended;
    auto sub = field->OnEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
    // Everything up to "late" is handled in one Step, in queue order. The first text finds no
    // focus, the tap focuses the field, "Bo" loses its "o" to Backspace and becomes "Bb", and
    // Return ends the edit, so "late" is not added.
    Input::QueueText("ignored while nothing has focus");
    Input::QueuePointer(PointerEventKind::Down, {10, 10});
    Input::QueuePointer(PointerEventKind::Up, {10, 10});
    Input::QueueText("Bo");
    Input::QueueKey(Key::Backspace, true);
    Input::QueueText("b");
    Input::QueueKey(Key::Return, true);
    Input::QueueText("late");
    engine.Step();
    EXPECT_EQ(field->Text(), "Bb");
    EXPECT_EQ(ended, (std::vector<std::string>{"Bb"}));
    // The field acting on Return does not hide the key from code that polls it.
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
}

TEST(Input, EachEngineHasItsOwnInputAndItSurvivesSceneChanges) {
    {
        Engine first;
        engine::InstallInput(first);
        // A is still held when this engine is destroyed; the next engine must not inherit it.
        Input::QueueKey(Key::A, true);
        first.Step();
        EXPECT_TRUE(Input::GetKey(Key::A));
    }
    Engine engine;
    engine.Scenes().Register("menu", [](Engine&) {});
    engine::InputModule& module = engine::InstallInput(engine);
    // Installing again returns the existing module, so a second caller does not replace the state
    // or invalidate references to it.
    EXPECT_EQ(&engine::InstallInput(engine), &module);
    engine.Step();
    EXPECT_FALSE(Input::GetKey(Key::A));

    // The key goes down before the scene change and comes up after it, so the same module has to
    // live through the load.
    Input::QueueKey(Key::Return, true);
    engine.Scenes().LoadScene("menu");
    engine.Step();
    engine.Step();
    EXPECT_EQ(Input::Module(), &module);
    Input::QueueKey(Key::Return, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
}

TEST(Input, WithoutAModuleNothingIsPressedAndEventsAreDropped) {
    Engine engine;
    engine::LogCapture capture;
    Input::QueueKey(Key::Space, true);
    Input::QueuePointer(PointerEventKind::Down, {1, 1});
    engine.Step();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::Module(), nullptr);
    // Two events are dropped, yet the hint naming InstallInput is logged once rather than for each
    // of them.
    EXPECT_EQ(capture.Count("InstallInput"), 1);
}

}  // namespace
