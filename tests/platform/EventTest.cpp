/*
 * Checks which listeners an Event calls, in what order, and what happens when the list changes, an
 * owner dies or a listener throws. Most listeners come from Note, which appends its tag and the
 * value to calls for comparison. Bind and AddListener fill two separate groups, and bound
 * listeners run first. An event with an owner logs a listener's failure itself; one without passes
 * it to the hook that invoked it.
 */
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Exposes an event the way a UI control does: owned, so listener errors can name it.
class Emitter : public Component {
public:
    // The owner and the name given here are what the error text quotes, as in "listener of
    // changed".
    Emitter() : changed(this, "changed") {}
    Event<int> changed;
};

class EventTest : public ::testing::Test {
protected:
    // Declared before the world so that it is destroyed after it, since listeners held there write
    // to this list. The emitter comes last because its initialiser needs w.
    std::vector<std::string> calls;
    TestWorld w;
    Emitter& emitter = w->CreateObject("Emitter").AddComponent<Emitter>();

    Event<int>::Listener Note(std::string tag) {
        return [this, tag](int v) { calls.push_back(tag + ":" + std::to_string(v)); };
    }
};

TEST_F(EventTest, SceneBindingsRunFirstAndStayWhenCodeListenersAreRemoved) {
    Event<int>& e = emitter.changed;
    e.AddListener(Note("code1"));
    e.Bind(Note("scene1"));
    e.AddListener(Note("code2"));
    e.Bind(Note("scene2"));
    e.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("scene1:1", "scene2:1", "code1:1", "code2:1"));

    e.RemoveAllListeners();
    calls.clear();
    e.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("scene1:2", "scene2:2"));
    EXPECT_EQ(e.BoundCount(), 2u);
    EXPECT_EQ(e.AddedCount(), 0u);
}

TEST_F(EventTest, AListenerWithAnOwnerIsSkippedOnceTheOwnerIsDestroyed) {
    SceneObject& listenerObject = w->CreateObject("Listener");
    Emitter& owner = listenerObject.AddComponent<Emitter>();
    emitter.changed.AddListener(owner, Note("owned"));
    emitter.changed.AddListener(listenerObject, Note("by-object"));
    emitter.changed.AddListener(Note("free"));

    emitter.changed.Invoke(1);
    w->Destroy(owner);
    emitter.changed.Invoke(2);
    w->Destroy(listenerObject);
    w.Frame(); // and after the memory is released
    emitter.changed.Invoke(3);
    // Destroying the owner component silences "owned" alone; "by-object" is tied to the object and
    // still runs for 2. Once the object is gone too, only "free" hears 3.
    EXPECT_THAT(calls, ElementsAre("owned:1", "by-object:1", "free:1", "by-object:2", "free:2", "free:3"));
}

TEST_F(EventTest, ListenersOfDestroyedOwnersDoNotPileUpOnAPersistentEvent) {
    // Each scene's component listens to the same persistent event, then goes with its scene.
    for (int scene = 0; scene < 10; ++scene) {
        SceneObject& o = w->CreateObject("SceneListener");
        emitter.changed.AddListener(o.AddComponent<Emitter>(), Note("scene" + std::to_string(scene)));
        w->Destroy(o);
    }
    // One dead listener may remain from the last scene, but the earlier ones must have been
    // dropped along the way; without that the count would be 10.
    EXPECT_LE(emitter.changed.AddedCount(), 1u);
    emitter.changed.Invoke(1);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(EventTest, ListenersChangingTheListWhileInvokedRunFromTheNextInvocation) {
    Event<int>& e = emitter.changed;
    e.AddListener([&](int v) {
        calls.push_back("adder:" + std::to_string(v));
        e.AddListener(Note("added"));
    });
    e.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("adder:1"));
    calls.clear();
    e.Invoke(2);
    // The adder has added a second "added" during this call, and that one waits for the next
    // invocation.
    EXPECT_THAT(calls, ElementsAre("adder:2", "added:2"));

    // A listener that clears the list: the rest of this invocation is skipped safely.
    e.RemoveAllListeners();
    // Bound, so it runs before the added listener and removes it before its turn.
    e.Bind([&](int) { e.RemoveAllListeners(); });
    e.AddListener(Note("removed"));
    calls.clear();
    e.Invoke(3);
    e.Invoke(4);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(EventTest, AListenerThatAddsItselfEachTimeDoesNotRunForever) {
    Event<> e;
    int runs = 0;
    // Captures itself by reference, so the variable must stay alive for as long as the event is
    // invoked.
    std::function<void()> self = [&] {
        ++runs;
        e.AddListener(self);
    };
    e.AddListener(self);
    e.Invoke();
    EXPECT_EQ(runs, 1);
    e.Invoke();
    // The first call leaves two entries. The second runs both, giving 1 + 2 = 3, and the two they
    // add must wait.
    EXPECT_EQ(runs, 3);
}

TEST_F(EventTest, AFailingListenerIsLoggedWithTheOwnerAndTheNextOneStillRuns) {
    // Using an empty Ref throws. Bound listeners run first, so "next" can be noted only if the
    // event carries on after the failure.
    emitter.changed.Bind([](int) {
        Ref<Emitter> unset;
        unset->changed.Invoke(0);
    });
    emitter.changed.AddListener(Note("next"));
    emitter.changed.Invoke(5);

    EXPECT_THAT(calls, ElementsAre("next:5"));
    const auto errors = w.log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("missing reference: the (anonymous namespace)::Emitter"));
    EXPECT_THAT(errors[0], HasSubstr("Emitter on 'Emitter', listener of changed"));
}

// Without an owner the error goes to the hook that invoked the event, after every
// listener has run.
class Invoker : public Component {
public:
    Event<> plain;

protected:
    // The listener's error comes out of Invoke here, and the world logs it under this component
    // and its update hook.
    void OnUpdate() override { plain.Invoke(); }
};

TEST_F(EventTest, AFailingListenerOfAnUnownedEventIsReportedByTheInvokingHook) {
    Invoker& invoker = w->CreateObject("Invoker").AddComponent<Invoker>();
    int after = 0;
    invoker.plain.AddListener([] {
        Ref<SceneObject> unset;
        unset->SetActive(false);
    });
    invoker.plain.AddListener([&] { ++after; });
    w.Frame();

    // Registered after the failing listener and still run once, so the error is held back until
    // the list is finished.
    EXPECT_EQ(after, 1);
    const auto errors = w.log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("missing reference: the SceneObject"));
    EXPECT_THAT(errors[0], HasSubstr("Invoker on 'Invoker', every frame"));
}

} // namespace
