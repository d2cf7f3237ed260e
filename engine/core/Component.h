#pragma once
// Behaviour attached to a scene object. Derive, override the callbacks you need, and add it with
// SceneObject::Add<T>(). The object owns its components; a component never outlives its object.
//
// Callbacks, all on the main thread:
//   OnCreate      at once, inside Add
//   OnEnabled     each time the component becomes active and enabled (first time right after OnCreate)
//   OnStart       once, in the first start pass in which it is active and enabled, before its first
//                 OnFrame or OnLateFrame
//   OnFrame       every frame pass while active and enabled
//   OnLateFrame   every late pass while active and enabled
//   OnDisabled    each time it stops being active and enabled (also just before OnDestroyed)
//   OnDestroyed   once, when it or its object is destroyed
//   OnAppPause(paused), OnAppFocus(focused), OnAppQuit   to active and enabled components
//   OnHierarchyChanged  when its object, or one above it, moved to another parent (active or not)
// Every pass runs by ExecutionOrder(), then by the order in which components were added. A destroyed
// component gets no further callbacks, from the moment it is destroyed.
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Brimwell::Engine {

class SceneObject;
class Transform;
class Scene;

class Component : public Tracked {
public:
    ~Component() override = default;

    SceneObject& Object() const noexcept { return *object_; }
    Engine::Transform& Transform() const noexcept;
    Scene& OwnerScene() const noexcept;

    bool IsEnabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, not destroyed, and the object active in the tree.
    bool IsActiveAndEnabled() const noexcept;

    // The order value of this component type in every pass; read once, when the component is added.
    virtual int ExecutionOrder() const { return ExecutionOrder::Default; }

    // Starts a routine owned by this component and makes its first advance before returning. Refused
    // (an empty handle and a logged warning; the routine never runs) when the component is not active
    // and enabled. An exception of the first advance propagates to the caller.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine of this component: no further step is made. Unknown or finished handles are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Destroys just this component (its object stays).
    void Destroy();

    template <typename T>
    T* Get() const;

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnHierarchyChanged() {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool liveEnabled_ = false;  // OnEnabled delivered and not yet matched by OnDisabled
    bool destroyCalled_ = false;
    int order_ = 0;
    unsigned long long sequence_ = 0;
};

}  // namespace Brimwell::Engine
