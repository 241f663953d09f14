#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

class Engine;

// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    Escape, Space, Return, Backspace, Tab,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};
// clang-format on

enum class PointerEventKind : std::uint8_t { Down, Move, Up };

// Keyboard and pointer state of one engine, on a hidden persistent object made by InstallInput. The
// front end (or a test) queues raw events at any time; they take effect at the start of the next frame
// (Engine::InputPhase), in the order queued, and pointer events then go through the UiEventSystem, so
// UI handlers run before any Update. Down and Up flags last for the frame in which they happened.
class InputModule : public Component {
public:
    InputModule();
    ~InputModule() override;

    void Awake() override;
    void OnDestroy() override;

    void QueuePointer(PointerEventKind kind, Vec2 canvasPoint);
    void QueueKey(Key key, bool down);
    // Text typed on the keyboard (UTF-8), for the focused input field.
    void QueueText(std::string_view utf8);
    // The mouse wheel turned by `wheel` notches (y above 0: away from the player) over `canvasPoint`.
    void QueueScroll(Vec2 canvasPoint, Vec2 wheel);

    bool GetKeyDown(Key key) const { return Flags(key) & KEY_DOWN; }
    // A key that works only while the developers' shortcuts are on (off in a shipped game).
    bool GetDebugKeyDown(Key key) const { return DebugShortcuts && GetKeyDown(key); }
    bool GetKey(Key key) const { return Flags(key) & KEY_HELD; }
    bool GetKeyUp(Key key) const { return Flags(key) & KEY_UP; }
    Vec2 PointerPosition() const { return pointer_; }
    bool PointerDown() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerUp() const { return pointerUp_; }

    UiEventSystem& EventSystem() { return *events_; }

    // The developers' shortcut keys (cheats among them) answer only when this is on.
    bool DebugShortcuts = false;

private:
    enum : std::uint8_t { KEY_DOWN = 1, KEY_HELD = 2, KEY_UP = 4 };
    struct Queued {
        enum class Type : std::uint8_t { Pointer, Key, Text, Scroll } type;
        PointerEventKind pointer = PointerEventKind::Move;
        Vec2 point{};
        Vec2 wheel{};
        Key key = Key::Unknown;
        bool down = false;
        std::string text;
    };

    std::uint8_t Flags(Key key) const;
    void Process();

    std::vector<Queued> queue_;
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> keys_{};
    Vec2 pointer_{};
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    std::unique_ptr<UiEventSystem> events_;
    Subscription frameStart_;
};

// Adds the input module to `engine` once and returns it; later calls return the same module. Each
// engine has its own, so tests that build their own engine start from a clean state.
InputModule& InstallInput(Engine& engine);

// The input of the current engine (Engine::Current()). Without an engine or an installed module the
// queries read "nothing pressed" and queued events are dropped with a warning.
class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetDebugKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static Vec2 PointerPosition();
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();

    static void QueuePointer(PointerEventKind kind, Vec2 canvasPoint);
    static void QueueKey(Key key, bool down);
    static void QueueText(std::string_view utf8);
    static void QueueScroll(Vec2 canvasPoint, Vec2 wheel);

    // The current engine's module, or null.
    static InputModule* Module();
};

}  // namespace engine
