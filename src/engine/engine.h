#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/main_thread_dispatcher.h"
#include "engine/preferences.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace engine {

struct EngineConfig {
    bool headless = true;
    double fixedFrame = 1.0 / 60.0;  // the virtual clock's frame
};

// Owns every object and runs the frame:
//   input -> main-thread dispatcher -> Start of new components -> Update (creation order)
//   -> routines and waits -> LateUpdate -> tweens -> end-of-frame waits -> deferred destroys
//   -> pending scene load -> draw (windowed only)
// Physics is stepped by the game, not here.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one constructed and still alive).
    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return config_; }
    bool Headless() const { return config_.headless; }

    // One frame that took `realDelta` seconds. The first frame runs at time 0, as a player's first
    // frame does: its delta is 0.
    void Tick(double realDelta);
    // One frame of the virtual clock.
    void Step() { Tick(config_.fixedFrame); }
    // Runs virtual-clock frames until `seconds` of real time have passed.
    void Advance(double seconds);
    void RunFrames(int frames);

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Active objects only, depth-first from the roots in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return objects_.size(); }
    template <class T>
    T* FindComponent() const {
        for (GameObject* root : RootObjects()) {
            if (T* t = root->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }

    // FixedUpdate of every active physics-driven component, in creation order; called by the game's
    // physics stepper once per physics step.
    void RunFixedUpdates();

    // Loads a scene at once, outside any frame: the boot scene of a run or a test.
    bool LoadSceneImmediately(const std::string& name);

    // An engine-wide facility of type T (constructed from this engine on first use), such as the
    // physics world. Services outlive every object, so components may use them until they are destroyed.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            std::shared_ptr<void> made = std::make_shared<T>(*this);
            it = services_.emplace(std::type_index(typeid(T)), std::move(made)).first;
            serviceOrder_.push_back(it->second);
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    SceneManager& Scenes() { return scenes_; }
    Preferences& Prefs() { return prefs_; }
    RoutineScheduler& Routines() { return routines_; }
    TweenManager& Tweens() { return tweens_; }
    MainThreadDispatcher& Dispatcher() { return dispatcher_; }

    // Hooks for the front end: input before the frame, drawing after it.
    Event<> InputPhase;
    std::function<void()> Draw;

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* component, std::uint8_t hooks);
    void StartPending();
    void RunUpdates(std::vector<Component*>& list, void (Component::*hook)());
    void ProcessDestroys();
    void DestroyQueuedComponents();
    void RunDestroyHooks(Component* component);  // OnDisable (when enabled), OnDestroy, its routines
    void Unschedule(Component* component);
    void DestroyNow(std::vector<GameObject*> roots);
    void ProcessSceneLoad();
    void Detach(GameObject* object);
    void Free(GameObject* object);
    void CompactLists();

    EngineConfig config_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // StartPending's storage, kept between frames
    std::vector<Component*> startWaiting_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> fixedUpdateList_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool listsDirty_ = false;
    bool destroyBatchOpen_ = false;  // DestroyNow is running hooks; more destroys join its batch
    bool quitRequested_ = false;
    SceneManager scenes_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    MainThreadDispatcher dispatcher_;
    Preferences prefs_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;  // released newest first, after all objects
    Engine* previous_ = nullptr;
};

// Shorthands for the current engine.
inline TweenManager& Tweens() {
    return Engine::Current().Tweens();
}
inline RoutineScheduler& Routines() {
    return Engine::Current().Routines();
}

}  // namespace engine
