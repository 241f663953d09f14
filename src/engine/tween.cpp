/*
 * Advances values over time and runs callbacks, for single tweens and for sequences of them. The
 * manager owns the tweens; a handle holds a manager pointer and an id that is looked up when
 * needed, so an id that is gone finds nothing. Append and Join move a tween out of the manager's
 * list into a sequence, which then drives it on its own clock. Tick adds the frame's time and
 * calls Goto, which applies the eased value or positions a sequence's children through
 * GotoSequence. While ticking_ is above zero tweens are flagged rather than removed, and Compact
 * clears them afterwards.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double TIME_EPSILON = 1e-6;
}

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1.0f;
            // Goes past the target before settling: t = 0.5 gives u = -0.5 and a result of about
            // 1.088.
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
    }
    return t;
}

// ---- handle ----

bool TweenHandle::IsActive() const {
    if (!manager_) return false;
    const auto* d = manager_->FindAnywhere(id_);
    return d && !d->killed && !d->finished;
}

// Searches inside sequences too, so a tween can still be modified after it was appended. When the
// id is gone nothing changes and chaining goes on.
#define TWEEN_MODIFY(body)                           \
    if (manager_) {                                  \
        if (auto* d = manager_->FindAnywhere(id_)) { \
            body;                                    \
        }                                            \
    }                                                \
    return *this

TweenHandle& TweenHandle::SetEase(Ease ease) {
    TWEEN_MODIFY(d->ease = ease);
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TWEEN_MODIFY(d->loops = loops == 0 ? 1 : loops; d->loopType = type);
}
TweenHandle& TweenHandle::SetDelay(double seconds) {
    // Append and Join read the delay when they place the tween, so a later change does not move
    // what follows it in the sequence.
    TWEEN_MODIFY(d->delay = std::max(0.0, seconds));
}
TweenHandle& TweenHandle::SetRealtime(bool realtime) {
    TWEEN_MODIFY(d->realtime = realtime);
}
TweenHandle& TweenHandle::SetLink(LifeId target) {
    TWEEN_MODIFY(d->link = target);
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    TWEEN_MODIFY(d->onComplete = std::move(callback));
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    TWEEN_MODIFY(d->onUpdate = std::move(callback));
}

TweenHandle& TweenHandle::Append(TweenHandle child) {
    if (!manager_) return *this;
    // FindTop limits this to top-level sequences. A nested one must be complete before it is
    // appended, since its length is measured then.
    auto* seq = manager_->FindTop(id_);
    if (!seq || !seq->isSequence || child.id_ == id_) return *this;
    auto data = manager_->TakeTop(child.id_);
    if (!data) return *this;
    // An endless child counts as one leg here. With the cursor at 1, a 0.5 second child with a
    // 0.25 delay is placed at 1 and moves the cursor to 1.75.
    const double length = data->delay + TweenManager::TotalDuration(*data);
    TweenManager::Child c;
    c.at = seq->cursor;
    c.tween = std::move(data);
    seq->lastStart = seq->cursor;
    seq->cursor += length;
    seq->duration = std::max(seq->duration, seq->cursor);
    seq->children.push_back(std::move(c));
    return *this;
}

TweenHandle& TweenHandle::Join(TweenHandle child) {
    if (!manager_) return *this;
    auto* seq = manager_->FindTop(id_);
    if (!seq || !seq->isSequence || child.id_ == id_) return *this;
    auto data = manager_->TakeTop(child.id_);
    if (!data) return *this;
    const double length = data->delay + TweenManager::TotalDuration(*data);
    TweenManager::Child c;
    // Starts with the last appended child, not after it. If that one was placed at 1 and ended at
    // 1.75, a joined 2 second tween runs from 1 to 3 and the cursor moves to 3.
    c.at = seq->lastStart;
    c.tween = std::move(data);
    seq->cursor = std::max(seq->cursor, c.at + length);
    seq->duration = std::max(seq->duration, seq->cursor);
    seq->children.push_back(std::move(c));
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
    if (!manager_) return *this;
    auto* seq = manager_->FindTop(id_);
    if (!seq || !seq->isSequence) return *this;
    TweenManager::Child c;
    // Takes no time and leaves lastStart alone, so a following Join still lines up with the tween
    // or interval before the callback.
    c.at = seq->cursor;
    c.callback = std::move(callback);
    seq->children.push_back(std::move(c));
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(double seconds) {
    if (!manager_) return *this;
    auto* seq = manager_->FindTop(id_);
    if (!seq || !seq->isSequence) return *this;
    // A Join after this starts together with the gap.
    seq->lastStart = seq->cursor;
    seq->cursor += std::max(0.0, seconds);
    seq->duration = std::max(seq->duration, seq->cursor);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (manager_) manager_->Kill(id_, complete);
}

#undef TWEEN_MODIFY

// ---- manager ----

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Make(double duration, std::function<void()> onStart,
                               std::function<void(float)> apply) {
    auto d = std::make_unique<Data>();
    d->id = ++nextId_;
    d->duration = std::max(0.0, duration);
    d->createdFrame = Time::FrameCount();
    d->onStart = std::move(onStart);
    d->apply = std::move(apply);
    const auto id = d->id;
    tweens_.push_back(std::move(d));
    return {this, id};
}

TweenHandle TweenManager::Sequence() {
    TweenHandle h = Make(0.0, nullptr, nullptr);
    FindTop(h.Id())->isSequence = true;
    return h;
}

TweenHandle TweenManager::Delay(double seconds, std::function<void()> callback) {
    TweenHandle h = Make(seconds, nullptr, nullptr);
    h.SetEase(Ease::Linear).OnComplete(std::move(callback));
    return h;
}

TweenManager::Data* TweenManager::FindTop(std::uint64_t id) const {
    for (const auto& t : tweens_) {
        if (t->id == id) return t.get();
    }
    return nullptr;
}

TweenManager::Data* TweenManager::FindAnywhere(std::uint64_t id) const {
    std::function<Data*(Data&)> search = [&](Data& d) -> Data* {
        if (d.id == id) return &d;
        for (auto& c : d.children) {
            if (c.tween) {
                if (auto* found = search(*c.tween)) return found;
            }
        }
        return nullptr;
    };
    for (const auto& t : tweens_) {
        if (auto* found = search(*t)) return found;
    }
    return nullptr;
}

std::unique_ptr<TweenManager::Data> TweenManager::TakeTop(std::uint64_t id) {
    for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
        if ((*it)->id == id && !(*it)->killed) {
            if (ticking_ > 0) {
                // Keep the slot so the tick loop's indices stay valid.
                auto taken = std::make_unique<Data>();
                // The list keeps an empty tween, flagged as killed for Compact, while the real
                // data leaves with the caller.
                std::swap(taken, *it);
                (*it)->killed = true;
                return taken;
            }
            auto taken = std::move(*it);
            tweens_.erase(it);
            return taken;
        }
    }
    return nullptr;
}

double TweenManager::TotalDuration(const Data& d) {
    const int loops = d.loops < 0 ? 1 : d.loops;
    return d.duration * loops;
}

bool TweenManager::Goto(Data& d, double position) {
    if (!d.started) {
        d.started = true;
        // For a tween made by To this reads the start value, so it is taken once any delay is
        // over.
        if (d.onStart) d.onStart();
    }
    const bool endless = d.loops < 0;
    const int loops = endless ? 1 : d.loops;
    // There is nothing to divide by, so the tween goes to its end value in one step, even with
    // endless loops.
    if (d.duration <= 0.0) {
        if (d.isSequence) GotoSequence(d, 0.0);
        if (d.apply) d.apply(Evaluate(d.ease, 1.0f));
        return true;
    }
    const double total = d.duration * loops;
    bool done = false;
    int leg;
    double local;
    if (!endless && position + TIME_EPSILON >= total) {
        done = true;
        // At the end the division below would give the start of a leg past the last one, so the
        // last leg is set directly.
        leg = loops - 1;
        local = 1.0;
    } else {
        // With a duration of 2 and 3 loops, position 5 gives leg 2 and local 0.5.
        leg = static_cast<int>(std::floor(position / d.duration));
        local = (position - leg * d.duration) / d.duration;
    }
    if (d.isSequence) {
        if (leg != d.sequenceLoop) {
            // Close the previous loop so every callback of it runs, then rewind the children.
            GotoSequence(d, d.duration);
            for (auto& c : d.children) {
                c.fired = false;
                if (c.tween) {
                    // Makes onStart run again, so a To tween reads its start value afresh in each
                    // loop. Killed children stay killed.
                    c.tween->started = false;
                    c.tween->finished = false;
                }
            }
            d.sequenceLoop = leg;
        }
        GotoSequence(d, local * d.duration);
    } else {
        float k = static_cast<float>(local);
        // Flipped before easing, so a backward leg retraces the same curve in reverse. A Yoyo
        // tween with 2 loops ends on its start value.
        if (d.loopType == LoopType::Yoyo && (leg % 2) == 1) k = 1.0f - k;
        if (d.apply) d.apply(Evaluate(d.ease, k));
    }
    if (d.onUpdate) d.onUpdate();
    return done;
}

void TweenManager::GotoSequence(Data& d, double position) {
    for (std::size_t i = 0; i < d.children.size(); ++i) {
        Child& c = d.children[i];
        if (position + TIME_EPSILON < c.at) continue;
        if (c.callback) {
            if (!c.fired) {
                c.fired = true;
                // Copied because the callback may append to this sequence, which can move the
                // children in memory.
                auto cb = c.callback;
                cb();
            }
            continue;
        }
        if (!c.tween || c.tween->finished || c.tween->killed) continue;
        // A child whose target died is dropped without its completion callback. Its time slot
        // remains, so later children start when they would have.
        if (c.tween->link.generation != 0 && !LifeTable::IsAlive(c.tween->link)) {
            c.tween->killed = true;  // its target is gone
            continue;
        }
        const double childPos = position - c.at - c.tween->delay;
        if (childPos + TIME_EPSILON < 0.0) continue;
        if (Goto(*c.tween, std::max(0.0, childPos))) {
            c.tween->finished = true;
            if (c.tween->onComplete) {
                auto cb = c.tween->onComplete;
                cb();
            }
        }
    }
}

void TweenManager::Finish(Data& d) {
    // Set before the callback, which then sees the tween as inactive through its handle.
    d.finished = true;
    if (d.onComplete) {
        auto cb = d.onComplete;  // the callback may kill or create tweens
        cb();
    }
}

void TweenManager::Tick(double gameDelta, double realDelta) {
    ++ticking_;
    // Tweens made by callbacks during this pass go to the end of the list and wait for a later
    // one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Data* d = tweens_[i].get();
        if (d->killed || d->finished) continue;
        if (d->createdFrame == Time::FrameCount())
            continue;  // tweens begin in the frame after they were made
        if (d->link.generation != 0 && !LifeTable::IsAlive(d->link)) {
            d->killed = true;
            continue;
        }
        double dt = d->realtime ? realDelta : gameDelta;
        if (d->delayElapsed < d->delay) {
            d->delayElapsed += dt;
            if (d->delayElapsed + TIME_EPSILON < d->delay) continue;
            // Time left over from the delay goes to the tween: a 0.5 delay with steps of 0.2 ends
            // in the third step and passes on about 0.1.
            dt = d->delayElapsed - d->delay;
            d->delayElapsed = d->delay;
        }
        d->elapsed += dt;
        if (Goto(*d, d->elapsed)) Finish(*tweens_[i]);
    }
    --ticking_;
    if (ticking_ == 0) Compact();
}

void TweenManager::Kill(std::uint64_t id, bool complete) {
    Data* d = FindTop(id);
    if (!d || d->killed || d->finished) return;
    if (complete) {
        Goto(*d, TotalDuration(*d));
        d->killed = true;
        Finish(*d);
    } else {
        d->killed = true;
    }
    if (ticking_ == 0) Compact();
}

void TweenManager::KillLinkedTo(LifeId target, bool complete) {
    // Ids are gathered first because Kill can run callbacks and remove tweens, either of which
    // could break a loop over the list.
    std::vector<std::uint64_t> ids;
    for (const auto& t : tweens_) {
        if (t->link == target && !t->killed && !t->finished) ids.push_back(t->id);
    }
    for (auto id : ids) Kill(id, complete);
}

void TweenManager::KillAll() {
    // Completion callbacks do not run here.
    for (auto& t : tweens_) t->killed = true;
    if (ticking_ == 0) Compact();
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const auto& t) { return !t->killed && !t->finished; }));
}

void TweenManager::Compact() {
    std::erase_if(tweens_, [](const auto& t) { return t->killed || t->finished; });
}

}  // namespace engine
