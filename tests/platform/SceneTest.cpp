/*
 * Tests how a World loads scenes: when a requested load takes effect, what is destroyed and what
 * survives, and in which order component hooks run around it. A test registers builder functions
 * by scene index, asks for a load with LoadScene or LoadSceneNow, and advances time with
 * w.Frame(). Probes write their hooks into the shared journal, which Take() hands over and
 * empties, so an expected list covers just the steps since it was last emptied. Many expectations
 * therefore depend on which frames the test has already run.
 */
#include "ScriptedProbe.h"
#include "support/TestWorld.h"

#include "platform/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The app's static-slot pattern: the first live instance registers, a later one destroys
// its own object; the registered one is kept across loads.
class Singleton : public Component {
public:
    static inline Ref<Singleton> instance;
    std::string id; // scene-set

protected:
    void OnCreate() override {
        // A Ref to a destroyed instance tests false, so this object then falls through and
        // registers in its place. With another instance alive it returns before touching the slot,
        // and the first registration stands.
        if (instance && instance.Get() != this) {
            GetWorld().Destroy(Owner());
            return;
        }
        instance = this;
        GetWorld().KeepAcrossLoads(Owner());
    }
};

class SceneTest : public ::testing::Test {
protected:
    // The slot is static, while googletest builds a new fixture, and so a new world, for each
    // test. Without the resets a test could start with a Ref left over from the previous world.
    void SetUp() override { Singleton::instance.Reset(); }
    void TearDown() override { Singleton::instance.Reset(); }

    // Registers scene `index`: one root object per name, with a probe "<name>", and counts builds.
    void Scene(int index, std::vector<std::string> names) {
        // names is captured by value because the builder runs at load time, after this call has
        // returned, and may run again on each later load.
        w->RegisterScene(index, [this, index, names](World& world) {
            ++builds[index];
            for (const std::string& n : names) {
                world.CreateObject(n).AddComponent<ScriptedProbe>(&journal, n);
            }
        });
    }
    // Swapping empties the member without moving it, so the probes' pointers to journal stay valid
    // and later hooks are written to an empty list.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
    // Follows the order of Objects(), which lists children as well as roots.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (SceneObject* o : w.world->Objects()) out.push_back(o->name);
        return out;
    }

    Journal journal; // outlives the world, whose destruction still runs hooks
    // operator[] adds a zero for an index that was never built, so a test can expect builds[2] to
    // be 0.
    std::map<int, int> builds;
    TestWorld w;
};

TEST_F(SceneTest, ScenesAreBuiltByBuildIndex) {
    Scene(0, {"Menu"});
    Scene(3, {"Level"});
    // -1 means that no scene has been loaded yet; registering one does not build it.
    EXPECT_EQ(w->ActiveSceneIndex(), -1);
    EXPECT_TRUE(w->IsSceneRegistered(3));
    EXPECT_FALSE(w->IsSceneRegistered(1));

    w->LoadSceneNow(3);
    EXPECT_EQ(w->ActiveSceneIndex(), 3);
    EXPECT_THAT(Names(), ElementsAre("Level"));
    EXPECT_EQ(w->Find("Level")->SceneIndex(), 3);

    w->LoadSceneNow(0);
    EXPECT_EQ(w->ActiveSceneIndex(), 0);
    EXPECT_THAT(Names(), ElementsAre("Menu"));
    // The old scene gets its disable and destroy before the new one gets its create. No start line
    // appears because no frame has run.
    EXPECT_THAT(Take(), ElementsAre("Level:create", "Level:enable", "Level:disable", "Level:destroy", "Menu:create",
                                    "Menu:enable"));
}

TEST_F(SceneTest, ALoadRequestedDuringAFrameHappensAtTheEndOfThatFrame) {
    Scene(0, {"Old"});
    Scene(1, {"New"});
    w->LoadSceneNow(0);
    // Uses up Old's start hook, so the list checked after the next frame begins with Old:fixed.
    w.Frame();
    bool oldAliveInRoutinePhase = false;
    ScriptedProbe& old = *w->Find("Old")->GetComponent<ScriptedProbe>();
    old.onUpdate = [&](ScriptedProbe& self) { self.GetWorld().LoadScene(1); };
    struct Watcher : Component {
        bool* seen = nullptr;
        Routine Watch() {
            // Suspends the routine until the next frame, so the lookup runs inside the same
            // w.Frame() in which Old requests the load.
            co_await NextFrame{};
            *seen = GetWorld().Find("Old") != nullptr && GetWorld().Find("New") == nullptr;
        }
    };
    Watcher& watcher = w->CreateObject("Watcher").AddComponent<Watcher>();
    watcher.seen = &oldAliveInRoutinePhase;
    watcher.StartRoutine(watcher.Watch());
    Take();

    w.Frame();
    EXPECT_TRUE(oldAliveInRoutinePhase) << "the old scene lives through the whole frame";
    EXPECT_EQ(w->ActiveSceneIndex(), 1);
    EXPECT_THAT(Names(), ElementsAre("New"));
    EXPECT_THAT(Take(), ElementsAre("Old:fixed", "Old:update", "Old:disable", "Old:destroy", "New:create",
                                    "New:enable"));
    // New was built at the end of the previous frame, so its start comes only now, ahead of its
    // first fixed and update.
    w.Frame();
    EXPECT_THAT(Take(), ElementsAre("New:start", "New:fixed", "New:update"));
}

TEST_F(SceneTest, TheLastRequestOfAFrameWins) {
    Scene(0, {"Zero"});
    Scene(1, {"One"});
    Scene(2, {"Two"});
    w->LoadSceneNow(0);
    w->LoadScene(1);
    w->LoadScene(2);
    w->LoadSceneNow(1); // between frames: loads at once, and is the last request
    w.Frame();
    EXPECT_EQ(w->ActiveSceneIndex(), 1);
    // One build, not two: the immediate load also drops the pending request for scene 2 and leaves
    // the following frame nothing to load.
    EXPECT_EQ(builds[1], 1);
    EXPECT_EQ(builds[2], 0) << "a request superseded by a later one never loads";

    ScriptedProbe& two = *w->FindObjectOfType<ScriptedProbe>();
    two.onUpdate = [](ScriptedProbe& self) {
        self.GetWorld().LoadScene(1);
        self.GetWorld().LoadSceneNow(0); // during a frame: a request like any other
    };
    w.Frame();
    EXPECT_EQ(w->ActiveSceneIndex(), 0);
    // Scene 0 was built at the top of the test and again now. Scene 1 stays at one build because
    // LoadSceneNow(0) replaced the request made just before it.
    EXPECT_EQ(builds[0], 2);
    EXPECT_EQ(builds[1], 1);
}

TEST_F(SceneTest, AnUnregisteredIndexLogsAnErrorAndLoadsNothing) {
    Scene(0, {"Kept"});
    w->LoadSceneNow(0);
    w->LoadScene(1);
    w.Frame();
    w->LoadSceneNow(5);
    w.Frame();
    EXPECT_EQ(w->ActiveSceneIndex(), 0);
    EXPECT_THAT(Names(), ElementsAre("Kept"));
    // A count of exactly 1 also shows that a failed request is not tried again by the later
    // frames.
    EXPECT_EQ(w.log.Count(LogLevel::Error, "cannot load scene 1"), 1);
    EXPECT_EQ(w.log.Count(LogLevel::Error, "cannot load scene 5"), 1);

    // A pending valid request is not cancelled by a later bad one.
    Scene(2, {"Two"});
    w->LoadScene(2);
    w->LoadScene(9);
    w.Frame();
    EXPECT_EQ(w->ActiveSceneIndex(), 2);
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveAtTheRootWithTheirWorldPose) {
    Scene(1, {"Next"});
    w->RegisterScene(0, [&](World& world) {
        SceneObject& holder = world.CreateObject("Holder");
        holder.transform.localPosition = {5, 0, 0};
        SceneObject& kept = world.CreateObject("Kept", &holder);
        kept.transform.localPosition = {1, 2, 3};
        kept.AddComponent<ScriptedProbe>(&journal, "kept");
        world.CreateObject("KeptChild", &kept);
        world.KeepAcrossLoads(kept);
    });
    w->LoadSceneNow(0);
    SceneObject& kept = *w->Find("Kept");
    // KeepAcrossLoads has already detached the object from Holder, before any further load. It no
    // longer belongs to a scene, hence the index -1.
    EXPECT_EQ(kept.Parent(), nullptr);
    EXPECT_EQ(w->Find("Holder")->ChildCount(), 0);
    EXPECT_TRUE(kept.KeptAcrossLoads());
    EXPECT_EQ(kept.SceneIndex(), -1);
    // Holder at (5, 0, 0) plus the local (1, 2, 3) gives (6, 2, 3), and detaching must not change
    // that.
    EXPECT_EQ(kept.transform.Position(), (Vector3{6, 2, 3}));
    w.Frame();
    Take();

    w->LoadScene(1);
    w.Frame();
    EXPECT_THAT(Names(), ElementsAre("Kept", "KeptChild", "Next"));
    // Compares addresses: the kept object is the same one as before the load, and its child came
    // along without a KeepAcrossLoads of its own.
    EXPECT_EQ(w->Find("KeptChild")->Parent(), &kept);
    EXPECT_THAT(Take(), ElementsAre("kept:fixed", "kept:update", "Next:create", "Next:enable"))
        << "a kept component is not created again";
    // Loading the active scene again destroys Next and builds a new one, so the list still holds a
    // single Next.
    w->LoadSceneNow(1);
    EXPECT_THAT(Names(), ElementsAre("Kept", "KeptChild", "Next"));
}

TEST_F(SceneTest, TheNextScenesDataCanSwitchOnKeptObjectsAndTheirHooksRunAfterTheBuild) {
    Ref<SceneObject> panel;
    Ref<ScriptedProbe> sleeper;
    w->RegisterScene(0, [&](World& world) {
        SceneObject& p = world.CreateObject("Panel");
        p.AddComponent<ScriptedProbe>(&journal, "panel");
        // The component was added while the object was active, yet none of its hooks run: they
        // wait until the builder returns, and by then the object is switched off.
        p.SetActive(false);
        world.KeepAcrossLoads(p);
        panel = p;
        SceneObject& s = world.CreateObject("Sleeper");
        sleeper = s.AddComponent<ScriptedProbe>(&journal, "sleeper");
        sleeper->SetEnabled(false);
        world.KeepAcrossLoads(s);
    });
    w->RegisterScene(1, [&](World& world) {
        panel->SetActive(true);
        sleeper->SetEnabled(true);
        world.CreateObject("Fresh").AddComponent<ScriptedProbe>(&journal, "fresh");
        journal.push_back("built");
    });
    w->LoadSceneNow(0);
    EXPECT_THAT(Take(), IsEmpty());

    w->LoadSceneNow(1);
    // In the order the scene data touched them.
    EXPECT_THAT(Take(), ElementsAre("built", "panel:create", "panel:enable", "sleeper:create", "sleeper:enable",
                                    "fresh:create", "fresh:enable"));
    w.Frame();
    // Each phase passes through all three probes before the next phase begins, in the same order
    // as their create hooks.
    EXPECT_THAT(Take(), ElementsAre("panel:start", "sleeper:start", "fresh:start", "panel:fixed", "sleeper:fixed",
                                    "fresh:fixed", "panel:update", "sleeper:update", "fresh:update"));
}

TEST_F(SceneTest, AStaticSlotKeepsTheFirstInstanceAndTreatsADestroyedOneAsMissing) {
    int built = 0;
    w->RegisterScene(0, [&](World& world) {
        ++built;
        // id is set before OnCreate runs, since hooks wait for the builder to return. The running
        // number shows which build a surviving instance came from.
        world.CreateObject("Service").AddComponent<Singleton>().id = "#" + std::to_string(built);
        world.CreateObject("Scenery");
    });
    w->LoadSceneNow(0);
    // A copy of the Ref, so that the comparison after the second load would notice if the slot had
    // been overwritten.
    const Ref<Singleton> first = Singleton::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "#1");

    w->LoadScene(0);
    w.Frame();
    EXPECT_EQ(Singleton::instance, first) << "the second instance destroyed itself";
    EXPECT_EQ(w->FindObjectsOfType<Singleton>().size(), 1u);
    EXPECT_THAT(Names(), ElementsAre("Service", "Scenery"));
    EXPECT_EQ(w->Find("Service"), &first->Owner());

    w->Destroy(first->Owner());
    EXPECT_FALSE(Singleton::instance) << "the slot is never cleared, yet tests as missing";
    // The third build. The instance that destroyed itself was number 2, so the one that now fills
    // the slot is #3.
    w->LoadSceneNow(0);
    ASSERT_TRUE(Singleton::instance);
    EXPECT_EQ(Singleton::instance->id, "#3");
}

TEST_F(SceneTest, AFailingSceneBuilderIsLoggedAndWhatItBuiltStillRunsItsHooks) {
    w->RegisterScene(0, [&](World& world) {
        world.CreateObject("Before").AddComponent<ScriptedProbe>(&journal, "before");
        // Using an unset Ref throws out of the builder halfway. The scene still becomes the active
        // one, and the object created before the failure is kept.
        Ref<Component> unset;
        unset->SetEnabled(true);
    });
    w->LoadSceneNow(0);
    EXPECT_EQ(w->ActiveSceneIndex(), 0);
    EXPECT_THAT(Take(), ElementsAre("before:create", "before:enable"));
    const auto errors = w.log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("missing reference: the Component"));
}

// LoadSceneNow from a hook outside a frame loads at once, but must not release the
// objects whose hooks are still on the stack.
TEST_F(SceneTest, LoadSceneNowFromAHookBetweenFramesKeepsTheCallersMemory) {
    Scene(1, {"Next"});
    bool released = false;
    struct Tracked : Component {
        bool* released = nullptr;
        // Writes through the pointer unconditionally, so released must be set before the component
        // is destroyed; the builder does so right after AddComponent.
        ~Tracked() override { *released = true; }
    };
    std::string readAfterLoad;
    w->RegisterScene(0, [&](World& world) {
        SceneObject& o = world.CreateObject("Loader");
        // Assigning onCreate after AddComponent is early enough here only because the builder's
        // hooks have not run yet.
        o.AddComponent<ScriptedProbe>(&journal, "loader").onCreate = [&](ScriptedProbe& self) {
            self.GetWorld().LoadSceneNow(1);
            // Reads a member of the probe after its scene has been replaced, which is valid only
            // while its memory is still held.
            readAfterLoad = self.label + (released ? ":released" : ":alive");
        };
        o.AddComponent<Tracked>().released = &released;
        world.CreateObject("Sibling").AddComponent<ScriptedProbe>(&journal, "sibling");
    });

    w->LoadSceneNow(0);
    EXPECT_EQ(readAfterLoad, "loader:alive");
    EXPECT_EQ(w->ActiveSceneIndex(), 1);
    EXPECT_THAT(Names(), ElementsAre("Next"));
    EXPECT_THAT(Take(), ElementsAre("loader:create", "loader:destroy", "Next:create", "Next:enable"))
        << "the sibling, destroyed before its hooks ran, gets none";
    // The next frame releases the destroyed objects, while the local flag that Tracked writes to
    // still exists.
    w.Frame();
    EXPECT_TRUE(released);
}

} // namespace

TEST_F(SceneTest, InputQueuedBetweenFramesReachesAFreshSceneAfterItsFirstFrameHooks) {
    w->RegisterScene(1, [&](World& world) {
        SceneObject& o = world.CreateObject("Button");
        o.AddComponent<ScriptedProbe>(&journal, "menu");
        o.AddComponent<Button>().onClick.AddListener([&] { journal.push_back("clicked"); });
    });
    w->RegisterScene(2, [&](World& world) { world.CreateObject("Other"); });
    w->LoadScene(1);
    w.Frame(); // the load happens at the end of this frame: no first-frame hook has run yet
    journal.clear();

    bool took = false;
    w->input.Click(*w->Find("Button")->GetComponent<Button>(), [&](bool clicked) { took = clicked; });
    EXPECT_TRUE(journal.empty()) << "queued, not delivered between frames";
    w.Frame();
    // Queued input is delivered after the start hooks and before the fixed step, so a listener
    // runs on components that have already started.
    EXPECT_THAT(journal, ::testing::ElementsAre("menu:start", "clicked", "menu:fixed", "menu:update"));
    EXPECT_TRUE(took);

    // Input aimed at a scene that is gone by the next frame is dropped and reported as not taken.
    w->input.Click(*w->Find("Button")->GetComponent<Button>(), [&](bool clicked) { took = clicked; });
    w->LoadSceneNow(2);
    journal.clear();
    w.Frame();
    // took is still true from the first click, so false shows that the callback ran again for the
    // dropped one.
    EXPECT_FALSE(took);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "clicked"), 0);
}
