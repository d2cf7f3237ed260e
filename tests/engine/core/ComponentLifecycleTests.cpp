/*
 * Pins down when the engine calls a component and in what order, mostly by letting probes write
 * their callbacks into one journal and comparing it with the expected lines. A test builds a small
 * tree of objects and usually drives it with stepper.Step(), which runs one frame. Clearing the
 * journal between stages leaves only the lines of the next stage to compare. The tests of lookups,
 * the active flag, the start queue and scene loads also check state and counts, since a callback
 * alone would not show a stale kept value.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/engine/core/Probe.h"

using namespace Brimwell::Engine;
using namespace Brimwell::Engine::Testing;

namespace {

struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the scene, whose teardown still writes to it
    LogCapture log;
    Scene scene;
    // Declared after the scene it is built on, so it is destroyed before it.
    FrameStepper stepper{scene};
};

}  // namespace

TEST_F(LifecycleTest, EveryPassRunsByOrderValueThenByAddOrder) {
    // Added deliberately out of order; two share the default value to show add order decides ties.
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    b.Add<Probe>(journal, "board", ExecutionOrder::BoardView);
    a.Add<Probe>(journal, "plain1");
    b.Add<Probe>(journal, "safe", ExecutionOrder::SafeArea);
    a.Add<Probe>(journal, "host", ExecutionOrder::Host);
    b.Add<Probe>(journal, "plain2");
    a.Add<Probe>(journal, "scaler", ExecutionOrder::CanvasScaler);
    a.Add<Probe>(journal, "fitter", ExecutionOrder::CameraFitter);

    // plain1 sits on A and plain2 on B, with the same order value, so the tie is settled by add
    // order across the whole scene and not object by object.
    const Journal expected{"host", "fitter", "scaler", "safe", "plain1", "plain2", "board"};
    // Cuts each line at the colon, "host:start" to "host", so that one expected list serves every
    // kind of callback.
    auto tags = [](const Journal& lines) {
        Journal out;
        for (const auto& l : lines) out.push_back(l.substr(0, l.find(':')));
        return out;
    };
    stepper.Step(2);
    EXPECT_EQ(tags(Only(journal, ":start")), expected);
    const Journal frames = tags(Only(journal, ":frame"));
    // Seven probes over two frames give 14 lines. The assertion stops the test here if the count
    // is off, because the iterator ranges below rely on it.
    ASSERT_EQ(frames.size(), 14u);
    EXPECT_EQ(Journal(frames.begin(), frames.begin() + 7), expected);
    EXPECT_EQ(Journal(frames.begin() + 7, frames.end()), expected);
    const Journal lates = tags(Only(journal, ":late"));
    ASSERT_EQ(lates.size(), 14u);
    EXPECT_EQ(Journal(lates.begin(), lates.begin() + 7), expected);

    journal.clear();
    scene.DeliverAppPause(true);
    scene.DeliverAppQuit();
    EXPECT_EQ(tags(Only(journal, ":pause")), expected);
    EXPECT_EQ(tags(Only(journal, ":quit")), expected);
}

TEST_F(LifecycleTest, AFrameRunsStartFramePostsRoutinesLateInThatOrder) {
    SceneObject& o = scene.CreateObject("O");
    Probe& p = o.Add<Probe>(journal, "p");
    EXPECT_EQ(journal, (Journal{"p:create", "p:enable"}));  // both inside Add
    p.onFrame = [&](Probe& self) {
        // A routine started in this pass is not advanced again in the frame, so the second frame's
        // post is the one that shows posts drain before routines step.
        if (scene.FrameCount() == 2) MainThreadQueue::Shared().Post([&] { journal.push_back("post:2"); });
        if (scene.FrameCount() != 1) return;
        MainThreadQueue::Shared().Post([&] { journal.push_back("post"); });
        // The lambda captures nothing and takes the journal as a parameter: the closure is a
        // temporary that dies with this statement, while the parameter is kept in the routine's
        // own frame and is still usable after the co_await.
        self.StartRoutine([](Journal& j) -> Routine {
            j.push_back("routine:first");
            co_await NextFrame{};
            j.push_back("routine:second");
        }(journal));
    };
    stepper.Step();
    // "routine:first" comes before "post" although Post was called first: starting a routine runs
    // it at once up to its first co_await, while a post waits until the frame callbacks are done.
    EXPECT_EQ(journal, (Journal{"p:create", "p:enable", "p:start", "p:frame", "routine:first", "post", "p:late"}));
    journal.clear();
    stepper.Step();
    EXPECT_EQ(journal, (Journal{"p:frame", "post:2", "routine:second", "p:late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringTheFrameStartsBeforeTheLatePass) {
    SceneObject& o = scene.CreateObject("O");
    Probe& spawner = o.Add<Probe>(journal, "spawner");
    spawner.onFrame = [&](Probe&) {
        // Adds in the second frame, when the spawner has already started and the journal has been
        // cleared, so the start line that follows can only belong to the new probe.
        if (scene.FrameCount() == 2) scene.CreateObject("New").Add<Probe>(journal, "new", ExecutionOrder::Host);
    };
    stepper.Step();
    journal.clear();
    stepper.Step();
    // No frame callback in the frame it was added, but it starts and gets the late pass, first by order.
    EXPECT_EQ(journal, (Journal{"spawner:frame", "new:create", "new:enable", "new:start", "new:late", "spawner:late"}));
}

TEST_F(LifecycleTest, ObjectDestroyedMidPassGetsNoFurtherCallbacks) {
    SceneObject& victim = scene.CreateObject("Victim");
    SceneObject& killer = scene.CreateObject("Killer");
    // The killer has to run before the victim, or the victim would get its frame line in first.
    killer.Add<Probe>(journal, "killer", -1).onFrame = [&](Probe&) { victim.Destroy(); };
    victim.Add<Probe>(journal, "victim");
    const Ref<SceneObject> ref(victim);
    stepper.Step();
    EXPECT_FALSE(ref);  // empty at once, not only after the frame
    EXPECT_EQ(Only(journal, ":frame"), Journal{"killer:frame"});
    EXPECT_EQ(Only(journal, ":late"), Journal{"killer:late"});
    // Only matches endings, and a full line is its own ending, so this counts the exact line
    // "victim:destroy".
    EXPECT_EQ(Only(journal, "victim:destroy").size(), 1u);
    EXPECT_EQ(scene.RootCount(), 1u);
}

TEST_F(LifecycleTest, DuplicateDestroyedInItsOwnStartNeverTicks) {
    // A second instance of a singleton removes itself while starting; it must not also run that frame.
    SceneObject& first = scene.CreateObject("Host");
    first.Add<Probe>(journal, "first", ExecutionOrder::Host);
    SceneObject& second = scene.CreateObject("Host");
    // Setting the hook after Add is early enough, since Add itself runs only create and enable;
    // start waits for the next step.
    second.Add<Probe>(journal, "second", ExecutionOrder::Host).onStart = [](Probe& self) { self.Object().Destroy(); };
    stepper.Step(2);
    // Two lines from two frames, both from the first probe.
    EXPECT_EQ(Only(journal, ":frame"), (Journal{"first:frame", "first:frame"}));
    EXPECT_EQ(Only(journal, "second:destroy").size(), 1u);
}

TEST_F(LifecycleTest, ActivationDrivesEnableDisableAndDefersStart) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = parent.CreateChild("Child");
    parent.SetActive(false);
    child.Add<Probe>(journal, "c");
    EXPECT_EQ(journal, Journal{"c:create"});  // inactive: no enable yet
    EXPECT_FALSE(child.IsActiveInTree());
    EXPECT_TRUE(child.IsActiveSelf());
    stepper.Step();
    EXPECT_EQ(journal, Journal{"c:create"});  // nor start, nor frame

    parent.SetActive(true);
    stepper.Step();
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable", "c:start", "c:frame", "c:late"}));

    journal.clear();
    Probe& probe = *child.Get<Probe>();
    // SetEnabled switches the component alone, while SetActive on the parent reaches it through
    // the tree. Both must end in the same enable and disable callbacks.
    probe.SetEnabled(false);
    probe.SetEnabled(false);  // no second disable
    stepper.Step();
    probe.SetEnabled(true);
    parent.SetActive(false);
    parent.SetActive(true);
    stepper.Step();
    // There is no second "c:start": a component starts once, and enabling it again only resumes
    // its frames. The step taken while it was disabled left no line at all.
    EXPECT_EQ(journal, (Journal{"c:disable", "c:enable", "c:disable", "c:enable", "c:frame", "c:late"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    SceneObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    SceneObject& o = scene.CreateObject("O");
    o.Add<Probe>(journal, "o");
    journal.clear();
    // The object's own flag stays on throughout; only its place in the tree changes, so moving it
    // back out is enough to enable it again.
    o.SetParent(&off);
    EXPECT_EQ(journal, Journal{"o:disable"});
    o.SetParent(nullptr);
    EXPECT_EQ(journal, (Journal{"o:disable", "o:enable"}));
}

TEST_F(LifecycleTest, DestroyTearsDownTheSubtreeOnceAndFreesAfterTheFrame) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = root.CreateChild("Child");
    root.Add<Probe>(journal, "root");
    child.Add<Probe>(journal, "child");
    const Ref<Probe> childProbe(child.Get<Probe>());
    journal.clear();
    root.Destroy();
    root.Destroy();
    // The parent is torn down before the child, and each component is disabled before it is
    // destroyed. The second Destroy adds no lines.
    EXPECT_EQ(journal, (Journal{"root:disable", "root:destroy", "child:disable", "child:destroy"}));
    // The child may still be asked here because its memory is kept until the frame is over. After
    // the step below, the test no longer touches it.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(scene.RootCount(), 0u);
    // Passing true widens the search to inactive objects, and even then a destroyed component must
    // not turn up.
    EXPECT_EQ(scene.FindAny<Probe>(true), nullptr);
    EXPECT_THROW(child.Add<Probe>(journal, "late"), Brimwell::InvalidOperationError);
    EXPECT_THROW(child.CreateChild("X"), Brimwell::InvalidOperationError);
    stepper.Step();
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject& o = scene.CreateObject("O");
    Probe& a = o.Add<Probe>(journal, "a");
    o.Add<Probe>(journal, "b");
    a.Destroy();
    stepper.Step();
    EXPECT_EQ(Only(journal, ":frame"), Journal{"b:frame"});
    EXPECT_EQ(o.Components().size(), 1u);
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndThePassGoesOn) {
    SceneObject& o = scene.CreateObject("Faulty");
    o.Add<Probe>(journal, "bad").onFrame = [](Probe&) { throw std::runtime_error("boom"); };
    o.Add<Probe>(journal, "good");
    stepper.Step();
    // The probe that threw still gets its late callback: an exception ends that one call and does
    // not switch the component off.
    EXPECT_EQ(Only(journal, ":late"), (Journal{"bad:late", "good:late"}));
    // Must be an assertion that stops the test, since the lines below index the first entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Entries()[0].text, "[Engine] OnFrame of a component on \"Faulty\" threw: boom");
    EXPECT_EQ(log.Entries()[0].context, "Faulty");
}

TEST_F(LifecycleTest, LookupsFindComponentsOnSelfAncestorsAndScene) {
    struct Marker : Component {};
    SceneObject& top = scene.CreateObject("Top");
    SceneObject& mid = top.CreateChild("Mid");
    SceneObject& leaf = mid.CreateChild("Leaf");
    Marker& marker = top.Add<Marker>();
    EXPECT_EQ(leaf.Get<Marker>(), nullptr);
    EXPECT_EQ(leaf.GetInAncestors<Marker>(), &marker);
    Marker& nearer = mid.Add<Marker>();
    // With markers on both Mid and Top, the search upwards stops at the nearest one.
    EXPECT_EQ(leaf.GetInAncestors<Marker>(), &nearer);
    // The search downwards begins at the object itself, so Top's own marker is found before the
    // one on Mid.
    EXPECT_EQ(top.GetInDescendants<Marker>(), &marker);
    EXPECT_EQ(&mid.GetOrAdd<Marker>(), &nearer);
    EXPECT_EQ(scene.FindAny<Marker>(), &marker);
    top.SetActive(false);
    // The marker itself is untouched; its object being inactive is enough to hide it from a search
    // without the flag.
    EXPECT_EQ(scene.FindAny<Marker>(), nullptr);
    EXPECT_EQ(scene.FindAny<Marker>(true), &marker);
}

TEST_F(LifecycleTest, KeptLookupsFollowEveryAddAndRemoval) {
    struct Marker : Component {};
    struct Special : Marker {};
    struct Other : Component {};
    SceneObject& o = scene.CreateObject("O");
    EXPECT_EQ(o.Get<Marker>(), nullptr);  // a remembered miss...
    Other& other = o.Add<Other>();
    Special& first = o.Add<Special>();  // ...is forgotten when a component comes
    // Special derives from Marker, so a lookup by the base type must find it too.
    EXPECT_EQ(o.Get<Marker>(), &first);
    EXPECT_EQ(o.Get<Other>(), &other);
    Marker& second = o.Add<Marker>();
    // Get answers with the earliest match, so adding a second Marker must not change the result.
    EXPECT_EQ(o.Get<Marker>(), &first);
    EXPECT_EQ(o.GetAll<Marker>(), (std::vector<Marker*>{&first, &second}));
    EXPECT_EQ(o.Get<Special>(), &first);
    int visits = 0;
    o.ForEach<Marker>([&](Marker&) { ++visits; });
    EXPECT_EQ(visits, 2);

    first.Destroy();
    // The lookup has to move on at once, before any step frees the destroyed component.
    EXPECT_EQ(o.Get<Marker>(), &second);
    EXPECT_EQ(o.Get<Special>(), nullptr);
    EXPECT_EQ(o.GetAll<Marker>(), (std::vector<Marker*>{&second}));
    stepper.Step();  // freed at the end of the frame: nothing kept points at it
    EXPECT_EQ(o.Get<Marker>(), &second);
    o.Destroy();
    EXPECT_EQ(o.Get<Marker>(), nullptr);
}

TEST_F(LifecycleTest, KeptActivityFollowsActivationAndReparenting) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = a.CreateChild("B");
    SceneObject& c = b.CreateChild("C");
    SceneObject& d = c.CreateChild("D");
    SceneObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    const std::vector<SceneObject*> all{&a, &b, &c, &d, &off};
    // What the flag must say: every object up the chain active.
    auto expected = [](const SceneObject& o) {
        // Works the answer out afresh from the own flags on every call, so a kept value that was
        // not updated shows up against it.
        for (const SceneObject* p = &o; p; p = p->Parent())
            if (!p->IsActiveSelf()) return false;
        return true;
    };
    auto check = [&](const char* step) {
        for (const SceneObject* o : all) EXPECT_EQ(o->IsActiveInTree(), expected(*o)) << step << ": " << o->Name();
    };
    check("built");
    c.SetActive(false);
    check("C off");
    b.SetActive(false);
    // C's own flag is on again, but B above it is off, so C and D must both stay inactive.
    c.SetActive(true);
    check("B off, C on");
    b.SetActive(true);
    check("B on");
    // D moves along with C, so the flag has to be renewed for the whole subtree and not just for
    // the object that was moved.
    c.SetParent(&off);
    check("C under Off");
    d.SetActive(false);
    off.SetActive(true);
    check("Off on, D off");
    SceneObject& e = d.CreateChild("E");  // a child made under an inactive object starts inactive
    EXPECT_FALSE(e.IsActiveInTree());
    d.SetParent(&a);
    // E was never switched itself: it becomes active only because D now hangs under the active A
    // and is turned on.
    d.SetActive(true);
    EXPECT_TRUE(e.IsActiveInTree());
    c.SetParent(nullptr);
    check("C a root");
    b.Destroy();
    // Tested directly, because the walk in expected looks at own flags and does not ask whether an
    // object was destroyed.
    EXPECT_FALSE(b.IsActiveInTree());
}

TEST_F(LifecycleTest, OnlyComponentsThatMayStartWaitForTheStartPass) {
    SceneObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    for (int i = 0; i < 50; ++i) hidden.CreateChild("Row").Add<Probe>(journal, "row");
    SceneObject& shown = scene.CreateObject("Shown");
    // Added before "early" but with a higher order value, so the start lines show that the waiting
    // components are sorted and not taken in add order.
    Probe& late = shown.Add<Probe>(journal, "late", ExecutionOrder::Default + 1);
    Probe& early = shown.Add<Probe>(journal, "early");
    EXPECT_EQ(scene.WaitingToStartCount(), 2u);  // the hidden rows cost the start pass nothing
    stepper.Step();
    EXPECT_EQ(scene.WaitingToStartCount(), 0u);
    EXPECT_EQ(Only(journal, ":start"), (Journal{"early:start", "late:start"}));

    // Enabled, then disabled again before a pass: it waits once it is enabled again, and starts then.
    journal.clear();
    hidden.SetActive(true);
    EXPECT_EQ(scene.WaitingToStartCount(), 50u);
    // Goes off again before any step, so the 50 waiting rows must drop out without starting.
    hidden.SetActive(false);
    stepper.Step();
    EXPECT_TRUE(Only(journal, ":start").empty());
    hidden.SetActive(true);
    stepper.Step();
    EXPECT_EQ(Only(journal, ":start").size(), 50u);
    EXPECT_EQ(scene.WaitingToStartCount(), 0u);

    // A start that enables a component earlier in the order starts it in the same frame; one that
    // adds a component starts that too, before the late pass.
    journal.clear();
    SceneObject& more = scene.CreateObject("More");
    Probe& first = more.Add<Probe>(journal, "first", ExecutionOrder::Default - 1);
    first.SetEnabled(false);
    Probe& trigger = more.Add<Probe>(journal, "trigger");
    trigger.onStart = [&](Probe&) {
        first.SetEnabled(true);
        more.Add<Probe>(journal, "added");
    };
    stepper.Step();
    // Both wait once trigger has started. Then first, at Default - 1, goes ahead of added, at
    // Default.
    EXPECT_EQ(Only(journal, ":start"), (Journal{"trigger:start", "first:start", "added:start"}));
    (void)late;
    (void)early;
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlySurvivingRoots) {
    int hookCalls = 0;
    const auto hook = Scene::BeforeFirstLoad().Add([&] { ++hookCalls; });
    SceneObject& keep = scene.CreateObject("Keep");
    keep.SetSurvivesSceneLoads(true);
    scene.CreateObject("Drop");
    int builds = 0;
    auto build = [&](Scene& s) {
        ++builds;
        s.CreateObject("Built");
    };
    scene.Load(build);
    // The second load clears away the "Built" root of the first, which is why two builds leave
    // only one such root.
    scene.Load(build);
    // The hook is registered on the class and not on this scene, so leaving it there would let a
    // later load write to a local that no longer exists.
    Scene::BeforeFirstLoad().Remove(hook);
    // Two loads ran, but the hook belongs to the first one only.
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(builds, 2);
    ASSERT_EQ(scene.RootCount(), 2u);
    EXPECT_EQ(scene.Roots()[0]->Name(), "Keep");
    EXPECT_EQ(scene.Roots()[1]->Name(), "Built");
}
