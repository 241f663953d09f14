/*
 * Buffers raw keyboard, text, wheel and pointer events and applies them once per InputPhase as key
 * flags, pointer state and UI calls. The Queue methods filter events and append them to queue_;
 * Process, subscribed in Awake, first clears the one-frame flags and then works through the batch
 * in order. Awake also enters the module in a process-wide list, from which Input::Module picks
 * the one belonging to the current engine. The static Input functions forward to that module and
 * return a fallback when there is none.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* INPUT_OBJECT_NAME = "[Input]";

// One module per engine; the static facade picks the current engine's.
std::vector<InputModule*>& Modules() {
    // Holds non-owning pointers. A module enters in Awake and leaves in OnDestroy or its
    // destructor, because the lookups dereference the entries.
    static std::vector<InputModule*> modules;
    return modules;
}

// Once per engine: a front end that forgot InstallInput would otherwise say so every frame.
void WarnNoModule() {
    // Remembers only the last engine warned about, so going from engine A to B and back to A warns
    // again. The pointer is compared and not followed.
    static const Engine* warnedFor = nullptr;
    const Engine* current = Engine::HasCurrent() ? &Engine::Current() : nullptr;
    if (warnedFor == current) return;
    warnedFor = current;
    Log::Warning("Input event dropped: no input module installed (call InstallInput)");
}

// The fallback fixes the return type R, and the result of f is converted to it.
template <class F, class R>
R WithModule(F&& f, R fallback) {
    InputModule* m = Input::Module();
    return m ? f(*m) : fallback;
}

}  // namespace

InputModule::InputModule() = default;

InputModule::~InputModule() {
    // Covers a module destroyed without OnDestroy; erasing a pointer that has already left the
    // list does nothing.
    std::erase(Modules(), this);
}

void InputModule::Awake() {
    // Process uses events_ without a null check, so it must exist before the subscription can
    // fire.
    events_ = std::make_unique<UiEventSystem>(Object().Owner());
    frameStart_ = Object().Owner().InputPhase.Subscribe([this] { Process(); });
    Modules().push_back(this);
}

void InputModule::OnDestroy() {
    // The subscribed lambda holds a raw this, so the subscription has to end before the module is
    // gone.
    frameStart_.Unsubscribe();
    std::erase(Modules(), this);
}

void InputModule::QueuePointer(PointerEventKind kind, Vec2 canvasPoint) {
    // NaN and infinite coordinates stop here, so they reach neither pointer_ nor the UI.
    if (!std::isfinite(canvasPoint.x) || !std::isfinite(canvasPoint.y)) return;
    Queued q{Queued::Type::Pointer};
    q.pointer = kind;
    q.point = canvasPoint;
    queue_.push_back(std::move(q));
}

void InputModule::QueueKey(Key key, bool down) {
    // Process indexes keys_ with the queued key unchecked; this test keeps that index in range.
    if (key == Key::Unknown || key >= Key::Count) return;
    Queued q{Queued::Type::Key};
    q.key = key;
    q.down = down;
    queue_.push_back(std::move(q));
}

void InputModule::QueueText(std::string_view utf8) {
    if (utf8.empty()) return;
    Queued q{Queued::Type::Text};
    q.text = std::string(utf8);
    queue_.push_back(std::move(q));
}

void InputModule::QueueScroll(Vec2 canvasPoint, Vec2 wheel) {
    const bool finite = std::isfinite(canvasPoint.x) && std::isfinite(canvasPoint.y) &&
                        std::isfinite(wheel.x) && std::isfinite(wheel.y);
    // A wheel that did not turn is no event, but one zero axis is fine: {0, 1} is queued.
    if (!finite || wheel == Vec2{}) return;
    Queued q{Queued::Type::Scroll};
    q.point = canvasPoint;
    q.wheel = wheel;
    queue_.push_back(std::move(q));
}

std::uint8_t InputModule::Flags(Key key) const {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count equals the array size, so it and anything above it read as no flags.
    return i < keys_.size() ? keys_[i] : 0;
}

void InputModule::Process() {
    // Keeps only the held bit: a key pressed last frame goes from 3 to 2, a released one from 4 to
    // 0.
    for (auto& k : keys_) k &= KEY_HELD;
    pointerDown_ = pointerUp_ = false;
    // Events queued by UI handlers meanwhile belong to the next frame.
    std::vector<Queued> batch;
    batch.swap(queue_);
    Handle<InputModule> self(this);
    for (const Queued& q : batch) {
        // A UI handler may have destroyed this module during the previous event. The handle is
        // tested first because IsDestroyed would read a freed object; the rest of the batch is
        // then dropped.
        if (!self || IsDestroyed()) return;
        switch (q.type) {
            case Queued::Type::Key: {
                auto& k = keys_[static_cast<std::size_t>(q.key)];
                // A repeated down on a held key sets no second KEY_DOWN, and an up without a press
                // is ignored. A press and release in one batch go 0, 3, 5, so GetKeyDown and
                // GetKeyUp are both true that frame while GetKey is false.
                if (q.down && !(k & KEY_HELD)) {
                    k |= KEY_DOWN | KEY_HELD;
                } else if (!q.down && (k & KEY_HELD)) {
                    k = static_cast<std::uint8_t>((k & ~KEY_HELD) | KEY_UP);
                }
                // Unlike the flags, the UI calls below follow every queued down, so repeats queued
                // for a held Backspace keep reaching the UI.
                if (!q.down) break;
                if (q.key == Key::Return) events_->Submit();
                if (q.key == Key::Backspace) events_->Backspace();
                break;
            }
            case Queued::Type::Text:
                events_->TypeText(q.text);
                break;
            case Queued::Type::Scroll:
                events_->Scroll(q.point, q.wheel);
                break;
            case Queued::Type::Pointer:
                // State is updated before the UI call, so a handler that asks for the pointer sees
                // this event already applied.
                pointer_ = q.point;
                switch (q.pointer) {
                    case PointerEventKind::Down:
                        pointerDown_ = pointerHeld_ = true;
                        events_->PointerDown(q.point);
                        break;
                    case PointerEventKind::Move:
                        events_->PointerMove(q.point);
                        break;
                    case PointerEventKind::Up:
                        // Copies pointerHeld_ before it is cleared, so a release without a press
                        // reads false. The UI gets the event either way.
                        pointerUp_ = pointerHeld_;
                        pointerHeld_ = false;
                        events_->PointerUp(q.point);
                        break;
                }
                break;
        }
    }
}

InputModule& InstallInput(Engine& engine) {
    for (InputModule* m : Modules()) {
        // A module already marked destroyed is passed over, so a call at that point builds a new
        // one.
        if (&m->Object().Owner() == &engine && !m->IsDestroyed()) return *m;
    }
    GameObject* object = engine.CreateObject(INPUT_OBJECT_NAME);
    engine.DontDestroyOnLoad(object);
    return *object->AddComponent<InputModule>();
}

InputModule* Input::Module() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& current = Engine::Current();
    // Searched afresh on each call, so changing the current engine redirects the very next query.
    for (InputModule* m : Modules()) {
        if (&m->Object().Owner() == &current && !m->IsDestroyed()) return m;
    }
    return nullptr;
}

bool Input::GetKeyDown(Key key) {
    return WithModule([key](InputModule& m) { return m.GetKeyDown(key); }, false);
}
bool Input::GetDebugKeyDown(Key key) {
    return WithModule([key](InputModule& m) { return m.GetDebugKeyDown(key); }, false);
}
bool Input::GetKey(Key key) {
    return WithModule([key](InputModule& m) { return m.GetKey(key); }, false);
}
bool Input::GetKeyUp(Key key) {
    return WithModule([key](InputModule& m) { return m.GetKeyUp(key); }, false);
}
Vec2 Input::PointerPosition() {
    // The fallback looks like a real position; a caller that must tell them apart can test
    // Module() for null.
    return WithModule([](InputModule& m) { return m.PointerPosition(); }, Vec2{});
}
bool Input::PointerDown() {
    return WithModule([](InputModule& m) { return m.PointerDown(); }, false);
}
bool Input::PointerHeld() {
    return WithModule([](InputModule& m) { return m.PointerHeld(); }, false);
}
bool Input::PointerUp() {
    return WithModule([](InputModule& m) { return m.PointerUp(); }, false);
}

void Input::QueuePointer(PointerEventKind kind, Vec2 canvasPoint) {
    // The return skips the warning below. An event that the module itself rejects, such as a NaN
    // point, is dropped silently.
    if (InputModule* m = Module()) return m->QueuePointer(kind, canvasPoint);
    WarnNoModule();
}

void Input::QueueKey(Key key, bool down) {
    if (InputModule* m = Module()) return m->QueueKey(key, down);
    WarnNoModule();
}

void Input::QueueText(std::string_view utf8) {
    if (InputModule* m = Module()) return m->QueueText(utf8);
    WarnNoModule();
}

void Input::QueueScroll(Vec2 canvasPoint, Vec2 wheel) {
    if (InputModule* m = Module()) return m->QueueScroll(canvasPoint, wheel);
    WarnNoModule();
}

}  // namespace engine
