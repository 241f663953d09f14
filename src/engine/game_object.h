#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cached_cast.h"
#include "engine/component.h"
#include "engine/life.h"
#include "engine/math.h"

namespace engine {

class Engine;

// A named node of the scene: active flag, layer, a 2D transform relative to its parent, components.
// Created and destroyed only through the Engine; destruction is deferred to the end of the frame.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    LifeId GetLifeId() const { return life_.Id(); }
    Engine& Owner() const { return *engine_; }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool IsDestroyed() const { return destroyPending_; }
    bool IsPersistent() const;  // survives scene changes

    // Transform. Rotation is in degrees about the screen axis, counter-clockwise.
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s}; }
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool keepWorldPosition = false);
    const std::vector<GameObject*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetAsLastSibling();
    // Depth-first search of the descendants (not this object) by name.
    GameObject* Find(std::string_view name) const;
    // Follows a path of child names separated by '/', e.g. "Panel/PlayButton".
    GameObject* FindPath(std::string_view path) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HooksOf<T>());
        return raw;
    }
    // Runs `configure` before Awake, the way authored fields are set before a component wakes.
    template <class T, class Configure>
    T* AddComponentWith(Configure&& configure) {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        configure(*raw);
        Attach(std::move(component), HooksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = CachedCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy()) {
            if (T* t = GetComponent<T>()) return t;
        }
        for (GameObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
        return out;
    }
    // Visits what GetComponentsInChildren would return, in the same order, without building a list, for
    // callers that run every frame. The visit must not add, remove or reparent objects in the walked tree.
    template <class T, class Visit>
    void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        VisitInChildren<T>(visit, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Component;

    GameObject(Engine& engine, std::string name);

    // Below an object active in the hierarchy, a child's own flag decides; no walk up to the root again.
    template <class T, class Visit>
    void VisitInChildren(Visit& visit, bool includeInactive) const {
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = CachedCast<T>(c.get())) visit(t);
        }
        for (GameObject* child : children_) {
            if (includeInactive || child->active_) child->VisitInChildren<T>(visit, includeInactive);
        }
    }
    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);
    void RefreshActivation();  // delivers OnEnable/OnDisable after an activity change

    Engine* engine_;
    std::string name_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    int layer_ = 0;
    std::uint32_t sceneSerial_ = 0;
    std::size_t storeIndex_ = 0;
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
};

// A template to instantiate: a name and the code that builds the object's components and children.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

}  // namespace engine
