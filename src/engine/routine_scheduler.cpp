/*
 * Holds suspended coroutines and resumes them when their waits are over. Start runs a routine to
 * its first wait; from then on RunPhase, given false for the update phase and true for the
 * end-of-frame phase, puts the innermost routine's wait to Ready and passes the entry to Resume.
 * Stopping sets a flag on the entry, because the routine may be on the call stack at that moment.
 * depth_ counts the phases and resumes in progress, and Compact removes flagged entries once it is
 * back to zero.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"

namespace engine {
namespace {

// Summed frame times can land a hair under the wake time; without this slack such a wait would
// last one frame more.
constexpr double TIME_EPSILON = 1e-7;

// An entry stores the outermost routine, but the pending wait belongs to the deepest one in the
// await chain, so Ready and resume() both go through here.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

Routine Delayed(double seconds, TimeKind kind, std::function<void()> action) {
    if (kind == TimeKind::Game) {
        co_await WaitForSeconds(seconds);
    } else {
        co_await WaitForSecondsRealtime(seconds);
    }
    action();
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the frame goes on.
    try {
        // Rethrown to learn its type. Returning normally from here lets the coroutine reach its
        // final suspend, so a parent awaiting it carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Routine stopped by an exception: {}", e.what()));
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

namespace detail {
void BeginWait(WaitState& wait, WaitKind kind, double seconds) {
    wait.kind = kind;
    wait.frame = Time::FrameCount();
    wait.wakeAt = 0.0;
    // Begun at game time 10.0 with 2 seconds, the wait gets wakeAt 12.0.
    if (kind == WaitKind::GameSeconds) wait.wakeAt = Time::GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) wait.wakeAt = Time::RealTime() + seconds;
}
}  // namespace detail

RoutineHandle RoutineScheduler::Start(Routine routine, LifeId owner) {
    if (!routine.Valid()) return {};
    // Ids start at 1, so 0 can mean no routine. Release hands the coroutine frame to the entry,
    // and the scheduler must destroy it from here on.
    Entry entry{++nextId_, owner, routine.Release()};
    const std::uint64_t id = entry.id;
    entries_.push_back(entry);
    Resume(entries_.back());
    return {id};
}

RoutineHandle RoutineScheduler::Invoke(double seconds, std::function<void()> action, TimeKind kind,
                                       LifeId owner) {
    return Start(Delayed(seconds, kind, std::move(action)), owner);
}

void RoutineScheduler::Resume(Entry& entry) {
    const std::uint64_t id = entry.id;
    Routine::Handle top = entry.top;
    const std::uint64_t previous = running_;
    running_ = id;
    ++depth_;
    Innermost(top).resume();
    --depth_;
    running_ = previous;
    // `entry` may have moved if the routine started others; find it again by id.
    for (auto& e : entries_) {
        if (e.id != id) continue;
        if (e.top.done() || e.cancelled) {
            e.top.destroy();
            // Cleared so that Compact does not destroy the frame a second time.
            e.top = nullptr;
            e.cancelled = true;
        }
        break;
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::Ready(const WaitState& wait, bool endOfFrame) {
    // Tested before the frame number, so an end-of-frame wait can finish in the frame it began in;
    // the other kinds need a later frame, even for zero seconds.
    if (wait.kind == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    if (Time::FrameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return Time::GameTime() + TIME_EPSILON >= wait.wakeAt;
        case WaitKind::RealSeconds:
            return Time::RealTime() + TIME_EPSILON >= wait.wakeAt;
        case WaitKind::Until:
            return !wait.until || wait.until();
        case WaitKind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    ++depth_;
    // Routines started during this phase have already run to their first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || !e.top) continue;
        if (e.owner.generation != 0 && !LifeTable::IsAlive(e.owner)) {
            e.cancelled = true;
            continue;
        }
        if (!Ready(Innermost(e.top).promise().wait, endOfFrame)) continue;
        Resume(e);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e.id == handle.id) {
            e.cancelled = true;
            break;
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(LifeId owner) {
    // Unowned routines have generation 0, so without this check an empty id would stop them.
    if (owner.generation == 0) return;
    for (auto& e : entries_) {
        if (e.owner == owner) e.cancelled = true;
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e.cancelled = true;
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.cancelled && e.top; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return !e.cancelled && e.top; }));
}

void RoutineScheduler::Compact() {
    // Destroying a frame may run destructors that stop other routines; collect first, destroy after.
    std::vector<Routine::Handle> dead;
    std::erase_if(entries_, [&](Entry& e) {
        if (!e.cancelled && e.top) return false;
        if (e.top && e.id != running_) dead.push_back(e.top);
        return e.id != running_;
    });
    for (auto h : dead) h.destroy();
}

}  // namespace engine
