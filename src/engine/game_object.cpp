/*
 * Keeps the object tree, works out world transforms by walking up the parents on every call, and
 * tells components when they become active or inactive. Changes to flags or links are made first;
 * the wanted state is then compared with enabledNotified_, so that OnEnable and OnDisable are sent
 * only on a real change. An object without a parent sits in the engine's roots_ instead of a
 * children_ list, so code that moves objects has to handle both.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // Children keep their own active_ flag, so one that was switched off stays off when its parent
    // comes back.
    active_ = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const bool activeHere = ActiveInHierarchy();
    // Walked by index, because a hook may attach components while the loop runs.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_ || !c->awoken_) continue;
        const bool should = activeHere && c->enabled_;
        if (should && !c->enabledNotified_) {
            // Set before the call, so a hook that triggers another refresh does not get the same
            // notice twice.
            c->enabledNotified_ = true;
            c->OnEnable();
        } else if (!should && c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    Component* raw = component.get();
    raw->object_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(component));
    engine_->Register(raw, hooks);
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have destroyed the component, or already caused OnEnable by switching the object
    // off and on, hence the checks.
    if (!raw->destroyPending_ && raw->enabled_ && ActiveInHierarchy() && !raw->enabledNotified_) {
        raw->enabledNotified_ = true;
        raw->OnEnable();
    }
}

// ---- transform ----

Vec2 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec2 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->Rotation() : worldDegrees;
}

Vec2 GameObject::LossyScale() const {
    if (!parent_) return localScale_;
    const Vec2 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y};
}

// Scales, then rotates, then moves. Under an object at (10, 0) with scale 2 and no rotation, the
// local point (3, 0) becomes (16, 0).
Vec2 GameObject::TransformPoint(Vec2 local) const {
    const Vec2 s = LossyScale();
    return Position() + Vec2{local.x * s.x, local.y * s.y}.Rotated(Rotation());
}

// Undoes TransformPoint in reverse order: with the same object, (16, 0) becomes (6, 0) and then
// (3, 0). An axis with zero scale has no inverse and gives 0 instead of a division by zero.
Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    const Vec2 s = LossyScale();
    const Vec2 r = (world - Position()).Rotated(-Rotation());
    return {s.x != 0.0f ? r.x / s.x : 0.0f, s.y != 0.0f ? r.y / s.y : 0.0f};
}

// ---- hierarchy ----

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // A parent below this object would close a loop, and walks up the parents would never end.
    // With asserts disabled the call returns with nothing changed.
    for (GameObject* p = parent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // Read before the links change, as both values depend on the current parent. Scale is not
    // carried over: localScale_ stays as it is, so the world scale may change.
    const Vec2 worldPos = Position();
    const float worldRot = Rotation();
    auto& roots = engine_->roots_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        persistent_ = false;  // persistence belongs to the root
    } else {
        roots.push_back(this);
    }
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Comes last, so the hooks see the new parent and the final position.
    RefreshActivation();
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    list.push_back(this);
}

GameObject* GameObject::Find(std::string_view name) const {
    for (GameObject* child : children_) {
        if (child->destroyPending_) continue;
        if (child->name_ == name) return child;
        if (GameObject* found = child->Find(name)) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* current = this;
    // For "a/b" the first turn finds the child a and leaves "b", and the second finds b below it.
    // An empty path returns this object, so "a/" returns a. The first matching child is taken,
    // without going back to try a later one of the same name.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_) {
            if (!child->destroyPending_ && child->name_ == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

// ---- component ----

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component is attached only the flag is stored; Attach reads it after Awake.
    if (!awoken_ || destroyPending_) return;
    const bool should = enabled_ && object_->ActiveInHierarchy();
    if (should && !enabledNotified_) {
        enabledNotified_ = true;
        OnEnable();
    } else if (!should && enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Refused once destruction is pending, as RunDestroyHooks may already have stopped this
    // component's routines.
    if (destroyPending_) return {};
    return object_->engine_->Routines().Start(std::move(routine), GetLifeId());
}

RoutineHandle Component::Invoke(double seconds, std::function<void()> action, TimeKind kind) {
    if (destroyPending_) return {};
    return object_->engine_->Routines().Invoke(seconds, std::move(action), kind, GetLifeId());
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.Valid()) object_->engine_->Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    object_->engine_->Routines().StopOwnedBy(GetLifeId());
}

}  // namespace engine
