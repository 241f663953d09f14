#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Unsubscribes when it goes out of scope. Safe to outlive the event it came from.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Unsubscribe();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (id_ == 0) return;
        if (auto core = core_.lock()) core->Remove(id_);
        id_ = 0;
        core_.reset();
    }
    bool Active() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t id_ = 0;
};

// A multicast callback. Handlers run synchronously in subscription order. A handler may subscribe or
// unsubscribe anyone while the event is being raised: removed handlers are skipped at once, handlers
// added during a raise first run on the next one.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++core_->nextId;
        // Added after a raise ends: the running raise calls its handlers in place, so their list must not
        // move under it.
        (core_->depth > 0 ? core_->added : core_->slots).push_back({id, std::move(handler)});
        return Subscription(core_, id);
    }

    void Raise(Args... args) {
        // Keep the core alive even if a handler destroys the object owning this event.
        std::shared_ptr<Core> core = core_;
        // Ends the raise even when a handler throws, so handlers added meanwhile are not held back for good.
        struct Depth {
            Core& core;
            explicit Depth(Core& c) : core(c) { ++core.depth; }
            ~Depth() {
                if (--core.depth == 0) core.Compact();
            }
        } depth(*core);
        const std::size_t count = core->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (core->slots[i].id == 0) continue;
            // In place, not copied (a raise builds no function): removal during a raise only marks the
            // slot, and additions wait, so the handler stays where it is while it runs.
            core->slots[i].fn(args...);
        }
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& s : core_->slots) n += s.id != 0;
        for (const auto& s : core_->added) n += s.id != 0;
        return n;
    }

    // Drops every handler; outstanding subscriptions become inert. Used to reset static events in tests.
    void Clear() {
        for (auto& s : core_->slots) s.id = 0;
        for (auto& s : core_->added) s.id = 0;
        if (core_->depth == 0) core_->Compact();
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler fn;
    };
    struct Core : detail::EventCore {
        std::vector<Slot> slots;
        std::vector<Slot> added;  // subscribed during a raise; joins `slots` when it ends
        std::uint64_t nextId = 0;
        int depth = 0;
        void Remove(std::uint64_t id) override {
            for (auto* list : {&slots, &added}) {
                for (auto& s : *list) {
                    if (s.id == id) {
                        s.id = 0;
                        if (depth == 0) Compact();
                        return;
                    }
                }
            }
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
            for (Slot& s : added) {
                if (s.id != 0) slots.push_back(std::move(s));
            }
            added.clear();
        }
    };
    std::shared_ptr<Core> core_;
};

// Holds subscriptions for an owner's lifetime; `subs += event.Subscribe(...)`.
class SubscriptionBag {
public:
    SubscriptionBag& operator+=(Subscription s) {
        subs_.push_back(std::move(s));
        return *this;
    }
    void Clear() { subs_.clear(); }
    std::size_t Size() const { return subs_.size(); }

private:
    std::vector<Subscription> subs_;
};

}  // namespace engine
