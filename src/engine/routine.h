#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/time.h"

namespace engine {

// What a suspended routine waits for before the scheduler resumes it.
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    std::uint64_t frame = 0;  // the frame in which the wait began; it never ends in that same frame
    std::function<bool()> until;
};

// A timed loop written as a C++20 coroutine: `co_await WaitForSeconds(2)`, `co_await NextFrame()`,
// `co_await OtherRoutine()`. Started through Component::StartRoutine (owned, stopped with its owner)
// or Routines::Start; it runs at once up to its first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;   // innermost routine being awaited, if any
        std::coroutine_handle<promise_type> parent;  // routine awaiting this one, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().parent) {
                    parent.promise().child = nullptr;
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, nullptr); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a nested step; the parent continues when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        parent.promise().child = handle_;
        handle_.promise().parent = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
void BeginWait(WaitState& wait, WaitKind kind, double seconds);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        BeginWait(h.promise().wait, kind, seconds);
        h.promise().wait.until = std::move(until);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits, in game time (scaled by the time scale) or real time. A wait of d seconds begun at time T ends
// in the first frame, after the current one, whose time is at least T + d.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); }};
}

// Identifies a started routine so it can be stopped. Stopping a finished routine does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

}  // namespace engine
