#pragma once

#include <cstdint>

namespace engine {

// A slot of the process-wide life table: index plus generation. A slot's generation changes when
// its owner dies, so a stale id is detected instead of dangling.
struct LifeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never alive
    constexpr bool operator==(const LifeId&) const = default;
};

class LifeTable {
public:
    static LifeId Acquire();
    static void Release(LifeId id);
    static bool IsAlive(LifeId id);
};

// Owns one slot for as long as the owning object lives. Not copyable: a copy would be a second owner.
class LifeToken {
public:
    LifeToken() : id_(LifeTable::Acquire()) {}
    ~LifeToken() { LifeTable::Release(id_); }
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    LifeId Id() const { return id_; }

private:
    LifeId id_;
};

// Weak reference to anything holding a LifeToken (game objects, components): Get() reports "gone"
// with nullptr once the target has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target), id_(target ? target->GetLifeId() : LifeId{}) {}
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.Get()), id_(ptr_ ? other.Id() : LifeId{}) {}

    T* Get() const { return ptr_ && LifeTable::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    LifeId Id() const { return id_; }
    void Reset() {
        ptr_ = nullptr;
        id_ = {};
    }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    LifeId id_{};
};

}  // namespace engine
