#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Worker threads hand their results to the main thread here; the frame loop runs them at the start of
// the next frame, in the order they were queued.
class MainThreadDispatcher {
public:
    void Enqueue(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
    }

    // Runs what was queued before this call; actions queued meanwhile wait for the next frame.
    std::size_t RunPending() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& action : batch) {
            if (action) action();
        }
        return batch.size();
    }

    std::size_t PendingCount() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
