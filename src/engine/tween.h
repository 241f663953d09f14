#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/life.h"
#include "engine/math.h"
#include "engine/time.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutBack };
enum class LoopType { Restart, Yoyo };

float Evaluate(Ease ease, float t);

class TweenManager;

// Fluent handle to a tween or sequence owned by the manager. Modifiers apply before the tween's first
// step (a tween starts advancing in the frame after it was made). A handle to a finished or killed
// tween is inert.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}

    bool IsActive() const;
    std::uint64_t Id() const { return id_; }

    TweenHandle& SetEase(Ease ease);
    // loops: number of legs (-1 endless). Yoyo plays every second leg backwards.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(double seconds);
    // Real time tweens ignore the time scale (interface fades, popups).
    TweenHandle& SetRealtime(bool realtime = true);
    // Killed silently once the target dies.
    TweenHandle& SetLink(LifeId target);
    TweenHandle& SetLink(std::nullptr_t) { return *this; }
    template <class T>
    TweenHandle& SetLink(const T* target) {
        return target ? SetLink(target->GetLifeId()) : *this;
    }
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);

    // Sequences: children play one after another (Append) or alongside the last appended (Join).
    TweenHandle& Append(TweenHandle child);
    TweenHandle& Join(TweenHandle child);
    TweenHandle& AppendCallback(std::function<void()> callback);
    TweenHandle& AppendInterval(double seconds);

    // With complete, jumps to the end values and runs completion callbacks first.
    void Kill(bool complete = false);

private:
    TweenManager* manager_ = nullptr;
    std::uint64_t id_ = 0;
};

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // A tween whose start value is read from `get` when it starts.
    template <class T>
    TweenHandle To(std::function<T()> get, std::function<void(T)> set, T end, double duration) {
        auto from = std::make_shared<T>();
        return Make(
            duration, [from, get = std::move(get)] { *from = get(); },
            [from, set = std::move(set), end](float k) { set(LerpValue(*from, end, k)); });
    }
    // A tween between two fixed values.
    template <class T>
    TweenHandle FromTo(T from, T to, double duration, std::function<void(T)> set) {
        return Make(duration, nullptr,
                    [from, to, set = std::move(set)](float k) { set(LerpValue(from, to, k)); });
    }
    TweenHandle Sequence();
    TweenHandle Delay(double seconds, std::function<void()> callback);

    void Kill(std::uint64_t id, bool complete);
    void KillLinkedTo(LifeId target, bool complete = false);
    void KillAll();
    std::size_t ActiveCount() const;

    // The frame loop's tween phase.
    void Tick(double gameDelta, double realDelta);

private:
    friend class TweenHandle;
    struct Data;
    struct Child {
        double at = 0.0;
        std::unique_ptr<Data> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    struct Data {
        std::uint64_t id = 0;
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;  // since start, after the delay
        double delayElapsed = 0.0;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool realtime = false;
        LifeId link{};
        std::uint64_t createdFrame = 0;
        bool started = false;
        bool finished = false;
        bool killed = false;
        std::function<void()> onStart;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        bool isSequence = false;
        std::vector<Child> children;
        double cursor = 0.0;     // end of the last appended child
        double lastStart = 0.0;  // start of the last appended child
        int sequenceLoop = 0;
    };

    static float LerpValue(float a, float b, float k) { return Lerp(a, b, k); }
    static Vec2 LerpValue(Vec2 a, Vec2 b, float k) { return Vec2::Lerp(a, b, k); }
    static Color LerpValue(Color a, Color b, float k) { return Color::Lerp(a, b, k); }

    TweenHandle Make(double duration, std::function<void()> onStart, std::function<void(float)> apply);
    Data* FindTop(std::uint64_t id) const;
    Data* FindAnywhere(std::uint64_t id) const;
    std::unique_ptr<Data> TakeTop(std::uint64_t id);
    static double TotalDuration(const Data& d);
    // Moves the tween to `position` seconds since its start; returns true once it has finished.
    static bool Goto(Data& d, double position);
    static void GotoSequence(Data& d, double position);
    static void Finish(Data& d);
    void Compact();

    std::vector<std::unique_ptr<Data>> tweens_;
    std::uint64_t nextId_ = 0;
    int ticking_ = 0;
};

}  // namespace engine
