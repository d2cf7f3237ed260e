/*
 * Runs the callbacks and routines of a scene's components and owns the root objects until their
 * memory is freed. Register puts a component in ordered_, and RefreshEnabled adds it to waiting_
 * when it is switched on; a start pass takes it from there to OnStart, after which the frame and
 * late passes reach it. Destroying ends lifetimes but only parks the memory in the dead lists, so
 * pointers held by a running pass stay valid until CollectDestroyed, which must run between
 * frames. Routine entries are likewise marked done first and dropped later, so loops over them
 * survive nested starts and stops.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

#include "core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace Brimwell::Engine {

namespace {

std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

// Bounds the start pass's re-runs when starts keep adding components that start in turn.
constexpr int MaxStartRounds = 64;

}  // namespace

Scene::Scene() { LiveScenes().push_back(this); }

Scene::~Scene() {
    DestroyAll();
    // Index loop: a routine frame's destructors may still try to start routines (refused, but appended).
    for (std::size_t i = 0; i < routines_.size(); ++i) FinishEntry(*routines_[i]);
    routines_.clear();
    // The scene leaves the list only after its teardown, so callbacks run by DestroyAll can still
    // find it through Current.
    auto& scenes = LiveScenes();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
}

// The newest living scene wins: with A made before B, B is current, and A becomes current again
// once B is gone.
Scene* Scene::Current() noexcept {
    auto& scenes = LiveScenes();
    return scenes.empty() ? nullptr : scenes.back();
}

Event<>& Scene::BeforeFirstLoad() {
    static Event<> event;
    return event;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent && parent->IsDestroyed()) throw InvalidOperationError("Cannot create a child of a destroyed object.");
    if (parent && &parent->OwnerScene() != this) throw ArgumentError("The parent belongs to another scene.", "parent");
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.parent_ = parent;
    // Set directly rather than through UpdateActiveInTree: a new object has no components yet, so
    // there is nobody to notify.
    ref.activeInTree_ = parent == nullptr || parent->activeInTree_;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> result;
    result.reserve(roots_.size());
    for (const auto& root : roots_) result.push_back(root.get());
    return result;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_)
        if (root->Name() == name) return root.get();
    return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    // For "UI/Panel/Next" the root looked up is "UI" and the object resolves "Panel/Next"; without
    // a slash, npos makes substr take the whole path.
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->FindPath(path.substr(slash + 1));
}

void Scene::Register(Component& component) {
    // The order is read once and kept, because both ordered_ and waiting_ are sorted by it; a key
    // that changed later would break their searches.
    component.order_ = component.ExecutionOrder();
    component.sequence_ = ++nextSequence_;
    // Inserting after equal orders keeps the order of adding: with orders 0, 0, 5, a new 0 goes to
    // index 2.
    const auto at = std::upper_bound(ordered_.begin(), ordered_.end(), component.order_,
                                     [](int order, const Component* c) { return order < c->order_; });
    ordered_.insert(at, &component);
}

void Scene::RefreshEnabled(Component& component) {
    const bool want = component.IsActiveAndEnabled();
    // liveEnabled_ is the state last announced to the component, so repeated refreshes without a
    // real change call nothing.
    if (want == component.liveEnabled_) return;
    // Stored before the callback, so a nested refresh compares against the new state and does not
    // announce it twice.
    component.liveEnabled_ = want;
    if (want && !component.started_) waiting_.insert(&component);
    if (want) {
        Guard(component, "OnEnabled", [](Component& c) { c.OnEnabled(); });
    } else {
        // Routines stop before OnDisabled runs. The component may stay in waiting_; the start pass
        // drops it there.
        StopAllRoutines(component);
        Guard(component, "OnDisabled", [](Component& c) { c.OnDisabled(); });
    }
}

void Scene::DestroyComponent(Component& component) {
    if (component.destroyCalled_) return;
    // Set before any callback, so destroying the component again from OnDisabled or OnDestroyed
    // does nothing.
    component.destroyCalled_ = true;
    component.EndLifetime();
    waiting_.erase(&component);
    component.object_->ForgetLookups();
    StopAllRoutines(component);
    if (component.liveEnabled_) {
        // OnDisabled goes only to a component that was announced as enabled, which keeps the two
        // callbacks paired.
        component.liveEnabled_ = false;
        Guard(component, "OnDisabled", [](Component& c) { c.OnDisabled(); });
    }
    Guard(component, "OnDestroyed", [](Component& c) { c.OnDestroyed(); });
}

void Scene::Bury(std::unique_ptr<SceneObject> object) { deadObjects_.push_back(std::move(object)); }
void Scene::Bury(std::unique_ptr<Component> component) { deadComponents_.push_back(std::move(component)); }

void Scene::ReportError(Component& component, const char* callback, const char* what) {
    Log::Error(std::string("[Engine] ") + callback + " of a component on \"" + component.Object().Name() +
                   "\" threw: " + what,
               &component.Object());
}

// ---- passes

void Scene::RunFrame() {
    // Counted first, because routines compare their start frame with it: one started in the frame
    // pass of frame 5 is next advanced in frame 6.
    ++frame_;
    RunStartPass();
    RunFramePass();
    MainThreadQueue::Shared().Drain();
    RunRoutinePass();
    // The late pass skips components that have not started, so those added during this frame get
    // OnStart here to take part in it.
    RunStartPass();
    RunLatePass();
}

Scene::PassKey Scene::PassOrder::KeyOf(const Component* c) noexcept { return {c->order_, c->sequence_}; }

void Scene::RunStartPass() {
    for (int round = 0; round < MaxStartRounds && !waiting_.empty(); ++round) {
        // A round starts, in pass order, the components that existed when it began; those added
        // meanwhile wait for the next round. The place is looked up again after every start, since
        // a start may add to the waiting set or take from it.
        const unsigned long long existing = nextSequence_;
        bool any = false;
        bool begun = false;
        PassKey last{};
        for (;;) {
            auto it = begun ? waiting_.upper_bound(last) : waiting_.begin();
            while (it != waiting_.end() && (*it)->sequence_ > existing) ++it;
            if (it == waiting_.end()) break;
            Component* c = *it;
            // The place is kept as a key, not an iterator, so the search works even after this
            // component has left the set. With existing at 7, a component numbered 8 is skipped
            // until the next round.
            last = PassOrder::KeyOf(c);
            begun = true;
            if (c->started_ || !c->IsActiveAndEnabled()) {
                // Off again before its start: it comes back when it is next enabled.
                if (c->started_ || !c->liveEnabled_) waiting_.erase(it);
                continue;
            }
            // Removed and marked started before the call, so switching off and on inside OnStart
            // does not queue it again. An OnStart that throws is not retried.
            waiting_.erase(it);
            c->started_ = true;
            any = true;
            Guard(*c, "OnStart", [](Component& x) { x.OnStart(); });
        }
        // A round that started nothing ends the pass; components left waiting would otherwise be
        // scanned again for up to 64 rounds.
        if (!any) return;
    }
}

void Scene::RunFramePass() {
    Pass("OnFrame", true, [](Component& c) { c.OnFrame(); });
}

void Scene::RunLatePass() {
    Pass("OnLateFrame", true, [](Component& c) { c.OnLateFrame(); });
}

// Unlike the frame passes, application events also reach enabled components whose OnStart has not
// run yet.
void Scene::DeliverAppPause(bool paused) {
    if (paused)
        Pass("OnAppPause", false, [](Component& c) { c.OnAppPause(true); });
    else
        Pass("OnAppPause", false, [](Component& c) { c.OnAppPause(false); });
}

void Scene::DeliverAppFocus(bool focused) {
    if (focused)
        Pass("OnAppFocus", false, [](Component& c) { c.OnAppFocus(true); });
    else
        Pass("OnAppFocus", false, [](Component& c) { c.OnAppFocus(false); });
}

void Scene::DeliverAppQuit() {
    Pass("OnAppQuit", false, [](Component& c) { c.OnAppQuit(); });
}

void Scene::CollectDestroyed() {
    // Must come before any memory is freed, since the test reads each component through its
    // pointer.
    ordered_.erase(std::remove_if(ordered_.begin(), ordered_.end(), [](Component* c) { return c->IsDestroyed(); }),
                   ordered_.end());
    // Compacting would shift the indices that a routine pass is still counting through.
    if (!inRoutinePass_) CompactRoutines();
    // Destructors may destroy more; free in rounds until nothing is left.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        // Swapped into locals, so destructors that bury more append to the member lists and not to
        // the ones being cleared.
        std::vector<std::unique_ptr<SceneObject>> objects;
        std::vector<std::unique_ptr<Component>> components;
        objects.swap(deadObjects_);
        components.swap(deadComponents_);
        components.clear();
        objects.clear();
        // Destructors may have ended more lifetimes; those pointers leave the list before the next
        // round frees their targets.
        ordered_.erase(
            std::remove_if(ordered_.begin(), ordered_.end(), [](Component* c) { return c->IsDestroyed(); }),
            ordered_.end());
    }
}

// ---- scenes

void Scene::Load(const std::function<void(Scene&)>& build) {
    if (!loaded_) {
        // Set before raising, so a handler that calls Load itself does not raise the event a
        // second time.
        loaded_ = true;
        BeforeFirstLoad().Raise();
    }
    // Roots returns a copy, which is needed because Destroy takes objects out of roots_.
    for (SceneObject* root : Roots())
        if (!root->SurvivesSceneLoads()) root->Destroy();
    if (build) build(*this);
}

void Scene::DestroyAll() {
    // Teardown callbacks may create new roots, so this repeats until none are left, within the
    // round limit.
    for (int round = 0; round < MaxStartRounds && !roots_.empty(); ++round)
        for (SceneObject* root : Roots()) root->Destroy();
    CollectDestroyed();
}

// ---- routines

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    if (routine.IsStarted()) throw InvalidOperationError("A routine cannot be restarted.");
    if (!owner.IsActiveAndEnabled()) {
        Log::Warning("[Engine] A routine was not started: its component on \"" + owner.Object().Name() +
                         "\" is not active and enabled.",
                     &owner.Object());
        return {};
    }
    // Allocated on its own so that e stays valid when the routine's first advance starts others
    // and routines_ grows.
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry& e = *entry;
    e.id = ++nextRoutineId_;
    e.owner = &owner;
    e.routine = std::move(routine);
    e.startFrame = frame_;
    routines_.push_back(std::move(entry));
    // While this is set, a stop request only marks the entry; the frame is destroyed after Advance
    // has returned.
    e.running = true;
    bool finished = false;
    try {
        finished = e.routine.Advance(&e.stop);
    } catch (...) {
        e.running = false;
        FinishEntry(e);
        // An exception from the first advance goes to the caller of StartRoutine; later ones are
        // logged by AdvanceEntry.
        throw;
    }
    e.running = false;
    if (finished || e.stop) FinishEntry(e);
    return {e.id};
}

void Scene::FinishEntry(RoutineEntry& entry) {
    // Marked done before the frame dies, so code run by its destructors sees the entry as
    // finished. The entry itself stays in the list until CompactRoutines.
    entry.done = true;
    entry.stop = true;
    entry.owner = nullptr;
    // Destroy the frame from a local: its destructors may start or stop other routines.
    Routine frame = std::move(entry.routine);
    frame.Reset();
}

void Scene::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& entry : routines_) {
        if (entry->id != handle.id) continue;
        if (entry->done) return;
        entry->stop = true;
        // The return right after matters: finishing may append to routines_ and invalidate this
        // loop's iterator.
        if (!entry->running) FinishEntry(*entry);
        return;
    }
}

void Scene::StopAllRoutines(const Component& owner) {
    // Index loop: finishing a routine may start others, which appends.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.done || entry.owner != &owner) continue;
        entry.stop = true;
        if (!entry.running) FinishEntry(entry);
    }
}

// A routine marked to stop counts as not running, even while its last advance is still on the
// stack.
bool Scene::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (const auto& entry : routines_)
        if (entry->id == handle.id) return !entry->done && !entry->stop;
    return false;
}

std::size_t Scene::RunningRoutineCount() const {
    std::size_t n = 0;
    for (const auto& entry : routines_) n += (!entry->done && !entry->stop) ? 1 : 0;
    return n;
}

void Scene::AdvanceEntry(RoutineEntry& e) {
    if (e.done || e.stop || e.startFrame == frame_) return;
    // Catches an owner that is off but whose routines were not stopped yet, so its body gets no
    // further step.
    if (!e.owner || !e.owner->IsActiveAndEnabled()) {
        FinishEntry(e);
        return;
    }
    e.running = true;
    // Stays true when Advance throws, so a failed routine is finished below.
    bool finished = true;
    try {
        finished = e.routine.Advance(&e.stop);
    } catch (const std::exception& ex) {
        // The owner is still set here, because stopping a running entry leaves FinishEntry to the
        // code below.
        ReportError(*e.owner, "A routine", ex.what());
    } catch (...) {
        ReportError(*e.owner, "A routine", "an unknown exception");
    }
    e.running = false;
    if (finished || e.stop) FinishEntry(e);
}

void Scene::RunRoutinePass() {
    inRoutinePass_ = true;
    // Routines started during this pass are not advanced again in it (their start frame is this one).
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) AdvanceEntry(*routines_[i]);
    inRoutinePass_ = false;
    CompactRoutines();
}

void Scene::CompactRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->done && !e->running; }),
                    routines_.end());
}

}  // namespace Brimwell::Engine
