#include "engine/object_pool.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* POOL_ROOT_NAME = "[Pool]";
constexpr std::size_t MIN_PRUNE_SIZE = 64;

}  // namespace

ObjectPool::ObjectPool(Engine& engine, Callback onGet, Callback onRelease)
    : engine_(&engine), onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

ObjectPool::~ObjectPool() {
    // Once the engine has destroyed the root (scene change, shutdown) there is nothing left to clean up
    // and the engine itself may be on its way out, so it is only touched while the root lives.
    if (GameObject* root = root_.Get()) engine_->Destroy(root);
}

GameObject* ObjectPool::Root() {
    if (GameObject* root = root_.Get(); root && !root->IsDestroyed()) return root;
    GameObject* root = engine_->CreateObject(POOL_ROOT_NAME);
    // Inactive, so waiting objects are inactive in the hierarchy and a new one wakes (Awake) there
    // without being enabled until it is handed out.
    root->SetActive(false);
    root_ = root;
    return root;
}

GameObject* ObjectPool::TakeWaiting(const std::string& prefab) {
    auto it = waiting_.find(prefab);
    if (it == waiting_.end()) return nullptr;
    auto& list = it->second;
    while (!list.empty()) {
        GameObject* object = list.back().Get();
        list.pop_back();
        if (object && !object->IsDestroyed()) return object;
    }
    return nullptr;
}

GameObject* ObjectPool::Get(const Prefab& prefab, GameObject* parent, Vec2 position, PoolGrowth growth) {
    if (entries_.size() >= pruneAt_) Prune();
    GameObject* object = TakeWaiting(prefab.name);
    if (!object) {
        object = engine_->Instantiate(prefab, Root());
        object->SetActive(false);
        if (growth == PoolGrowth::Ahead) BuildSpares(prefab);
    }
    // A reused object keeps its entry: refreshed in place, without building another name.
    Entry& entry = entries_[object->GetLifeId()];
    entry.object = object;
    if (entry.prefab != prefab.name) entry.prefab = prefab.name;
    entry.state = State::Active;
    Handle<GameObject> alive(object);
    object->SetParent(parent);
    object->SetPosition(position);
    object->SetActive(true);
    if (onGet_ && alive) onGet_(*object);
    if (!alive || object->IsDestroyed()) return object;
    // Listed first: a spawn hook may add components or objects.
    auto poolables = poolables_.Borrow();
    object->ForEachComponentInChildren<IPoolable>([&](IPoolable* p) { poolables->push_back(p); }, true);
    for (IPoolable* p : *poolables) p->OnSpawn();
    return object;
}

void ObjectPool::BuildSpares(const Prefab& prefab) {
    // Only the prefab's objects out of the pool count: a pool whose objects a scene change destroyed
    // starts small again.
    std::size_t out = 0;
    for (const auto& [id, entry] : entries_) {
        if (entry.state != State::Waiting && entry.prefab == prefab.name && entry.object.Get()) ++out;
    }
    if (out == 0) return;
    // Twice as many as are out: with only as many, the shots in flight reached a new peak minutes into
    // a fight and built again.
    const std::size_t spares = 2 * out;
    std::vector<Handle<GameObject>>& waiting = waiting_[prefab.name];
    // Room for every object of the prefab coming back, the one being handed out included.
    waiting.reserve(waiting.size() + out + spares + 1);
    for (std::size_t i = 0; i < spares; ++i) {
        GameObject* spare = engine_->Instantiate(prefab, Root());
        spare->SetActive(false);
        Entry& entry = entries_[spare->GetLifeId()];
        entry.object = spare;
        entry.prefab = prefab.name;
        entry.state = State::Waiting;
        waiting.push_back(spare);
    }
}

void ObjectPool::Release(GameObject* object) {
    if (!object) return;
    const auto it = entries_.find(object->GetLifeId());
    if (it == entries_.end()) {
        // Not ours: the caller only wants it gone.
        engine_->Destroy(object);
        return;
    }
    if (it->second.state != State::Active) {
        Log::Debug("ObjectPool: '{}' released twice; ignored", object->Name());
        return;
    }
    if (object->IsDestroyed()) {
        entries_.erase(it);
        return;
    }
    // Marked first: a despawn hook that releases the object again must not return it twice.
    it->second.state = State::Releasing;
    // The prefab's list now: the hooks below may touch the pool, but waiting lists are only ever erased
    // by Clear, which empties them in place.
    std::vector<Handle<GameObject>>& waiting = waiting_[it->second.prefab];
    const LifeId id = object->GetLifeId();
    Handle<GameObject> alive(object);
    {
        auto poolables = poolables_.Borrow();
        object->ForEachComponentInChildren<IPoolable>([&](IPoolable* p) { poolables->push_back(p); }, true);
        for (IPoolable* p : *poolables) p->OnDespawn();
    }
    if (onRelease_ && alive) onRelease_(*object);
    if (!alive || object->IsDestroyed()) {
        entries_.erase(id);
        return;
    }
    object->SetActive(false);
    object->SetParent(Root());
    // The hooks may have touched the pool; look the entry up again.
    if (auto again = entries_.find(id); again != entries_.end()) again->second.state = State::Waiting;
    waiting.push_back(object);
}

std::size_t ObjectPool::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        const GameObject* o = e.second.object.Get();
        return e.second.state != State::Waiting && o && !o->IsDestroyed();
    }));
}

std::size_t ObjectPool::InactiveCount(std::string_view name) const {
    const auto it = waiting_.find(std::string(name));
    if (it == waiting_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(), [](const auto& h) {
        const GameObject* o = h.Get();
        return o && !o->IsDestroyed();
    }));
}

void ObjectPool::Clear() {
    for (auto& [name, list] : waiting_) {
        for (auto& h : list) {
            if (GameObject* o = h.Get()) {
                entries_.erase(o->GetLifeId());
                engine_->Destroy(o);
            }
        }
    }
    // Emptied in place, not erased: a release in progress may hold on to its prefab's list.
    for (auto& [name, list] : waiting_) list.clear();
    Prune();
}

void ObjectPool::Prune() {
    std::erase_if(entries_, [](const auto& e) { return !e.second.object.Get(); });
    for (auto& [name, list] : waiting_) std::erase_if(list, [](const auto& h) { return !h.Get(); });
    pruneAt_ = std::max(MIN_PRUNE_SIZE, entries_.size() * 2);
}

}  // namespace engine
