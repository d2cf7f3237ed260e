/*
 * Keeps the tree of scene objects and turns changes to it into component callbacks. A parent owns
 * its children and the scene owns the roots; SiblingList hides that difference from the code that
 * moves, orders or removes an object. Changes to the tree or to activity first update the stored
 * state of the whole subtree and only then call components, so callbacks see a consistent tree.
 * Since callbacks may change the tree again, the components are gathered beforehand, and the scene
 * keeps destroyed ones in memory until it collects them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "core/Errors.h"
#include "engine/core/Scene.h"

namespace Brimwell::Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::CreateChild(std::string name) { return scene_.CreateObject(std::move(name), this); }

SceneObject& SceneObject::Child(std::size_t index) const {
    CheckIndex(static_cast<long long>(index), static_cast<long long>(children_.size()));
    return *children_[index];
}

// The copy lets a caller reorder or destroy children while looping over the result.
std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> result;
    result.reserve(children_.size());
    for (const auto& child : children_) result.push_back(child.get());
    return result;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

// Takes the first child of each name and does not backtrack: if two children are called "A" and
// only the second has a "B", "A/B" gives null.
SceneObject* SceneObject::FindPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    const SceneObject* at = this;
    for (;;) {
        const std::size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        if (!at || slash == std::string_view::npos) return const_cast<SceneObject*>(at);
        path.remove_prefix(slash + 1);
    }
}

// Depends on parent_, so code that changes the parent has to fetch the list again.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return parent_ ? parent_->children_ : scene_.roots_;
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& list = const_cast<SceneObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;  // a destroyed object that already left the tree
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    const std::size_t from = static_cast<std::size_t>(it - list.begin());
    // An index past the end means last place. The list cannot be empty here, since this object was
    // found in it.
    const std::size_t to = std::min(index, list.size() - 1);
    // Rotating shifts only the objects in between. In A B C D, moving A to 2 gives B C A D, and
    // moving D to 1 gives A D B C.
    if (from < to)
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    list.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    else if (from > to)
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(to), list.begin() + static_cast<std::ptrdiff_t>(from),
                    list.begin() + static_cast<std::ptrdiff_t>(from) + 1);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(SiblingList().size() - 1); }

// An object is not its own descendant, which is why SetParent tests for itself separately.
bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const noexcept {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Hands ownership to the caller and leaves parent_ as it was; null when the object is no longer in
// its list.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (IsDestroyed()) throw InvalidOperationError("The object has been destroyed.");
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(*this)))
        throw ArgumentError("An object cannot become its own descendant.", "parent");
    if (parent && parent->IsDestroyed()) throw ArgumentError("The new parent has been destroyed.", "parent");
    if (parent && &parent->scene_ != &scene_) throw ArgumentError("The new parent belongs to another scene.", "parent");

    // Read before the move, while the old parent still determines them.
    const Vec3 worldPosition = transform_.Position();
    const Quat worldRotation = transform_.Rotation();
    const Vec3 worldScale = transform_.LossyScale();

    // The order matters: Detach searches the old parent's list, and SiblingList gives the new one
    // only after parent_ has changed.
    std::unique_ptr<SceneObject> self = Detach();
    parent_ = parent;
    SiblingList().push_back(std::move(self));

    if (keepWorld) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        // Local scale is world scale divided by the parent's, per axis: 6 under a parent scaled 2
        // becomes 3. A parent axis of 0 gives 0 instead of a division by zero.
        const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3::One();
        auto divide = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
        transform_.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                  divide(worldScale.z, parentScale.z)});
    }
    transform_.MarkWorldChanged();
    // Activity flags are settled before any callback, so OnHierarchyChanged already sees the new
    // state; OnEnabled and OnDisabled follow from RefreshSubtree.
    UpdateActiveInTree();
    NotifyHierarchyChanged();
    RefreshSubtree();
}

// An object is active in the tree only when it and its ancestors are switched on. Switching off a
// panel under a hidden screen therefore changes nothing below it.
void SceneObject::UpdateActiveInTree() {
    const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInTree_);
    if (active == activeInTree_) return;  // nothing below changes either
    activeInTree_ = active;
    for (const auto& child : children_) child->UpdateActiveInTree();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInTree();
    // On a destroyed object only the flags change and no component is called.
    if (!IsDestroyed()) RefreshSubtree();
}

void SceneObject::NotifyHierarchyChanged() {
    std::vector<SceneObject*> subtree;
    CollectSubtree(subtree);
    // Held as Refs because one component's callback may destroy another in the list, which then
    // reads as empty and is skipped.
    std::vector<Ref<Component>> components;
    for (SceneObject* o : subtree)
        for (const auto& c : o->components_) components.emplace_back(c.get());
    for (const auto& ref : components)
        if (Component* c = ref.Get()) scene_.Guard(*c, "OnHierarchyChanged", [](Component& x) { x.OnHierarchyChanged(); });
}

// Parents come before their children, so callbacks run from the top of the subtree down.
void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (const auto& child : children_) child->CollectSubtree(out);
}

void SceneObject::RefreshSubtree() {
    std::vector<SceneObject*> subtree;
    CollectSubtree(subtree);
    std::vector<Ref<Component>> components;
    for (SceneObject* o : subtree)
        for (const auto& c : o->components_) components.emplace_back(c.get());
    // A callback may change the tree; each component is re-examined against the state at its turn.
    for (const auto& ref : components)
        if (Component* c = ref.Get()) scene_.RefreshEnabled(*c);
}

// Destroyed components can still be in the list, so they are filtered out here.
std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> result;
    for (const auto& c : components_)
        if (!c->IsDestroyed()) result.push_back(c.get());
    return result;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyed()) throw InvalidOperationError("Cannot add a component to a destroyed object.");
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    ForgetLookups();
    scene_.Register(c);
    // OnCreate runs even when the object is inactive, and an exception from it is logged while the
    // component stays attached.
    scene_.Guard(c, "OnCreate", [](Component& x) { x.OnCreate(); });
    // OnCreate may have destroyed the component, which must then not be enabled.
    if (!c.IsDestroyed()) scene_.RefreshEnabled(c);
}

void SceneObject::Destroy() {
    if (IsDestroyed()) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(subtree);
    std::vector<Component*> components;
    for (SceneObject* o : subtree) {
        // An object already being destroyed by an outer call has its components on that call's
        // list.
        if (o->IsDestroyed()) continue;
        // Lifetimes in the whole subtree end before the first callback, so a Ref to any of these
        // objects is already empty during teardown.
        o->EndLifetime();
        for (const auto& c : o->components_) components.push_back(c.get());
    }
    for (Component* c : components) scene_.DestroyComponent(*c);
    // Leave the tree only now, so teardown callbacks still see where the object was.
    if (!parent_ || !parent_->IsDestroyed()) {
        // If a callback destroyed the parent meanwhile, this step is skipped: the object stays in
        // the parent's child list and is freed along with it.
        std::unique_ptr<SceneObject> self = Detach();
        parent_ = nullptr;
        if (self) scene_.Bury(std::move(self));
    }
}

}  // namespace Brimwell::Engine
