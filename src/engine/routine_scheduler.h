#pragma once

#include <cstdint>
#include <vector>

#include "engine/life.h"
#include "engine/routine.h"

namespace engine {

// Resumes suspended routines when what they wait for has come. Entries owned by a component are
// stopped when it is destroyed; the scheduler also checks owners' liveness so none outlives its owner.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { StopAll(); }

    // Runs the routine at once up to its first wait. An owner of LifeId{} means "owned by nobody".
    RoutineHandle Start(Routine routine, LifeId owner = {});
    RoutineHandle Invoke(double seconds, std::function<void()> action, TimeKind kind, LifeId owner = {});
    void Stop(RoutineHandle handle);
    void StopOwnedBy(LifeId owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Called by the frame loop: the routine phase after updates, and the end-of-frame phase.
    void RunPhase(bool endOfFrame);

private:
    struct Entry {
        std::uint64_t id;
        LifeId owner;
        Routine::Handle top;
        bool cancelled = false;
    };
    static bool Ready(const WaitState& wait, bool endOfFrame);
    void Resume(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 0;
    std::uint64_t running_ = 0;
    int depth_ = 0;
};

}  // namespace engine
