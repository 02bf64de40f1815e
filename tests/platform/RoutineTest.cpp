/*
 * Tests coroutine routines that a component starts and the world resumes frame by frame: when they
 * run, in what order, what they can wait for and how they end. Runner supplies the routine bodies
 * and records marks such as "end@5", the tag and the frame number, which the tests compare. Each
 * routine holds a FrameProbe, and the live count shows whether a coroutine frame is still
 * allocated. A default frame lasts 0.02 seconds, so Run(0.1) steps five frames. After each test
 * the fixture destroys the world and requires that no frame is left.
 */
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Something to await that the test completes by hand.
struct Flag : AsyncOperation {
    // Checked by the waiting routine's scheduler in each frame, so setting it takes effect in the
    // next frame and not at once.
    bool done = false;
    [[nodiscard]] bool IsDone() const override { return done; }
};

// Owns the routines under test; each marks "<tag>@<frame>" into `trace`.
class Runner : public Component {
public:
    std::vector<std::string> trace;
    // Goes through a pointer because trace dies with the runner. A test that destroys the runner
    // points this at a vector of its own before doing so.
    std::vector<std::string>* out = &trace; // where marks go; outside when the runner may be released
    RoutineHandle self; // the handle of the routine that ends itself
    std::function<void(Runner&)> ending; // what SelfEnding does to end itself

    void Mark(const char* tag) { out->push_back(std::string(tag) + "@" + std::to_string(GetWorld().time.frameCount)); }

    Routine Seconds(double seconds) {
        // As a local of the coroutine, the probe is created when the body first runs and destroyed
        // with the frame, whether the routine finishes, fails or is stopped.
        FrameProbe probe;
        Mark("begin");
        co_await WaitSeconds{seconds};
        Mark("end");
    }
    // With count 0 there is no wait at all, so the routine ends inside StartRoutine. The tag is
    // kept as a bare pointer, and its text must outlive the routine.
    Routine Frames(int count, const char* tag) {
        FrameProbe probe;
        for (int i = 0; i < count; ++i) co_await NextFrame{};
        Mark(tag);
    }
    Routine Forever(const char* tag) {
        FrameProbe probe;
        for (;;) {
            co_await NextFrame{};
            Mark(tag);
        }
    }
    Routine Await(RoutineHandle target, const char* tag) {
        FrameProbe probe;
        co_await target;
        Mark(tag);
    }
    // Waits a frame first, so it can await a routine started after it.
    Routine AwaitLater(const RoutineHandle* target, const char* tag) {
        FrameProbe probe;
        co_await NextFrame{};
        co_await *target;
        Mark(tag);
    }
    Routine AwaitChild(int frames) {
        FrameProbe probe;
        // Starts a routine from inside a running one. The child runs to its own first wait before
        // the parent begins to wait for it.
        co_await StartRoutine(Frames(frames, "child"));
        Mark("parent");
    }
    Routine AwaitOperation(const AsyncOperation* operation) {
        FrameProbe probe;
        co_await *operation;
        Mark("done");
    }
    Routine Fetch(int timeoutSeconds) {
        FrameProbe probe;
        // The request is a local of the coroutine, so destroying the frame destroys the request
        // too.
        HttpRequest request = GetWorld().GetText("http://127.0.0.1/doc", timeoutSeconds);
        co_await request;
        const bool ok = request.Succeeded();
        Mark(ok ? "fetched" : "failed");
    }
    // Value parameters are copied into the frame and live as long as it does.
    Routine Repeat(std::string text, int times, FrameProbe held) {
        std::string joined;
        for (int i = 0; i < times; ++i) {
            // The waits are 0, 0.01 and 0.02 seconds for three rounds. Each fits into a single
            // 0.02 second frame, so the text is complete in frame 3.
            co_await WaitSeconds{0.01 * i};
            joined += text;
        }
        (void)held;
        out->push_back(joined + "@" + std::to_string(GetWorld().time.frameCount));
    }
    Routine SelfEnding(bool beforeFirstWait) {
        FrameProbe probe;
        if (!beforeFirstWait) co_await NextFrame{};
        // The routine is still executing when this ends it or its owner, so its frame cannot go
        // yet. The code up to the next wait still runs, and "resumed" must not be marked.
        ending(*this);
        Mark("after-ending");
        co_await NextFrame{};
        Mark("resumed");
    }
    Routine Failing(bool beforeFirstWait) {
        FrameProbe probe;
        if (!beforeFirstWait) co_await NextFrame{};
        Ref<SceneObject> unset;
        // Using an unset reference raises, and the exception leaves the coroutine body. Depending
        // on the flag this happens inside StartRoutine or during a later frame.
        unset->name = "never";
        Mark("unreachable");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and shared by all tests, so a leak in one test would otherwise
        // spoil the counts of the next.
        FrameProbe::live = 0;
        owner = &w->CreateObject("Owner");
        runner = &owner->AddComponent<Runner>();
    }
    void TearDown() override {
        // The world goes first, while the test can still report: routines left waiting by a test
        // must be released by this step alone.
        w.world.reset();
        EXPECT_EQ(FrameProbe::live, 0) << "destroying the world releases every routine frame";
    }
    [[nodiscard]] bool Running(RoutineHandle h) const { return runner->IsRoutineRunning(h); }

    TestWorld w;
    SceneObject* owner = nullptr;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, StartingRunsTheBodyAtOnceUpToItsFirstWait) {
    const RoutineHandle h = runner->StartRoutine(runner->Seconds(1));
    EXPECT_TRUE(h.IsSet());
    EXPECT_TRUE(Running(h));
    // No frame has been stepped yet, so the mark carries frame 0.
    EXPECT_THAT(runner->trace, ElementsAre("begin@0"));
    EXPECT_EQ(FrameProbe::live, 1);
}

TEST_F(RoutineTest, ValueParametersAndLocalsLiveInTheFrameAcrossWaits) {
    std::string text = "ab";
    const RoutineHandle h = runner->StartRoutine(runner->Repeat(text, 3, FrameProbe{}));
    // Changed after the start, so the result "ababab" proves that the routine works on its own
    // copy.
    text = "changed";
    EXPECT_EQ(FrameProbe::live, 1) << "the argument's copy lives in the frame";
    w.Run(0.1);
    EXPECT_THAT(runner->trace, ElementsAre("ababab@3"));
    EXPECT_EQ(FrameProbe::live, 0);

    runner->StartRoutine(runner->Repeat("x", 5, FrameProbe{}));
    runner->StopAllRoutines();
    EXPECT_EQ(FrameProbe::live, 0) << "released when stopped early too";
    // h belongs to the first routine, long ended. Starting another must not make the old handle
    // look alive.
    EXPECT_FALSE(Running(h));
}

// A wait of seconds counts scaled game time from the frame it starts in, and lasts at
// least one frame.
struct SecondsCase {
    const char* name;
    int framesBefore; // frames stepped before the routine starts
    double seconds;
    double dt;
    float timeScale;
    int endFrame;     // the frame in which it resumes
};

class WaitSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

// Steps to the frame before the expected one and requires that just "begin" was marked, then steps
// once more. This catches a routine that resumes too early as well as one that is late.
TEST_P(WaitSecondsTest, ResumesInTheFrameTheScaledTimeIsUp) {
    const SecondsCase& c = GetParam();
    w->time.timeScale = c.timeScale;
    for (int i = 0; i < c.framesBefore; ++i) w.Frame(c.dt);
    runner->StartRoutine(runner->Seconds(c.seconds));
    for (int i = c.framesBefore; i < c.endFrame - 1; ++i) w.Frame(c.dt);
    EXPECT_EQ(runner->trace.size(), 1u) << "resumed early: " << ::testing::PrintToString(runner->trace);
    w.Frame(c.dt);
    ASSERT_EQ(runner->trace.size(), 2u);
    EXPECT_EQ(runner->trace[1], "end@" + std::to_string(c.endFrame));
    EXPECT_EQ(FrameProbe::live, 0);
}

// The end frame is the start frame plus the wait divided by the scaled frame time, rounded up, and
// at least one. For 0.05 seconds at 0.02 that is 2.5, so frame 3; at half speed 0.1 / 0.01 gives
// frame 10. The long run adds up 180 inexact steps of 1/60 and must still not slip to frame 181.
INSTANTIATE_TEST_SUITE_P(
    Table, WaitSecondsTest,
    ::testing::Values(SecondsCase{"Exact", 0, 0.1, 0.02, 1, 5}, SecondsCase{"RoundsUpToAFrame", 0, 0.05, 0.02, 1, 3},
                      SecondsCase{"ZeroLastsOneFrame", 0, 0, 0.02, 1, 1},
                      SecondsCase{"ShorterThanAFrame", 0, 0.001, 0.02, 1, 1},
                      SecondsCase{"NegativeLastsOneFrame", 0, -1, 0.02, 1, 1},
                      SecondsCase{"CountsFromItsStart", 7, 0.1, 0.02, 1, 12},
                      SecondsCase{"HalfSpeed", 0, 0.1, 0.02, 0.5f, 10},
                      SecondsCase{"DoubleSpeed", 0, 1, 0.25, 2, 2},
                      SecondsCase{"LongRun", 0, 3, 1.0 / 60, 1, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondsButNotFramesOrOperations) {
    w->time.timeScale = 0;
    Flag flag;
    w.http.AnswerText("http://127.0.0.1/doc", "body");
    runner->StartRoutine(runner->Seconds(0.1));
    runner->StartRoutine(runner->Frames(2, "frames"));
    runner->StartRoutine(runner->AwaitOperation(&flag));
    runner->StartRoutine(runner->Fetch(5));
    w.Run(1);
    flag.done = true;
    w.Run(1);
    // The first Run(1) covers frames 1 to 50 and the flag is set after it, so its waiter resumes
    // in frame 51. The end of Seconds is absent after 100 frames because no game time has passed.
    EXPECT_THAT(runner->trace, ElementsAre("begin@0", "fetched@1", "frames@2", "done@51"));

    w->time.timeScale = 1;
    w.Run(0.1);
    // Time starts to move after frame 100, and 0.1 seconds take five more frames, so the full wait
    // was still outstanding.
    EXPECT_EQ(runner->trace.back(), "end@105");
}

TEST_F(RoutineTest, AwaitingAnOperationThatIsAlreadyDoneContinuesAtOnce) {
    Flag flag;
    flag.done = true;
    runner->StartRoutine(runner->AwaitOperation(&flag));
    // An operation that is done does not cost a frame: the routine goes straight on inside
    // StartRoutine.
    EXPECT_THAT(runner->trace, ElementsAre("done@0"));
}

TEST_F(RoutineTest, AnOperationOwnedByARoutineIsReleasedWhenItIsStoppedEarly) {
    // Keeps the request unanswered, so the routine is certain to be waiting on it when it is
    // stopped.
    w.http.autoComplete = false;
    const RoutineHandle h = runner->StartRoutine(runner->Fetch(5));
    w.Run(0.1);
    ASSERT_EQ(w.http.Requests().size(), 1u);
    EXPECT_EQ(w.http.InFlight(), 1u);
    runner->StopRoutine(h);
    EXPECT_EQ(w.http.InFlight(), 0u);
    // Stopping destroys the coroutine frame and with it the request, which aborts the transfer, so
    // nothing stays in flight for a routine that is gone.
    EXPECT_TRUE(w.http.Requests()[0].aborted);
    EXPECT_THAT(runner->trace, IsEmpty());
}

// A routine that awaits another resumes in the frame in which that one ends, whichever
// was started first.
TEST_F(RoutineTest, AWaiterStartedAfterItsTargetResumesInTheFrameTheTargetEnds) {
    const RoutineHandle target = runner->StartRoutine(runner->Frames(3, "target"));
    runner->StartRoutine(runner->Await(target, "waiter"));
    w.Run(0.1);
    EXPECT_THAT(runner->trace, ElementsAre("target@3", "waiter@3"));
    EXPECT_EQ(FrameProbe::live, 0);
}

TEST_F(RoutineTest, WaitersStartedBeforeTheirTargetsResumeInTheFrameTheLastTargetEnds) {
    RoutineHandle handles[3];
    // handles[1] and handles[2] are filled by the next two lines, before the first frame lets the
    // waiting routines read them.
    handles[0] = runner->StartRoutine(runner->AwaitLater(&handles[1], "first"));
    handles[1] = runner->StartRoutine(runner->AwaitLater(&handles[2], "second"));
    handles[2] = runner->StartRoutine(runner->Frames(3, "last"));
    w.Run(0.1);
    // One ending sets off the next within frame 3, so the order follows the chain of waits and is
    // the reverse of the start order.
    EXPECT_THAT(runner->trace, ElementsAre("last@3", "second@3", "first@3"));
    EXPECT_EQ(FrameProbe::live, 0);
}

TEST_F(RoutineTest, AwaitingAStartedChildResumesWhenItEnds) {
    runner->StartRoutine(runner->AwaitChild(2));
    w.Run(0.1);
    EXPECT_THAT(runner->trace, ElementsAre("child@2", "parent@2"));
}

TEST_F(RoutineTest, AwaitingAnEndedOrUnsetHandleContinuesAtOnce) {
    const RoutineHandle ended = runner->StartRoutine(runner->Frames(0, "instant"));
    // Frames(0) has already finished when StartRoutine returns, so the handle was set but names no
    // running routine.
    EXPECT_FALSE(Running(ended));
    runner->StartRoutine(runner->Await(ended, "after-ended"));
    runner->StartRoutine(runner->Await(RoutineHandle{}, "after-unset"));
    EXPECT_THAT(runner->trace, ElementsAre("instant@0", "after-ended@0", "after-unset@0"));
}

TEST_F(RoutineTest, AWaiterOfARoutineStoppedDuringTheFrameResumesInThatFrame) {
    const RoutineHandle target = runner->StartRoutine(runner->Forever("target"));
    runner->StartRoutine(runner->Await(target, "waiter"));
    const RoutineHandle stoppedWaiter = runner->StartRoutine(runner->Await(target, "stopped-waiter"));
    w.Run(0.04);
    runner->StopRoutine(stoppedWaiter);
    // The target and one waiter remain; the stopped waiter's frame went at once, and it must not
    // be woken when the target ends.
    EXPECT_EQ(FrameProbe::live, 2);
    runner->StopRoutine(target);
    w.Frame();
    // Stopping counts as an end for those who wait, so the waiter goes on in frame 3 rather than
    // hanging on a routine that will not finish.
    EXPECT_THAT(runner->trace, ElementsAre("target@1", "target@2", "waiter@3"));
    EXPECT_EQ(FrameProbe::live, 0);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAlsoAfterSlotsAreReused) {
    std::vector<RoutineHandle> handles;
    for (const char* tag : {"a", "b", "c", "d"}) handles.push_back(runner->StartRoutine(runner->Forever(tag)));
    w.Frame();
    runner->StopRoutine(handles[1]);
    runner->StopRoutine(handles[1]); // a stale handle is ignored
    runner->StartRoutine(runner->Forever("e"));
    runner->StopRoutine(handles[0]);
    runner->StartRoutine(runner->Forever("f"));
    runner->trace.clear();
    w.Frame();
    // "e" and "f" start after places of stopped routines have become free. Order must follow the
    // start and not the place taken, or they could run ahead of "c" and "d".
    EXPECT_THAT(runner->trace, ElementsAre("c@2", "d@2", "e@2", "f@2"));
    EXPECT_FALSE(Running(handles[0]));
    // The old handles must stay dead even if newer routines have taken over their places.
    EXPECT_FALSE(Running(handles[1]));
    EXPECT_EQ(FrameProbe::live, 4);
}

// Many routines of mixed lengths, stopped and started in between: each resumes exactly
// in its frame, in start order within the frame, and its frame is gone when it ends.
TEST_F(RoutineTest, ManyRoutinesKeepTheirFramesAndTheirOrder) {
    struct Tracked {
        RoutineHandle handle;
        int endFrame;
        bool stopped = false;
    };
    // A fixed seed, and a generator whose output the C++ standard defines, so the mix of routines
    // is the same on each run.
    std::mt19937 rng(7);
    std::vector<Tracked> all;
    std::vector<std::string> tags; // stable storage for the tags the routines mark
    // The routines keep pointers into these strings. 60 frames of 20 starts make 1200 tags, so
    // with room for 2000 the vector does not reallocate and the pointers stay valid.
    tags.reserve(2000);
    auto start = [&](int frame) {
        const int length = static_cast<int>(rng() % 6);
        tags.push_back(std::to_string(all.size()));
        // The routine starts before the step of this round, when the frame count equals frame, so
        // it ends in frame + length. A length of 0 ends during this call.
        all.push_back({runner->StartRoutine(runner->Frames(length, tags.back().c_str())), frame + length, false});
    };
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 20; ++i) start(frame);
        for (int i = 0; i < 5; ++i) {
            Tracked& t = all[rng() % all.size()];
            // Routines that have already ended are left unmarked, because their entry is in the
            // trace and still belongs in the expected list.
            if (!t.stopped && Running(t.handle)) {
                runner->StopRoutine(t.handle);
                t.stopped = true;
            }
        }
        w.Frame();
    }
    // The last start is at frame 59 with a length of at most 5, so frame 64 is the latest end; ten
    // more frames, up to 70, cover it.
    w.Run(0.2);

    std::vector<std::string> expected;
    for (int frame = 0; frame <= 70; ++frame) {
        // Going through the routines by number inside each frame gives start order. One of length
        // 0 marks its starting frame after the older ones resumed there, and its higher number
        // puts it in the same place.
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!all[i].stopped && all[i].endFrame == frame) expected.push_back(tags[i] + "@" + std::to_string(frame));
        }
    }
    EXPECT_EQ(runner->trace, expected);
    EXPECT_EQ(FrameProbe::live, 0);
    EXPECT_EQ(w->Routines().LiveCount(), 0u);
}

// Each way of ending a routine from outside destroys its frame at once.
struct Ending {
    const char* name;
    std::function<void(World&, Runner&, RoutineHandle)> end;
};

class RoutineEndingTest : public RoutineTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(RoutineEndingTest, ReleasesTheFrameAtOnce) {
    SceneObject& parent = w->CreateObject("Parent");
    // The extra parent lets the table deactivate or destroy an ancestor and not just the owner
    // itself.
    owner->SetParent(&parent);
    const RoutineHandle h = runner->StartRoutine(runner->Forever("tick"));
    Runner& bystander = w->CreateObject("Bystander").AddComponent<Runner>();
    const RoutineHandle other = bystander.StartRoutine(bystander.Forever("x"));
    w.Frame();
    ASSERT_EQ(FrameProbe::live, 2);

    // Several of the ways destroy the runner along with its trace, so later marks have to go to a
    // vector that survives it.
    std::vector<std::string> marks;
    runner->out = &marks;
    GetParam().end(*w, *runner, h);
    EXPECT_EQ(FrameProbe::live, 1);
    // Asks the world's routine list, since the fixture's Running goes through the runner, which
    // may be gone by now.
    EXPECT_FALSE(w->Routines().IsRunning(h));
    EXPECT_TRUE(w->Routines().IsRunning(other)) << "only the owner's routines end";
    w.Run(0.1);
    EXPECT_THAT(marks, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineEndingTest,
    ::testing::Values(Ending{"StopRoutine", [](World&, Runner& r, RoutineHandle h) { r.StopRoutine(h); }},
                      Ending{"StopAllRoutines", [](World&, Runner& r, RoutineHandle) { r.StopAllRoutines(); }},
                      Ending{"DeactivateOwner", [](World&, Runner& r, RoutineHandle) { r.Owner().SetActive(false); }},
                      Ending{"DeactivateParent",
                             [](World&, Runner& r, RoutineHandle) { r.Owner().Parent()->SetActive(false); }},
                      Ending{"DestroyOwner", [](World& w, Runner& r, RoutineHandle) { w.Destroy(r.Owner()); }},
                      Ending{"DestroyParent", [](World& w, Runner& r, RoutineHandle) { w.Destroy(*r.Owner().Parent()); }},
                      Ending{"DestroyComponent", [](World& w, Runner& r, RoutineHandle) { w.Destroy(r); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    const RoutineHandle h = runner->StartRoutine(runner->Frames(3, "done"));
    // Disabling differs from deactivating here: the object stays active, so its routines go on.
    runner->SetEnabled(false);
    w.Run(0.1);
    EXPECT_THAT(runner->trace, ElementsAre("done@3"));
    EXPECT_FALSE(Running(h));
    // Starting on a disabled component of an active object works too.
    runner->StartRoutine(runner->Frames(1, "disabled"));
    w.Frame();
    // Five frames have passed by the second start, and a wait of one frame ends in frame 6.
    EXPECT_EQ(runner->trace.back(), "disabled@6");
}

// A routine that ends itself, or its owner, runs safely to its next wait and ends there.
struct SelfEnding {
    const char* name;
    bool beforeFirstWait; // else: in its first frame
    std::function<void(Runner&)> end;
};

class SelfEndingTest : public RoutineTest, public ::testing::WithParamInterface<SelfEnding> {};

TEST_P(SelfEndingTest, RunsToItsNextWaitAndEndsThere) {
    const SelfEnding& how = GetParam();
    runner->ending = how.end;
    // Tells afterwards whether the runner survived. The ways that destroy it skip the checks that
    // read its members.
    const Ref<Runner> alive(*runner);
    runner->self = runner->StartRoutine(runner->SelfEnding(how.beforeFirstWait));
    if (!how.beforeFirstWait) {
        EXPECT_EQ(FrameProbe::live, 1);
        w.Frame();
    }
    EXPECT_EQ(FrameProbe::live, 0) << "released at the wait that follows";
    EXPECT_EQ(w->Routines().LiveCount(), 0u);
    if (alive) {
        EXPECT_FALSE(Running(runner->self));
        w.Run(0.1);
        EXPECT_THAT(runner->trace, ElementsAre(how.beforeFirstWait ? "after-ending@0" : "after-ending@1"));
    }
    // Also runs when the runner is gone, so a scheduler that still held the ended routine would
    // try to resume it here.
    w.Run(0.1);
}

// StopRoutine is listed just for the later wait, because r.self is assigned once StartRoutine
// returns, which is after the part before the first wait has run.
INSTANTIATE_TEST_SUITE_P(
    Ways, SelfEndingTest,
    ::testing::Values(SelfEnding{"StopRoutine", false, [](Runner& r) { r.StopRoutine(r.self); }},
                      SelfEnding{"StopAllRoutines", false, [](Runner& r) { r.StopAllRoutines(); }},
                      SelfEnding{"StopAllRoutinesBeforeFirstWait", true, [](Runner& r) { r.StopAllRoutines(); }},
                      SelfEnding{"DeactivateOwner", false, [](Runner& r) { r.Owner().SetActive(false); }},
                      SelfEnding{"DeactivateOwnerBeforeFirstWait", true, [](Runner& r) { r.Owner().SetActive(false); }},
                      SelfEnding{"DestroyOwner", false, [](Runner& r) { r.GetWorld().Destroy(r.Owner()); }},
                      SelfEnding{"DestroyOwnerBeforeFirstWait", true, [](Runner& r) { r.GetWorld().Destroy(r.Owner()); }},
                      SelfEnding{"DestroyComponent", false, [](Runner& r) { r.GetWorld().Destroy(r); }},
                      SelfEnding{"DestroyComponentBeforeFirstWait", true, [](Runner& r) { r.GetWorld().Destroy(r); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutineAndIsLogged) {
    const RoutineHandle steady = runner->StartRoutine(runner->Forever("steady"));
    const RoutineHandle early = runner->StartRoutine(runner->Failing(true));
    const RoutineHandle late = runner->StartRoutine(runner->Failing(false));
    // This one failed inside StartRoutine. The error does not reach the caller, which gets a
    // handle that is no longer running.
    EXPECT_FALSE(Running(early));
    EXPECT_TRUE(Running(late));
    w.Run(0.04);

    EXPECT_FALSE(Running(late));
    EXPECT_TRUE(Running(steady));
    EXPECT_EQ(FrameProbe::live, 1);
    // "steady" started first and marks frame 1 before the late failure in that frame; its mark in
    // frame 2 shows that the failure did not disturb it.
    EXPECT_THAT(runner->trace, ElementsAre("steady@1", "steady@2"));
    const auto errors = w.log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) {
        EXPECT_THAT(e, HasSubstr("missing reference: the SceneObject"));
        EXPECT_THAT(e, HasSubstr("Runner on 'Owner', routine"));
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectOrDestroyedComponentLogsAnErrorAndStartsNothing) {
    owner->SetActive(false);
    const RoutineHandle onInactive = runner->StartRoutine(runner->Seconds(0));
    // Refusing to start gives an unset handle. The body does not run even to its first wait, so
    // there is no "begin" mark and no probe.
    EXPECT_FALSE(onInactive.IsSet());
    owner->SetActive(true);
    w->Destroy(*runner);
    const RoutineHandle onDestroyed = runner->StartRoutine(runner->Seconds(0));
    EXPECT_FALSE(onDestroyed.IsSet());

    EXPECT_THAT(runner->trace, IsEmpty());
    EXPECT_EQ(FrameProbe::live, 0);
    // Both refusals log the same text, so the owner is called inactive or destroyed even when just
    // the component was destroyed.
    EXPECT_EQ(w.log.Count(LogLevel::Error, "Runner: its object 'Owner' is inactive or destroyed"), 2);
}

TEST_F(RoutineTest, ResettingTheWorldReleasesRoutinesThatAreStillWaiting) {
    runner->StartRoutine(runner->Forever("a"));
    runner->StartRoutine(runner->Seconds(100));
    w.Frame();
    EXPECT_EQ(FrameProbe::live, 2);
    w.Reset();
    EXPECT_EQ(FrameProbe::live, 0);
    // The reset replaced the world, so the fixture's pointers referred to objects of the old one
    // and are set again for the new one.
    owner = &w->CreateObject("Owner");
    runner = &owner->AddComponent<Runner>();
}

} // namespace
