#pragma once
// The world of scene objects and the passes that run their components. One scene is current at a time
// (the newest one still alive); code that has no object at hand (the point query) uses it.
//
// A frame (RunFrame) is, in this order:
//   start pass; frame pass; main-thread posts; routine pass; start pass (components added during the
//   frame); late pass.
// A start pass looks only at the components waiting to start: those enabled (OnEnabled delivered) and
// not started yet. A component that never becomes active and enabled (on a hidden screen) costs a frame
// nothing; it joins the waiting ones when it is enabled.
// The app loop wraps it: time and input before, drawing and CollectDestroyed after. Every callback is
// guarded: an exception escaping a component callback or a routine is logged as an error with the
// object as context, and the pass goes on.
//
// Main thread only.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace Brimwell::Engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The current scene, or null when none exists.
    static Scene* Current() noexcept;

    // A new root object, drawn after the existing roots; or a new last child of parent.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    std::vector<SceneObject*> Roots() const;
    std::size_t RootCount() const noexcept { return roots_.size(); }
    // The first root of that name, or null.
    SceneObject* FindRoot(std::string_view name) const;
    // An object by its names from the root down, joined with '/' ("UI/SafeArea/Result/Panel/Next");
    // the first object of each name on the way. Null when a step is missing or the path is empty.
    SceneObject* FindPath(std::string_view path) const;
    // Any live component of type T, the first added wins; by default only active and enabled ones.
    template <typename T>
    T* FindAny(bool includeInactive = false) const {
        for (Component* c : ordered_)
            if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : ordered_)
            if (!c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }

    // ---- the frame
    // Number of frames begun (RunFrame calls); 0 before the first.
    std::uint64_t FrameCount() const noexcept { return frame_; }
    void RunFrame();
    void RunStartPass();
    // Components enabled and not yet started: what the next start pass looks at.
    std::size_t WaitingToStartCount() const noexcept { return waiting_.size(); }
    void RunFramePass();
    void RunRoutinePass();
    void RunLatePass();
    // Frees what was destroyed. Call between frames, never from inside a callback.
    void CollectDestroyed();

    // ---- application events, to active and enabled components in pass order
    void DeliverAppPause(bool paused);
    void DeliverAppFocus(bool focused);
    void DeliverAppQuit();

    // ---- scenes
    // Destroys every root not marked to survive scene loads, then calls build. The first load of a
    // scene raises BeforeFirstLoad first, so process-wide caches can be reset.
    void Load(const std::function<void(Scene&)>& build);
    static Event<>& BeforeFirstLoad();
    // Destroys every object (components get OnDisabled, OnDestroyed) and frees them.
    void DestroyAll();

    // ---- routines (normally reached through Component)
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    std::size_t RunningRoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineEntry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine routine;
        std::uint64_t startFrame = 0;
        bool running = false;  // inside an advance: stopping is deferred to its end
        bool stop = false;
        bool done = false;
    };

    // Pass order: by execution order, then by the order of adding.
    struct PassKey {
        int order = 0;
        unsigned long long sequence = 0;
    };
    struct PassOrder {
        using is_transparent = void;
        static PassKey KeyOf(const Component* c) noexcept;
        static bool Less(PassKey a, PassKey b) noexcept {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        }
        bool operator()(const Component* a, const Component* b) const noexcept { return Less(KeyOf(a), KeyOf(b)); }
        bool operator()(PassKey a, const Component* b) const noexcept { return Less(a, KeyOf(b)); }
        bool operator()(const Component* a, PassKey b) const noexcept { return Less(KeyOf(a), b); }
    };

    void Register(Component& component);
    void RefreshEnabled(Component& component);
    void DestroyComponent(Component& component);
    void Bury(std::unique_ptr<SceneObject> object);
    void Bury(std::unique_ptr<Component> component);
    void AdvanceEntry(RoutineEntry& entry);
    void FinishEntry(RoutineEntry& entry);
    void CompactRoutines();
    static void ReportError(Component& component, const char* callback, const char* what);
    template <typename F>
    void Guard(Component& component, const char* callback, F&& call) {
        try {
            call(component);
        } catch (const std::exception& e) {
            ReportError(component, callback, e.what());
        } catch (...) {
            ReportError(component, callback, "an unknown exception");
        }
    }
    // Runs call on every active and enabled component (only started ones when needsStarted), in pass
    // order, on a snapshot: components added meanwhile wait for the next pass.
    template <typename F>
    void Pass(const char* callback, bool needsStarted, F&& call) {
        std::vector<Component*> snapshot = ordered_;
        for (Component* c : snapshot) {
            if (!c->IsActiveAndEnabled() || (needsStarted && !c->started_)) continue;
            Guard(*c, callback, call);
        }
    }

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> ordered_;  // live components by (order, sequence)
    // Enabled (OnEnabled delivered) but not yet started, by pass order: all a start pass looks at.
    std::set<Component*, PassOrder> waiting_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t frame_ = 0;
    std::uint64_t nextRoutineId_ = 0;
    unsigned long long nextSequence_ = 0;
    bool loaded_ = false;
    bool inRoutinePass_ = false;
    Scene* previous_ = nullptr;
};

}  // namespace Brimwell::Engine
