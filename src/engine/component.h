#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/life.h"
#include "engine/time.h"

namespace engine {

class GameObject;
class Routine;
struct RoutineHandle;

// Which hooks a component type overrides. The engine schedules only those, so a component without a
// per-frame hook costs nothing per frame.
enum HookBits : std::uint8_t {
    HOOK_UPDATE = 1 << 0,
    HOOK_LATE_UPDATE = 1 << 1,
    HOOK_FIXED_UPDATE = 1 << 2,
};

// Behaviour attached to a GameObject. Lifecycle, in order:
//   Awake       once, when the component is added (after the optional configure step)
//   OnEnable    when it becomes active and enabled (right after Awake if it already is)
//   Start       once, before its first Update (at the start of the next update phase)
//   Update      every frame while active and enabled
//   FixedUpdate every physics step, called by the game's physics stepper, not by the engine
//   LateUpdate  every frame after routines
//   OnDisable   when it stops being active and enabled, and before OnDestroy
//   OnDestroy   once, at the end of the frame in which it (or its object) was destroyed
// Hooks are public so the engine can see which ones a type overrides; keep overrides public too.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Set when the component is attached: a configure step of AddComponentWith runs before that.
    GameObject& Object() const {
        assert(object_ && "a component has no object before it is attached");
        return *object_;
    }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyPending_; }
    LifeId GetLifeId() const { return life_.Id(); }

    // Routines and timers owned by this component: stopped when it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle Invoke(double seconds, std::function<void()> action, TimeKind kind = TimeKind::Game);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyPending_ = false;
    bool destroyDone_ = false;
    std::uint8_t hooks_ = 0;
    LifeToken life_;
};

template <class T>
constexpr std::uint8_t HooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= HOOK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= HOOK_LATE_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= HOOK_FIXED_UPDATE;
    return bits;
}

}  // namespace engine
