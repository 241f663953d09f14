#pragma once

#include <utility>
#include <vector>

namespace engine {

// A list that hot code fills and empties every step: its storage is kept between uses, so once it has
// grown to the largest list needed, filling it costs no allocation. A use borrows the storage for its
// scope; a nested use (a hook that comes back into the same code) gets a fresh list instead of the one
// being walked, and the larger of the two is kept when both are handed back.
template <class T>
class ScratchBuffer {
public:
    class Lease {
    public:
        explicit Lease(ScratchBuffer& owner) : owner_(&owner), items_(std::move(owner.spare_)) {
            owner.spare_ = {};
            items_.clear();
        }
        ~Lease() {
            if (owner_ == nullptr) return;  // moved from
            items_.clear();
            if (items_.capacity() > owner_->spare_.capacity()) owner_->spare_ = std::move(items_);
        }
        // Movable, so a function can fill a list and hand it to its caller.
        Lease(Lease&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)), items_(std::move(other.items_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        std::vector<T>& operator*() { return items_; }
        std::vector<T>* operator->() { return &items_; }

    private:
        ScratchBuffer* owner_;
        std::vector<T> items_;
    };

    // An empty list for the caller's scope.
    Lease Borrow() { return Lease(*this); }
    // Room kept for the next use.
    std::size_t Capacity() const { return spare_.capacity(); }

private:
    std::vector<T> spare_;
};

}  // namespace engine
