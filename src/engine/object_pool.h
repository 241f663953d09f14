#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/life.h"
#include "engine/math.h"
#include "engine/scratch_buffer.h"

namespace engine {

class Engine;

// How a prefab with no object waiting grows: by the one handed out, or (things spawned by the hundred a
// second, like shots) by twice as many spares as are out, so the count in use creeping up builds a few
// times early on and then no more.
enum class PoolGrowth { One, Ahead };

// Implemented by components that must reset when their object goes out of or back into a pool.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
};

// Hands out objects built from prefabs and takes them back, so frequently spawned things (projectiles,
// coins, floating numbers) are built once. Pooled objects wait, inactive, under a hidden root object
// that the pool creates when first needed and destroys with itself. Prefabs are told apart by name.
// Usable as a plain member of a component. The engine may destroy the root or handed-out objects first
// (a scene change, shutdown): the pool notices through handles, builds anew when asked, and never
// touches the engine once its root is gone.
class ObjectPool {
public:
    using Callback = std::function<void(GameObject&)>;

    explicit ObjectPool(Engine& engine, Callback onGet = {}, Callback onRelease = {});
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A waiting object of this prefab, or a new one. It is moved under `parent` to the world `position`,
    // activated (OnEnable), then onGet runs, then OnSpawn of every IPoolable component in it.
    GameObject* Get(const Prefab& prefab, GameObject* parent = nullptr, Vec2 position = {},
                    PoolGrowth growth = PoolGrowth::One);
    // Takes an object back: OnDespawn of every IPoolable, onRelease, deactivate, move under the root.
    // An object that is waiting already is left alone; one that never came from this pool is destroyed.
    void Release(GameObject* object);

    // Handed out and still alive.
    std::size_t ActiveCount() const;
    // Waiting to be reused, for the prefab called `name`.
    std::size_t InactiveCount(std::string_view name) const;
    // Destroys every waiting object; handed-out ones stay and may still be released.
    void Clear();

private:
    enum class State { Active, Releasing, Waiting };
    struct Entry {
        Handle<GameObject> object;
        std::string prefab;
        State state = State::Active;
    };
    struct IdHash {
        std::size_t operator()(LifeId id) const {
            return std::hash<std::uint64_t>()((std::uint64_t{id.generation} << 32) | id.index);
        }
    };

    GameObject* Root();
    GameObject* TakeWaiting(const std::string& prefab);
    void BuildSpares(const Prefab& prefab);
    void Prune();

    Engine* engine_;
    Callback onGet_;
    Callback onRelease_;
    Handle<GameObject> root_;
    std::unordered_map<LifeId, Entry, IdHash> entries_;
    std::unordered_map<std::string, std::vector<Handle<GameObject>>> waiting_;
    std::size_t pruneAt_ = 64;
    ScratchBuffer<IPoolable*> poolables_;
};

}  // namespace engine
