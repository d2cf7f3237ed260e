/*
 * Forwards component calls to the owning object and its scene. IsActiveAndEnabled alone tests
 * object_ for null; the other calls that reach the object need the component attached first.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Brimwell::Engine {

Transform& Component::Transform() const noexcept { return object_->Transform(); }

Scene& Component::OwnerScene() const noexcept { return object_->OwnerScene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored beforehand, so RefreshEnabled can read the new value; a destroyed
    // component just keeps the flag.
    if (!IsDestroyed()) OwnerScene().RefreshEnabled(*this);
}

bool Component::IsActiveAndEnabled() const noexcept {
    return !IsDestroyed() && enabled_ && object_ && object_->IsActiveInTree();
}

RoutineHandle Component::StartRoutine(Routine routine) { return OwnerScene().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { OwnerScene().StopRoutine(handle); }

void Component::StopAllRoutines() { OwnerScene().StopAllRoutines(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return OwnerScene().IsRoutineRunning(handle); }

void Component::Destroy() {
    if (IsDestroyed()) return;
    Scene& scene = OwnerScene();
    scene.DestroyComponent(*this);
    auto& list = object_->components_;
    // Searched only after DestroyComponent, so list changes made during that call cannot leave a
    // stale iterator.
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Ownership moves out before the erase, which would otherwise delete this component inside its
    // own method.
    std::unique_ptr<Component> self = std::move(*it);
    list.erase(it);
    scene.Bury(std::move(self));
}

}  // namespace Brimwell::Engine
