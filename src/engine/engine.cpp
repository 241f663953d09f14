/*
 * Drives the frame loop and owns the objects from creation to release. Tick updates the global
 * clock and then runs its phases in a fixed order; components reach those phases through lists
 * that Register fills when they are attached. Destroy only marks and queues, and DestroyNow later
 * runs the hooks and frees the memory, at the end of the frame or sooner for DestroyImmediate,
 * scene loads and the destructor. Removed components leave null entries in the lists until
 * CompactLists runs at the end of Tick, so loops over them must skip nulls.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "engine/log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// The clock in detail::g_time is global, so a new engine resets it. Engines must be destroyed in
// reverse order of construction, since each destructor puts back the pointer saved here.
Engine::Engine(EngineConfig config) : config_(config), previous_(g_current) {
    g_current = this;
    detail::g_time = {};
}

Engine::~Engine() {
    // Every object gets its OnDisable/OnDestroy before any memory goes away.
    DestroyNow(roots_);
    routines_.StopAll();
    tweens_.KillAll();
    // Both containers share ownership of the services, so clearing the map frees nothing yet;
    // popping the vector from the back then releases them newest first.
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Tick(double realDelta) {
    // NaN is not less than 0, so isfinite is needed to turn it into 0 as well.
    if (realDelta < 0.0 || !std::isfinite(realDelta)) realDelta = 0.0;
    auto& t = detail::g_time;
    if (t.frame == 0) realDelta = 0.0;
    t.frame += 1;
    t.unscaledDelta = realDelta;
    // With timeScale 0.5, a real delta of 0.02 gives a game delta of 0.01, while realTime still
    // moves by 0.02.
    t.delta = realDelta * t.timeScale;
    t.realTime += realDelta;
    t.gameTime += t.delta;

    InputPhase.Raise();
    dispatcher_.RunPending();
    StartPending();
    RunUpdates(updateList_, &Component::Update);
    routines_.RunPhase(false);
    RunUpdates(lateUpdateList_, &Component::LateUpdate);
    tweens_.Tick(t.delta, t.unscaledDelta);
    routines_.RunPhase(true);
    // Destroys come before the scene load so that their hooks run while the old scene is still the
    // active one. Compaction comes last because both steps can leave nulls in the lists.
    ProcessDestroys();
    ProcessSceneLoad();
    CompactLists();
    if (Draw) Draw();
}

void Engine::Advance(double seconds) {
    // The slack keeps rounding in the summed deltas from costing an extra frame. Advance(0) runs
    // no frame. On a new engine, advancing by one fixed frame takes two ticks, as the first has a
    // delta of 0.
    const double end = Time::RealTime() + seconds - 1e-9;
    while (Time::RealTime() < end && !quitRequested_) Step();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    raw->storeIndex_ = objects_.size();
    raw->sceneSerial_ = scenes_.serial_;
    objects_.push_back(std::move(object));
    roots_.push_back(raw);
    if (parent) raw->SetParent(parent);
    return raw;
}

GameObject* Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* object = CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(*object);
    return object;
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // The whole subtree is marked at once, so RunUpdates skips its components from here on, but
    // only the top object is queued; DestroyNow finds the children again. A second Destroy on any
    // of them returns early.
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
        for (GameObject* child : o->children_) mark(child);
    };
    mark(object);
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.push_back(component);
}

// Does not wait for the end of the frame, except when called from a destroy hook: then DestroyNow
// queues the object for the running batch, and it still exists on return.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyNow({object});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) object->SetParent(nullptr, true);
    object->persistent_ = true;
}

namespace {
// Depth-first through active objects only, so a hidden object never shadows an active one of that name.
GameObject* FindActive(GameObject* object, std::string_view name) {
    if (object->IsDestroyed() || !object->ActiveSelf()) return nullptr;
    if (object->Name() == name) return object;
    for (GameObject* child : object->Children()) {
        if (GameObject* found = FindActive(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
    for (GameObject* root : roots_) {
        if (GameObject* found = FindActive(root, name)) return found;
    }
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
    for (GameObject* root : roots_) {
        if (root->destroyPending_) continue;
        if (root->name_ == name) return root;
        if (GameObject* found = root->Find(name)) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) {
        if (!r->destroyPending_) out.push_back(r);
    }
    return out;
}

void Engine::Register(Component* component, std::uint8_t hooks) {
    pendingStart_.push_back(component);
    if (hooks & HOOK_UPDATE) updateList_.push_back(component);
    if (hooks & HOOK_LATE_UPDATE) lateUpdateList_.push_back(component);
    if (hooks & HOOK_FIXED_UPDATE) fixedUpdateList_.push_back(component);
}

void Engine::StartPending() {
    // Components added while starting others wait for the next frame. The batch and the list of those
    // still waiting (inactive, such as pooled objects) reuse their storage from frame to frame.
    std::vector<Component*>& batch = startBatch_;
    // After the swap pendingStart_ is empty and collects what the Start calls add. If the batch is
    // A, B, C, with B inactive and A's Start adding D, then B, D is left for the next frame.
    batch.swap(pendingStart_);
    std::vector<Component*>& waiting = startWaiting_;
    waiting.clear();
    for (Component* c : batch) {
        if (!c) continue;
        if (c->destroyPending_) continue;
        if (!c->IsActiveAndEnabled()) {
            waiting.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(waiting);
    batch.clear();
}

void Engine::RunUpdates(std::vector<Component*>& list, void (Component::*hook)()) {
    // The count is taken first so that components added by a hook are left out of this pass. The
    // loop goes by index because adding may move the vector's storage.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->destroyPending_ || !c->IsActiveAndEnabled()) continue;
        (c->*hook)();
    }
}

void Engine::RunFixedUpdates() {
    RunUpdates(fixedUpdateList_, &Component::FixedUpdate);
}

void Engine::ProcessDestroys() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    DestroyNow(std::move(roots));
}

void Engine::DestroyQueuedComponents() {
    std::vector<Component*> components;
    components.swap(componentDestroyQueue_);
    for (Component* c : components) {
        if (c->destroyDone_) continue;
        RunDestroyHooks(c);
        auto& list = c->Object().components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            Unschedule(c);
            list.erase(it);
        }
    }
}

void Engine::DestroyNow(std::vector<GameObject*> roots) {
    // A hook that destroys more joins the batch already running: a second batch freeing objects the first
    // still holds (a parent, say) would leave it with dangling pointers.
    if (destroyBatchOpen_) {
        for (GameObject* r : roots) {
            if (r) destroyQueue_.push_back(r);
        }
        return;
    }
    destroyBatchOpen_ = true;
    std::vector<GameObject*> order;
    std::unordered_set<GameObject*> inBatch;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        if (!inBatch.insert(o).second) return;
        order.push_back(o);
        for (GameObject* child : o->children_) collect(child);
    };
    // Number of objects in order whose hooks have run, so a later pass goes on where the last one
    // stopped.
    std::size_t hooked = 0;
    // Passes repeat until the hooks queue nothing more. Given the roots C and P, where C is a
    // child of P, P is collected first: hooks run for P, then C, and memory is freed for C, then
    // P.
    for (;;) {
        DestroyQueuedComponents();
        // Pre-order from the topmost destroyed object of each tree, whatever order the roots were queued
        // in: a parent's OnDestroy still sees its children.
        const std::unordered_set<GameObject*> queued(roots.begin(), roots.end());
        auto hasQueuedAncestor = [&](GameObject* o) {
            for (GameObject* p = o->parent_; p; p = p->parent_) {
                if (queued.count(p) || inBatch.count(p)) return true;
            }
            return false;
        };
        for (GameObject* r : roots) {
            if (r && !hasQueuedAncestor(r)) collect(r);
        }
        for (GameObject* r : roots) {
            if (r) collect(r);  // a child given to a doomed parent after it was collected
        }
        // Objects of this batch that were also queued for the end of the frame are handled here, once.
        std::erase_if(destroyQueue_, [&](GameObject* q) { return inBatch.count(q) != 0; });
        std::erase_if(componentDestroyQueue_, [&](Component* c) { return inBatch.count(&c->Object()) != 0; });
        for (std::size_t i = hooked; i < order.size(); ++i) {
            // Objects from DestroyImmediate or a scene load may arrive unmarked. Once marked, a
            // Destroy call on them from a hook is ignored.
            order[i]->destroyPending_ = true;
            for (auto& c : order[i]->components_) c->destroyPending_ = true;
        }
        for (; hooked < order.size(); ++hooked) {
            GameObject* o = order[hooked];
            // The size is read again on each turn because a hook may attach components.
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (!c->destroyDone_) RunDestroyHooks(c);
            }
        }
        // Objects destroyed by those hooks join this batch.
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        roots.clear();
        roots.swap(destroyQueue_);
    }
    destroyBatchOpen_ = false;
    for (GameObject* o : order) {
        for (auto& c : o->components_) Unschedule(c.get());
    }
    // Unlink every object before freeing any, so no detach reads a parent freed earlier in the batch;
    // then free leaves first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) Detach(*it);
    for (auto it = order.rbegin(); it != order.rend(); ++it) Free(*it);
}

void Engine::RunDestroyHooks(Component* c) {
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
    }
    // Set before OnDestroy; the destroy loops test it so that these hooks run once per component.
    c->destroyDone_ = true;
    c->OnDestroy();
    routines_.StopOwnedBy(c->GetLifeId());
}

void Engine::Unschedule(Component* c) {
    // Null entries keep the lists' indices valid for a loop in progress; they are compacted later.
    for (auto* l : {&pendingStart_, &updateList_, &lateUpdateList_, &fixedUpdateList_}) {
        std::replace(l->begin(), l->end(), c, static_cast<Component*>(nullptr));
    }
    listsDirty_ = true;
}

void Engine::Detach(GameObject* object) {
    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
}

void Engine::Free(GameObject* object) {
    const std::size_t index = object->storeIndex_;
    assert(index < objects_.size() && objects_[index].get() == object);
    // Filling the gap with the last object avoids shifting the rest. With A, B, C stored, freeing
    // A leaves C, B, and the storeIndex_ of C becomes 0. As a result objects_ does not keep
    // creation order.
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->storeIndex_ = index;
    }
    objects_.pop_back();
}

void Engine::ProcessSceneLoad() {
    if (!scenes_.pending_) return;
    const std::string next = *scenes_.pending_;
    // Cleared before any hook or builder runs, so a LoadScene call made by one of them is kept for
    // the next ProcessSceneLoad.
    scenes_.pending_.reset();
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_) {
        if (!r->persistent_) doomed.push_back(r);
    }
    DestroyNow(std::move(doomed));
    const std::string previous = scenes_.active_;
    scenes_.active_ = next;
    // Must change before the builder runs, since CreateObject stamps new objects with it.
    ++scenes_.serial_;
    scenes_.builders_.at(next)(*this);
    // Raised last, so handlers find the new scene already built, though its components still wait
    // for StartPending to call Start.
    scenes_.ActiveSceneChanged.Raise(previous, next);
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    for (auto* l : {&pendingStart_, &updateList_, &lateUpdateList_, &fixedUpdateList_}) {
        l->erase(std::remove(l->begin(), l->end(), nullptr), l->end());
    }
    listsDirty_ = false;
}

bool Engine::LoadSceneImmediately(const std::string& name) {
    if (!scenes_.LoadScene(name)) return false;
    ProcessSceneLoad();
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error(fmt::format("Scene '{}' is not registered", name));
        return false;
    }
    // Only records the request; a second call before the load replaces the first.
    pending_ = name;
    return true;
}

}  // namespace engine
