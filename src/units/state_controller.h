#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/component.h"
#include "units/state.h"

namespace game {

class Character;

namespace detail {
// The unqualified name of a key type, taken from the compiler's signature of this function.
template <class Key>
std::string_view StateKeyName() {
    std::string_view s = __PRETTY_FUNCTION__;
    const auto from = s.find("Key = ");
    if (from == std::string_view::npos) return s;
    s.remove_prefix(from + 6);
    s = s.substr(0, s.find_first_of(";]"));
    const auto scope = s.rfind("::");
    return scope == std::string_view::npos ? s : s.substr(scope + 2);
}
}  // namespace detail

// A unit's state machine. The kind's subclass registers one state per role in CreateStates; the
// machine steps its current state only between Activate and Deactivate.
class StateController : public engine::Component {
public:
    static constexpr float TICK_TIME = 0.5f;

    // The registered states by their key type.
    std::unordered_map<std::type_index, std::unique_ptr<State>> States;
    // Name of the current state's key type, for inspection.
    std::string StateSerialized;

    void Awake() override { CreateStates(); }
    void Update() override;
    void FixedUpdate() override;

    // Builds States; a kind's controller overrides it.
    virtual void CreateStates() {}
    virtual void Activate();
    // Stops stepping and resets every state; the current state is kept and not exited.
    virtual void Deactivate();

    template <class Key>
    void SetState() {
        SetState(std::type_index(typeid(Key)));
    }
    // Exits the current state and enters the one under `key` at once; the caller's code then goes on.
    void SetState(std::type_index key);

    // Registers `state` under the key type; replaces an earlier registration.
    template <class Key, class S = Key, class... Args>
    S* AddState(Character* character, Args&&... args) {
        auto state = std::make_unique<S>(this, character, std::forward<Args>(args)...);
        S* raw = state.get();
        States[std::type_index(typeid(Key))] = std::move(state);
        keyNames[std::type_index(typeid(Key))] = std::string(detail::StateKeyName<Key>());
        return raw;
    }
    template <class Key>
    bool HasState() const {
        return States.contains(std::type_index(typeid(Key)));
    }
    template <class Key>
    State* GetState() const {
        const auto it = States.find(std::type_index(typeid(Key)));
        return it == States.end() ? nullptr : it->second.get();
    }

    State* CurrentState() const { return _currentState; }
    bool IsActive() const { return _isActive; }
    float TimeElapsed() const { return _timeElapsed; }

private:
    std::unordered_map<std::type_index, std::string> keyNames;
    State* _currentState = nullptr;
    float _timeElapsed = 0.0f;
    float _tickTime = TICK_TIME;
    bool _isActive = false;
};

}  // namespace game
