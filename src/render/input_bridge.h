#pragma once

#include <SDL.h>

#include <functional>

#include "engine/input.h"
#include "engine/math.h"

namespace engine {
class Engine;
}

namespace render {

// The engine's key for an SDL key; Key::Unknown for keys the game does not use.
engine::Key KeyFromSdl(SDL_Keycode key);

// Turns window events into the engine's input. The mouse is the one finger: its button and motion
// become pointer events in the units of the topmost canvas; its wheel scrolls what is under it. Keys go to
// the engine as they are (the game decides what Escape does); typed text goes to the focused input field.
class InputBridge {
public:
    std::function<void(bool focused)> OnFocusChanged;
    std::function<void()> OnScreenshotKey;  // F12, besides reaching the game as a key
    std::function<void()> OnQuit;           // the window was closed

    // `windowPixels` is the drawable size; `pixelsPerPoint` turns mouse coordinates into pixels.
    void Handle(const SDL_Event& event, engine::Engine& engine, engine::Vec2 windowPixels,
                engine::Vec2 pixelsPerPoint);
    // Queues the last motion seen since the previous call; called once before each frame, so a fast
    // mouse costs one move per frame.
    void FlushMotion();

    bool PointerHeld() const { return held_; }

private:
    void Pointer(engine::PointerEventKind kind, engine::Vec2 canvasPoint);

    bool held_ = false;
    bool motionPending_ = false;
    engine::Vec2 motion_{};
};

}  // namespace render
