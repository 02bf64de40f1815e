/*
 * Checks when component hooks run and in which order, from building a scene to destroying the
 * world. Probes write lines such as "a1:create" into a shared journal, and Take() hands over the
 * lines gathered since the last call, so most tests do one step and compare the exact list. The
 * creation, enable, disable and destruction hooks run inside the call that causes them, or after
 * the whole build for a scene or template. The first-frame, physics-step and every-frame hooks
 * wait for Frame(). The parameterised tests repeat one course of steps for several time settings,
 * ways of switching off, or failing hooks.
 */
#include "ScriptedProbe.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using LifecycleTest = ProbeFixture;

TEST_F(LifecycleTest, SceneHooksRunAfterTheWholeSceneIsBuiltObjectByObjectInBuildOrder) {
    // Three outcomes: 0 if the hook did not run, -1 if it ran before object C existed, 1 if it
    // found C.
    int seenByCreate = 0;
    w->RegisterScene(0, [&](World& world) {
        SceneObject& a = world.CreateObject("A");
        Probe(a, "a1").onCreate = [&](ScriptedProbe&) { seenByCreate = world.Find("C") ? 1 : -1; };
        Probe(a, "a2");
        SceneObject& b = world.CreateObject("B", &a);
        Probe(b, "b1");
        SceneObject& hidden = world.CreateObject("Hidden");
        Probe(hidden, "hidden");
        // Switched off after its probe was added, yet the probe gets no hook: during the build
        // none has run, and afterwards the object is inactive.
        hidden.SetActive(false);
        SceneObject& c = world.CreateObject("C");
        Probe(c, "c1");
        Probe(c, "off").SetEnabled(false);
        journal.push_back("built");
    });

    w->LoadSceneNow(0);

    // "built" comes first because hooks wait for the scene function to return. Each component then
    // gets creation and enable as a pair before the next one starts.
    EXPECT_THAT(Take(), ElementsAre("built", "a1:create", "a1:enable", "a2:create", "a2:enable", "b1:create",
                                    "b1:enable", "c1:create", "c1:enable"));
    EXPECT_EQ(seenByCreate, 1) << "the whole scene exists when the first creation hook runs";

    w.Frame();
    // The phases are not mixed: every first-frame hook runs before the first physics step, and all
    // the steps run before the first every-frame hook.
    EXPECT_THAT(Take(), ElementsAre("a1:start", "a2:start", "b1:start", "c1:start", "a1:fixed", "a2:fixed",
                                    "b1:fixed", "c1:fixed", "a1:update", "a2:update", "b1:update", "c1:update"));
    w.Frame();
    EXPECT_THAT(Take(), ElementsAre("a1:fixed", "a2:fixed", "b1:fixed", "c1:fixed", "a1:update", "a2:update",
                                    "b1:update", "c1:update"));
}

// Notes into the journal from a routine, to place the routine phase in the frame.
class Ticker : public Component {
public:
    explicit Ticker(Journal* j) : journal_(j) {}
    Routine Tick() {
        for (;;) {
            // Waits before the first note, so starting the routine from the creation hook writes
            // nothing by itself.
            co_await NextFrame{};
            journal_->push_back("routine");
        }
    }

protected:
    void OnCreate() override { StartRoutine(Tick()); }

private:
    Journal* journal_;
};

TEST_F(LifecycleTest, AFrameRunsFirstFrameHooksThenPhysicsStepsThenEveryFrameHooksThenRoutines) {
    SceneObject& o = w->CreateObject("Obj");
    o.AddComponent<Ticker>(&journal);
    Probe(o, "p");
    // Drops the creation and enable lines, so that the next Take() holds the frame alone.
    Take();
    // 0.045 s holds two steps of 0.02 s and leaves 0.005 s over.
    w.Frame(0.045);
    EXPECT_THAT(Take(), ElementsAre("p:start", "p:fixed", "p:fixed", "p:update", "routine"));
    // The 0.005 s left over and these 0.015 s make up one more step.
    w.Frame(0.015);
    EXPECT_THAT(Take(), ElementsAre("p:fixed", "p:update", "routine"));
}

// Physics steps of 0.02 s of scaled time: as many as the time allows, the rest carried over.
struct PhysicsCase {
    const char* name;
    double dt;
    float timeScale;
    int frames;
    int steps;
};

class PhysicsStepTest : public LifecycleTest, public ::testing::WithParamInterface<PhysicsCase> {};

// Counts the journal lines of each kind, since only the totals matter here and not how the steps
// spread over the frames.
TEST_P(PhysicsStepTest, FollowTheScaledTime) {
    const PhysicsCase& c = GetParam();
    Probe(w->CreateObject("Body"), "b");
    w->time.timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) w.Frame(c.dt);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:fixed"), c.steps);
    // The every-frame hook runs once in each frame whatever the time scale, even when time stands
    // still.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:update"), c.frames);
}

// Steps are the total scaled time divided by 0.02: 20 frames of 0.05 s make 1 s and so 50 steps,
// although a single frame holds two and a half. At half speed, 50 frames of 0.02 s give 0.5 s and
// 25 steps.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsStepTest,
                         ::testing::Values(PhysicsCase{"OnePerFrame", 0.02, 1, 50, 50},
                                           PhysicsCase{"SeveralPerFrame", 0.05, 1, 20, 50},
                                           PhysicsCase{"EveryOtherFrame", 0.01, 1, 50, 25},
                                           PhysicsCase{"HalfSpeed", 0.02, 0.5f, 50, 25},
                                           PhysicsCase{"Paused", 0.02, 0, 50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, FieldsSetByTheSceneDataAreVisibleInTheCreationHook) {
    std::string seen;
    w->RegisterScene(0, [&](World& world) {
        ScriptedProbe& p = Probe(world.CreateObject("Obj"), "p");
        p.onCreate = [&](ScriptedProbe& self) { seen = self.label; };
        // Set after the component was added. The creation hook still sees it because scene hooks
        // wait until this function has returned.
        p.label = "set-after-add";
    });
    w->LoadSceneNow(0);
    EXPECT_EQ(seen, "set-after-add");
}

// A component that becomes active and enabled late gets creation and enable at once, and
// its first-frame hook in the next frame, before its first every-frame hook.
struct LateStart {
    const char* name;
    bool disableComponent; // else: deactivate the object
};

class LateStartTest : public LifecycleTest, public ::testing::WithParamInterface<LateStart> {};

TEST_P(LateStartTest, FirstFrameHookComesInTheFirstFrameItIsActiveAndEnabled) {
    SceneObject& o = w->CreateObject("Late");
    // The object is off before the probe is added; on an active object the creation hook would run
    // at once.
    o.SetActive(false);
    ScriptedProbe& p = Probe(o, "late");
    if (GetParam().disableComponent) {
        // The component is disabled before its object becomes active. In the other order the
        // activation would already run its creation and enable hooks.
        p.SetEnabled(false);
        o.SetActive(true);
    }
    w.Run(0.1);
    EXPECT_THAT(Take(), IsEmpty());

    if (GetParam().disableComponent) {
        p.SetEnabled(true);
    } else {
        o.SetActive(true);
    }
    // Checked before any frame: creation and enable run inside SetEnabled or SetActive itself.
    EXPECT_THAT(Take(), ElementsAre("late:create", "late:enable"));
    w.Frame();
    EXPECT_THAT(Take(), ElementsAre("late:start", "late:fixed", "late:update"));
}

TEST_P(LateStartTest, FirstFrameHookWaitsWhileItIsInactiveAgain) {
    SceneObject& o = w->CreateObject("Late");
    // On an active object the probe gets creation and enable right here, so only its first-frame
    // hook is still to come.
    ScriptedProbe& p = Probe(o, "late");
    // Off again before its first frame: no first-frame hook until it is back.
    if (GetParam().disableComponent) {
        p.SetEnabled(false);
    } else {
        o.SetActive(false);
    }
    w.Run(0.1);
    EXPECT_THAT(Take(), ElementsAre("late:create", "late:enable", "late:disable"));
    if (GetParam().disableComponent) {
        p.SetEnabled(true);
    } else {
        o.SetActive(true);
    }
    w.Frame();
    w.Frame();
    // Coming back runs enable again but not creation. The first-frame hook then runs in the first
    // of the two frames and is not repeated in the second.
    EXPECT_THAT(Take(), ElementsAre("late:enable", "late:start", "late:fixed", "late:update", "late:fixed",
                                    "late:update"));
}

INSTANTIATE_TEST_SUITE_P(Ways, LateStartTest,
                         ::testing::Values(LateStart{"EnabledLate", true}, LateStart{"ActivatedLate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, RuntimeObjectsRunTheirHooksInsideTheCallThatMakesThem) {
    SceneObject& o = w->CreateObject("Runtime");
    Probe(o, "first");
    EXPECT_THAT(Take(), ElementsAre("first:create", "first:enable"));

    // From inside a hook too: the new component's hooks run inside AddComponent.
    Probe(o, "adder").onUpdate = [&](ScriptedProbe& self) {
        // True only while the object holds "first" and "adder". Once "added" is there the count is
        // 3, so the hook adds a single component and not one more in each frame.
        if (self.Owner().Components().size() == 2) {
            Probe(self.Owner(), "added");
            journal.push_back("returned");
        }
    };
    Take();
    w.Frame();
    // "returned" comes after the new component's creation and enable, which shows that they ran
    // inside the call. The component gets no every-frame hook in this frame, as its first-frame
    // hook has to come first.
    EXPECT_THAT(Take(), ElementsAre("first:start", "adder:start", "first:fixed", "adder:fixed", "first:update",
                                    "adder:update", "added:create", "added:enable", "returned"));
    w.Frame();
    EXPECT_THAT(Take(), ElementsAre("added:start", "first:fixed", "adder:fixed", "added:fixed", "first:update",
                                    "adder:update", "added:update"));
}

TEST_F(LifecycleTest, AddComponentOnAnInactiveObjectWaitsForItsActivation) {
    SceneObject& parent = w->CreateObject("Parent");
    SceneObject& child = w->CreateObject("Child", &parent);
    // The child's own switch stays on; it is inactive through its parent alone, and that is enough
    // to hold back its hooks.
    parent.SetActive(false);
    Probe(child, "child");
    EXPECT_THAT(Take(), IsEmpty());
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("child:create", "child:enable"));
}

TEST_F(LifecycleTest, InstantiatePlacesTheWholeTreeBeforeItsHooksRun) {
    SceneObject& holder = w->CreateObject("Holder");
    // An offset that would show up in the positions seen below if the place given to Instantiate
    // were taken relative to the parent.
    holder.transform.localPosition = {10, 0, 0};
    Vector3 rootSeen{}, childSeen{};
    SceneObject* parentSeen = nullptr;
    ObjectTemplate prefab = [&](World& world) -> SceneObject& {
        SceneObject& root = world.CreateObject("Root");
        // The hook records what it sees at creation, which tells whether the place and the parent
        // were set before or after the hooks ran.
        Probe(root, "root").onCreate = [&](ScriptedProbe& self) {
            rootSeen = self.Owner().transform.Position();
            parentSeen = self.Owner().Parent();
        };
        SceneObject& child = world.CreateObject("Child", &root);
        child.transform.localPosition = {0, 1, 0};
        Probe(child, "child").onCreate = [&](ScriptedProbe& self) { childSeen = self.Owner().transform.Position(); };
        journal.push_back("built");
        return root;
    };

    SceneObject& made = w->Instantiate(prefab, Vector3{1, 2, 3}, Quaternion::Euler(0, 0, 90), &holder);

    EXPECT_THAT(Take(), ElementsAre("built", "root:create", "root:enable", "child:create", "child:enable"));
    EXPECT_EQ(parentSeen, &holder);
    EXPECT_EQ(made.Parent(), &holder);
    // The place is in world coordinates: x is 1, not 10 + 1 = 11, although the root now hangs
    // under the holder.
    EXPECT_TRUE(NearlyEqual(rootSeen.x, 1) && NearlyEqual(rootSeen.y, 2) && NearlyEqual(rootSeen.z, 3));
    // Rolled 90 degrees about z: the child's local up points along -x.
    EXPECT_TRUE(NearlyEqual(childSeen.x, 0) && NearlyEqual(childSeen.y, 2) && NearlyEqual(childSeen.z, 3))
        << childSeen.x << ", " << childSeen.y << ", " << childSeen.z;

    // Each instantiation is a fresh tree.
    SceneObject& again = w->Instantiate(prefab);
    EXPECT_NE(&again, &made);
    EXPECT_EQ(again.Parent(), nullptr);
    // Two trees of two probes each, the root's and the child's.
    EXPECT_EQ(w->FindObjectsOfType<ScriptedProbe>().size(), 4u);
}

TEST_F(LifecycleTest, DisablingAndEnablingRunTheirHooksAndGateEveryFrameHooks) {
    SceneObject& o = w->CreateObject("Obj");
    ScriptedProbe& p = Probe(o, "p");
    w.Frame();
    Take();

    p.SetEnabled(false);
    // The second call changes nothing, so only one disable line may appear.
    p.SetEnabled(false);
    w.Frame();
    EXPECT_THAT(Take(), ElementsAre("p:disable"));
    EXPECT_FALSE(p.IsActiveAndEnabled());

    p.SetEnabled(true);
    w.Frame();
    // Enabling again is no second start: the first-frame hook does not come back.
    EXPECT_THAT(Take(), ElementsAre("p:enable", "p:fixed", "p:update"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheActiveSubtreeOnly) {
    SceneObject& top = w->CreateObject("Top");
    SceneObject& mid = w->CreateObject("Mid", &top);
    SceneObject& leaf = w->CreateObject("Leaf", &mid);
    SceneObject& off = w->CreateObject("Off", &top);
    Probe(top, "top");
    Probe(mid, "mid");
    Probe(leaf, "leaf");
    Probe(off, "off");
    // Switched off by itself, so it is already disabled when its parent goes, and it stays off
    // when the parent returns.
    off.SetActive(false);
    Take();

    top.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("top:disable", "mid:disable", "leaf:disable"));
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // An object's own switch is kept apart from its state in the hierarchy. This is how the tree
    // can be restored when the parent is switched on again.
    EXPECT_TRUE(leaf.ActiveSelf());
    w.Frame();
    EXPECT_THAT(Take(), IsEmpty());

    top.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("top:enable", "mid:enable", "leaf:enable"));
    EXPECT_FALSE(off.ActiveInHierarchy());

    // Moving under an inactive parent deactivates too.
    SceneObject& inactive = w->CreateObject("Inactive");
    inactive.SetActive(false);
    // The leaf is still switched on; the new parent alone makes it inactive, and its disable hook
    // runs inside SetParent.
    leaf.SetParent(&inactive);
    EXPECT_THAT(Take(), ElementsAre("leaf:disable"));
}

// A missing reference used in any hook is logged naming the component and its object;
// the next component still gets the same hook.
struct FailingHook {
    const char* hook;
    // A pointer to the probe member that holds the action for one hook, so a table row can choose
    // which hook fails.
    ScriptedProbe::Action ScriptedProbe::*action;
    const char* where;
};

class HookErrorTest : public LifecycleTest, public ::testing::WithParamInterface<FailingHook> {};

TEST_P(HookErrorTest, IsLoggedWithTheComponentAndObjectAndTheNextComponentStillRuns) {
    const FailingHook& c = GetParam();
    w->RegisterScene(0, [&](World& world) {
        SceneObject& o = world.CreateObject("Faulty");
        ScriptedProbe& bad = Probe(o, "bad");
        // The dot binds tighter than .*, so this reads bad.*(c.action): the probe's action that
        // the table row names.
        bad.*c.action = [](ScriptedProbe&) {
            Ref<SceneObject> unset;
            unset->name = "never";
        };
        Probe(o, "good");
    });
    w->LoadSceneNow(0);
    w.Frame();
    SceneObject* faulty = w->Find("Faulty");
    ASSERT_NE(faulty, nullptr);
    // With the load and the frame before it, this takes the probes through all seven hooks once:
    // deactivating gives the disable hook, and Destroy below gives the destruction hook without
    // waiting for a frame.
    faulty->SetActive(false);
    w->Destroy(*faulty);

    const std::string good = std::string("good:") + c.hook;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), good), 1);
    const auto errors = w.log.Texts(LogLevel::Error);
    // Exactly one error in the whole course: a failure in one hook causes no further ones in the
    // hooks after it.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(w.log.Texts());
    EXPECT_THAT(errors[0], HasSubstr("missing reference"));
    EXPECT_THAT(errors[0], HasSubstr("SceneObject"));
    EXPECT_THAT(errors[0], HasSubstr("ScriptedProbe on 'Faulty'"));
    EXPECT_THAT(errors[0], HasSubstr(c.where));
}

INSTANTIATE_TEST_SUITE_P(
    EveryHook, HookErrorTest,
    ::testing::Values(FailingHook{"create", &ScriptedProbe::onCreate, "creation"},
                      FailingHook{"enable", &ScriptedProbe::onEnable, "enable"},
                      FailingHook{"start", &ScriptedProbe::onStart, "first frame"},
                      FailingHook{"fixed", &ScriptedProbe::onFixedUpdate, "physics step"},
                      FailingHook{"update", &ScriptedProbe::onUpdate, "every frame"},
                      FailingHook{"disable", &ScriptedProbe::onDisable, "disable"},
                      FailingHook{"destroy", &ScriptedProbe::onDestroy, "destruction"}),
    [](const auto& info) { return std::string(info.param.hook); });

TEST_F(LifecycleTest, DestroyingTheWorldDisablesAndDestroysEveryCreatedComponent) {
    SceneObject& parent = w->CreateObject("Parent");
    Probe(parent, "parent");
    Probe(w->CreateObject("Child", &parent), "child");
    SceneObject& inactive = w->CreateObject("Inactive");
    inactive.SetActive(false);
    // Added to an inactive object, so its creation hook has not run and it must get neither
    // disable nor destruction.
    Probe(inactive, "never-created");
    Take();

    // Destroys the world in the middle of the test. The journal belongs to the fixture and can
    // still be read afterwards.
    w.world.reset();
    EXPECT_THAT(Take(), ElementsAre("parent:disable", "parent:destroy", "child:disable", "child:destroy"));
}

} // namespace

namespace {
// Only an every-frame hook, or only a physics-step hook: each is walked for its own hook alone.
class FrameOnly : public Component {
public:
    explicit FrameOnly(Journal* j, std::string l) : journal_(j), label_(std::move(l)) {}

protected:
    void OnUpdate() override { journal_->push_back(label_ + ":update"); }

private:
    Journal* journal_;
    std::string label_;
};
class StepOnly : public Component {
public:
    explicit StepOnly(Journal* j) : journal_(j) {}

protected:
    void OnFixedUpdate() override { journal_->push_back("step:fixed"); }

private:
    Journal* journal_;
};
} // namespace

TEST_F(LifecycleTest, HookWalksKeepCreationOrderAcrossDisablingDestructionAndClassesWithoutTheHook) {
    SceneObject& o = w->CreateObject("Obj");
    o.AddComponent<StepOnly>(&journal);
    Probe(o, "a");
    FrameOnly& b = o.AddComponent<FrameOnly>(&journal, "b");
    ScriptedProbe& c = Probe(o, "c");
    // Uses up the first-frame hooks, so that the next frame shows just the two walks.
    w.Frame(0.02);
    Take();

    w.Frame(0.02);
    // Each walk keeps the order in which the components were added and leaves out classes without
    // its hook: "b" is missing from the physics step and "step" from the every-frame part.
    EXPECT_THAT(Take(), ElementsAre("step:fixed", "a:fixed", "c:fixed", "a:update", "b:update", "c:update"));

    b.SetEnabled(false);
    c.onUpdate = [&](ScriptedProbe&) { b.SetEnabled(true); }; // back on after its turn has passed
    // No time passes, so there is no physics step and the journal shows the every-frame walk by
    // itself.
    w.Frame(0.0);
    // The probe "c" enables "b" during its own turn, when the walk is already past b's place, so
    // "b" has to wait for the next frame.
    EXPECT_THAT(Take(), ElementsAre("a:update", "c:update"));
    c.onUpdate = nullptr;

    // Takes a component out before a new one is added at the end; the reference c must not be used
    // from here on.
    w->Destroy(c);
    Probe(o, "d");
    Take();
    w.Frame(0.0);
    // "b" is back in its old place between "a" and "d", although it was enabled again later. "d"
    // gets its first-frame hook ahead of the walk and then runs last.
    EXPECT_THAT(Take(), ElementsAre("d:start", "a:update", "b:update", "d:update"));
}
