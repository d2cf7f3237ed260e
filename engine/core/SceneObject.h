#pragma once
// A node of the scene: a name, a parent, ordered children (later siblings draw on top), an active flag,
// a layer, a transform and components. Objects belong to their scene: a root object to the scene, a
// child to its parent. Create them with Scene::CreateObject or CreateChild; never delete them.
//
// Destroy() ends the object's life at once: it and its subtree leave the tree, their components get
// OnDisabled and OnDestroyed and no further callbacks, their routines stop, and Refs to them read
// empty. The memory is reclaimed at the end of the frame (Scene::CollectDestroyed), so raw pointers
// taken earlier in the same frame stay safe to compare and to test with IsDestroyed().
//
// What the hot paths ask every frame is kept rather than searched for: whether the object is active
// in the tree is a flag that SetActive and SetParent bring up to date for the whole subtree, and the
// answer to Get<T>() (and how many components of T there are) is remembered per type until a component
// is added to or removed from the object.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Brimwell::Engine {

class Scene;

class SceneObject final : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& OwnerScene() const noexcept { return scene_; }
    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const noexcept { return layer_; }
    void SetLayer(int layer) noexcept { layer_ = layer; }
    // Kept by Scene::Load; meaningful on root objects.
    bool SurvivesSceneLoads() const noexcept { return survivesLoads_; }
    void SetSurvivesSceneLoads(bool survives) noexcept { survivesLoads_ = survives; }

    Engine::Transform& Transform() noexcept { return transform_; }
    const Engine::Transform& Transform() const noexcept { return transform_; }

    // ---- hierarchy
    SceneObject* Parent() const noexcept { return parent_; }
    // A new child, drawn after (above) the existing ones.
    SceneObject& CreateChild(std::string name);
    std::size_t ChildCount() const noexcept { return children_.size(); }
    SceneObject& Child(std::size_t index) const;
    // A copy, so it may be iterated while children are destroyed or moved.
    std::vector<SceneObject*> Children() const;
    // The first direct child of that name, or null.
    SceneObject* FindChild(std::string_view name) const;
    // A descendant by its names joined with '/' ("Panel/Next"), taking the first child of each name
    // on the way; null when a step is missing or the path is empty.
    SceneObject* FindPath(std::string_view path) const;
    // Index among the parent's children (or among the scene's roots).
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves the object under parent (null: make it a root), as the last child. keepWorld=false keeps
    // the local values; true recomputes them so the world placement stays. Making an object its own
    // ancestor is refused with ArgumentError.
    void SetParent(SceneObject* parent, bool keepWorld = false);
    bool IsDescendantOf(const SceneObject& ancestor) const noexcept;

    // ---- activity
    bool IsActiveSelf() const noexcept { return activeSelf_; }
    bool IsActiveInTree() const noexcept { return activeInTree_ && !IsDestroyed(); }
    void SetActive(bool active);

    // ---- components
    // Adds a component: OnCreate runs at once, then OnEnabled when it is active and enabled.
    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component made beforehand, as Add does (a scene description sets a component's fields
    // before it is created, so its OnCreate sees them). The component must not belong to an object yet.
    Component& Adopt(std::unique_ptr<Component> component) {
        Component& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first live component of type T on this object, or null.
    template <typename T>
    T* Get() const {
        return static_cast<T*>(Lookup<T>().first);
    }
    template <typename T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        ForEach<T>([&found](T& t) { found.push_back(&t); });
        return found;
    }
    // Calls f on every live component of type T, in the order they were added, without building a
    // list. f must not add or remove components of this object.
    template <typename T, typename F>
    void ForEach(F&& f) const {
        const TypeLookup lookup = Lookup<T>();  // a copy: f may ask for other types
        if (lookup.count == 0) return;
        if (lookup.count == 1) {
            f(*static_cast<T*>(lookup.first));
            return;
        }
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(components_[i].get())) f(*t);
    }
    template <typename T, typename... Args>
    T& GetOrAdd(Args&&... args) {
        if (T* t = Get<T>()) return *t;
        return Add<T>(std::forward<Args>(args)...);
    }
    // On this object, else on the nearest ancestor that has one; null when none has.
    template <typename T>
    T* GetInAncestors() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }
    // On this object or any descendant (pre-order), active or not; null when none has.
    template <typename T>
    T* GetInDescendants() const {
        if (T* t = Get<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetInDescendants<T>()) return t;
        return nullptr;
    }
    std::vector<Component*> Components() const;

    // ---- lifetime
    void Destroy();

private:
    friend class Scene;
    friend class Component;

    // What Get<T> found for one type T: the first live component and how many there are.
    struct TypeLookup {
        const void* type = nullptr;
        void* first = nullptr;
        std::size_t count = 0;
    };
    template <typename T>
    static constexpr char TypeKey = 0;
    template <typename T>
    TypeLookup Lookup() const {
        const void* key = &TypeKey<T>;
        for (const TypeLookup& lookup : lookups_)
            if (lookup.type == key) return lookup;
        TypeLookup found{key, nullptr, 0};
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if (found.count++ == 0) found.first = t;
                }
        lookups_.push_back(found);
        return found;
    }
    // Components were added or removed: every kept answer is void.
    void ForgetLookups() noexcept { lookups_.clear(); }
    // Brings the kept activity of this object and everything below up to date.
    void UpdateActiveInTree();
    // Tells every component of the subtree that the chain of parents above it changed.
    void NotifyHierarchyChanged();

    void Attach(std::unique_ptr<Component> component);
    // Delivers OnEnabled/OnDisabled to every component of the subtree whose state changed.
    void RefreshSubtree();
    void CollectSubtree(std::vector<SceneObject*>& out);
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    std::unique_ptr<SceneObject> Detach();

    Scene& scene_;
    std::string name_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypeLookup> lookups_;
    Engine::Transform transform_{*this};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInTree_ = true;  // this and every ancestor active; read together with IsDestroyed()
    bool survivesLoads_ = false;
};

template <typename T>
T* Component::Get() const {
    return object_->Get<T>();
}

}  // namespace Brimwell::Engine
