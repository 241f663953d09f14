/*
 * Translates SDL window events into the engine's input queue. Handle takes one event at a time:
 * buttons, wheel, keys and text are queued at once, while mouse motion only overwrites a
 * remembered point. FlushMotion later turns that point into a single Move, and Handle calls it
 * itself before a press, release or scroll so that the engine sees them in the order they
 * happened. Focus changes, closing the window and the screenshot key leave through the optional
 * callbacks.
 */
#include "render/input_bridge.h"

#include "render/renderer.h"

namespace render {

// Ranges are mapped by offset, so engine::Key must keep its letters, digits and function keys
// consecutive and in SDL's order. SDLK_c, for instance, lies 2 past SDLK_a and becomes Key::A + 2.
// Inserting an enumerator inside one of those runs would silently shift the keys after it.
engine::Key KeyFromSdl(SDL_Keycode key) {
    using engine::Key;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    // SDL numbers the keypad 1 to 9 and then 0, so keypad 0 falls outside this range and has its
    // own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button, where SDL reports one
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_KP_0:
            return Key::Digit0;
        default:
            return Key::Unknown;
    }
}

namespace {
// Already in canvas units, so it is queued directly and does not go through the pixel conversion.
constexpr engine::Vec2 CANCEL_POINT{-1.0e6f, -1.0e6f};
}  // namespace

void InputBridge::Pointer(engine::PointerEventKind kind, engine::Vec2 canvasPoint) {
    engine::Input::QueuePointer(kind, canvasPoint);
}

// Clearing the flag first makes a second call without new motion do nothing.
void InputBridge::FlushMotion() {
    if (!motionPending_) return;
    motionPending_ = false;
    Pointer(engine::PointerEventKind::Move, motion_);
}

void InputBridge::Handle(const SDL_Event& event, engine::Engine& engine, engine::Vec2 windowPixels,
                         engine::Vec2 pixelsPerPoint) {
    // Mouse positions arrive in window points, but the canvas fit works in drawable pixels. With
    // pixelsPerPoint of 2, a mouse x of 100 is pixel 200 before it is mapped to the canvas.
    auto toCanvas = [&](int x, int y) {
        const engine::Vec2 pixel{static_cast<float>(x) * pixelsPerPoint.x,
                                 static_cast<float>(y) * pixelsPerPoint.y};
        return PointerToCanvas(engine, pixel, windowPixels);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button acts as the finger. Mouse events that SDL synthesises from
            // touches are dropped here and in the other mouse cases.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            // The pending move has to go in before the press; otherwise it would be queued after
            // the Down and look like a drag.
            FlushMotion();
            held_ = true;
            Pointer(engine::PointerEventKind::Down, toCanvas(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            FlushMotion();
            held_ = false;
            Pointer(engine::PointerEventKind::Up, toCanvas(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // A newer motion replaces the older one: three motions between two flushes give one
            // Move, to the last point.
            motion_ = toCanvas(event.motion.x, event.motion.y);
            motionPending_ = true;
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            FlushMotion();  // the wheel turns where the mouse went before it
            // "Natural" scrolling reports the wheel the other way round.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const engine::Vec2 notches{event.wheel.preciseX * sign, event.wheel.preciseY * sign};
            engine::Input::QueueScroll(toCanvas(event.wheel.mouseX, event.wheel.mouseY), notches);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const engine::Key key = KeyFromSdl(event.key.keysym.sym);
            // Keys without a mapping stop here; the characters they type still arrive separately
            // as SDL_TEXTINPUT.
            if (key == engine::Key::Unknown) break;
            const bool down = event.type == SDL_KEYDOWN;
            // Held keys repeat only where repeating means something: deleting typed text.
            if (down && event.key.repeat && key != engine::Key::Backspace) break;
            engine::Input::QueueKey(key, down);
            if (down && !event.key.repeat && key == engine::Key::F12 && OnScreenshotKey) OnScreenshotKey();
            break;
        }
        case SDL_TEXTINPUT:
            engine::Input::QueueText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A press cannot survive losing the window. It ends far outside every canvas, so it is
                // cancelled rather than taken as a click.
                if (held_) {
                    // The remembered motion is dropped, not flushed, or the next FlushMotion would
                    // queue a Move after the cancelling Up.
                    motionPending_ = false;
                    held_ = false;
                    Pointer(engine::PointerEventKind::Up, CANCEL_POINT);
                }
                // Callbacks may be left unset; calling an empty std::function would throw.
                if (OnFocusChanged) OnFocusChanged(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (OnFocusChanged) OnFocusChanged(true);
            }
            break;
        case SDL_QUIT:
            if (OnQuit) OnQuit();
            break;
        default:
            break;
    }
}

}  // namespace render
