/*
 * Separates the two stages of destruction: hooks, references, lookups and routines respond inside
 * Destroy, while the memory stays until the end of the frame or of LoadSceneNow. ScriptedProbe
 * components write their hooks to a journal; Take returns it and empties it, so tests call it just
 * before the step they check to drop earlier lines. FrameProbe::live shows whether a routine's
 * frame still exists, Tracked shows when memory is released, and a Ref tests false as soon as its
 * target is destroyed.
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
using ::testing::IsEmpty;

// Sets a flag when its memory is released.
class Tracked : public Component {
public:
    // The flag is a local of the test, while the world belongs to the fixture and outlives it. The
    // component must therefore be destroyed and a frame run before the test returns, or the
    // destructor would write to a dead variable.
    explicit Tracked(bool* released) : released_(released) {}
    ~Tracked() override { *released_ = true; }

private:
    bool* released_;
};

// Runs a routine that holds a FrameProbe until it is ended.
class Looper : public Component {
public:
    Routine Loop() {
        // Lives in the coroutine frame. The loop never ends by itself, so live drops again only
        // when that frame is destroyed from outside.
        FrameProbe probe;
        for (;;) co_await NextFrame{};
    }
    RoutineHandle StartLoop() { return StartRoutine(Loop()); }
};

class DestroyTest : public ProbeFixture {
protected:
    // The counter is static and shared by the tests, so each one starts it from zero.
    void SetUp() override { FrameProbe::live = 0; }
};

TEST_F(DestroyTest, DestroyingAnObjectTakesEffectAtOnceForEverythingObservable) {
    SceneObject& parent = w->CreateObject("Parent");
    SceneObject& target = w->CreateObject("Target", &parent);
    SceneObject& child = w->CreateObject("Child", &target);
    ScriptedProbe& targetProbe = Probe(target, "target");
    Probe(child, "child");
    Looper& looper = child.AddComponent<Looper>();
    const RoutineHandle loop = looper.StartLoop();
    const Ref<SceneObject> targetRef(target), childRef(child);
    const Ref<ScriptedProbe> probeRef(targetProbe);
    const Ref<Looper> looperRef(looper);
    w.Frame();
    // Without a running loop the later check for zero would prove nothing.
    ASSERT_EQ(FrameProbe::live, 1);
    Take();

    w->Destroy(target);

    // The parent's hooks come before the child's, and each component is disabled before it is
    // destroyed.
    EXPECT_THAT(Take(), ElementsAre("target:disable", "target:destroy", "child:disable", "child:destroy"));
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(looperRef);
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_EQ(w->Find("Target"), nullptr);
    EXPECT_EQ(w->Find("Child"), nullptr);
    EXPECT_EQ(parent.FindChild("Child"), nullptr);
    EXPECT_EQ(w->FindObjectOfType<Looper>(true), nullptr);
    EXPECT_THAT(w->FindObjectsOfType<ScriptedProbe>(true), IsEmpty());
    EXPECT_THAT(w->Objects(), ElementsAre(&parent));
    EXPECT_EQ(FrameProbe::live, 0) << "the routine's frame is released at once";
    // The handle may still be asked after its routine is gone.
    EXPECT_FALSE(w->Routines().IsRunning(loop));

    w.Frame();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(w->Routines().LiveCount(), 0u);
}

// Destroying its own object from inside any of its hooks: the caller keeps running on
// live memory, which is released only at the end of the frame (or of LoadSceneNow).
struct SelfDestroy {
    const char* hook;
    // A pointer to member lets one test body put the same action into whichever hook the case
    // names.
    ScriptedProbe::Action ScriptedProbe::*action;
    bool releasedBeforeNextFrame; // destroyed during LoadSceneNow, which releases at its end
};

class SelfDestroyTest : public DestroyTest, public ::testing::WithParamInterface<SelfDestroy> {};

TEST_P(SelfDestroyTest, IsSafeAndReleasesTheMemoryAtTheEndOfTheFrame) {
    bool released = false;
    int calls = 0;
    // Starts true, so the check below fails if the action never runs.
    bool releasedDuringCall = true;
    std::string readAfterDestroy;
    const char* laterSighting = "none";
    Ref<SceneObject> self;
    // Building inside a scene function matters for the create and enable cases: their hooks wait
    // until the function has returned, so an action assigned after Probe has added the component
    // is still in time.
    w->RegisterScene(0, [&](World& world) {
        SceneObject& o = world.CreateObject("Self");
        self = o;
        ScriptedProbe& p = Probe(o, "p");
        p.*GetParam().action = [&](ScriptedProbe& me) {
            ++calls;
            me.GetWorld().Destroy(me.Owner());
            releasedDuringCall = released;
            // Reads the component and its object after Destroy, which works only while their
            // memory is still held.
            readAfterDestroy = me.label + "@" + me.Owner().name;
        };
        o.AddComponent<Tracked>(&released);
        // Updates after Self in every frame: sees what a later caller in the frame sees.
        Probe(world.CreateObject("Other"), "other").onUpdate = [&](ScriptedProbe&) {
            // Keeps the first sighting only; later frames would always find the memory released.
            if (!self && laterSighting == std::string("none")) laterSighting = released ? "released" : "destroyed";
        };
    });
    w->LoadSceneNow(0);
    w.Frame();
    // The disable and destroy cases need a trigger from outside: this step fires the first and the
    // Destroy below fires the second. In the other cases self is already empty by now and both
    // steps are skipped.
    if (self) self->SetActive(false);
    w.Frame();
    if (self) w->Destroy(*self);
    w.Frame();

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(releasedDuringCall);
    EXPECT_EQ(readAfterDestroy, "p@Self");
    EXPECT_TRUE(released);
    EXPECT_FALSE(self);
    EXPECT_STREQ(laterSighting, GetParam().releasedBeforeNextFrame ? "released" : "destroyed");
    const Journal lines = Take();
    // Matches lines that begin with the label, which leaves out those of Other.
    auto ofP = [](const std::string& line) { return line.rfind("p:", 0) == 0; };
    const auto destroyed = std::find(lines.begin(), lines.end(), "p:destroy");
    ASSERT_NE(destroyed, lines.end());
    EXPECT_EQ(std::find_if(destroyed + 1, lines.end(), ofP), lines.end())
        << "no hook after the destruction hook: " << ::testing::PrintToString(lines);
}

// The create and enable hooks run inside LoadSceneNow, so Other's first update already finds the
// memory released. In the remaining cases Other updates after the destruction but before that
// frame ends, and sees the object destroyed with its memory still held.
INSTANTIATE_TEST_SUITE_P(FromEveryHook, SelfDestroyTest,
                         ::testing::Values(SelfDestroy{"create", &ScriptedProbe::onCreate, true},
                                           SelfDestroy{"enable", &ScriptedProbe::onEnable, true},
                                           SelfDestroy{"start", &ScriptedProbe::onStart, false},
                                           SelfDestroy{"fixed", &ScriptedProbe::onFixedUpdate, false},
                                           SelfDestroy{"update", &ScriptedProbe::onUpdate, false},
                                           SelfDestroy{"disable", &ScriptedProbe::onDisable, false},
                                           SelfDestroy{"destroy", &ScriptedProbe::onDestroy, false}),
                         [](const auto& info) { return std::string(info.param.hook); });

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
    bool released = false;
    SceneObject& o = w->CreateObject("Obj");
    Probe(o, "a");
    Looper& looper = o.AddComponent<Looper>();
    looper.StartLoop();
    Tracked& tracked = o.AddComponent<Tracked>(&released);
    ScriptedProbe& b = Probe(o, "b");
    const Ref<Looper> looperRef(looper);
    const Ref<ScriptedProbe> bRef(b);
    w.Frame();
    Take();

    w->Destroy(looper);
    EXPECT_FALSE(looperRef);
    EXPECT_EQ(FrameProbe::live, 0);
    EXPECT_EQ(o.GetComponent<Looper>(), nullptr);
    EXPECT_EQ(w->FindObjectOfType<Looper>(), nullptr);

    w->Destroy(b);
    EXPECT_THAT(Take(), ElementsAre("b:disable", "b:destroy"));
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(o.IsAlive());

    w->Destroy(tracked);
    // Destroy has already taken effect, but the destructor runs only when the next frame ends.
    EXPECT_FALSE(released);
    w.Frame();
    EXPECT_TRUE(released);
    EXPECT_THAT(Take(), ElementsAre("a:fixed", "a:update"));
    // Four components were added and three destroyed, so only probe a remains.
    EXPECT_EQ(o.Components().size(), 1u);
    EXPECT_EQ(o.GetComponent<ScriptedProbe>()->label, "a");
}

TEST_F(DestroyTest, DestructionHooksRunOnceAndOnlyForComponentsThatWereCreated) {
    SceneObject& inactive = w->CreateObject("Inactive");
    inactive.SetActive(false);
    // Added while the object is inactive, so it is never created and owes no disable or destroy
    // hook.
    Probe(inactive, "never");
    SceneObject& live = w->CreateObject("Live");
    ScriptedProbe& p = Probe(live, "live");
    SceneObject& child = w->CreateObject("Child", &live);
    Take();

    w->Destroy(inactive);
    w->Destroy(live);
    // Repeated calls are ignored, also for a component or child that went with its object. The
    // references are still usable here because no frame has ended since the first Destroy.
    w->Destroy(live);
    w->Destroy(p);
    w->Destroy(child);
    w.Frame();

    EXPECT_THAT(Take(), ElementsAre("live:disable", "live:destroy"));
    EXPECT_THAT(w->Objects(), IsEmpty());
}

TEST_F(DestroyTest, ADestroyedObjectTakesNoNewComponentsOrChildren) {
    SceneObject& o = w->CreateObject("Gone");
    w->Destroy(o);
    EXPECT_THROW(o.AddComponent<ScriptedProbe>(), EngineError);
    EXPECT_THROW(w->CreateObject("Orphan", &o), EngineError);
    EXPECT_THAT(w->Objects(), IsEmpty()) << "a failed creation leaves no object behind";
    w.Frame();
}

} // namespace
